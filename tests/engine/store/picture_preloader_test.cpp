#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/store/picture_preloader.hpp"
#include "engine/store/png_ahead.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/testing/test_app.hpp"
#include "tests/engine/store/temp_folder.hpp"

namespace {

// A palette PNG of `depth` bits a pixel, its indices cycling through the palette (and past
// it, for `entries` < 2^depth), with `alphas` entries of transparency.
std::string PalettePng(int width, int height, int depth, int entries, int alphas) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i)
    palette[static_cast<size_t>(i)] = {static_cast<png_byte>(i * 7), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 3)};
  png_set_PLTE(png, info, palette.data(), entries);
  std::vector<png_byte> alpha(static_cast<size_t>(alphas));
  for (int i = 0; i < alphas; ++i) alpha[static_cast<size_t>(i)] = static_cast<png_byte>(i * 40);
  if (alphas > 0) png_set_tRNS(png, info, alpha.data(), alphas, nullptr);
  png_write_info(png, info);
  if (depth < 8) png_set_packing(png);
  std::vector<png_byte> row(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[static_cast<size_t>(x)] = static_cast<png_byte>((x + 3 * y) % entries);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> Streamed(const engine::Texture& t) {
  std::vector<uint8_t> rgba(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4);
  const bool ok = t.StreamRows([&](int y, int rows, const uint8_t* band) {
    std::copy(band, band + static_cast<size_t>(rows) * static_cast<size_t>(t.width()) * 4,
              rgba.begin() + static_cast<long>(static_cast<size_t>(y) * static_cast<size_t>(t.width()) * 4));
  });
  return ok ? rgba : std::vector<uint8_t>();
}

struct Store {
  TempFolder folder;
  std::vector<std::string> errors;
  struct Sink : engine::LogSink {
    std::vector<std::string>* lines;
    void Write(engine::LogLevel level, std::string_view line) override {
      if (level == engine::LogLevel::Error) lines->emplace_back(line);
    }
  };
  std::unique_ptr<engine::TestApp> app = std::make_unique<engine::TestApp>(engine::TestApp::Options{folder.path(), {}});
  engine::ResourceStore* store = &app->app().resources();
  Store() {
    auto sink = std::make_shared<Sink>();
    sink->lines = &errors;
    app->app().log().AddSink(sink);
  }
  std::shared_ptr<engine::Texture> Picture(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    auto sprite = store->LoadSprite(name);
    return sprite ? sprite->texture : nullptr;
  }
  bool Prepared(const std::shared_ptr<engine::Texture>& t) {
    auto ahead = std::dynamic_pointer_cast<engine::PngAhead>(t->ahead());
    return ahead && ahead->prepared();
  }
};

// Prepared ahead, a palette picture gives the bytes its file gives, band by band and whole
// (every bit depth, transparency shorter than the palette or none), and
// once uploaded (released) it holds nothing more and reads its file again.
TEST(PicturePreloader, PreparedPicturesGiveTheFilesPixels) {
  struct Case {
    int width, height, depth, entries, alphas;
  };
  for (Case c : {Case{300, 200, 8, 256, 0}, Case{301, 97, 8, 200, 17}, Case{65, 33, 4, 11, 5}, Case{17, 9, 2, 3, 3},
                 Case{70, 5, 1, 2, 1}, Case{1, 1, 8, 1, 1}}) {
    SCOPED_TRACE(std::to_string(c.depth) + " bits, " + std::to_string(c.entries) + " entries");
    Store s;
    const std::string bytes = PalettePng(c.width, c.height, c.depth, c.entries, c.alphas);
    auto plain = s.Picture("plain.png", bytes);
    auto ahead = s.Picture("ahead.png", bytes);
    ASSERT_TRUE(plain && ahead);
    const std::vector<uint8_t> fromFile = Streamed(*plain);
    ASSERT_FALSE(fromFile.empty());
    EXPECT_EQ(plain->pixels(), fromFile);  // the whole-picture decoder agrees with the rows

    s.store->preloader().Preload(ahead);
    s.store->preloader().Finish();
    EXPECT_TRUE(s.Prepared(ahead));
    std::filesystem::remove(s.folder / "ahead.png");  // from here only what was unpacked serves
    EXPECT_EQ(Streamed(*ahead), fromFile);
    EXPECT_EQ(Streamed(*ahead), fromFile);  // kept until released
    EXPECT_EQ(ahead->pixels(), fromFile);
    ahead->ReleasePixels();
    EXPECT_FALSE(s.Prepared(ahead));
    s.folder.Write("ahead.png", bytes);
    EXPECT_EQ(Streamed(*ahead), fromFile);
    EXPECT_TRUE(s.errors.empty());
  }
}

// Nothing is prepared for what has no such work: pictures that are no palette PNG, pixels
// already held, a texture of one's own, none.
TEST(PicturePreloader, OnlyPalettePicturesFromFilesArePrepared) {
  Store s;
  engine::Texture rgba(4, 4);
  auto own = std::make_shared<engine::Texture>(4, 4);
  auto rgbFile = s.Picture("rgb.png", std::string(reinterpret_cast<const char*>(engine::EncodePng(rgba).data()),
                                                  engine::EncodePng(rgba).size()));
  ASSERT_TRUE(rgbFile);
  EXPECT_FALSE(rgbFile->ahead());
  auto held = s.Picture("held.png", PalettePng(8, 8, 8, 4, 0));
  (void)held->pixels();
  for (const auto& t : {rgbFile, own, held, std::shared_ptr<engine::Texture>()}) s.store->preloader().Preload(t);
  s.store->preloader().Finish();
  EXPECT_FALSE(s.Prepared(held));
  EXPECT_TRUE(s.errors.empty());
}

// A picture gone or broken by the time it is prepared: one clear line, and when drawn it
// is what it would have been without the preload (for a file gone: transparent, with the
// store's own report).
TEST(PicturePreloader, MissingOrBrokenFileIsReportedAndFallsBack) {
  for (bool remove : {true, false}) {
    SCOPED_TRACE(remove ? "gone" : "broken");
    Store s;
    std::string bytes = PalettePng(64, 64, 8, 16, 0);
    auto plain = s.Picture("plain.png", bytes), t = s.Picture("p.png", bytes);
    ASSERT_TRUE(plain && t);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);  // inside the pixel data
    for (const char* name : {"plain.png", "p.png"}) {
      if (remove)
        std::filesystem::remove(s.folder / name);
      else
        s.folder.Write(name, bytes);
    }
    s.store->preloader().Preload(t);
    s.store->preloader().Finish();
    ASSERT_EQ(s.errors.size(), 1u);
    const std::string file = (s.folder / "p.png").string();
    EXPECT_EQ(s.errors[0].rfind("Resource store: cannot prepare the picture " + file + " (", 0), 0u) << s.errors[0];
    if (remove) {
      EXPECT_NE(s.errors[0].find("(the file is gone or cannot be read)"), std::string::npos) << s.errors[0];
    }
    EXPECT_NE(s.errors[0].find(") ahead; it is decoded when first drawn"), std::string::npos) << s.errors[0];
    EXPECT_FALSE(s.Prepared(t));
    EXPECT_EQ(t->pixels(), plain->pixels());
    auto reports = [&](const std::string& name) {
      size_t n = 0;
      for (auto& line : s.errors) n += line.find("the picture " + (s.folder / name).string() + " changed") != std::string::npos;
      return n;
    };
    EXPECT_EQ(reports("p.png"), reports("plain.png"));
    if (remove) {
      EXPECT_EQ(t->pixels(), std::vector<uint8_t>(64 * 64 * 4, 0));
      EXPECT_EQ(reports("p.png"), 1u);
    }
  }
}

