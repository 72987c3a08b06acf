#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "common/file_lib.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/testing/test_app.hpp"

// A headless app linked for the library, and a scene object to host downloads.
struct FileLibFixture : ::testing::Test {
  struct Host : engine::Component {};

  engine::TestApp t;
  Orvik::Common::AppLink::Scope link{t.app()};
  engine::SceneObject& hostObject = t.world().CreateObject("Downloads");
  Host& host = hostObject.AddComponent<Host>();

  // What a download reported, in order.
  struct Outcome {
    std::vector<float> progress;
    int completions = 0;
    bool ok = false;
    std::optional<std::string> text;  // the text, or the full path of a video
    std::shared_ptr<engine::Sprite> sprite;
  };
  Orvik::Common::FileLib::TextCallback TextDone(Outcome& o) {
    return [&o](bool ok, std::optional<std::string> text) {
      ++o.completions;
      o.ok = ok;
      o.text = std::move(text);
    };
  }
  Orvik::Common::FileLib::SpriteCallback SpriteDone(Outcome& o) {
    return [&o](bool ok, std::shared_ptr<engine::Sprite> sprite) {
      ++o.completions;
      o.ok = ok;
      o.sprite = std::move(sprite);
    };
  }
  static Orvik::Common::FileLib::ProgressCallback Progress(Outcome& o) {
    return [&o](float p) { o.progress.push_back(p); };
  }

  static std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
  static std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
  // A small PNG: 3 x 2 pixels, one of them opaque red.
  static std::string PngBody() {
    engine::Texture texture(3, 2);
    texture.EditPixels()[0] = 255;
    texture.EditPixels()[3] = 255;
    return Text(engine::EncodePng(texture));
  }
};
