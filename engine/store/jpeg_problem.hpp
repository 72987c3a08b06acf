#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// What in a JPEG's markers would make stb's reader go wrong before it decodes a pixel, found
// by walking the markers as stb walks them (the tables between the scans of a progressive
// JPEG included):
// - a Huffman table counting more than 256 symbols (stb writes past its tables);
// - a scan that decodes with a table the file never defines (stb reads uninitialised tables);
// - a scan that holds fewer coded bits than it has blocks to decode, where every block takes
//   at least one (each sequential scan, each progressive DC scan): stb decodes the missing
//   data as zeros, the whole picture each time, so a kilobyte of scan headers for a large
//   picture would keep it busy for seconds;
// - scans that go over the picture's coefficients more than eight times in all (encoders
//   write one pass, or two to three in a progressive JPEG's scans): each progressive AC scan
//   may code all its blocks with a few bits, and stb walks every one of them, so a few
//   thousand such scans would take it minutes.
// The reason, or empty; bytes that are no JPEG, or otherwise broken, are left to stb.
std::string JpegProblem(std::span<const uint8_t> bytes);

}  // namespace engine
