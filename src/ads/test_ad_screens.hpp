#pragma once
#include <memory>

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "platform/ads/test_ad_presenter.hpp"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace platform::ads {
class TestAdNetwork;
}

namespace Orvik::Ads {

// Draws the local test-ad network's ads with the engine: a persistent canvas above every
// screen holding a banner strip at the chosen edge and a full-screen test ad ("Test ad" and
// its format) that takes all input and closes with its close button; a rewarded one counts
// down RewardSeconds of real time to its reward, and closing earlier grants none. Main thread.
class TestAdScreens : public engine::Component, public platform::ads::TestAdPresenter {
 public:
  // Above every screen's canvas and the connection gate.
  static constexpr int SortingOrder = 1100;

  // Makes the screens (object "TestAdScreens", persistent) and gives them to `network` to
  // draw with, unless it already draws with some.
  static TestAdScreens* AttachTo(platform::ads::TestAdNetwork& network, engine::World& world);

  void ShowBanner(platform::ads::AdSize size, platform::ads::AdPosition position, float heightPixels) override;
  void HideBanner() override;
  void OpenFullScreen(platform::ads::AdFormat format, float rewardSeconds) override;
  void CloseFullScreen() override;

  void OnDestroy() override;

 private:
  void Build();
  void OnClosePressed();
  engine::Routine CountDown(float seconds);

  std::weak_ptr<platform::ads::TestAdNetwork* const> network_;
  engine::Ref<engine::SceneObject> banner_, fullScreen_;
  engine::Ref<engine::Text> bannerLabel_, formatLabel_, countdownLabel_;
  engine::RoutineHandle countdown_;
  bool rewardEarned_ = false;
};

}  // namespace Orvik::Ads
