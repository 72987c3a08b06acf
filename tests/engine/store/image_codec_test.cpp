#include <gtest/gtest.h>

#include "engine/store/image_codec.hpp"
#include "tests/engine/store/temp_folder.hpp"

// The JPEG writer only makes test input; the engine itself never writes JPEG.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

engine::Texture Gradient(int width, int height) {
  engine::Texture texture(width, height);
  auto& pixels = texture.EditPixels();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = static_cast<uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<uint8_t>(y * 255 / (height - 1));
      p[2] = 128;
      p[3] = static_cast<uint8_t>((x + y) % 2 ? 255 : 10);
    }
  }
  return texture;
}

}  // namespace

TEST(ImageCodec, PngRoundTripIsExactAndRowsStartAtTheTop) {
  for (auto [w, h] : {std::pair{2, 2}, {17, 5}, {1, 64}}) {
    auto texture = Gradient(std::max(w, 2), std::max(h, 2));
    auto png = engine::EncodePng(texture);
    ASSERT_FALSE(png.empty());
    std::string error;
    auto back = engine::DecodeImage(png, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), texture.width());
    EXPECT_EQ(back->height(), texture.height());
    EXPECT_EQ(back->pixels(), texture.pixels());
  }
  EXPECT_TRUE(engine::EncodePng(engine::Texture(0, 0)).empty());
}

TEST(ImageCodec, JpegDecodesToOpaqueRgba) {
  auto texture = Gradient(16, 8);
  std::vector<uint8_t> rgb;
  for (size_t i = 0; i < texture.pixels().size(); i += 4) {
    rgb.insert(rgb.end(), texture.pixels().begin() + static_cast<long>(i), texture.pixels().begin() + static_cast<long>(i) + 3);
  }
  std::vector<uint8_t> jpeg;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, 16, 8, 3, rgb.data(), 95));
  auto back = engine::DecodeImage(jpeg);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 16);
  EXPECT_EQ(back->height(), 8);
  EXPECT_EQ(back->pixels()[3], 255);
  EXPECT_NEAR(back->pixels()[(15) * 4], 255, 12);  // red grows to the right
  EXPECT_NEAR(back->pixels()[(7 * 16) * 4 + 1], 255, 12);  // green grows downwards
}

TEST(ImageCodec, BytesThatAreNotAnImageGiveAReason) {
  auto png = engine::EncodePng(Gradient(4, 4));
  const std::vector<std::vector<uint8_t>> cases = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2)),
  };
  for (auto& bytes : cases) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, &error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageCodec, DecodingOnUseKnowsTheSizeAtOnceAndThePixelsWhenAsked) {
  auto texture = Gradient(9, 4);
  auto png = engine::EncodePng(texture);
  std::string error;
  auto lazy = engine::DecodeImageOnUse(png, &error);
  ASSERT_TRUE(lazy) << error;
  EXPECT_EQ(lazy->width(), 9);
  EXPECT_EQ(lazy->height(), 4);
  EXPECT_FALSE(lazy->decoded());
  EXPECT_EQ(lazy->pixels(), texture.pixels());
  EXPECT_TRUE(lazy->decoded());

  png.resize(png.size() - 20);  // cut off: refused up front, not found out when drawn
  EXPECT_EQ(engine::DecodeImageOnUse(png, &error), nullptr);
  EXPECT_NE(error.find("cut off"), std::string::npos) << error;
}

TEST(ImageCodec, APictureFileIsReadAgainForEachDecodingAndNotHeldMeanwhile) {
  TempFolder folder;
  auto texture = Gradient(9, 4), other = Gradient(5, 5);
  auto png = engine::EncodePng(texture);
  folder.Write("picture.png", std::string(png.begin(), png.end()));
  std::string error;
  auto lazy = engine::DecodeImageFileOnUse(folder / "picture.png", png, &error);
  ASSERT_TRUE(lazy) << error;
  EXPECT_EQ(lazy->width(), 9);
  EXPECT_FALSE(lazy->decoded());
  EXPECT_EQ(lazy->pixels(), texture.pixels());
  ASSERT_TRUE(lazy->ReleasePixels());
  EXPECT_EQ(lazy->pixels(), texture.pixels()) << "decoded again, the same";

  // A file changed or gone since: transparent pixels of the known size, nothing worse.
  auto otherPng = engine::EncodePng(other);
  folder.Write("picture.png", std::string(otherPng.begin(), otherPng.end()));
  lazy->ReleasePixels();
  EXPECT_EQ(lazy->pixels(), std::vector<uint8_t>(9 * 4 * 4, 0));
  std::filesystem::remove(folder / "picture.png");
  lazy->ReleasePixels();
  EXPECT_EQ(lazy->pixels(), std::vector<uint8_t>(9 * 4 * 4, 0));

  png.resize(png.size() - 20);
  EXPECT_EQ(engine::DecodeImageFileOnUse(folder / "picture.png", png, &error), nullptr);
  EXPECT_NE(error.find("cut off"), std::string::npos) << error;
}