// The picture's holders go (a scene left, the store cleared) while its work is queued or
// under way, and the store itself goes with work still queued: nothing dangles or leaks.
TEST(PicturePreloader, HoldersMayGoBeforeTheWorkEnds) {
  for (bool finish : {true, false}) {
    Store s;
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(s.Picture(std::to_string(i) + ".png", PalettePng(400, 300, 8, 256, 9)));
    for (auto& p : pictures) s.store->preloader().Preload(p);
    pictures.clear();
    s.store->Clear();
    if (finish) s.store->preloader().Finish();
    s.app.reset();
    EXPECT_TRUE(s.errors.empty());
  }
}

// A picture drawn before its queued work started is read from its file as ever, and the
// work is called off; one drawn while its work runs waits for it, then uses it.
TEST(PicturePreloader, DrawnBeforeItsTurnCallsTheWorkOff) {
  Store s;
  const std::string bytes = PalettePng(200, 100, 8, 50, 3);
  auto first = s.Picture("a.png", bytes), second = s.Picture("b.png", bytes);
  s.store->preloader().Preload(first);
  s.store->preloader().Preload(second);
  const auto a = Streamed(*second), b = Streamed(*first);
  s.store->preloader().Finish();
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, Streamed(*s.Picture("c.png", bytes)));
  EXPECT_TRUE(s.errors.empty());
}

}  // namespace
