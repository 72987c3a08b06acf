#include "scenes/face_capture_scene.hpp"

#include <algorithm>
#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/proportion_fitter.hpp"
#include "engine/ui/raw_image.hpp"
#include "facecapture/device_camera_controller.hpp"
#include "facecapture/face_mask.hpp"
#include "facecapture/user_face_image_controller.hpp"
#include "gameplay/sprite_sheet_so.hpp"

using engine::Vec2;

namespace {

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0, 1};

// The panel on the 1920 x 1080 canvas, from its centre (y up) unless an anchor says
// otherwise. The live view is drawn LiveViewWidth across at the feed's own proportions
// (16:9 gives 563 high, 4:3 750); the big shutter and reset sit to its right.
struct Layout {
  static constexpr Vec2 CardPosition{90, -20};
  static constexpr Vec2 CardSize{1500, 982};  // the frame picture's proportions
  static constexpr Vec2 LiveViewPosition{-80, -90};
  static constexpr float LiveViewWidth = 1000;
  static constexpr Vec2 KibloPosition{90, 415};  // standing in the card's title plate
  static constexpr Vec2 KibloSize{230, 230};
  static constexpr Vec2 ShutterPosition{630, 10};
  static constexpr Vec2 ShutterSize{340, 340};
  static constexpr Vec2 ResetPosition{630, -310};
  static constexpr Vec2 ResetSize{320, 152};
  static constexpr Vec2 BackPosition{150, -150};  // from the top left corner, as on the egg screen
  static constexpr Vec2 BackSize{220, 220};
};

// Kiblo's face outline in his sheets: the photo's ring takes it, so the face sits in him.
constexpr engine::Color kFaceRing{225 / 255.0f, 214 / 255.0f, 199 / 255.0f, 1};

engine::Image& AddImage(engine::World& world, engine::SceneObject& parent, const std::string& name, Vec2 at, Vec2 size,
                        std::shared_ptr<engine::Sprite> sprite) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(kCentre, at, size);
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.preserveAspect = true;
  image.raycastTarget = false;
  return image;
}

engine::Button& AddButton(engine::World& world, engine::SceneObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 at, Vec2 size, std::shared_ptr<engine::Sprite> sprite) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(anchor, at, size);
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = std::move(sprite);
  image.preserveAspect = true;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  return button;
}

// Where the sheet's frames are drawn inside Kiblo's rectangle (his image keeps the frames'
// proportions): the frame's size on the canvas.
Vec2 DrawnFrameSize(const SpriteSheetSO& sheet, Vec2 box) {
  if (sheet.listSprites.empty() || !sheet.listSprites[0]) return box;
  const engine::Rect& r = sheet.listSprites[0]->rect;
  if (r.width <= 0 || r.height <= 0) return box;
  const float s = std::min(box.x / r.width, box.y / r.height);
  return {r.width * s, r.height * s};
}

// Child i of the container sits on the face of frame i.
engine::SceneObject& BuildAnchors(engine::World& world, engine::SceneObject& kiblo, const std::string& name,
                                  const SpriteSheetSO* sheet, Vec2 box) {
  auto& anchors = world.CreateObject(name, &kiblo);
  anchors.AddRectTransform().Stretch();
  if (!sheet) return anchors;
  if (sheet->faceAnchors.size() < sheet->listSprites.size())
    world.context().log().Warning("Kiblo's sheet has " + std::to_string(sheet->faceAnchors.size()) + " face anchors for " +
                              std::to_string(sheet->listSprites.size()) + " frames; the face stays put on the others");
  const Vec2 frame = DrawnFrameSize(*sheet, box);
  for (size_t i = 0; i < sheet->faceAnchors.size(); ++i) {
    const Vec2 f = sheet->faceAnchors[i];
    auto& anchor = world.CreateObject(std::to_string(i), &anchors);
    anchor.AddRectTransform().Place(kCentre, {(f.x - 0.5f) * frame.x, (f.y - 0.5f) * frame.y}, {1, 1});
  }
  return anchors;
}

