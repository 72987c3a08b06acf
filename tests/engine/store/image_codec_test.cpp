#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <utility>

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

namespace {

// PNGs of each kind the renderers' band-by-band decoding must read as stb does: grey, grey
// with alpha, RGB, RGBA (stb's writer), a palette with transparency and 16 bits a channel
// (libpng's writer).
std::vector<std::pair<const char*, std::string>> PngKinds(int width, int height) {
  std::vector<std::pair<const char*, std::string>> out;
  std::vector<uint8_t> rgba = Gradient(width, height).pixels();
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  const char* names[] = {"", "grey", "grey and alpha", "rgb", "rgba"};
  for (int channels = 1; channels <= 4; ++channels) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * channels);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
      for (int c = 0; c < channels; ++c) px[i * channels + c] = rgba[i * 4 + (channels == 2 && c == 1 ? 3 : c)];
    std::string png;
    stbi_write_png_to_func(append, &png, width, height, channels, px.data(), width * channels);
    out.emplace_back(names[channels], png);
  }
  auto libpng = [&](uint32_t format, const void* pixels, const void* colourMap, int entries) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(entries);
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap);
    std::string png(size, '\0');
    png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colourMap);
    png.resize(size);
    return png;
  };
  std::vector<uint8_t> colours = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 250, 250, 250, 255};
  std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>((i / 7 + i / width) % 4);
  out.emplace_back("palette", libpng(PNG_FORMAT_RGBA_COLORMAP, indices.data(), colours.data(), 4));
  std::vector<uint16_t> wide(rgba.size());
  for (size_t i = 0; i < wide.size(); ++i) wide[i] = static_cast<uint16_t>(rgba[i] * 257 + (i % 3) * 40);
  out.emplace_back("16 bits", libpng(PNG_FORMAT_LINEAR_RGB_ALPHA, wide.data(), nullptr, 0));
  return out;
}
}  // namespace

// A renderer's upload decodes a picture file a band of rows at a time, never holding it
// whole: row for row what stb decodes, whatever the kind of PNG. Pixels held are not
// streamed (the upload uses them), and a file gone is not streamed either.
TEST(ImageCodec, PictureFilesStreamedByBandsMatchTheirWholeDecoding) {
  TempFolder folder;
  const int width = 300, height = 500;  // several bands of rows
  for (auto& [kind, png] : PngKinds(width, height)) {
    folder.Write("p.png", png);
    std::string error;
    auto texture = engine::DecodeImageFileOnUse(folder / "p.png", std::vector<uint8_t>(png.begin(), png.end()), &error);
    ASSERT_TRUE(texture) << kind << ": " << error;
    std::vector<uint8_t> streamed(static_cast<size_t>(width) * height * 4);
    int next = 0, bands = 0;
    ASSERT_TRUE(texture->StreamRows([&](int y, int rows, const uint8_t* rgba) {
      EXPECT_EQ(y, next) << kind;
      std::copy(rgba, rgba + static_cast<size_t>(rows) * width * 4, streamed.begin() + static_cast<long>(y) * width * 4);
      next = y + rows;
      ++bands;
    })) << kind;
    EXPECT_EQ(next, height) << kind;
    EXPECT_GT(bands, 1) << kind;
    EXPECT_FALSE(texture->decoded()) << kind << ": streaming holds nothing";
    EXPECT_TRUE(streamed == texture->pixels()) << kind;
    EXPECT_FALSE(texture->StreamRows([](int, int, const uint8_t*) {})) << kind << ": the pixels are held now";
    texture->ReleasePixels();
    std::filesystem::remove(folder / "p.png");
    EXPECT_FALSE(texture->StreamRows([](int, int, const uint8_t*) {})) << kind;
  }
}

namespace {
std::vector<uint8_t> Jpeg(int width, int height) {
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 90);
  std::vector<uint8_t> jpeg;
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  stbi_write_jpg_to_func(append, &jpeg, width, height, 3, rgb.data(), 90);
  return jpeg;
}
}  // namespace

