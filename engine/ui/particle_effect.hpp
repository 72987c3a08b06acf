#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/image/sprite.hpp"
#include "engine/math/vec.hpp"
#include "engine/scene/component.hpp"

namespace engine {

struct DrawContext;
struct DrawItem;

// A 2D burst emitter. Play emits `burstCount` particles at once and then `rate` per second
// for `duration` seconds (again and again when looping); each particle flies from the
// object's origin (within `radius`) in a direction within `spread` degrees around
// `direction`, at a speed between startSpeed.x and .y, falls with `gravity`, fades from
// startColor to endColor and dies after its lifetime. Particles live in the object's local
// space (canvas units under a canvas, world units elsewhere) and are simulated on game time in
// Update. The draws come from a random sequence seeded with `seed`, so a run is repeatable.
// Under a canvas they draw in its hierarchy order; elsewhere by sortingOrder like sprites.
class ParticleEffect : public Component {
 public:
  struct Particle {
    Vec2 position, velocity;
    float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
    Color color;
  };

  float duration = 1;
  bool looping = false;
  bool playOnAwake = false;
  int burstCount = 30;
  float rate = 0;  // particles per second after the burst
  int maxParticles = 1000;
  Vec2 lifetime{1, 1};    // min, max seconds
  Vec2 startSpeed{5, 5};  // min, max units per second
  Vec2 startSize{1, 1};   // min, max units
  Vec2 spin{0, 0};        // min, max degrees per second
  float direction = 90;   // degrees, 0 along +x, 90 up
  float spread = 360;     // degrees around direction
  float radius = 0;
  Vec2 gravity{0, 0};
  Color startColor = Color::White();
  Color endColor = Color::White();
  std::shared_ptr<Sprite> sprite;  // null: plain discs
  uint32_t seed = 1;
  int sortingOrder = 0;

  // Starts emitting (also in descendants when withChildren). Playing an effect that is still
  // emitting changes nothing.
  void Play(bool withChildren = true);
  // Stops emitting; with clear, the particles already out vanish too.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear(bool withChildren = true);
  // Emitting, or particles still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Advances the effect by dt seconds (Update calls it with the frame's game time).
  void Simulate(float dt);

  void AppendDrawItems(const DrawContext& ctx, std::vector<DrawItem>& out) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F&& f);
  float Random01();
  float Range(Vec2 r) { return r.x + (r.y - r.x) * Random01(); }
  void Emit(int count);
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool seeded_ = false;
  float time_ = 0;  // since the cycle began
  float owed_ = 0;  // fraction of a particle the rate has accumulated
  uint64_t rng_ = 0;
};

}  // namespace engine
