/*
 * Builds the rewarded video screen for one orientation, together with the question asked on an
 * early close. The creative area holds the video and, in the same place, a hidden end card, with
 * one frame over both. The close control is an invisible tap area with a visible plate inside it,
 * so the plate can change its size without moving the place to tap. Last, the screen component is
 * given pointers to the parts, and the question popup is built on top of them.
 */
#include "ads/zubo/stop_reward_ads_popup.hpp"
#include "ads/zubo/video_reward_ads_format.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/keep_ratio.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "scenes/main_menu_ui.hpp"
#include "scenes/zubo_ads_template_parts.hpp"

namespace {

constexpr engine::Color kInk{0.2f, 0.14f, 0.36f, 1};

// The question asked when a video is closed early, over the whole screen; hidden.
Orvik::Ads::StopRewardAdsPopup& BuildStopPopup(engine::World& world, engine::SceneObject& root) {
  auto& store = world.context().resources();
  auto& popupObject = world.CreateObject("StopPopup", &root);
  popupObject.AddRectTransform().Stretch();
  // The dim covers the whole screen, not just the dialog's surroundings, so the ad behind stays
  // visible but darkened.
  MainMenuFullImage(world, popupObject, "Dim", nullptr).color = {0, 0, 0, 0.6f};
  auto& dialog = MainMenuPlacedImage(world, popupObject, "Dialog", store.Load<engine::Sprite>("UI/Popup/Frame small.png"),
                                     {0.5f, 0.5f}, {0, 0}, {800, 520});
  // The frame picture is stretched to the full 800 by 520, since the texts and buttons are placed
  // by that size.
  dialog.preserveAspect = false;
  auto& question = world.CreateObject("Question", &dialog.object());
  question.AddRectTransform().Place({0.5f, 1}, {0, -105}, {720, 80});
  ZuboAdsLabel(world, question, "Label", "Stop the video?", 56, kInk);
  auto& hint = world.CreateObject("Hint", &dialog.object());
  hint.AddRectTransform().Place({0.5f, 1}, {0, -180}, {720, 60});
  ZuboAdsLabel(world, hint, "Label", "Watch to the end to get the reward.", 34, kInk);

  // Makes one picture button with its caption underneath. At x = -190 and 190 the 300 wide buttons
  // span -340 to -40 and 40 to 340, which leaves 80 between them inside the 800 wide dialog. The
  // caption hangs from the button's bottom edge: 56 high at -60, its top is 4 below the picture.
  // It is 340 wide, so neighbouring captions stay 40 apart.
  auto answer = [&](const char* name, const char* picture, float x, const char* text) -> engine::Button& {
    auto& button = MainMenuButton(world, dialog.object(), name, store.Load<engine::Sprite>(picture), {0.5f, 0.5f},
                                  {x, -75}, {300, 143});
    auto& label = world.CreateObject("Caption", &button.object());
    label.AddRectTransform().Place({0.5f, 0}, {0, -60}, {340, 56});
    ZuboAdsLabel(world, label, "Label", text, 36, kInk);
    return button;
  };
  auto& resume = answer("ResumeButton", "UI/Buttons/Accept.png", -190, "Keep watching");
  auto& stop = answer("StopButton", "UI/Buttons/Refuse.png", 190, "Stop");

  auto& popup = popupObject.AddComponent<Orvik::Ads::StopRewardAdsPopup>();
  popup.resumeBtn = &resume;
  popup.stopBtn = &stop;
  // Hidden on its own account as well as by the root: activating the screen must not bring up the
  // question with it.
  popupObject.SetActive(false);
  return popup;
}

}  // namespace

