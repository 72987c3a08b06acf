/*
 * Builds the connection gate on a canvas of its own: a dark block over the screen, a dialog with a
 * retry button, and the InternetCheckerCanvas component that is handed all three. The high sorting
 * order, not creation order, puts it above other canvases.
 */
#include "scenes/internet_checker_builder.hpp"

#include "engine/scene/engine_context.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "flow/internet_checker_canvas.hpp"
#include "scenes/main_menu_ui.hpp"

namespace {
// Above every screen's canvas, popups included.
constexpr int kSortingOrder = 1000;
}  // namespace

engine::SceneObject& BuildInternetCheckerCanvas(engine::World& world) {
  auto& store = world.context().resources();
  auto& root = world.CreateObject("InternetCheckerCanvas");
  root.AddRectTransform();
  root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;

  // Created before the dialog so that it lies behind it; with no sprite, the colour's 0.7 alpha
  // dims the screen beneath.
  auto& block = MainMenuFullImage(world, root, "BlockImage", nullptr);
  block.color = {0.05f, 0.04f, 0.12f, 0.7f};
  auto& dialog = MainMenuPlacedImage(world, root, "Dialog", store.Load<engine::Sprite>("UI/Popup/Connection.png"),
                                     {0.5f, 0.5f}, {0, 40}, {1000, 680});
  // Straddles the dialog's lower edge: a big target below the picture.
  auto& tryAgain = MainMenuButton(world, dialog.object(), "TryAgainButton",
                                  store.Load<engine::Sprite>("UI/Buttons/Try again.png"), {0.5f, 0}, {0, -110},
                                  {420, 200});

  auto& gate = root.AddComponent<InternetCheckerCanvas>();
  // The gate takes whole objects for the block and the dialog. The button is the dialog's child,
  // so it appears and disappears with it.
  gate.blockImage = &block.object();
  gate.dialogTrans = &dialog.object();
  gate.tryAgainButton = &tryAgain;
  return root;
}