void BuildFace(engine::World& world, engine::SceneObject& kiblo,
               const std::vector<std::shared_ptr<SpriteSheetSO>>& kibloSheets) {
  const SpriteSheetSO* idle = !kibloSheets.empty() ? kibloSheets[0].get() : nullptr;
  const SpriteSheetSO* jump = kibloSheets.size() > 1 ? kibloSheets[1].get() : nullptr;
  const Vec2 box = kiblo.rectTransform() ? kiblo.rectTransform()->size() : Vec2{640, 640};
  auto& idleAnchors = BuildAnchors(world, kiblo, "IdleFace", idle, box);
  auto& jumpAnchors = BuildAnchors(world, kiblo, "JumpFace", jump, box);

  const float diameter = idle ? 2 * idle->faceRadius * DrawnFrameSize(*idle, box).x : 0;
  Vec2 start;
  if (idle && !idle->faceAnchors.empty()) {
    const Vec2 frame = DrawnFrameSize(*idle, box);
    start = {(idle->faceAnchors[0].x - 0.5f) * frame.x, (idle->faceAnchors[0].y - 0.5f) * frame.y};
  }
  auto& face = world.CreateObject("Face", &kiblo);
  face.AddRectTransform().Place(kCentre, start, {diameter, diameter});
  auto& photo = AddImage(world, face, "Photo", {}, {diameter, diameter}, nullptr);
  auto& mask = photo.object().AddComponent<FaceMask>();
  mask.image = &photo;
  mask.diameter = diameter;
  mask.ringColor = kFaceRing;

  auto& controller = kiblo.AddComponent<UserFaceImageController>();
  controller.userImage = &photo;
  controller.faceMaskTrans = &face;
  controller.idleMaskTrans = &idleAnchors;
  controller.jumpMaskTrans = &jumpAnchors;
}

void BuildPanel(engine::World& world, engine::SceneObject& canvas,
                const std::vector<std::shared_ptr<SpriteSheetSO>>& kibloSheets) {
  using L = Layout;
  engine::ResourceStore& store = world.context().resources();
  auto& panel = world.CreateObject("FaceCapturePanel", &canvas);
  panel.AddRectTransform().Stretch();

  // Over the egg screen, taking every tap meant for it.
  auto& backdrop = world.CreateObject("Backdrop", &panel);
  backdrop.AddRectTransform().Stretch();
  backdrop.AddComponent<engine::Image>().color = {0.22f, 0.13f, 0.36f, 0.82f};
  AddImage(world, panel, "Card", L::CardPosition, L::CardSize, store.LoadSprite("UI/Popup/Frame.png")).preserveAspect =
      false;

  // The live view. Its holder is turned half round, so that with the feed's own correction
  // an upright picture shows as a mirror, the way children know their face.
  auto& holder = world.CreateObject("LiveView", &panel);
  holder.AddRectTransform().Place(kCentre, L::LiveViewPosition, {L::LiveViewWidth, L::LiveViewWidth});
  holder.transform().SetLocalScale({-1, -1, 1});
  constexpr float kRatio = 16.0f / 9.0f;  // the empty view's shape, until a picture comes
  auto& feed = world.CreateObject("Feed", &holder);
  feed.AddRectTransform().Place(kCentre, {}, {L::LiveViewWidth * kRatio, L::LiveViewWidth});
  feed.transform().SetLocalScale({1 / kRatio, -1 / kRatio, 1 / kRatio});
  auto& view = feed.AddComponent<engine::RawImage>();
  view.raycastTarget = false;
  auto& fit = feed.AddComponent<engine::ProportionFitter>();
  fit.aspectMode = engine::AspectMode::HeightControlsWidth;
  fit.aspectRatio = kRatio;
  auto& shot = world.CreateObject("Photo", &feed);
  shot.AddRectTransform().Stretch();
  auto& captured = shot.AddComponent<engine::Image>();
  captured.raycastTarget = false;
  shot.SetActive(false);

  // Kiblo on the card's title plate: the photo is for him.
  if (!kibloSheets.empty() && kibloSheets[0] && !kibloSheets[0]->listSprites.empty())
    AddImage(world, panel, "Kiblo", L::KibloPosition, L::KibloSize, kibloSheets[0]->listSprites[0]);

  auto& shutter = AddButton(world, panel, "ShutterButton", kCentre, L::ShutterPosition, L::ShutterSize,
                            store.LoadSprite("UI/Buttons/Shutter.png"));
  auto& reset = AddButton(world, panel, "ResetButton", kCentre, L::ResetPosition, L::ResetSize,
                          store.LoadSprite("UI/Buttons/Try again.png"));
  auto& back = AddButton(world, panel, "BackButton", kTopLeft, L::BackPosition, L::BackSize,
                         store.LoadSprite("UI/Buttons/Back.png"));

  auto& flash = AddImage(world, panel, "Flash", {}, {}, store.LoadSprite("UI/Flash.png"));
  flash.object().rectTransform()->Stretch();
  flash.preserveAspect = false;
  flash.object().SetActive(false);

  auto& controller = canvas.AddComponent<DeviceCameraController>();
  controller.faceCapturePanel = &panel;
  controller.saveButton = &shutter;
  controller.resetButton = &reset;
  controller.backButton = &back;
  controller.capturedImage = &captured;
  controller.flashImage = &flash;
  controller.backgroundRawImage = &view;
  controller.fit = &fit;
  panel.SetActive(false);
}

}  // namespace

void BuildFaceCapture(engine::World& world, engine::SceneObject& canvas, engine::SceneObject& kiblo,
                      const std::vector<std::shared_ptr<SpriteSheetSO>>& kibloSheets) {
  BuildFace(world, kiblo, kibloSheets);
  BuildPanel(world, canvas, kibloSheets);
}
