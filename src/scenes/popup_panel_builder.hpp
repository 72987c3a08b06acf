#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// Builds the scene's popup panel under the canvas (Canvas/PopupPanel) with its two dialogs,
// told in pictures for a child who cannot read: "no video now" is a sad Kiblo beside a
// crossed-out video sign; the face offer is Kiblo beside a camera, with a green tick to
// accept and a red cross to refuse. The panel dims the screen and takes every tap while up.
// Tappable: Canvas/PopupPanel/AdsDialog/CloseButton, Canvas/PopupPanel/CameraDialog/AcceptButton,
// .../CameraDialog/RefuseButton, .../CameraDialog/CloseButton.
void BuildPopupPanel(engine::World& world, engine::SceneObject& canvas);