// "Video reward ads portrait" / "Video reward ads landscape".
engine::SceneObject& BuildZuboVideoReward(engine::World& world, engine::SceneObject* parent, bool portrait) {
  using Orvik::Ads::ZuboAdsManager;
  using Orvik::Common::KeepRatio;
  auto& store = world.context().resources();
  const auto layout = ZuboAdsLayout::For(portrait);
  auto& root = ZuboAdsScreenRoot(world, parent,
                                 portrait ? ZuboAdsManager::VideoPortraitTemplate : ZuboAdsManager::VideoLandscapeTemplate,
                                 {0.03f, 0.03f, 0.06f, 1});
  auto& screen = root.AddComponent<Orvik::Ads::VideoRewardAdsFormat>();
  ZuboAdsTag(world, root);

  auto& area = ZuboAdsCreativeArea(world, root, layout);
  // The video: pictures into a texture the raw image shows; a tap opens the store.
  auto& video = world.CreateObject("Video", &area);
  video.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, layout.creativeSize);
  auto& surface = video.AddComponent<engine::RawImage>();
  // Black, so the surface starts as a dark rectangle.
  surface.color = {0, 0, 0, 1};
  auto& videoButton = video.AddComponent<engine::Button>();
  videoButton.targetGraphic = &surface;
  // No press effect, as a tint would colour the running picture.
  videoButton.transition = engine::ButtonTransition::None;
  auto& player = video.AddComponent<engine::VideoPlayer>();
  // The player shares its object with the surface and must not start merely because that object
  // becomes active; the screen starts it through its pointer.
  player.SetPlayOnAwake(false);
  player.SetLooping(true);  // a clip shorter than the countdown starts again, not a still picture
  player.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  auto& videoSizer = video.AddComponent<KeepRatio>();
  videoSizer.SetSampleRect(&area);
  videoSizer.SetMode1(KeepRatio::Mode::FullObject);
  // Both ratio components have their automatic run switched off, so the sizing waits for a call,
  // when the clip or banner to be fitted can be known.
  videoSizer.SetPlayAwake(false);

  // The end card: the banner, fitted to the frame whatever its shape.
  auto& endCard = MainMenuFullImage(world, area, "EndCard", nullptr);
  endCard.preserveAspect = true;
  endCard.raycastTarget = false;
  auto& endSizer = endCard.object().AddComponent<KeepRatio>();
  endSizer.SetSampleRect(&area);
  endSizer.SetMode1(KeepRatio::Mode::FullObject);
  endSizer.SetPlayAwake(false);
  // The end card fills the same area as the video and would cover it, so it starts hidden.
  endCard.object().SetActive(false);
  // Added after the video and the end card, so one frame lies over whichever of them is showing.
  auto& frame = MainMenuFullImage(world, area, "Frame", store.Load<engine::Sprite>("UI/Ads/End card frame.png"));
  frame.raycastTarget = false;

  auto& install = ZuboAdsGameCard(world, root, layout, screen);

  // Close, top right: the plate (530 wide while counting, 400 at the end, its right edge
  // fixed) with the seconds left or the reward line, and the cross at its end.
  auto& closeArea = world.CreateObject("CloseButton", &root);
  closeArea.AddRectTransform().Place({1, 1}, {-30, -20}, {560, 115});
  auto& hit = closeArea.AddComponent<engine::Image>();
  // Clear but still a tap target: this rectangle, not the plate, is what the button listens on. It
  // stays 560 wide when the plate shrinks from 530 to 400.
  hit.color = engine::Color::Clear();
  auto& close = closeArea.AddComponent<engine::Button>();
  close.targetGraphic = &hit;
  close.transition = engine::ButtonTransition::None;
  // Anchored and pivoted on the right, so a new width moves only the left edge. At 530 wide and 10
  // from the right it leaves 20 of the tap area free on the left.
  auto& cover = MainMenuPlacedImage(world, closeArea, "Cover", store.Load<engine::Sprite>("UI/Ads/Close plate.png"),
                                    {1, 0.5f}, {-10, 0}, Orvik::Ads::VideoRewardAdsFormat::remainSize);
  cover.preserveAspect = false;
  cover.raycastTarget = false;
  auto& remainBox = world.CreateObject("RemainText", &cover.object());
  // The insets follow the plate's width: 530 - 24 - 95 = 411 for the text while counting, 281 at
  // 400. The 95 on the right clears the cross, which reaches 6 + 84 = 90 from that edge.
  remainBox.AddRectTransform().Stretch(24, 0, 95, 0);
  auto& remain = ZuboAdsLabel(world, remainBox, "Label", "30 Seconds Remaining", 38, engine::Color::White());
  auto& rewardBox = world.CreateObject("RewardText", &cover.object());
  // The same rectangle as the remaining time, so only one of the two texts can be readable at a
  // time. Both are left active here.
  rewardBox.AddRectTransform().Stretch(24, 0, 95, 0);
  auto& reward = ZuboAdsLabel(world, rewardBox, "Label", "Reward earned!", 34, {1, 0.85f, 0.3f, 1});
  auto& cross = MainMenuPlacedImage(world, cover.object(), "XIcon", store.Load<engine::Sprite>("UI/Ads/Close cross.png"),
                                    {1, 0.5f}, {-6, 0}, {84, 84});
  cross.raycastTarget = false;

  screen.bannerVideo_KeepRatio = &videoSizer;
  screen.bannerVideo_VideoPlayer = &player;
  screen.bannerImage_KeepRatio = &endSizer;
  screen.bannerImage_Image = &endCard;
  screen.downloadBtn = &install;
  screen.closeBtn = &close;
  // The plate's object is passed on, not its image, since its rectangle is what changes size.
  screen.close_Cover = &cover.object();
  screen.close_RemainText = &remain;
  screen.close_RewardText = &reward;
  screen.close_XIcon = &cross;
  // Built last so that its dim and dialog lie over the close button and the install button too.
  screen.stopAdsPopup = &BuildStopPopup(world, root);
  return root;
}