// A downloaded picture is outside input: a header asking for more than 4096 x 4096 pixels
// is refused before any pixel is decoded, with the size in the reason.
TEST(ImageCodec, APictureOfAbsurdSizeIsRefusedBeforeDecoding) {
  const auto png = engine::EncodePng(Gradient(4, 4));
  for (auto [w, h] : {std::pair{5000u, 5000u}, {16384u, 16384u}, {16384u, 1200u}}) {
    auto bytes = png;
    for (int i = 0; i < 4; ++i) {  // the IHDR's width and height, big-endian
      bytes[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
      bytes[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels refused";
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, &error));
    EXPECT_NE(error.find(size), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(engine::DecodeImageOnUse(bytes, &error));
    EXPECT_NE(error.find(size), std::string::npos) << error;
  }
}

// A JPEG whose Huffman table counts more than 256 symbols would make the decoder write past
// its tables: refused, also behind fill bytes before the start marker.
TEST(ImageCodec, AJpegWithAnOverfullHuffmanTableIsRefused) {
  auto jpeg = Jpeg(8, 8);
  ASSERT_TRUE(engine::DecodeImage(jpeg));
  size_t dht = 0;
  for (size_t i = 2; i + 1 < jpeg.size() && !dht; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) dht = i;
  ASSERT_GT(dht, 0u);
  for (int i = 0; i < 16; ++i) jpeg[dht + 5 + i] = 17;  // 16 lengths of 17 codes: 272 symbols
  auto padded = jpeg;
  padded.insert(padded.begin(), {0xFF, 0xFF});
  for (const auto& bytes : {jpeg, padded}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, &error));
    EXPECT_NE(error.find("Huffman"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(engine::DecodeImageOnUse(bytes, &error));
    EXPECT_NE(error.find("Huffman"), std::string::npos) << error;
  }
}

// A scan that decodes with a Huffman table the file never defines would make the decoder
// read tables that hold nothing yet: refused.
TEST(ImageCodec, AJpegScanWithAnUndefinedHuffmanTableIsRefused) {
  auto jpeg = Jpeg(8, 8);
  size_t sos = 0;
  for (size_t i = 2; i + 1 < jpeg.size() && !sos; ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) sos = i;
  ASSERT_GT(sos, 0u);
  jpeg[sos + 6] = 0x33;  // the first component's tables: DC 3 and AC 3, never defined
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(jpeg, &error));
  EXPECT_NE(error.find("not defined"), std::string::npos) << error;
}

// A PNG whose data chunk claims more bytes than the file holds would have the decoder
// allocate all of them first (two gigabytes for a few bytes): refused.
TEST(ImageCodec, APngChunkLongerThanTheFileIsRefused) {
  auto png = engine::EncodePng(Gradient(4, 4));
  size_t idat = 0;
  for (size_t i = 8; i + 4 < png.size() && !idat; ++i)
    if (png[i] == 'I' && png[i + 1] == 'D' && png[i + 2] == 'A' && png[i + 3] == 'T') idat = i - 4;
  ASSERT_GT(idat, 0u);
  for (uint8_t byte : {0x7F, 0xFF, 0xFF, 0xF0}) png[idat++] = byte;
  std::string error;
  EXPECT_FALSE(engine::DecodeImage(png, &error));
  EXPECT_NE(error.find("runs past its end"), std::string::npos) << error;
}

namespace {
size_t MarkerAt(const std::vector<uint8_t>& jpeg, uint8_t marker) {
  for (size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] == marker) return i;
  return 0;
}
size_t SegmentEnd(const std::vector<uint8_t>& jpeg, size_t at) {
  return at + 2 + ((static_cast<size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3]);
}
}  // namespace

