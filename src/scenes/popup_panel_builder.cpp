/*
 * Builds the dimming panel and, inside it, two dialogs that use the same frame, size and close
 * button position. Each part the controller needs is stored in it as soon as it is built, while
 * purely decorative pictures are not kept. Images ignore taps unless a helper switches that on, as
 * is done for frames and buttons. The panel and both dialogs are left active here.
 */
#include "scenes/popup_panel_builder.hpp"

#include <memory>
#include <string>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "flow/popup_controller.hpp"

using engine::Vec2;

namespace {

// Canvas units from the dialog frame's centre (the frame is 1100 x 720, its title band on top).
constexpr Vec2 kFrameSize{1100, 720};
constexpr Vec2 kCloseSize{200, 200};
// The button spans 400 to 600 across and 200 to 400 up, while the frame ends at 550 and 360. It
// therefore sticks out by 50 and 40.
constexpr Vec2 kClosePosition{500, 300};  // on the frame's top right corner
constexpr Vec2 kPillSize{400, 190};
// The dimmed back reaches past the screen's edges, so it still covers it while the panel
// pops from 0.8 of its size.
constexpr float kBackOverhang = 400;

// Places a picture relative to the parent's centre, not a corner. An empty path skips the load and
// leaves a plain rectangle to be coloured. Taps pass through unless the caller changes that.
engine::Image& AddImage(engine::World& world, engine::SceneObject& parent, const char* name, const char* sprite,
                        Vec2 position, Vec2 size) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place({0.5f, 0.5f}, position, size);
  auto& image = o.AddComponent<engine::Image>();
  if (*sprite) image.sprite = world.context().resources().LoadSprite(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

// Turns taps back on, since AddImage switches them off and the button could not be pressed
// otherwise.
engine::Button& AddButton(engine::World& world, engine::SceneObject& parent, const char* name, const char* sprite,
                          Vec2 position, Vec2 size) {
  auto& image = AddImage(world, parent, name, sprite, position, size);
  image.raycastTarget = true;
  auto& button = image.object().AddComponent<engine::Button>();
  button.targetGraphic = &image;
  return button;
}

engine::SceneObject& AddDialog(engine::World& world, engine::SceneObject& panel, const char* name) {
  auto& frame = AddImage(world, panel, name, "UI/Popup/Frame.png", {0, 0}, kFrameSize);
  // A tap on the frame between the buttons stops at the frame and does not reach what lies behind
  // it.
  frame.raycastTarget = true;
  return frame.object();
}

}  // namespace

void BuildPopupPanel(engine::World& world, engine::SceneObject& canvas) {
  auto& panel = world.CreateObject("PopupPanel", &canvas);
  // Negative insets make the panel larger than the canvas: 1920 x 1080 becomes 2720 x 1880. At 0.8
  // of that it still measures 2176 x 1504 and covers the screen.
  panel.AddRectTransform().Stretch(-kBackOverhang, -kBackOverhang, -kBackOverhang, -kBackOverhang);
  auto& back = panel.AddComponent<engine::Image>();
  back.color = {0.08f, 0.05f, 0.18f, 0.6f};
  auto& controller = panel.AddComponent<PopupController>();
  controller.popupPanel = &panel;

  // No video now: sad Kiblo beside a dark video screen, its play sign greyed and crossed out.
  auto& ads = AddDialog(world, panel, "AdsDialog");
  controller.adsPopupDialog = &ads;
  controller.adsPopupImage = &AddImage(world, ads, "SadKiblo", "Kiblo/Kiblo sad.png", {-250, -10}, {500, 500});
  auto& screen = AddImage(world, ads, "VideoSign", "UI/Ads/End card frame.png", {230, 40}, {440, 275});
  // Lets the frame picture fill the whole 440 x 275 box, so that the 410 x 245 screen inside
  // leaves an even border of 15.
  screen.preserveAspect = false;
  auto& dark = AddImage(world, screen.object(), "Screen", "", {0, 0}, {410, 245});
  dark.color = {0.2f, 0.2f, 0.28f, 1};
  // The sign's parts are its children, placed from its centre and drawn in this order: screen,
  // play sign, cross on top. The grey tint multiplies the picture's colours and makes the play
  // sign look switched off.
  AddImage(world, screen.object(), "Play", "UI/Buttons/Play.png", {0, 0}, {300, 143}).color = {0.6f, 0.6f, 0.6f, 1};
  AddImage(world, screen.object(), "Cross", "UI/Ads/Close cross.png", {190, 110}, {130, 130});
  auto& text = world.CreateObject("Text", &ads);
  // Sits under the sign: the text box reaches up to -135, while the sign's lower edge is at 40 -
  // 137.5 = -97.5.
  text.AddRectTransform().Place({0.5f, 0.5f}, {230, -190}, {520, 110});
  auto& label = text.AddComponent<engine::Text>();
  label.text = "No video right now.\nTry again later!";
  label.fontSize = 40;
  label.alignment = engine::TextAlignment::MiddleCenter;
  label.color = {0.36f, 0.16f, 0.52f, 1};
  label.raycastTarget = false;
  controller.adsPopupText = &label;
  controller.adsCloseButton = &AddButton(world, ads, "CloseButton", "UI/Buttons/Close.png", kClosePosition, kCloseSize);

  // Kiblo with your face: Kiblo beside a camera, yes or no.
  auto& camera = AddDialog(world, panel, "CameraDialog");
  controller.cameraPopupDialog = &camera;
  AddImage(world, camera, "Kiblo", "Kiblo/idle/Kiblo idle 00.png", {-230, 50}, {440, 440});
  AddImage(world, camera, "Camera", "UI/Buttons/Face.png", {230, 50}, {320, 320});
  // The two answers mirror each other at x = -250 and 250. Each is 400 wide, which leaves 100
  // between them, and their lower edge at -330 stays inside the frame's -360.
  controller.refuseButton = &AddButton(world, camera, "RefuseButton", "UI/Buttons/Refuse.png", {-250, -235}, kPillSize);
  controller.acceptButton = &AddButton(world, camera, "AcceptButton", "UI/Buttons/Accept.png", {250, -235}, kPillSize);
  controller.cameraCloseButton =
      &AddButton(world, camera, "CloseButton", "UI/Buttons/Close.png", kClosePosition, kCloseSize);
}
