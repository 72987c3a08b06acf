#pragma once
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class SpriteSheetSO;

// The egg screen's face capture, under the canvas object: the face Kiblo wears (a round
// photo inside Kiblo's object, with one anchor per frame of his idle and jump sheets, from
// the sheets' face anchors) and the face capture panel over everything built so far (build
// it after the screen's buttons, before the fader). DeviceCameraController sits on the
// canvas object, UserFaceImageController on Kiblo's.
//
// Tappable objects (while the panel is open): Canvas/FaceCapturePanel/ShutterButton,
// Canvas/FaceCapturePanel/ResetButton, Canvas/FaceCapturePanel/BackButton.
void BuildFaceCapture(engine::World& world, engine::SceneObject& canvas, engine::SceneObject& kiblo,
                      const std::vector<std::shared_ptr<SpriteSheetSO>>& kibloSheets);
