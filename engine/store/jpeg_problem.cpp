#include "engine/store/jpeg_problem.hpp"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct FrameComponent {
  int id = -1;
  int h = 1, v = 1;
};

// The frame: the picture's size and its components' sampling, as the start-of-frame gives them.
struct Frame {
  long long width = 0, height = 0;
  FrameComponent components[4];
  int count = 0;
  bool progressive = false;

  // The blocks of component i when it is decoded on its own: a lower bound of what an
  // interleaved scan decodes of it (which rounds up to whole MCUs).
  long long Blocks(int i) const {
    int hmax = 1, vmax = 1;
    for (int k = 0; k < count; ++k) hmax = std::max(hmax, components[k].h), vmax = std::max(vmax, components[k].v);
    const long long x = (width * components[i].h + hmax - 1) / hmax, y = (height * components[i].v + vmax - 1) / vmax;
    return ((x + 7) / 8) * ((y + 7) / 8);
  }
  long long BlocksOf(int id) const {
    for (int i = 0; i < count; ++i)
      if (components[i].id == id) return Blocks(i);
    return 0;
  }
  long long AllBlocks() const {
    long long blocks = 0;
    for (int i = 0; i < count; ++i) blocks += Blocks(i);
    return blocks;
  }
};

// The coefficients of each block all scans may go over together: eight passes.
constexpr long long kMostCoefficientsPerBlock = 8 * 64;

bool ReadFrame(const uint8_t* seg, size_t length, Frame& frame) {
  if (length < 6) return false;
  const int count = seg[5];
  if (count < 1 || count > 4 || length < 6 + 3 * static_cast<size_t>(count)) return false;
  frame.height = (seg[1] << 8) | seg[2];
  frame.width = (seg[3] << 8) | seg[4];
  frame.count = count;
  for (int i = 0; i < count; ++i) {
    const uint8_t* c = seg + 6 + 3 * i;
    frame.components[i] = {c[0], std::max(1, c[1] >> 4), std::max(1, c[1] & 15)};
  }
  return true;
}

}  // namespace

std::string JpegProblem(std::span<const uint8_t> b) {
  bool defined[2][4] = {};  // [DC, AC][table]
  Frame frame;
  // stb reads table after table while the segment has bytes left, each whole even when it
  // runs past the segment's end (into what follows, then zeros at the end of the bytes).
  auto tablesFit = [&](const uint8_t* seg, long length) {
    while (length > 0) {
      const int kind = seg[0] >> 4, table = seg[0] & 15;
      if (kind > 1 || table > 3) return true;  // stb refuses the segment here
      long symbols = 0;
      for (int i = 1; i <= 16; ++i) symbols += seg[i];
      if (symbols > 256) return false;
      defined[kind][table] = true;
      seg += 17 + symbols;
      length -= 17 + symbols;
    }
    return true;
  };
  // The tables a scan decodes with: a sequential scan both of each component's, a progressive
  // one the DC tables for its DC pass and the AC tables otherwise.
  auto scanTablesDefined = [&](const uint8_t* seg, size_t length) {
    const int components = seg[0];
    if (components < 1 || components > 4 || length != 6 + 2 * static_cast<size_t>(components)) return true;
    const bool dcPass = seg[1 + 2 * components] == 0;
    for (int i = 0; i < components; ++i) {
      const int dc = seg[2 + 2 * i] >> 4, ac = seg[2 + 2 * i] & 15;
      if (dc > 3 || ac > 3) return true;  // stb refuses the scan itself
      if ((!frame.progressive || dcPass) && !defined[0][dc]) return false;
      if ((!frame.progressive || !dcPass) && !defined[1][ac]) return false;
    }
    return true;
  };
  // A scan's blocks, and the coefficients it goes over in each: all 64 in a sequential scan,
  // its band's in a progressive one. Every block takes a coded bit of a sequential scan and of
  // a progressive DC scan; a progressive AC scan's runs of empty blocks may take a few bits
  // for thousands.
  struct Scan {
    long long blocks = 0, band = 0;
    bool bitPerBlock = false;
  };
  auto readScan = [&](const uint8_t* seg, size_t length) {
    Scan scan;
    const int components = seg[0];
    if (components < 1 || components > 4 || length != 6 + 2 * static_cast<size_t>(components)) return scan;
    const int start = seg[1 + 2 * components], end = seg[2 + 2 * components];
    for (int i = 0; i < components; ++i) scan.blocks += frame.BlocksOf(seg[1 + 2 * i]);
    scan.band = frame.progressive ? std::max(1, end - start + 1) : 64;
    scan.bitPerBlock = !frame.progressive || start == 0;
    return scan;
  };
  long long gone = 0;    // coefficients the scans so far go over
  long long owed = 0;    // blocks of the scan whose coded data is being walked
  size_t dataStart = 0;  // where that data begins
  auto scanShort = [&](size_t end) { return owed > 0 && static_cast<long long>(end - dataStart) * 8 < owed; };
  const std::string shortScan = "corrupt image (a JPEG scan holds fewer coded bits than its blocks: the file is cut off or forged)";

  // The start-of-image marker, after any number of fill bytes.
  size_t p = 0;
  while (p < b.size() && b[p] == 0xFF) ++p;
  if (p < 1 || p >= b.size() || b[p] != 0xD8) return {};
  ++p;
  while (p + 1 < b.size()) {
    // Bytes between segments (padding, a scan's coded data) are skipped, as stb skips them.
    if (b[p] != 0xFF) {
      ++p;
      continue;
    }
    const uint8_t marker = b[p + 1];
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // stuffing, TEM, restarts
      p += 2;
      continue;
    }
    if (scanShort(p)) return shortScan;
    owed = 0;
    if (marker == 0xD9 || p + 4 > b.size()) return {};
    const size_t length = (static_cast<size_t>(b[p + 2]) << 8) | b[p + 3];
    if (length < 2) return {};
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      frame.progressive = marker == 0xC2;
      std::vector<uint8_t> seg(b.begin() + static_cast<long>(p + 4),
                               b.begin() + static_cast<long>(std::min(b.size(), p + 2 + length)));
      if (!ReadFrame(seg.data(), seg.size(), frame)) frame.count = 0;
    }
    if (marker == 0xC4 || marker == 0xDA) {
      const size_t wanted = length - 2 + 17;
      std::vector<uint8_t> seg(b.begin() + static_cast<long>(p + 4),
                               b.begin() + static_cast<long>(std::min(b.size(), p + 4 + wanted)));
      seg.resize(wanted, 0);
      if (marker == 0xC4 && !tablesFit(seg.data(), static_cast<long>(length) - 2))
        return "corrupt image (a JPEG Huffman table holds more than 256 symbols)";
      if (marker == 0xDA) {
        if (!scanTablesDefined(seg.data(), length))
          return "corrupt image (a JPEG scan uses a Huffman table that is not defined)";
        const Scan scan = readScan(seg.data(), length);
        gone += scan.blocks * scan.band;
        if (gone > kMostCoefficientsPerBlock * frame.AllBlocks() && frame.count > 0)
          return "corrupt image (the scans of a JPEG go over its picture more than eight times)";
        owed = scan.bitPerBlock ? scan.blocks : 0;
        dataStart = std::min(b.size(), p + 2 + length);
      }
    }
    p += 2 + length;
  }
  if (scanShort(b.size())) return shortScan;  // the bytes end inside the scan's data
  return {};
}

}  // namespace engine
