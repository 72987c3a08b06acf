#pragma once
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class Image;
class VideoPlayer;
class SceneObject;
struct PointerEventData;
}  // namespace engine

// The intro pictures of the main menu's first visit in a run: they lie over the menu in
// their dialog and each tap takes the top one away; after the last the dialog fades out.
class IntroManager : public engine::Component {
 public:
  // The dialog that holds the pictures; its image's alpha fades at the end.
  engine::Ref<engine::SceneObject> introDialog;
  // The pictures, the one on top first; each object carries a pointer-event hook.
  std::vector<engine::Ref<engine::Image>> introImage;
  // Index of the picture now on top.
  int currentIntroImage = 0;
  // The intro video, when the scene has one: pictures are prepared around its memory peak.
  engine::Ref<engine::VideoPlayer> introVideo;

  // A tap on a picture: fade the top one out (0.25 s), hide it and move to the next; 0.25 s
  // later, if it was the last, fade the dialog out (0.25 s) and hide it. A tap while the top
  // picture is still fading is ignored, so the index never passes the pictures.
  void HideIntroImage(const engine::PointerEventData& data);

  // Shows the dialog on the first visit only (and only with pictures to show), and gives
  // every picture its click entry. On the first visit the top picture is prepared at once,
  // the next when the intro video ends (at once without one), and the one under each new top
  // picture once its predecessor has faded: one is held prepared at a time.
  void Start() override;
  void OnDestroy() override;

 private:
  // Has the picture at `index` (if any) read and unpacked on a worker thread, ahead of the
  // frame that first shows it.
  void PreparePicture(int index);
  void VideoEnded(engine::VideoPlayer& player);
  // Fades the dialog's image out and hides the dialog when the fade ends.
  void CloseDialog();

  bool fading_ = false;  // the top picture's fade is under way
  engine::Ref<engine::VideoPlayer> subscribed_;
};
