#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Button;
}

namespace Orvik::Ads {

// The question a rewarded video asks when closed before its end: go on watching, or stop
// without the reward. The video screen wires both buttons.
class StopRewardAdsPopup : public engine::Component {
 public:
  engine::Ref<engine::Button> resumeBtn;
  engine::Ref<engine::Button> stopBtn;

  engine::Button* ResumeBtn() const { return resumeBtn.get(); }
  engine::Button* StopBtn() const { return stopBtn.get(); }

  // Shows / hides the popup (activates / deactivates its object).
  void OpenPopup();
  void ClosePopUp();
};

}  // namespace Orvik::Ads
