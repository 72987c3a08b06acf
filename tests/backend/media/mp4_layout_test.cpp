// MP4 files whose boxes do not fit (a download cut short, a box claiming more bytes than it
// has, a sample or entry count the file cannot hold) are refused before FFmpeg reads them, whatever
// their first box; whole files and other formats pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/backend/video/ffmpeg_video_stream.hpp"
#include "engine/backend/video/mp4_layout.hpp"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// The box of `type` gets the size `size` (its header's first four bytes).
std::string WithBoxSize(std::string bytes, const char* type, uint32_t size) {
  const size_t at = bytes.find(type);
  EXPECT_NE(at, std::string::npos) << type;
  for (int i = 0; i < 4; ++i) bytes[at - 4 + i] = static_cast<char>(size >> (24 - 8 * i));
  return bytes;
}

TEST(Mp4Layout, BoxesThatDoNotFitAreRefusedAtOnceAndWholeFilesPass) {
  const fs::path dir = fs::temp_directory_path() / ("kiblo-mp4-layout-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path clip = dir / "clip.mp4";
  // moov first, as the studio's creatives are made, and at the end, as FFmpeg writes by default.
  const fs::path moovLast = dir / "moov-last.mp4";
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 1 -c:v libx264 "
                         "-pix_fmt yuv420p -movflags +faststart '" + clip.string() + "'").c_str()), 0);
  ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -i '" + clip.string() + "' -c copy '" + moovLast.string() + "'").c_str()), 0);
  const std::string whole = Read(clip);
  struct Case {
    const char* name;
    std::string bytes;
    const char* problem;  // a part of the reason; empty: passes
    bool mp4 = true;      // FFmpeg's probe reads it as MP4
  };
  const Case cases[] = {
      {"whole", whole, ""},
      {"moov-last", Read(moovLast), ""},
      {"not an mp4", "just some text, for FFmpeg to refuse", "", false},
      {"cut", whole.substr(0, whole.size() * 3 / 4), "the file is cut short: the box 'mdat' needs"},
      {"cut-moov-last", Read(moovLast).substr(0, Read(moovLast).size() - 40), "the file is cut short: the box 'moov'"},
      {"child past its parent", WithBoxSize(whole, "stbl", 0x7fffffff), "the box 'stbl' runs past the box that holds it"},
      {"box under its header", WithBoxSize(whole, "trak", 4), "the box 'trak' claims 4 bytes"},
      // The tags FFmpeg writes ("©too", the encoder's name) sit in udta / meta / ilst.
      {"tag past its list", WithBoxSize(whole, "\xa9too", 0x7fffffff), "the box '?too' runs past the box that holds it"},
      {"millions of one-byte samples", [&] {
         std::string b = whole;
         const size_t at = b.find("stsz") + 8;  // after the version and flags
         b.replace(at, 8, std::string("\0\0\0\1\x03\0\0\x03", 8));
         return b;
       }(), "the box 'stsz' counts 50331651 samples of 1 bytes, more than the file holds"},
      // FFmpeg's probe takes a file whose first box is not "ftyp" as MP4 all the same.
      {"first box not ftyp, a million one-byte samples", [&] {
         std::string b = whole;
         b.replace(b.find("ftyp"), 4, "ftsy");
         const size_t at = b.find("stsz") + 8;
         b.replace(at, 8, std::string("\0\0\0\1\0\x0f\x42\x40", 8));
         return b;
       }(), "the box 'stsz' counts 1000000 samples of 1 bytes, more than the file holds"},
      {"a table's count past its box", [&] {
         std::string b = whole;
         b.replace(b.find("stts") + 8, 4, std::string("\x08\0\0\x01", 4));
         return b;
       }(), "the box 'stts' lists 134217729 entries but holds fewer"},
      {"no moov", [&] {
         std::string b = whole;
         b.replace(b.find("moov"), 4, "free");
         return b;
       }(), "no 'moov' box"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir / "case.mp4";
    Write(file, c.bytes);
    const std::string problem = engine::Mp4LayoutProblem(file.string(), c.mp4);
    if (*c.problem == '\0') {
      EXPECT_EQ(problem, "");
      continue;
    }
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    // The stream fails with that reason, naming the file.
    engine::FfmpegVideoStream stream(file.string());
    stream.SetWaitForPictures(true);
    EXPECT_EQ(stream.state(), engine::VideoStreamState::Failed);
    EXPECT_EQ(stream.error(), "cannot read '" + file.string() + "': " + problem);
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
