#pragma once
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Image;
class SceneObject;
}  // namespace engine

// Kiblo wearing the child's photo: shown on OnShowUserImage, hidden on OnHideUserImage and
// at every egg screen start (the photo itself stays in GameManager for the run). While worn
// it follows the mascot's frames (OnKibloAnim): sheet 0 puts it on the idle anchors, sheet 1
// on the jump ones, the anchor of the frame just shown; any other sheet leaves it where it
// is. Only its position follows; its rotation and scale stay as built.
//
// Sits on an object that stays active; the face is another object (faceMaskTrans).
class UserFaceImageController : public engine::Component {
 public:
  // --- editor-set -----------------------------------------------------------------------
  engine::Ref<engine::Image> userImage;  // shows the photo, inside faceMaskTrans
  engine::Ref<engine::SceneObject> faceMaskTrans;
  // Child i is where the face sits in frame i of the idle / jump-and-laugh sheet.
  engine::Ref<engine::SceneObject> idleMaskTrans, jumpMaskTrans;

  // Shows the face with GameManager::userImageSprite (possibly none) at the photo's pixel size.
  void ShowUserImage();
  void HideUserImage();
  // Moves the face to the anchor of `frame` of sheet `kibloSheetId`, while it is worn; a
  // frame without an anchor leaves it where it is.
  void ChangeUserImagePos(int kibloSheetId, int frame);

  // Hides the face, then subscribes.
  void Awake() override;
  void OnDestroy() override;
};
