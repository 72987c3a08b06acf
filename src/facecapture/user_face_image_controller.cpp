/*
 * Puts the photo held by GameManager on the mascot's face and moves it along with the animation.
 * Three game events drive it from Awake to OnDestroy. The shared flag isUseUserImage links them:
 * showing sets it, hiding clears it, and frame events are ignored while it is false.
 */
#include "facecapture/user_face_image_controller.hpp"

#include "core/game_events.hpp"
#include "core/game_manager.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/image.hpp"

void UserFaceImageController::Awake() {
  HideUserImage();
  GameEvents::OnShowUserImage.Add(this, &UserFaceImageController::ShowUserImage);
  GameEvents::OnHideUserImage.Add(this, &UserFaceImageController::HideUserImage);
  GameEvents::OnKibloAnim.Add(this, &UserFaceImageController::ChangeUserImagePos);
}

void UserFaceImageController::OnDestroy() {
  GameEvents::OnShowUserImage.Remove(this, &UserFaceImageController::ShowUserImage);
  GameEvents::OnHideUserImage.Remove(this, &UserFaceImageController::HideUserImage);
  GameEvents::OnKibloAnim.Remove(this, &UserFaceImageController::ChangeUserImagePos);
}

void UserFaceImageController::ShowUserImage() {
  GameManager* game = GameManager::Instance.get();
  if (faceMaskTrans) faceMaskTrans->SetActive(true);
  if (game) game->isUseUserImage = true;
  if (!userImage) return;
  // Without a GameManager or a photo the sprite becomes null, so an earlier photo does not stay on
  // the image.
  userImage->sprite = game ? game->userImageSprite : nullptr;
  if (const auto& sprite = userImage->sprite) {
    if (auto* rect = userImage->object().rectTransform()) rect->SetSizeDelta({sprite->rect.width, sprite->rect.height});
  }
}

void UserFaceImageController::HideUserImage() {
  if (faceMaskTrans) faceMaskTrans->SetActive(false);
  if (auto* game = GameManager::Instance.get()) game->isUseUserImage = false;
}

// Frame events that arrive while the face is not worn are dropped, so a newly shown face keeps its
// last position until the next one.
void UserFaceImageController::ChangeUserImagePos(int kibloSheetId, int frame) {
  GameManager* game = GameManager::Instance.get();
  if (!game || !game->isUseUserImage || !faceMaskTrans) return;
  const engine::Ref<engine::SceneObject>* anchors = kibloSheetId == 0   ? &idleMaskTrans
                                                    : kibloSheetId == 1 ? &jumpMaskTrans
                                                                        : nullptr;
  // Sheet 1, frame 3 uses child 3 of jumpMaskTrans. The negative test comes before the cast to
  // size_t, which would turn -1 into a huge index.
  if (!anchors || !*anchors || frame < 0 || static_cast<size_t>(frame) >= (*anchors)->childCount()) return;
  faceMaskTrans->transform().SetPosition((*anchors)->child(static_cast<size_t>(frame))->transform().position());
}
