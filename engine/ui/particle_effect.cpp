/*
 * Emits, moves and draws short-lived quads. Play starts a cycle and fires its burst; each Update
 * then passes the frame's game time to Simulate, which ages and removes particles before emitting
 * new ones. time_ and owed_ carry the cycle's progress from one call to the next, and
 * AppendDrawItems only reads the particles that result.
 */
#include "engine/ui/particle_effect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/draw_context.hpp"
#include "engine/ui/draw_item.hpp"
#include "engine/ui/ui_registry.hpp"

namespace engine {

template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  std::vector<ParticleEffect*> all;
  object().GetComponentsInChildren<ParticleEffect>(all, true);
  for (auto* p : all) f(*p);
}

float ParticleEffect::Random01() {
  if (!seeded_) {
    // The seed fills only the low 32 bits, so the state cannot start at zero, where xorshift would
    // stay stuck. Changing seed after the first draw has no effect.
    rng_ = 0x9E3779B97F4A7C15ull ^ seed;
    seeded_ = true;
  }
  // xorshift64*: the same numbers on every platform and compiler.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  uint64_t v = rng_ * 0x2545F4914F6CDD1Dull;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(v >> 40) / static_cast<float>(1ull << 24);
}

void ParticleEffect::Emit(int count) {
  // Particles over the cap are dropped, not postponed: Simulate has already taken them off owed_.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    float angle = (direction + (Random01() - 0.5f) * spread) * kDegToRad;
    Vec2 dir{std::cos(angle), std::sin(angle)};
    // The square root spreads particles evenly over the disc: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the area.
    float at = Random01() * 2 * 3.14159265f, dist = radius * std::sqrt(Random01());
    p.position = {std::cos(at) * dist, std::sin(at) * dist};
    p.velocity = dir * Range(startSpeed);
    // The floor keeps Simulate from dividing by zero in age / lifetime.
    p.lifetime = std::max(Range(lifetime), 1e-3f);
    p.size = Range(startSize);
    p.spin = Range(spin);
    p.rotation = 0;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleEffect::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& e) {
    if (e.emitting_) return;
    e.emitting_ = true;
    e.time_ = 0;
    e.owed_ = 0;
    e.Emit(e.burstCount);
  });
}

void ParticleEffect::Stop(bool withChildren, bool clear) {
  ForEach(withChildren, [clear](ParticleEffect& e) {
    e.emitting_ = false;
    if (clear) e.particles_.clear();
  });
}

void ParticleEffect::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleEffect& e) { e.particles_.clear(); });
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0) return;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity = p.velocity + gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
    p.color = Lerp(startColor, endColor, std::min(p.age / p.lifetime, 1.0f));
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Particles already out have been advanced above, so they live out their time after emission
  // stops.
  if (!emitting_) return;
  float left = dt;
  while (left > 0) {
    // Cut at the cycle's end, so one dt can span cycles: with duration 1, time_ 0.75 and dt 0.5,
    // 0.25 ends this cycle and 0.25 goes to the next.
    float step = std::min(left, std::max(duration - time_, 0.0f));
    owed_ += rate * step;
    // Whole particles go out and the fraction waits: at rate 10 and steps of 0.25, 2.5 owed emits
    // 2, then 0.5 + 2.5 emits 3.
    int n = static_cast<int>(owed_);
    owed_ -= static_cast<float>(n);
    Emit(n);
    time_ += step;
    left -= step;
    if (time_ >= duration) {
      if (!looping) {
        emitting_ = false;
        return;
      }
      time_ = 0;
      Emit(burstCount);
      // Without a duration each step is 0 and left would never shrink, so this exit prevents an
      // endless loop.
      if (duration <= 0) return;
    }
  }
}

void ParticleEffect::AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const {
  for (const auto& p : particles_) {
    DrawItem item;
    item.kind = DrawKind::Quad;
    item.source = DrawSource::Particle;
    item.object = ctx.object;
    if (sprite && sprite->texture) {
      item.texture = sprite->texture;
      float th = static_cast<float>(sprite->texture->height());
      item.sourceRect = {sprite->rect.x, th - (sprite->rect.y + sprite->rect.height), sprite->rect.width,
                         sprite->rect.height};
    }
    item.color = p.color;
    item.color.a *= ctx.groupAlpha;
    item.sortingOrder = ctx.sortingOrder;
    DrawContext at = ctx;
    at.toWorld = ctx.toWorld * Affine::TRS(Vec3(p.position), {0, 0, p.rotation}, Vec3::One());
    float h = p.size / 2;
    // Centred on the particle's own origin, so it spins about its middle.
    at.Place(item, {-h, -h, p.size, p.size});
    out.push_back(std::move(item));
  }
}

void ParticleEffect::Awake() {
  if (playOnAwake) Play(false);
}
void ParticleEffect::OnEnable() { UiRegistry::Of(*this).Register(*this); }
void ParticleEffect::Update() { Simulate(static_cast<float>(context().time().deltaTime())); }
void ParticleEffect::OnDisable() { UiRegistry::Of(*this).Unregister(*this); }

}  // namespace engine
