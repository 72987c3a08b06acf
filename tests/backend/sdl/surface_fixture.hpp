#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// A W x H surface of the format the test is given (a picture's own kind of target,
// ARGB8888, or a window's, RGB888) with SDL's software renderer on it, and a background
// to paint on it before each drawing compared.
template <int W, int H>
struct SurfaceFixture : ::testing::TestWithParam<Uint32> {
  static constexpr int kW = W, kH = H;
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, GetParam());
  SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  std::vector<Uint32> background = std::vector<Uint32>(static_cast<size_t>(kW) * kH);

  void SetUp() override { ASSERT_TRUE(renderer) << SDL_GetError(); }
  void TearDown() override {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (target) SDL_FreeSurface(target);
  }
  // The background onto the surface.
  void Paint() {
    for (int y = 0; y < kH; ++y)
      std::copy_n(background.data() + static_cast<size_t>(y) * kW, kW,
                  reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + static_cast<ptrdiff_t>(y) * target->pitch));
  }
  std::vector<Uint32> Pixels() const {
    std::vector<Uint32> out(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
      std::copy_n(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target->pixels) +
                                                  static_cast<ptrdiff_t>(y) * target->pitch),
                  kW, out.data() + static_cast<size_t>(y) * kW);
    return out;
  }
  // How many pixels differ.
  static int Differ(const std::vector<Uint32>& a, const std::vector<Uint32>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
  }
};
