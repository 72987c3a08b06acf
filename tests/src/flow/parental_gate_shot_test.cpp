#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backend/sdl/font_locator.hpp"
#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/image.hpp"
#include "flow/parental_gate.hpp"
#include "scenes/parental_gate_builder.hpp"

namespace {

// A picture of the gate for review, drawn by the software renderer into
// <test folder>/parental-gate/: the card over a bright screen, one answer held half-way.
TEST(ParentalGateShot, TheCardForGrownUps) {
  engine::TestApp t;
  t.host().width = 1280;
  t.host().height = 720;
  engine::SoftwareRenderer renderer(1280, 720, t.app().log(), engine::FontLocator::FindDefault(t.app().log()));
  t.app().SetRenderer(&renderer);
  t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0.55f, 0.82f, 0.95f, 1};
  BuildParentalGate(t.world());
  t.Step();
  ASSERT_TRUE(t.Press("ParentalGateCanvas/Dialog/Answers/Answer 2"));
  t.RunFor(1.5);
  renderer.drawer().Invalidate();
  t.Step();
  const auto folder = std::filesystem::current_path() / "parental-gate";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(renderer.SavePng(folder / "gate.png"));
  EXPECT_GT(std::filesystem::file_size(folder / "gate.png"), 1000u);
  t.Release();
  t.app().SetRenderer(nullptr);
}

}  // namespace
