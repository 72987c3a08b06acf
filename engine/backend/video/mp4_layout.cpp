#include "engine/backend/video/mp4_layout.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// Boxes made only of boxes: their children are checked too.
bool IsContainer(const char* type) {
  for (const char* c :
       {"moov", "trak", "mdia", "minf", "stbl", "edts", "dinf", "mvex", "moof", "traf", "mfra", "udta", "meta", "ilst"})
    if (std::memcmp(type, c, 4) == 0) return true;
  return false;
}

uint64_t BigEndian(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}

struct Walk {
  int fd;
  uint64_t fileSize;
  int boxes = 0;      // seen so far: a file of millions of tiny boxes is not walked to its end
  bool moov = false;  // a top-level "moov" was seen

  // The sample size table ("stsz": version and flags, one size for all or 0, the count, then
  // a size per sample when they differ): FFmpeg makes an index entry per sample, so a count
  // the file cannot hold (millions of one-byte samples in a file of kilobytes) is refused.
  std::string SampleSizes(uint64_t begin, uint64_t length) {
    uint8_t fields[12];
    if (length < 12 || ::pread(fd, fields, 12, static_cast<off_t>(begin)) != 12) return "the box 'stsz' is cut short";
    const uint64_t each = BigEndian(fields + 4, 4), count = BigEndian(fields + 8, 4);
    if (each != 0 && count * each > fileSize)
      return "the box 'stsz' counts " + std::to_string(count) + " samples of " + std::to_string(each) +
             " bytes, more than the file holds";
    if (each == 0 && count * 4 > length - 12)
      return "the box 'stsz' lists " + std::to_string(count) + " samples but holds fewer";
    return {};
  }

  // The tables of fixed-size entries after a count (time to sample, chunk offsets, edits...):
  // FFmpeg sizes each table from its count before reading it, so a count its box cannot hold
  // (a hundred million entries in 24 bytes) is refused.
  std::string Entries(const char* type, uint64_t begin, uint64_t length) {
    struct Table {
      const char* type;
      int countAt;  // bytes before the count in version 0 (after version and flags)
      int entry;    // bytes an entry in version 0
      int entryV1;  // in version 1
      int countAtV1;
    };
    static constexpr Table kTables[] = {
        {"stts", 4, 8, 8, 4}, {"ctts", 4, 8, 8, 4},  {"stsc", 4, 12, 12, 4}, {"stco", 4, 4, 4, 4},
        {"co64", 4, 8, 8, 4}, {"stss", 4, 4, 4, 4},  {"stps", 4, 4, 4, 4},   {"elst", 4, 12, 20, 4},
        {"sbgp", 8, 8, 8, 12},
    };
    for (const Table& t : kTables) {
      if (std::memcmp(type, t.type, 4) != 0) continue;
      uint8_t fields[16];
      const uint64_t want = std::min<uint64_t>(length, sizeof fields);
      if (::pread(fd, fields, want, static_cast<off_t>(begin)) != static_cast<ssize_t>(want))
        return "the box '" + std::string(type) + "' is cut short";
      const bool v1 = want > 0 && fields[0] == 1;
      const uint64_t at = v1 ? t.countAtV1 : t.countAt, each = v1 ? t.entryV1 : t.entry;
      if (want < at + 4) return "the box '" + std::string(type) + "' is cut short";
      const uint64_t count = BigEndian(fields + at, 4);
      if (count * each > length - at - 4)
        return "the box '" + std::string(type) + "' lists " + std::to_string(count) + " entries but holds fewer";
      return {};
    }
    return {};
  }

  // Checks the boxes that fill [begin, end) at `depth`; empty when they fit.
  std::string Boxes(uint64_t begin, uint64_t end, int depth) {
    uint64_t at = begin;
    while (at < end) {
      if (++boxes > 100000 || depth > 16) return {};
      if (end - at < 8) return {};  // a few bytes of padding, as FFmpeg allows
      uint8_t head[16];
      const uint64_t want = end - at >= 16 ? 16 : 8;
      if (::pread(fd, head, want, static_cast<off_t>(at)) != static_cast<ssize_t>(want)) return {};
      char type[5] = {};
      std::memcpy(type, head + 4, 4);
      char shown[5] = {};  // the type as a log line may show it ("©too" is "?too")
      for (int i = 0; i < 4; ++i) shown[i] = type[i] >= 0x20 && type[i] < 0x7f ? type[i] : '?';
      uint64_t size = BigEndian(head, 4), header = 8;
      if (size == 1) {
        if (want < 16) return "the box '" + std::string(shown) + "' is cut short";
        size = BigEndian(head + 8, 8);
        header = 16;
      } else if (size == 0) {
        size = end - at;  // up to the end of its parent (of the file, at the top)
      }
      if (size < header) return "the box '" + std::string(shown) + "' claims " + std::to_string(size) + " bytes";
      if (size > end - at)
        return depth == 0 ? "the file is cut short: the box '" + std::string(shown) + "' needs " +
                                std::to_string(size - (end - at)) + " bytes more"
                          : "the box '" + std::string(shown) + "' runs past the box that holds it";
      if (depth == 0 && std::memcmp(type, "moov", 4) == 0) moov = true;
      if (std::memcmp(type, "stsz", 4) == 0) {
        if (std::string why = SampleSizes(at + header, size - header); !why.empty()) return why;
      } else if (depth > 0) {
        if (std::string why = Entries(type, at + header, size - header); !why.empty()) return why;
      }
      if (IsContainer(type)) {
        // "meta" has a version and flags before its boxes in ISO files, none in QuickTime's.
        uint64_t skip = 0;
        uint8_t version[4];
        if (std::memcmp(type, "meta", 4) == 0 && size - header >= 4 &&
            ::pread(fd, version, 4, static_cast<off_t>(at + header)) == 4 && BigEndian(version, 4) == 0)
          skip = 4;
        if (std::string why = Boxes(at + header + skip, at + size, depth + 1); !why.empty()) return why;
      }
      at += size;
    }
    return {};
  }
};

}  // namespace

std::string Mp4LayoutProblem(const std::string& path, bool read_as_mp4) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat info {};
  uint8_t first[8];
  std::string why;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
      (read_as_mp4 || (::pread(fd, first, 8, 0) == 8 && std::memcmp(first + 4, "ftyp", 4) == 0))) {
    Walk walk{fd, static_cast<uint64_t>(info.st_size)};
    why = walk.Boxes(0, static_cast<uint64_t>(info.st_size), 0);
    if (why.empty() && !walk.moov && walk.boxes <= 100000) why = "no 'moov' box";
  }
  ::close(fd);
  return why.empty() ? why : "not a whole MP4 (" + why + ")";
}

}  // namespace engine
