/*
 * Draws the offer dialog over a background picture and saves the frame as a PNG. The image is not
 * compared with anything; the test checks that the file is written and is larger than 1000 bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backend/sdl/software_renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "tests/src/ads/reward_interstitial_popup_fixture.hpp"

namespace {

// A picture of the dialog counting down over a game screen, for review, drawn by the
// software renderer into <test folder>/offer-popup/.
TEST(OfferPopupShots, CountingDownOverTheGame) {
  OfferPopupRun run;
  auto& t = run.t;
  t.host().width = 1280;
  t.host().height = 720;
  engine::SoftwareRenderer renderer(1280, 720, t.app().log());
  t.app().SetRenderer(&renderer);
  t.world().CreateObject("Camera").AddComponent<engine::Camera>().backgroundColor = {0, 0, 0, 1};
  auto& screen = t.world().CreateObject("Screen");
  screen.AddRectTransform();
  screen.AddComponent<engine::Canvas>();
  auto& back = screen.CreateChild("Back");
  back.AddRectTransform().Stretch();
  back.AddComponent<engine::Image>().sprite = t.app().resources().Load<engine::Sprite>("Backgrounds/Meadow.png");

  run.Open("New themes");
  // Two seconds in, the label reads 3, partway through the countdown.
  t.RunFor(2.0);
  // Invalidated before the step so that the saved frame is drawn afresh.
  renderer.drawer().Invalidate();
  t.Step();
  const auto folder = std::filesystem::current_path() / "offer-popup";
  std::filesystem::create_directories(folder);
  const auto file = folder / "counting down.png";
  EXPECT_TRUE(renderer.SavePng(file)) << file;
  EXPECT_GT(std::filesystem::file_size(file), 1000u) << file;
  // The renderer is declared after `run` and destroyed before it, so the app must let go of it
  // first.
  t.app().SetRenderer(nullptr);
}

}  // namespace
