#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/camera.hpp"

// The headless app's frames drawn by the software renderer through a black camera, and
// pictures of them for review in <test folder>/zubo-screens/, named "<prefix> <name>.png".
struct AdScreensCamera {
  engine::TestApp& t;
  engine::SoftwareRenderer renderer;
  std::filesystem::path folder = std::filesystem::current_path() / "zubo-screens";
  std::string prefix;

  AdScreensCamera(engine::TestApp& app, int w, int h, std::string namePrefix)
      : t(app), renderer(w, h, app.app().log()), prefix(std::move(namePrefix)) {
    std::filesystem::create_directories(folder);
    t.app().SetRenderer(&renderer);
    t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  }
  ~AdScreensCamera() { t.app().SetRenderer(nullptr); }
  AdScreensCamera(const AdScreensCamera&) = delete;
  AdScreensCamera& operator=(const AdScreensCamera&) = delete;

  // One frame, drawn whole, saved.
  void Take(const std::string& name) {
    renderer.drawer().Invalidate();
    t.Step();
    const auto file = folder / (prefix + " " + name + ".png");
    EXPECT_TRUE(renderer.SavePng(file)) << file;
    EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
  }
};
