/*
 * Assembles the egg screen as one tree under the canvas and wires it to GameplayPanel, which holds
 * pointers to nearly every part the code creates. Creation order is drawing order: background,
 * balloons, Kiblo, item, egg, burst, buttons, hand, overlays and fader each lie over what came
 * before, so moving a block changes what covers what. The panel's record is read first because the
 * background and the face capture use its sprites. Missing content leaves lists empty and clips or
 * sheets null, and the objects are still built.
 */
#include "scenes/gameplay_scene.hpp"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/engine_context.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/record_reader.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/animation_clip_player.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "engine/ui/text.hpp"
#include "flow/scene_fader.hpp"
#include "gameplay/animation_clip_loader.hpp"
#include "gameplay/balloon_controller.hpp"
#include "gameplay/egg_controller.hpp"
#include "gameplay/gameplay_panel.hpp"
#include "gameplay/gameplay_records.hpp"
#include "gameplay/item_controller.hpp"
#include "gameplay/item_name_voice.hpp"
#include "gameplay/level_logging_behaviour.hpp"
#include "gameplay/tutorial_controller.hpp"
#include "scenes/gameplay_layout.hpp"
#include "scenes/gameplay_fields.hpp"
#include "scenes/gameplay_overlays.hpp"
#include "scenes/gameplay_scene_parts.hpp"
#include "scenes/face_capture_scene.hpp"

using engine::Vec2;
using L = GameplayLayout;

namespace {

// Anchors are fractions of the parent with y up. From the top left corner (0, 1), an offset of
// (150, -150) therefore leads right and down into the screen.
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kTopRight{1, 1};

// Puts the image and the button on the same object, with the image as the button's target graphic.
// The sprite may be null; the album button is made that way.
engine::Button& AddButton(engine::SceneObject& o, const std::shared_ptr<engine::Sprite>& sprite) {
  auto& image = o.AddComponent<engine::Image>();
  image.sprite = sprite;
  image.preserveAspect = true;
  auto& button = o.AddComponent<engine::Button>();
  button.targetGraphic = &image;
  return button;
}

}  // namespace

