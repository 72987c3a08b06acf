/*
 * Synthesises a sixteen-bar tune from note tables and writes it as a mono 16-bit WAV. Notes are
 * summed into a buffer of exactly one loop, an echo is mixed from that buffer into a second one,
 * and the result is scaled to a fixed peak before it is written. Both the notes and the echo wrap
 * round the buffer's end, which is what lets the loop join up.
 */
#include "music_box.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace kiblo::gen {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double kBpm = 104;

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// `start` is in seconds, and `out` must not be empty because its size is the wrap length. Notes
// add to what is there, so they may overlap.
void add_note(std::vector<double>& out, double start, int note, double gain, bool bass) {
  const auto first = static_cast<std::size_t>(start * MusicBox::kRate);
  const double f = midi_hz(note);
  const double length = bass ? 1.4 : 1.1;
  const auto count = static_cast<std::size_t>(length * MusicBox::kRate);
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / MusicBox::kRate;
    // A 4 ms ramp from silence avoids a click at the start of the note.
    const double attack = std::min(1.0, t / 0.004);
    double v = 0;
    if (bass) {
      v = std::exp(-t * 2.5) * (std::sin(2 * pi * f * t) + 0.25 * std::sin(4 * pi * f * t));
    } else {
      // Music box: a bright partial that dies fast over a round fundamental.
      v = std::exp(-t * 3.2) * std::sin(2 * pi * f * t) + 0.35 * std::exp(-t * 9) * std::sin(2 * pi * 2 * f * t) +
          0.12 * std::exp(-t * 16) * std::sin(2 * pi * 3.01 * f * t);
    }
    // The last bar's chord on beat 4 starts at about 36.35 s and rings for 1.1 s, so its final
    // half second lands at the start of the 36.92 s loop.
    out[(first + i) % out.size()] += gain * attack * v;
  }
}

// WAV numbers are little-endian; writing byte by byte gives that order on any machine.
void put_u32(std::ofstream& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put_u16(std::ofstream& out, std::uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

}  // namespace

void MusicBox::write_bgm(const std::filesystem::path& wav) {
  // Sixteen bars in C major; 0 is a rest. Chords: C G Am F C G F G Am F C G F G C C.
  constexpr std::array<std::array<int, 8>, 16> melody{{
      {76, 79, 76, 72, 74, 76, 79, 0}, {74, 79, 74, 71, 74, 0, 67, 0}, {72, 76, 81, 76, 72, 0, 69, 0},
      {69, 72, 77, 72, 76, 0, 74, 0},  {76, 79, 84, 79, 76, 72, 74, 76}, {79, 0, 74, 0, 71, 74, 79, 0},
      {77, 76, 72, 69, 72, 0, 77, 0},  {79, 77, 76, 74, 71, 0, 67, 0},  {81, 0, 76, 0, 72, 76, 81, 0},
      {77, 0, 72, 0, 69, 72, 77, 0},   {76, 79, 76, 72, 76, 79, 84, 0}, {83, 0, 79, 0, 74, 79, 83, 0},
      {81, 77, 72, 77, 81, 0, 77, 0},  {79, 74, 71, 74, 79, 0, 74, 0},  {76, 74, 72, 74, 76, 79, 76, 74},
      {72, 0, 0, 0, 67, 0, 0, 0},
  }};
  // Each row belongs to the same bar as the melody row. The first note is the bass, the other two
  // form the broken chord.
  constexpr std::array<std::array<int, 3>, 16> chords{{
      {48, 52, 55}, {43, 50, 55}, {45, 52, 57}, {41, 48, 53}, {48, 52, 55}, {43, 50, 55}, {41, 48, 53}, {43, 50, 55},
      {45, 52, 57}, {41, 48, 53}, {48, 52, 55}, {43, 50, 55}, {41, 48, 53}, {43, 50, 55}, {48, 52, 55}, {48, 52, 55},
  }};
  const double beat = 60.0 / kBpm;
  const double bar = 4 * beat;
  // At 104 beats a minute a bar lasts about 2.308 s, which makes 814154 samples in all.
  const auto total = static_cast<std::size_t>(std::lround(16 * bar * kRate));
  std::vector<double> mix(total, 0.0);
  for (std::size_t b = 0; b < 16; ++b) {
    const double start = static_cast<double>(b) * bar;
    for (std::size_t e = 0; e < 8; ++e) {
      if (melody[b][e] != 0) add_note(mix, start + static_cast<double>(e) * beat / 2, melody[b][e], 0.30, false);
    }
    add_note(mix, start, chords[b][0], 0.34, true);
    add_note(mix, start + 2 * beat, chords[b][0], 0.26, true);
    // Soft broken chord an octave up on beats 2 and 4.
    for (std::size_t k = 1; k < 3; ++k) {
      add_note(mix, start + beat, chords[b][k] + 12, 0.10, false);
      add_note(mix, start + 3 * beat, chords[b][k] + 12, 0.10, false);
    }
  }
  // A dotted-eighth echo, wrapped round the loop.
  std::vector<double> wet(total, 0.0);
  const auto delay = static_cast<std::size_t>(0.75 * beat * kRate);
  for (std::size_t i = 0; i < total; ++i) {
    // Reads from `mix`, not `wet`, so there are just two repeats and no feedback. Adding `total`
    // first keeps the unsigned index from going below zero: with a delay of 9540, sample 0 takes
    // its first echo from sample 804614.
    wet[i] = mix[i] + 0.28 * mix[(i + total - delay) % total] + 0.12 * mix[(i + 2 * total - 2 * delay) % total];
  }
  double peak = 0;
  for (const double v : wet) peak = std::max(peak, std::abs(v));
  // The loudest sample ends up at 0.89 of full scale, about 29163; a silent mix is left alone
  // rather than divided by zero.
  const double scale = peak > 0 ? 0.89 / peak : 1.0;

  std::ofstream out(wav, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + wav.string());
  const auto bytes = static_cast<std::uint32_t>(total * 2);
  out.write("RIFF", 4);
  // The RIFF size counts everything after its own first 8 bytes: 36 bytes of header plus the
  // samples.
  put_u32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  put_u32(out, 16);
  put_u16(out, 1);
  put_u16(out, 1);
  put_u32(out, kRate);
  put_u32(out, kRate * 2);
  put_u16(out, 2);
  put_u16(out, 16);
  out.write("data", 4);
  put_u32(out, bytes);
  for (const double v : wet) {
    const auto sample = static_cast<std::int16_t>(std::lround(std::clamp(v * scale, -1.0, 1.0) * 32767));
    put_u16(out, static_cast<std::uint16_t>(sample));
  }
}

}  // namespace kiblo::gen
