// A busy scene in the software renderer at 1280 x 720: 200 sprites, 20 texts and 100
// particles, every sprite moving (the whole frame drawn), and the same scene standing still
// (logic and change detection only).
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench_report.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/text.hpp"

namespace {

constexpr int kW = 1280, kH = 720;

// Makes a square RGBA texture whose pixels all have the colour and differ only in alpha: opaque
// inside the circle, transparent outside. For size 128 the limit is 4096: the corner (0, 0) gives
// 64² + 64² = 8192 and is clear, while (64, 1) gives 63² = 3969 and is opaque.
std::shared_ptr<engine::Sprite> Disc(int size, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> px(static_cast<size_t>(size * size) * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float dx = static_cast<float>(x) - size / 2.0f, dy = static_cast<float>(y) - size / 2.0f;
      bool in = dx * dx + dy * dy < size * size / 4.0f;
      // Rows follow one another, four bytes a pixel: at size 128, x = 2, y = 1 starts at byte (128
      // + 2) * 4 = 520.
      uint8_t* p = &px[(static_cast<size_t>(y) * size + static_cast<size_t>(x)) * 4];
      p[0] = r, p[1] = g, p[2] = b, p[3] = in ? 255 : 0;
    }
  return engine::Sprite::FromTexture(std::make_shared<engine::Texture>(size, size, px));
}

engine::Vec2 Vec2Of(float a, float b) { return {a, b}; }

struct Scene {
  engine::TestApp t;
  // Must stay after t, whose log it takes when constructed. It is therefore also destroyed before
  // t.
  engine::SoftwareRenderer renderer{kW, kH, t.app().log()};
  std::vector<engine::SceneObject*> sprites;

  explicit Scene(bool particlesMove) {
    t.host().width = kW;
    t.host().height = kH;
    t.app().SetRenderer(&renderer);
    t.world().CreateObject("Camera").AddComponent<engine::Camera>();
    auto& canvas = t.world().CreateObject("Canvas");
    canvas.AddRectTransform();
    canvas.AddComponent<engine::Canvas>();
    // Ten colours, with red rising from 0 to 225 and green falling from 255 to 75, so the casts to
    // a byte lose nothing.
    std::vector<std::shared_ptr<engine::Sprite>> looks;
    for (int i = 0; i < 10; ++i)
      looks.push_back(Disc(128, static_cast<uint8_t>(25 * i), static_cast<uint8_t>(255 - 20 * i), 120));
    for (int i = 0; i < 200; ++i) {
      auto& o = canvas.CreateChild("Sprite");
      // The remainders scatter the sprites repeatably over x from -900 to 899 and y from -500 to
      // 499. Sprite 20 lands at 1940 % 1800 - 900 = -760 and 1060 % 1000 - 500 = -440. At 192 x
      // 192 each, 200 of them must overlap.
      o.AddRectTransform().Place({0.5f, 0.5f}, {static_cast<float>((i * 97) % 1800 - 900), static_cast<float>((i * 53) % 1000 - 500)},
                                 {192, 192});
      auto& img = o.AddComponent<engine::Image>();
      img.sprite = looks[static_cast<size_t>(i) % looks.size()];
      // 50 sprites are tilted and 40 are tinted and translucent; the 10 whose index divides by 20
      // are both.
      if (i % 4 == 0) o.transform().SetLocalEulerAngles({0, 0, 15});
      if (i % 5 == 0) img.color = {1, 0.8f, 0.8f, 0.7f};
      sprites.push_back(&o);
    }
    for (int i = 0; i < 20; ++i) {
      auto& o = canvas.CreateChild("Text");
      // Four columns 450 apart and five rows 200 apart: label 19 sits in column 3, row 4, at (650,
      // 380).
      o.AddRectTransform().Place({0.5f, 0.5f}, {static_cast<float>((i % 4) * 450 - 700), static_cast<float>((i / 4) * 200 - 420)},
                                 {420, 80});
      auto& text = o.AddComponent<engine::Text>();
      text.text = "Label " + std::to_string(i);
      text.fontSize = 48;
    }
    auto& fx = canvas.CreateChild("Particles");
    fx.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, {10, 10});
    auto& p = fx.AddComponent<engine::ParticleEffect>();
    // The burst equals the cap, and a particle's lifetime is ten times the effect's duration, so
    // particles outlive the cycle that made them.
    p.burstCount = 100;
    p.maxParticles = 100;
    p.looping = true;
    p.duration = 100;
    p.lifetime = {1000, 1000};
    // The still scene needs a speed of zero: drifting particles would change the picture each
    // frame, and drawing them would be timed too.
    p.startSpeed = particlesMove ? Vec2Of(20, 60) : Vec2Of(0, 0);
    p.startSize = {16, 32};
    p.sprite = looks[3];
    p.Play();
    // The first frame, in which everything is new, is spent here and not in the timed loop.
    t.Step();
  }
  // The app holds only a raw pointer to the renderer, which is destroyed before the app, so it is
  // detached first.
  ~Scene() { t.app().SetRenderer(nullptr); }
};

void BM_SoftwareFrameAllMoving(benchmark::State& state) {
  Scene s(true);
  float step = 0;
  for (auto _ : state) {
    step += 1;
    for (size_t i = 0; i < s.sprites.size(); ++i) {
      auto* rt = s.sprites[i]->rectTransform();
      engine::Vec2 at = rt->anchoredPosition();
      // Offsets add to the current position, but successive sines nearly cancel, so a sprite stays
      // within about 2.1 units of its start. Adding the index gives neighbours different
      // movements; anchor and size stay as they were built.
      rt->Place({0.5f, 0.5f}, {at.x + std::sin(step + static_cast<float>(i)), at.y}, {192, 192});
    }
    s.t.Step();
  }
}
BENCHMARK(BM_SoftwareFrameAllMoving)->Unit(benchmark::kMicrosecond);

void BM_SoftwareFrameStill(benchmark::State& state) {
  Scene s(false);
  for (auto _ : state) s.t.Step();
}
BENCHMARK(BM_SoftwareFrameStill)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BenchReport report;
  benchmark::RunSpecifiedBenchmarks(&report);
  // The target is one frame at 60 per second, 1,000,000 / 60 microseconds.
  report.Micros("software frame, 200 sprites 20 texts 100 particles, all moving, 1280x720", "BM_SoftwareFrameAllMoving",
                16667);
  report.Micros("same scene standing still, particles too (not drawn)", "BM_SoftwareFrameStill", 1000);
  benchmark::Shutdown();
  return 0;
}
