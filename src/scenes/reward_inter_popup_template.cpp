/*
 * Registers a builder for the popup that offers a video, under the name the popup class itself
 * defines. The builder makes a canvas of its own with a tap-blocking veil and a framed dialog
 * holding the title, banner pictures, countdown line and two buttons. The popup component is added
 * last and receives the parts it works with. Registering again under a name already present does
 * nothing.
 */
#include "scenes/reward_inter_popup_template.hpp"

#include "ads/reward_interstitial_popup.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "scenes/main_menu_ui.hpp"
#include "scenes/zubo_ads_template_parts.hpp"

namespace {

using engine::Vec2;

// Over every screen and popup of the game, under the connection gate (1000).
constexpr int kSortingOrder = 900;
constexpr engine::Color kInk{0.36f, 0.16f, 0.52f, 1};
constexpr Vec2 kCentre{0.5f, 0.5f};
// Canvas units from the frame's centre (the frame is 1100 x 720, its title band on top).
constexpr Vec2 kFrameSize{1100, 720};
constexpr Vec2 kBannerPosition{0, 45};
// The frame is 64 wider and 40 higher than the banner, so at the same centre it shows a border of
// 32 at the sides and 20 above and below.
constexpr Vec2 kBannerSize{576, 360};
constexpr Vec2 kBannerFrameSize{640, 400};

// One banner picture: the name of its object and the path of its sprite.
struct Banner {
  const char* name;
  const char* sprite;
};
constexpr Banner kBanners[] = {
    {"New themes", "Intro/Intro 2.png"},
    {"Bubble Pop Party", "CrossPromo/Bubble Pop Party.png"},
    {"Star Catcher", "CrossPromo/Star Catcher.png"},
};

// Has the signature the template registry takes: it builds one popup under the given parent and
// returns its root. The parent is a pointer handed straight to CreateObject.
engine::SceneObject& BuildPopup(engine::World& world, engine::SceneObject* parent) {
  auto& store = world.context().resources();
  auto sprite = [&](const char* path) { return store.Load<engine::Sprite>(path); };

  auto& root = world.CreateObject(Orvik::Ads::RewardInterstitialPopup::TemplateName, parent);
  root.AddRectTransform();
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;

  auto& block = MainMenuFullImage(world, root, "BlockArea", nullptr);
  block.color = {0.08f, 0.05f, 0.18f, 0.6f};

  auto& dialog = MainMenuPlacedImage(world, root, "Dialog", sprite("UI/Popup/Frame.png"), kCentre, {0, 0}, kFrameSize);
  auto& titleBox = world.CreateObject("Title", &dialog.object());
  titleBox.AddRectTransform().Place(kCentre, {0, 305}, {640, 100});
  ZuboAdsLabel(world, titleBox, "Label", "Watch a video", 52, engine::Color::White());

  auto& banners = world.CreateObject("Banners", &dialog.object());
  banners.AddRectTransform().Place(kCentre, kBannerPosition, kBannerSize);
  // The pictures all fill the same box, one on top of another, so the last one covers the others
  // while all are active. Adding a row to kBanners is enough to add a picture.
  for (const auto& b : kBanners) {
    auto& picture = MainMenuFullImage(world, banners, b.name, sprite(b.sprite));
    picture.preserveAspect = true;
    picture.raycastTarget = false;
  }
  auto& bannerFrame = MainMenuPlacedImage(world, dialog.object(), "BannerFrame", sprite("UI/Ads/End card frame.png"),
                                          kCentre, kBannerPosition, kBannerFrameSize);
  // MainMenuPlacedImage keeps proportions, which could leave the frame smaller than its box and
  // out of line with the banner.
  bannerFrame.preserveAspect = false;
  // The frame is drawn over the banners and is decoration, so it takes no taps.
  bannerFrame.raycastTarget = false;

  auto& textBox = world.CreateObject("RunAdsText", &dialog.object());
  textBox.AddRectTransform().Place(kCentre, {0, -200}, {900, 80});
  // This text is a starting value; the label is handed to the popup below so that it can be
  // changed.
  auto& countdown = ZuboAdsLabel(world, textBox, "Label", "Video starting in 5...", 56, kInk);

  // Straddles the frame's lower edge: a big target below the picture.
  auto& run = MainMenuButton(world, dialog.object(), "RunAdsButton", sprite("UI/Buttons/Play.png"), kCentre, {0, -335},
                             {420, 200});
  auto& close = MainMenuButton(world, dialog.object(), "CloseButton", sprite("UI/Buttons/Close.png"), kCentre,
                               {500, 300}, {200, 200});

  auto& popup = root.AddComponent<Orvik::Ads::RewardInterstitialPopup>();
  popup._blockArea = &block.object();
  popup._dialog = &dialog.object();
  popup._closeBtn = &close;
  popup._runAdsBtn = &run;
  popup._runAdsText = &countdown;
  // The popup gets the container, not the single pictures, so its banners are the children found
  // there.
  popup._bannerTrans = &banners;
  return root;
}

}  // namespace

void RewardInterPopupTemplate::Register(engine::TemplateRegistry& templates) {
  // Checks first so that several callers can ask for the template without registering the name
  // twice.
  if (templates.Has(Orvik::Ads::RewardInterstitialPopup::TemplateName)) return;
  // BuildPopup is passed as a function and not called here, so registering needs no world.
  templates.Register(Orvik::Ads::RewardInterstitialPopup::TemplateName, BuildPopup);
}
