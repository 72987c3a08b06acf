/*
 * Builds the still-picture ad screen for one orientation. The shared parts supply the hidden root,
 * the tag, the creative area and the game card; the banner, its frame and the close button are
 * added here. At the end the screen component gets pointers to the parts it drives, while the root
 * is still inactive, so they are set before the screen is first shown.
 */
#include "ads/zubo/interstitials_ads_format.hpp"
#include "ads/zubo/zubo_ads_manager.hpp"
#include "common/keep_ratio.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "scenes/main_menu_ui.hpp"
#include "scenes/zubo_ads_template_parts.hpp"

// "Interstitials ads portrait" / "Interstitials ads landscape".
engine::SceneObject& BuildZuboInterstitial(engine::World& world, engine::SceneObject* parent, bool portrait) {
  using Orvik::Ads::ZuboAdsManager;
  auto& store = world.context().resources();
  const auto layout = ZuboAdsLayout::For(portrait);
  auto& root = ZuboAdsScreenRoot(world, parent,
                                 portrait ? ZuboAdsManager::InterPortraitTemplate : ZuboAdsManager::InterLandscapeTemplate,
                                 {0.07f, 0.06f, 0.16f, 0.96f});
  auto& screen = root.AddComponent<Orvik::Ads::InterstitialsAdsFormat>();
  ZuboAdsTag(world, root);

  // The banner keeps its aspect inside the frame's area; a tap on it opens the store.
  auto& area = ZuboAdsCreativeArea(world, root, layout);
  auto& banner = world.CreateObject("Banner", &area);
  // A starting size only: the ratio component fits the banner into the area later.
  banner.AddRectTransform().Place({0.5f, 0.5f}, {0, 0}, layout.creativeSize);
  auto& bannerImage = banner.AddComponent<engine::Image>();
  auto& bannerButton = banner.AddComponent<engine::Button>();
  bannerButton.targetGraphic = &bannerImage;
  auto& sizer = banner.AddComponent<Orvik::Common::KeepRatio>();
  sizer.SetSampleRect(&area);
  sizer.SetMode1(Orvik::Common::KeepRatio::Mode::FullObject);
  sizer.SetPlayAwake(false);  // sized by each show
  // Created after the banner so that it lies over it; it lets taps through, or the banner's button
  // would not get them.
  auto& frame = MainMenuFullImage(world, area, "Frame", store.Load<engine::Sprite>("UI/Ads/End card frame.png"));
  frame.raycastTarget = false;

  auto& install = ZuboAdsGameCard(world, root, layout, screen);

  // Close, top right: a grey plate with "Close" and the seconds left, then the cross.
  auto& close = MainMenuButton(world, root, "CloseButton", store.Load<engine::Sprite>("UI/Ads/Close plate.png"), {1, 1},
                               {-40, -30}, {530, 95});
  close.object().GetComponent<engine::Image>()->preserveAspect = false;
  auto& textBox = world.CreateObject("CloseText", &close.object());
  // The right inset of 130 keeps the text clear of the seconds, which take up 20 to 115 from the
  // plate's right edge. On the 530 wide plate the text has 530 - 30 - 130 = 370 left.
  textBox.AddRectTransform().Stretch(30, 0, 130, 0);
  auto& closeText = ZuboAdsLabel(world, textBox, "Label", "Close", 44, engine::Color::White());
  closeText.alignment = engine::TextAlignment::MiddleLeft;
  auto& timeBox = world.CreateObject("CloseTime", &close.object());
  timeBox.AddRectTransform().Place({1, 0.5f}, {-20, 0}, {95, 95});
  auto& closeTime = ZuboAdsLabel(world, timeBox, "Label", "5", 52, {1, 0.85f, 0.3f, 1});
  auto& mark = MainMenuPlacedImage(world, close.object(), "CheckMark", store.Load<engine::Sprite>("UI/Ads/Close cross.png"),
                                   {1, 0.5f}, {-8, 0}, {84, 84});
  mark.raycastTarget = false;
  // The cross takes the same end of the plate as the seconds, so it starts hidden and the two do
  // not overlap.
  mark.object().SetActive(false);

  // This field takes the component that sizes the banner, not the image itself.
  screen.bannerImage = &sizer;
  screen.downloadBtn = &install;
  screen.closeBtn = &close;
  screen.closeText = &closeText;
  screen.closeTimeText = &closeTime;
  screen.checkMarkCloseObj = &mark.object();
  screen.closeTextColor = {1, 1, 1, 0.4f};
  return root;
}
