/*
 * Checks how particle effects emit, age and clear, and that their randomness follows the seed.
 * Play, Stop and Clear reach effects on child objects as well, so a parent and child with
 * different lifetimes are watched together. Emitting and playing are separate states: an effect
 * whose emission is over still plays while particles are alive.
 */
#include "engine/ui/particle_effect.hpp"

#include <gtest/gtest.h>

#include "engine/scene/world.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/draw_list.hpp"

using engine::ParticleEffect;

TEST(ParticleEffect, BurstsLiveTheirLifetimeAndStopClearsWithChildren) {
  engine::TestApp t;
  auto& root = t.world().CreateObject("Burst");
  auto& fx = root.AddComponent<ParticleEffect>();
  fx.burstCount = 25;
  fx.lifetime = {1, 1};
  auto& child = root.CreateChild("Sparks").AddComponent<ParticleEffect>();
  child.burstCount = 10;
  child.rate = 20;  // per second for the default 1 s
  child.lifetime = {5, 5};

  EXPECT_FALSE(fx.isPlaying());
  fx.Play();  // with children
  EXPECT_EQ(fx.particleCount(), 25);
  EXPECT_EQ(child.particleCount(), 10);
  EXPECT_EQ(engine::DrawList::Build(t.world()).items.size(), 35u);
  t.RunFor(0.5);
  EXPECT_EQ(fx.particleCount(), 25);
  // The burst of 10 plus 20 per second for 0.5 s; one particle of slack allows for where frames
  // fall. The full second gives 10 + 20 = 30.
  EXPECT_NEAR(child.particleCount(), 20, 1);
  t.RunFor(0.6);  // past the 1 s lifetime, and the child's emission has ended
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_FALSE(fx.isPlaying());
  EXPECT_NEAR(child.particleCount(), 30, 1);
  EXPECT_FALSE(child.isEmitting());
  EXPECT_TRUE(child.isPlaying());

  // Restarts the parent alone. The child still has its long-lived particles out, so the Stop below
  // has something to clear in both.
  fx.Play(false);
  fx.Stop(true, true);  // stop with children, clearing what is out
  EXPECT_EQ(fx.particleCount(), 0);
  EXPECT_EQ(child.particleCount(), 0);
  EXPECT_FALSE(child.isPlaying());
  fx.Play();
  fx.Clear();
  EXPECT_EQ(fx.particleCount() + child.particleCount(), 0);
  EXPECT_TRUE(fx.isEmitting());  // clearing does not stop emission
}

TEST(ParticleEffect, SameSeedSameParticles) {
  engine::TestApp t;
  auto make = [&](uint32_t seed) -> ParticleEffect& {
    auto& e = t.world().CreateObject("E").AddComponent<ParticleEffect>();
    e.seed = seed;
    e.startSpeed = {1, 9};
    e.spread = 90;
    e.Play();
    // Advances this effect directly, with no app frame, so every effect gets the same 0.3 s.
    e.Simulate(0.3f);
    return e;
  };
  auto& a = make(7);
  auto& b = make(7);
  auto& c = make(8);
  ASSERT_EQ(a.particleCount(), b.particleCount());
  bool differs = false;
  for (int i = 0; i < a.particleCount(); ++i) {
    EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
    differs |= !(a.particles()[i].position == c.particles()[i].position);
    float angle = std::atan2(a.particles()[i].velocity.y, a.particles()[i].velocity.x) / engine::kDegToRad;
    EXPECT_GE(angle, 45 - 1e-3);  // within 90 degrees around straight up
    EXPECT_LE(angle, 135 + 1e-3);
  }
  // Also fails if no particles were made, so the loop above cannot pass by being empty.
  EXPECT_TRUE(differs);
}
