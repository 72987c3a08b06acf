#pragma once
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class AnimationClipPlayer;
class Button;
class Image;
class ParticleEffect;
class SceneObject;
}  // namespace engine

// The egg screen's album: one page per theme of the catalogue, in catalogue order, cloned
// from a template when the screen starts. The album button opens it on the played theme's
// page; previous and next step through the pages with wrap-around; the back button closes
// it (an interstitial is asked for then).
class CollectionPanel : public engine::Component {
 public:
  // Added to a page's theme name to name the page's object.
  static constexpr const char* PageSuffix = " Collection";

  // --- editor-set -----------------------------------------------------------------------
  engine::Ref<engine::Button> collectionButton;  // the egg screen's album button
  engine::Ref<engine::Button> backToGameplayButton;
  engine::Ref<engine::Button> previousCollectionButton, nextCollectionButton;
  engine::Ref<engine::AnimationClipPlayer> previousCollectionButtonAnim, nextCollectionButtonAnim;
  // The egg screen's item particle effects, stopped and cleared when the album opens.
  std::vector<engine::Ref<engine::ParticleEffect>> itemParticle;
  engine::Ref<engine::SceneObject> collectionPanel;  // the album's object
  std::string pageTemplate;                          // template name
  engine::Ref<engine::Image> themeIcon;              // the shown page's theme icon
  engine::Ref<engine::SceneObject> viewContentTrans;  // parent of the pages
  engine::Ref<engine::SceneObject> canvas;            // each page's grid lays out by its width

  // --- run time -------------------------------------------------------------------------
  // The pages, index = theme index in GameManager's catalogue.
  std::vector<engine::Ref<engine::SceneObject>> collections;
  int currentCollectionID = 0;

  // Album button: hides the banner, shows the album on the current page, stops the item's
  // particles, raises OnShowCollection with the collected items, shows the page's icon.
  void ShowCollectionPanel();
  // Back button: asks for an interstitial, shows the banner, logs "show_inter_ads", raises
  // OnHideCollection, and hides the album, back on the played theme's page for next time.
  void HideCollectionPanel();
  // The next page (the last goes to page 0), playing the next button's clip.
  void ShowNextCollection();
  // The previous page (page 0 goes to the last), playing the previous button's clip.
  void ShowPreviousCollection();
  // Plays "Button".
  void PlayButtonSound();

  // Attaches the buttons, builds the pages, starts on the played theme's page, hides the album.
  void Start() override;
  void OnDestroy() override;

 private:
  void BuildPages();
  // Hides the current page and shows page `index`, with its theme's icon.
  void ShowPage(int index);
  void ShowThemeIcon();
  engine::SceneObject* Page(int index) const;
};
