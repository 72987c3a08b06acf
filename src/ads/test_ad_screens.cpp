/*
 * Builds a canvas with a banner strip and a full-screen panel, and shows or hides them as the test
 * ad network asks. AttachTo builds the parts before it hands the component to the network, because
 * the presenter calls work on them. A press on the close button goes back to the network with the
 * reward flag, which OpenFullScreen clears and the countdown routine sets when it runs out. The
 * network is held through a weak handle, and OnDestroy withdraws the presenter, so either side may
 * go first.
 */
#include "ads/test_ad_screens.hpp"

#include <string>

#include "engine/host/host.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "platform/ads/test_ad_network.hpp"

namespace Orvik::Ads {

using platform::ads::AdFormat;
using platform::ads::AdPosition;
using platform::ads::AdSize;

namespace {
constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;

engine::Text& Label(engine::World& world, engine::SceneObject& parent, const std::string& name, int size,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(anchor, position, box);
  auto& text = o.AddComponent<engine::Text>();
  text.fontSize = size;
  text.alignment = engine::TextAlignment::MiddleCenter;
  // Labels let taps through, so a tap on the "X" reaches the close button's image beneath it.
  text.raycastTarget = false;
  return text;
}

const char* Shown(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded video";
    case AdFormat::AppOpen:
      return "App open";
    case AdFormat::Banner:
      return "Banner";
  }
  return "";
}
}  // namespace

TestAdScreens* TestAdScreens::AttachTo(platform::ads::TestAdNetwork& network, engine::World& world) {
  // With a presenter already in place the result is null and no object is created.
  if (network.presenter()) return nullptr;
  auto& object = world.CreateObject("TestAdScreens");
  object.MarkPersistent();
  auto& screens = object.AddComponent<TestAdScreens>();
  screens.network_ = network.handle();
  screens.Build();
  // Banner points as a phone held sideways has them: about 400 to the screen's height.
  const int height = world.context().host().screenHeight();
  // A screen 1080 pixels high gives 1080 / 400 = 2.7 pixels to a point; a height of 0 or less
  // falls back to 1.
  network.SetPixelsPerPoint(height > 0 ? static_cast<float>(height) / 400.0f : 1.0f);
  network.SetPresenter(&screens);
  return &screens;
}

void TestAdScreens::Build() {
  auto& world = object().world();
  object().AddRectTransform();
  object().AddComponent<engine::Canvas>().sortingOrder = SortingOrder;

  auto& banner = world.CreateObject("Banner", &object());
  banner.AddRectTransform();
  auto& strip = banner.AddComponent<engine::Image>();
  strip.color = {0.16f, 0.2f, 0.36f, 1};
  bannerLabel_ = &Label(world, banner, "Label", 40, {0.5f, 0.5f}, {0, 0}, {1200, 80});
  bannerLabel_->text = "Test ad - Banner";
  banner.SetActive(false);
  banner_ = &banner;

  auto& full = world.CreateObject("FullScreen", &object());
  full.AddRectTransform().Stretch();
  // Catches every tap: nothing of the game below is pressed while the ad is up.
  full.AddComponent<engine::Image>().color = {0.1f, 0.12f, 0.24f, 1};
  Label(world, full, "Title", 140, {0.5f, 0.5f}, {0, 140}, {1400, 200}).text = "Test ad";
  formatLabel_ = &Label(world, full, "Format", 80, {0.5f, 0.5f}, {0, -20}, {1400, 120});
  countdownLabel_ = &Label(world, full, "Countdown", 60, {0.5f, 0.5f}, {0, -180}, {1400, 100});
  auto& close = world.CreateObject("CloseButton", &full);
  close.AddRectTransform().Place({1, 1}, {-40, -40}, {220, 220});
  auto& closeImage = close.AddComponent<engine::Image>();
  closeImage.color = {0.9f, 0.3f, 0.3f, 1};
  auto& button = close.AddComponent<engine::Button>();
  button.targetGraphic = &closeImage;
  button.onClick.Add(this, &TestAdScreens::OnClosePressed);
  std::string cross(1, 'X');  // moved in: g++ 12 warns wrongly on assigning the short literal
  Label(world, close, "X", 120, {0.5f, 0.5f}, {0, 0}, {220, 220}).text = std::move(cross);
  full.SetActive(false);
  fullScreen_ = &full;
}

void TestAdScreens::ShowBanner(AdSize size, AdPosition position, float heightPixels) {
  if (!banner_) return;
  const int screenHeight = context().host().screenHeight();
  // Turns screen pixels into canvas units: on a screen 720 pixels high the factor is 1080 / 720 =
  // 1.5, so a banner 100 pixels high becomes 150 units.
  const float toCanvas = screenHeight > 0 ? kCanvasHeight / static_cast<float>(screenHeight) : 1;
  const float height = heightPixels * toCanvas;
  // A fixed size keeps its proportions: 320x50 shown 100 pixels high is 320 * (100 / 50) = 640
  // pixels wide, then scaled by toCanvas. A full-width size skips the division, so its own width
  // and height are not read.
  const float width =
      size.fullWidth ? kCanvasWidth
                     : static_cast<float>(size.width) * (heightPixels / static_cast<float>(size.height)) * toCanvas;
  // Any position other than Bottom puts the strip at the top edge.
  const engine::Vec2 anchor = position == AdPosition::Bottom ? engine::Vec2{0.5f, 0} : engine::Vec2{0.5f, 1};
  banner_->rectTransform()->Place(anchor, {0, 0}, {width, height});
  banner_->SetActive(true);
}

void TestAdScreens::HideBanner() {
  if (banner_) banner_->SetActive(false);
}

void TestAdScreens::OpenFullScreen(AdFormat format, float rewardSeconds) {
  if (!fullScreen_) return;
  formatLabel_->text = Shown(format);
  // Only a rewarded ad writes this label, so text left from an earlier one would otherwise show on
  // an interstitial.
  countdownLabel_->text.clear();
  rewardEarned_ = false;
  fullScreen_->SetActive(true);
  // A countdown left over from the previous ad would go on writing the label and could set
  // rewardEarned_ for this one.
  if (countdown_) StopRoutine(countdown_);
  if (format == AdFormat::Rewarded) countdown_ = StartRoutine(CountDown(rewardSeconds));
}

void TestAdScreens::CloseFullScreen() {
  if (countdown_) StopRoutine(countdown_);
  if (fullScreen_) fullScreen_->SetActive(false);
}

engine::Routine TestAdScreens::CountDown(float seconds) {
  // The cast drops the fraction: 5.9 counts 5, 4, 3, 2, 1 with a second after each, and a value
  // below 1 earns the reward without a wait.
  for (int left = static_cast<int>(seconds); left > 0; --left) {
    countdownLabel_->text = "Reward in " + std::to_string(left) + "...";
    auto second = engine::RealSeconds(1);
    co_await second;
  }
  rewardEarned_ = true;
  countdownLabel_->text = "Reward earned";
}

void TestAdScreens::OnClosePressed() {
  auto network = network_.lock();
  // Only reports the press; the panel itself is hidden in CloseFullScreen. When the network is
  // already gone the press does nothing.
  if (network) (*network)->CloseShownAd(rewardEarned_);
}

void TestAdScreens::OnDestroy() {
  // Withdraws only itself: a presenter that has since taken its place is left alone.
  if (auto network = network_.lock(); network && (*network)->presenter() == this) (*network)->SetPresenter(nullptr);
}

}  // namespace Orvik::Ads