void BuildGameplayScene(engine::World& world) {
  engine::ResourceStore& store = world.context().resources();
  // Comes before the reads below, which ask for typed SpriteSheetSO records.
  RegisterGameplayRecords(store);
  GameplayFields fields(store);

  world.Build([&]() -> engine::SceneObject* {
    auto& cameraObject = world.CreateObject("Main Camera");
    cameraObject.AddComponent<engine::Camera>().backgroundColor = {0.55f, 0.82f, 0.95f, 1};

    auto& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    auto& panel = canvasObject.AddComponent<GameplayPanel>();
    canvasObject.AddComponent<ItemNameVoice>();
    // Read ahead of the objects, because backgroundSprites picks the first background and
    // kibloSheets is passed on to BuildFaceCapture. If the record is missing the lambda is skipped
    // and the panel keeps its defaults.
    fields.Read("GameplayPanel", [&](engine::RecordReader& r) {
      panel.backgroundSprites = r.GetSpriteList("backgroundSprites");
      panel.kibloSheets = r.GetRecordList<SpriteSheetSO>("kibloSheets");
      panel.openEggSheets = r.GetRecord<SpriteSheetSO>("openEggSheets");
    });
    const auto panelClip = [&](const char* field) { return fields.Clip("GameplayPanel", field); };

    // Background, then the balloons drifting in the sky behind everything else.
    auto& background = world.CreateObject("Background", &canvasObject);
    // Anchored to the middle of the bottom edge. The size is 2592 x 1458, so on a 1920 x 1080
    // canvas the picture overhangs by 336 on each side and 378 at the top.
    background.AddRectTransform().Place({0.5f, 0}, {0, 0}, L::BackgroundSize);
    auto& backgroundImage = background.AddComponent<engine::Image>();
    backgroundImage.raycastTarget = false;
    if (!panel.backgroundSprites.empty()) backgroundImage.sprite = panel.backgroundSprites[0];
    panel.backgroundImage = &backgroundImage;
    BuildBalloons(world, canvasObject, fields);

    // Kiblo beside the egg.
    auto& kiblo = world.CreateObject("Kiblo", &canvasObject);
    kiblo.AddRectTransform().Place(kCentre, L::KibloPosition, L::KibloSize);
    auto& kibloImage = kiblo.AddComponent<engine::Image>();
    kibloImage.raycastTarget = false;
    kibloImage.preserveAspect = true;
    panel.kibloImage = &kibloImage;

    // The item waits behind the egg as a dark silhouette.
    auto& item = world.CreateObject("Item", &canvasObject);
    // Shares the egg's centre but is created before it, so the egg is drawn over it. Its box is
    // 560 wide against the egg's 540, which leaves 10 units on either side beyond the egg's box.
    item.AddRectTransform().Place(kCentre, L::EggPosition, L::ItemSize);
    auto& itemImage = item.AddComponent<engine::Image>();
    itemImage.preserveAspect = true;
    itemImage.color = GameplayPanel::SilhouetteColor;
    auto& itemButton = item.AddComponent<engine::Button>();
    itemButton.targetGraphic = &itemImage;
    itemButton.transition = engine::ButtonTransition::None;  // the silhouette and fades are the look
    auto& itemAnim = item.AddComponent<engine::AnimationClipPlayer>();
    // This clip comes from the ItemController record, not from the panel's; it is null when the
    // record or the path is missing.
    itemAnim.clip = fields.Clip("ItemController", "itemAnim");
    auto& itemController = item.AddComponent<ItemController>();
    itemController.itemButton = &itemButton;
    itemController.itemAnim = &itemAnim;
    auto& name = world.CreateObject("Name", &item);
    // As a child of the item the name moves with it. The item's lower edge is at -280 and the
    // name's box, 170 high around -370, starts at -285, just below it.
    name.AddRectTransform().Place(kCentre, L::ItemNamePosition, L::ItemNameSize);
    auto& nameText = name.AddComponent<engine::Text>();
    nameText.raycastTarget = false;
    nameText.fontSize = L::ItemNameFontSize;
    nameText.alignment = engine::TextAlignment::MiddleCenter;
    nameText.color = {0.36f, 0.16f, 0.52f, 1};
    panel.itemGO = &item;
    panel.itemImage = &itemImage;
    panel.itemNameText = &nameText;

    // The egg, large in the centre: its whole picture takes the taps.
    auto& egg = world.CreateObject("Egg", &canvasObject);
    egg.AddRectTransform().Place(kCentre, L::EggPosition, L::EggSize);
    auto& eggImage = egg.AddComponent<engine::Image>();
    eggImage.SetAlpha(0);  // faded in by the panel
    // Taps reach EggController through this hook; the egg has no Button.
    auto& eggHook = egg.AddComponent<engine::PointerEventHook>();
    auto& eggAnimation = egg.AddComponent<engine::AnimationClipPlayer>();
    eggAnimation.clip = panelClip("eggAnimation");
    auto& eggController = egg.AddComponent<EggController>();
    eggController.eventTrigger = &eggHook;
    // The 4 applies when the record lacks this field. With no record at all the lambda does not
    // run and the controller's own initial value stays.
    fields.Read("EggController",
                [&](engine::RecordReader& r) { eggController.clickNeedToBeak = r.GetInt("clickNeedToBeak", 4); });
    auto& crack = world.CreateObject("Crack", &egg);
    // Stretched over the egg as its child, so the crack follows the egg's size and movement.
    crack.AddRectTransform().Stretch();
    auto& eggMask = crack.AddComponent<engine::Image>();
    // The crack covers the whole egg, so it has to let taps through to the hook beneath it.
    eggMask.raycastTarget = false;
    panel.eggGO = &egg;
    panel.eggImage = &eggImage;
    panel.eggMask = &eggMask;
    panel.eggAnimation = &eggAnimation;

    // The burst over the egg on each tap, and the celebration when it opens.
    auto& burst = world.CreateObject("EggBurst", &canvasObject);
    burst.AddRectTransform().Place(kCentre, L::EggPosition, L::BurstSize);
    auto& burstImage = burst.AddComponent<engine::Image>();
    // The burst lies over the egg and is larger, 820 wide against 540, so as a raycast target it
    // would take the egg's taps even while transparent.
    burstImage.raycastTarget = false;
    burstImage.preserveAspect = true;
    burstImage.SetAlpha(0);
    panel.openEggImage = &burstImage;
    panel.itemParticle = BuildCelebration(world, canvasObject, fields);

    // Buttons: back (top left), album and face (top right).
    auto& back = world.CreateObject("BackButton", &canvasObject);
    back.AddRectTransform().Place(kTopLeft, L::BackButtonPosition, L::ButtonSize);
    panel.backToMainMenuButton = &AddButton(back, store.LoadSprite("UI/Buttons/Back.png"));

    auto& album = world.CreateObject("AlbumButton", &canvasObject);
    album.AddRectTransform().Place(kTopRight, L::AlbumButtonPosition, L::ButtonSize);
    // The picture is left empty here; the panel gets the Image below and can set it.
    auto& albumButton = AddButton(album, nullptr);
    albumButton.disabledColor = engine::Color::White();  // stays bright while an item flies in
    auto& albumAnim = album.AddComponent<engine::AnimationClipPlayer>();
    albumAnim.clip = panelClip("collectionBtnAnim");
    panel.collectionButton = &albumButton;
    // AddButton returns only the button, so the image it added is looked up on the object.
    panel.collectionButtonImage = album.GetComponent<engine::Image>();
    panel.collectionBtnAnim = &albumAnim;

    auto& face = world.CreateObject("FaceButton", &canvasObject);
    // Same corner and column as the album button: 410 - 150 = 260 between them, less the 220
    // height, leaves a gap of 40.
    face.AddRectTransform().Place(kTopRight, L::FaceButtonPosition, L::ButtonSize);
    panel.faceCaptureButton = &AddButton(face, store.LoadSprite("UI/Buttons/Face.png"));

    // The tutorial hand over the egg; it never takes a tap.
    auto& tutorial = world.CreateObject("Tutorial", &canvasObject);
    tutorial.AddRectTransform().Stretch();
    auto& tutorialController = tutorial.AddComponent<TutorialController>();
    auto& hand = world.CreateObject("Hand", &tutorial);
    // Works out at (90, -270): the egg's centre (0, -40) plus (90, -230), so moving the egg moves
    // the hand too.
    hand.AddRectTransform().Place(kCentre, L::HandPosition, L::HandSize);
    auto& handImage = hand.AddComponent<engine::Image>();
    handImage.raycastTarget = false;
    handImage.preserveAspect = true;
    // Only the hand is switched off. The controller sits on its parent, which stays active, and
    // holds the hand as tutorialGO.
    hand.SetActive(false);
    tutorialController.tutorialGO = &hand;
    tutorialController.handImage = &handImage;
    tutorialController.isEnableTutorial = true;
    fields.Read("TutorialController", [&](engine::RecordReader& r) {
      tutorialController.handSheet = r.GetRecord<SpriteSheetSO>("handSheet");
      tutorialController.waitTime = r.GetFloat("waitTime", 5);
    });
    // Both checks are needed: the sheet is null without its record and may also hold no sprites.
    // The image then simply keeps no picture.
    if (tutorialController.handSheet && !tutorialController.handSheet->listSprites.empty())
      handImage.sprite = tutorialController.handSheet->listSprites[0];

    auto& logging = world.CreateObject("LevelLogging", &canvasObject);
    logging.AddComponent<LevelLoggingBehaviour>();
    // Placed after the buttons so that the capture panel covers them, and before the album, popup
    // and fader so that those can cover it.
    BuildFaceCapture(world, canvasObject, kiblo, panel.kibloSheets);

    BuildGameplayOverlays(world, canvasObject, panel);

    // The fader, shown by the panel on its first frame: the screen comes out of black.
    auto& faderObject = world.CreateObject("Fader", &canvasObject);
    // The last child of the canvas, stretched over all of it, so its black picture hides every
    // other part.
    faderObject.AddRectTransform().Stretch();
    auto& faderImage = faderObject.AddComponent<engine::Image>();
    faderImage.color = engine::Color::Black();
    // Taps pass through the fader to whatever lies under it.
    faderImage.raycastTarget = false;
    faderObject.AddComponent<SceneFader>().img = &faderImage;
    // Starts inactive, so nothing is black until the panel activates it through sceneFader.
    faderObject.SetActive(false);
    panel.sceneFader = &faderObject;
    return nullptr;
  });
}
