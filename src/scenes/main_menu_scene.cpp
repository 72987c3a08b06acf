/*
 * Builds the main menu's objects in code and connects them. Record types are registered first,
 * because the intro builders load records by those types. The canvas children are then created
 * from back to front: menu, theme selection, intro dialog, popups, fader. The intro video comes
 * last as an object outside the canvas, after which its player goes to the intro manager and the
 * finished parts go to MainMenuPanel.
 */
#include "scenes/main_menu_scene.hpp"

#include <string>

#include "engine/log/log.hpp"
#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/template_registry.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_event_hook.hpp"
#include "engine/video/video_player.hpp"
#include "flow/intro_manager.hpp"
#include "flow/intro_manager_record.hpp"
#include "flow/main_menu_panel.hpp"
#include "flow/scene_fader.hpp"
#include "flow/video_controller.hpp"
#include "flow/video_controller_record.hpp"
#include "scenes/main_menu_record_types.hpp"
#include "scenes/main_menu_select_theme_layout.hpp"
#include "scenes/main_menu_ui.hpp"
#include "scenes/more_games_corner.hpp"
#include "scenes/popup_panel_builder.hpp"
#include "scenes/theme_button_template.hpp"

namespace {

// Builds the video object with its player and controller on the same object, and returns it
// inactive. Without a record the object still exists, so the references made to it by the scene
// stay valid.
engine::SceneObject& BuildIntroVideo(engine::World& world) {
  auto& store = world.context().resources();
  auto& video = world.CreateObject("IntroVideo");
  auto& player = video.AddComponent<engine::VideoPlayer>();
  player.SetRenderMode(engine::VideoRenderMode::CameraNearPlane);
  player.SetPlayOnAwake(true);
  auto& controller = video.AddComponent<VideoController>();
  controller.videoPlayer = &player;
  if (auto record = store.Load<VideoControllerRecord>(VideoControllerRecord::AssetName)) {
    // A record without a clip still supplies the fader curve; the player is then left with no
    // clip, and the warning below is not logged.
    if (record->clip) player.SetClip({record->clip->file, record->clip->name});
    controller.introFaderCurve = record->introFaderCurve;
  } else {
    world.log().Warning("MainMenu: no \"VideoController\" record; the intro video is left out");
  }
  video.SetActive(false);  // the menu shows it on its first frame
  return video;
}

// The dialog with the pictures, the top one (index 0) drawn last.
IntroManager& BuildIntroDialog(engine::World& world, engine::SceneObject& canvas) {
  auto& store = world.context().resources();
  // No sprite is given, so the dialog is a plain coloured sheet behind the pictures. It is opaque
  // and covers the menu while it is shown.
  auto& dialogImage = MainMenuFullImage(world, canvas, "IntroDialog", nullptr);
  dialogImage.color = {0.08f, 0.05f, 0.18f, 1};
  engine::SceneObject& dialog = dialogImage.object();

  auto& intro = world.CreateObject("IntroManager");
  auto& manager = intro.AddComponent<IntroManager>();
  manager.introDialog = &dialog;
  auto record = store.Load<IntroManagerRecord>(IntroManagerRecord::AssetName);
  if (!record) world.log().Warning("MainMenu: no \"IntroManager\" record; no intro pictures");
  const size_t count = record ? record->introImage.size() : 0;
  // The list gets its full size first because the loop fills it from the end. With no record the
  // count is 0, the list stays empty and the loop does not run.
  manager.introImage.resize(count);
  // Testing before decrementing lets an unsigned index stop at 0. With three pictures it visits 2,
  // 1, 0, so picture 0 becomes the last child and lies on top, while each entry keeps its record
  // index.
  for (size_t i = count; i-- > 0;) {
    const auto& sprite = record->introImage[i];
    // A missing or nameless sprite still gets a picture object, named by its position counted from
    // 1: index 2 becomes "Intro 3".
    std::string name = sprite && !sprite->name.empty() ? sprite->name : "Intro " + std::to_string(i + 1);
    auto& picture = MainMenuFullImage(world, dialog, name, sprite);
    picture.object().AddComponent<engine::PointerEventHook>();
    manager.introImage[i] = &picture;
  }
  return manager;
}

}  // namespace

void BuildMainMenuScene(engine::World& world) {
  auto& context = world.context();
  auto& store = context.resources();
  // This must come before the intro builders below, which load both records from the store.
  MainMenuRecordTypes::Register(store);
  ThemeButtonTemplate::Register(context.templates());

  auto& cameraObject = world.CreateObject("Main Camera");
  auto& camera = cameraObject.AddComponent<engine::Camera>();
  camera.backgroundColor = {0.55f, 0.80f, 0.95f, 1};

  auto& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddRectTransform();
  canvasObject.AddComponent<engine::Canvas>().worldCamera = &camera;

  auto& menuObject = world.CreateObject("MainMenuPanel", &canvasObject);
  menuObject.AddRectTransform().Stretch();
  MainMenuFullImage(world, menuObject, "Background", store.Load<engine::Sprite>("Backgrounds/Meadow.png")).raycastTarget =
      false;
  MainMenuPlacedImage(world, menuObject, "Logo", store.Load<engine::Sprite>("UI/Logo.png"), {0.5f, 1}, {0, -90},
                      {1000, 400})
      .raycastTarget = false;
  auto& play = MainMenuButton(world, menuObject, "PlayButton", store.Load<engine::Sprite>("UI/Buttons/Play.png"),
                              {0.5f, 0.5f}, {0, -230}, {630, 300});
  BuildMoreGamesCorner(world, menuObject);

  // The order of the next calls is the drawing order: the intro dialog covers the theme selection,
  // and the popups and the fader cover both.
  engine::SceneObject& selectTheme = BuildMainMenuSelectThemePanel(world, canvasObject);
  IntroManager& introManager = BuildIntroDialog(world, canvasObject);
  BuildPopupPanel(world, canvasObject);

  auto& faderImage = MainMenuFullImage(world, canvasObject, "SceneFader", nullptr);
  faderImage.color = engine::Color::Black();
  faderImage.raycastTarget = false;  // it only darkens; taps go through to the screen
  auto& fader = faderImage.object().AddComponent<SceneFader>();
  fader.img = &faderImage;
  faderImage.object().SetActive(false);  // the menu shows it on its first frame

  engine::SceneObject& video = BuildIntroVideo(world);
  // The intro manager was built before the video object existed, so its player is filled in here.
  introManager.introVideo = video.GetComponent<engine::VideoPlayer>();

  // The menu component is added once the fader, video, theme panel and play button exist, since it
  // refers to all four.
  auto& menu = menuObject.AddComponent<MainMenuPanel>();
  menu.sceneFader = &faderImage.object();
  menu.introVideo = &video;
  menu.selectThemePanel = &selectTheme;
  menu.playButton = &play;
}
