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

// A scan's header as stb reads it; `count` 0 when its length does not fit its components
// (stb refuses such a scan, so nothing more is checked of it).
struct ScanHeader {
  int count = 0;
  int ids[4] = {}, dc[4] = {}, ac[4] = {};  // per component: its id and its tables
  int start = 0, end = 0;                   // the band of coefficients
};

ScanHeader ReadScan(const uint8_t* seg, size_t length) {
  ScanHeader scan;
  const int count = seg[0];
  if (count < 1 || count > 4 || length != 6 + 2 * static_cast<size_t>(count)) return scan;
  scan.count = count;
  for (int i = 0; i < count; ++i)
    scan.ids[i] = seg[1 + 2 * i], scan.dc[i] = seg[2 + 2 * i] >> 4, scan.ac[i] = seg[2 + 2 * i] & 15;
  scan.start = seg[1 + 2 * count], scan.end = seg[2 + 2 * count];
  return scan;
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
  auto scanTablesDefined = [&](const ScanHeader& scan) {
    const bool dcPass = scan.start == 0;
    for (int i = 0; i < scan.count; ++i) {
      if (scan.dc[i] > 3 || scan.ac[i] > 3) return true;  // stb refuses the scan itself
      if ((!frame.progressive || dcPass) && !defined[0][scan.dc[i]]) return false;
      if ((!frame.progressive || !dcPass) && !defined[1][scan.ac[i]]) return false;
    }
    return true;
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
      if (!ReadFrame(b.data() + p + 4, std::min(b.size(), p + 2 + length) - (p + 4), frame)) frame.count = 0;
    }
    if (marker == 0xC4 || marker == 0xDA) {
      const size_t wanted = length - 2 + 17;
      std::vector<uint8_t> seg(b.begin() + static_cast<long>(p + 4),
                               b.begin() + static_cast<long>(std::min(b.size(), p + 4 + wanted)));
      seg.resize(wanted, 0);
      if (marker == 0xC4 && !tablesFit(seg.data(), static_cast<long>(length) - 2))
        return "corrupt image (a JPEG Huffman table holds more than 256 symbols)";
      if (marker == 0xDA) {
        const ScanHeader scan = ReadScan(seg.data(), length);
        if (!scanTablesDefined(scan)) return "corrupt image (a JPEG scan uses a Huffman table that is not defined)";
        long long blocks = 0;
        for (int i = 0; i < scan.count; ++i) blocks += frame.BlocksOf(scan.ids[i]);
        // Each block's 64 coefficients in a sequential scan, its band's in a progressive one.
        gone += blocks * (frame.progressive ? std::max(1, scan.end - scan.start + 1) : 64);
        if (gone > kMostCoefficientsPerBlock * frame.AllBlocks() && frame.count > 0)
          return "corrupt image (the scans of a JPEG go over its picture more than eight times)";
        // Every block takes a coded bit of a sequential scan and of a progressive DC scan; a
        // progressive AC scan's runs of empty blocks may take a few bits for thousands.
        owed = !frame.progressive || scan.start == 0 ? blocks : 0;
        dataStart = std::min(b.size(), p + 2 + length);
      }
    }
    p += 2 + length;
  }
  if (scanShort(b.size())) return shortScan;  // the bytes end inside the scan's data
  return {};
}

}  // namespace engine