// Every block of a sequential scan takes at least a coded bit. stb decodes a scan whose data
// is missing from zeros, the whole picture each time: a kilobyte of scan headers over a large
// frame kept it busy for seconds. Such scans are refused before decoding; a flat picture, the
// least data a whole one holds, still decodes.
TEST(ImageCodec, AJpegScanHoldingFewerBitsThanBlocksIsRefused) {
  const auto flat = Jpeg(1024, 1024);
  ASSERT_TRUE(engine::DecodeImage(flat));
  ASSERT_TRUE(engine::DecodeImageOnUse(flat));

  auto forged = Jpeg(16, 16);
  const size_t sof = MarkerAt(forged, 0xC0), sos = MarkerAt(forged, 0xDA);
  ASSERT_GT(sof, 0u);
  ASSERT_GT(sos, 0u);
  for (size_t i : {sof + 5, sof + 7}) forged[i] = 0x04, forged[i + 1] = 0x00;  // 1024 x 1024
  const std::vector<uint8_t> head(forged.begin(), forged.begin() + static_cast<long>(SegmentEnd(forged, sos)));
  const std::vector<uint8_t> scan(head.begin() + static_cast<long>(sos), head.end());
  const std::vector<uint8_t> end = {0xFF, 0xD9};

  auto noData = head;
  noData.insert(noData.end(), end.begin(), end.end());
  auto manyScans = head;
  for (int i = 0; i < 80; ++i) {
    manyScans.push_back(0x55);
    manyScans.insert(manyScans.end(), scan.begin(), scan.end());
  }
  manyScans.insert(manyScans.end(), end.begin(), end.end());
  const size_t flatData = SegmentEnd(flat, MarkerAt(flat, 0xDA));
  std::vector<uint8_t> cutOff(flat.begin(), flat.begin() + static_cast<long>(flatData + (flat.size() - flatData) / 10));

  for (const auto& [name, bytes] : {std::pair{"one scan without data", noData}, {"eighty scans of a byte", manyScans},
                                    {"cut off a tenth into its data", cutOff}}) {
    std::string error;
    EXPECT_FALSE(engine::DecodeImage(bytes, &error)) << name;
    EXPECT_NE(error.find("fewer coded bits"), std::string::npos) << name << ": " << error;
    error.clear();
    EXPECT_FALSE(engine::DecodeImageOnUse(bytes, &error)) << name;
    EXPECT_NE(error.find("fewer coded bits"), std::string::npos) << name << ": " << error;
  }
}

namespace {
// A grey progressive JPEG, hand-made: its DC scan, then `acScans` scans of every block's AC
// band, each coding all blocks as one run of empty ones in a few bits.
std::vector<uint8_t> ProgressiveJpeg(int side, int acScans) {
  const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
  const auto lo = [](int v) { return static_cast<uint8_t>(v & 0xFF); };
  std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xDB, 0x00, 0x43, 0x00};
  b.insert(b.end(), 64, 1);
  b.insert(b.end(), {0xFF, 0xC2, 0x00, 0x0B, 0x08, hi(side), lo(side), hi(side), lo(side), 0x01, 0x01, 0x11, 0x00});
  for (uint8_t table : {0x00, 0x10}) {  // one code each: a DC difference of 0, and a run of 16384 empty blocks
    b.insert(b.end(), {0xFF, 0xC4, 0x00, 0x14, table, 0x01});
    b.insert(b.end(), 15, 0);
    b.push_back(table ? 0xE0 : 0x00);
  }
  const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
  b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00});
  b.insert(b.end(), static_cast<size_t>((blocks + 7) / 8), 0);
  for (int i = 0; i < acScans; ++i) b.insert(b.end(), {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x01, 0x3F, 0x00, 0x00, 0x00});
  b.insert(b.end(), {0xFF, 0xD9});
  return b;
}
}  // namespace

// Each AC scan of a progressive JPEG may code all its blocks in a few bits, and the decoder
// still goes over every block: 2500 such scans in 62 kB kept it busy for seconds. Scans that
// go over the picture more than eight times in all are refused (encoders write two to three).
TEST(ImageCodec, AJpegWhoseScansGoOverItMoreThanEightTimesIsRefused) {
  for (const auto& [scans, refused] : {std::pair{1, false}, {8, false}, {9, true}, {400, true}}) {
    const auto jpeg = ProgressiveJpeg(512, scans);
    std::string error;
    EXPECT_EQ(engine::DecodeImage(jpeg, &error) == nullptr, refused) << scans << " AC scans: " << error;
    if (refused) {
      EXPECT_NE(error.find("more than eight times"), std::string::npos) << error;
    }
  }
}
