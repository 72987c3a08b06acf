#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/event.hpp"

class Item;

// The class-wide events through which the screens talk without holding one another.
// GameManager derives from this, so they read GameManager::OnEggOpen as well; a screen that
// only raises or listens includes this header alone.
//
// A listener adds its handlers when its component is created and removes them when it is
// destroyed (Add(this, &Type::Method) / Remove(this, &Type::Method)). Raising with no
// handler does nothing. Main loop only.
class GameEvents {
 public:
  // The egg's tap count, 1 up to the opening threshold minus 1: a tap that does not open it.
  static inline engine::Event<int> OnClickEgg;
  // The tap that reaches the threshold: the item comes out.
  static inline engine::Event<> OnEggOpen;
  // The revealed item was tapped: it flies to the album and a new egg comes.
  static inline engine::Event<> OnEggChange;
  // A category button was pressed (the category index).
  static inline engine::Event<int> OnChangeCategory;
  // An unlocked theme was chosen (its asset name): GameManager selects it and opens the egg screen.
  static inline engine::Event<const std::string&> OnChangeTheme;
  // Theme buttons refresh label, icon and lock state.
  static inline engine::Event<> SetupThemeButton;
  // The mascot shows a frame: sheet id (0 idle, 1 jump-and-laugh), sprite index.
  static inline engine::Event<int, int> OnKibloAnim;
  static inline engine::Event<> OnShowFaceCapturePanel;
  static inline engine::Event<> OnHideFaceCapturePanel;  // the face capture panel closed
  static inline engine::Event<> OnShowUserImage;
  static inline engine::Event<> OnHideUserImage;
  // The album opens, with GameManager's collected items (the list itself, not a copy).
  static inline engine::Event<std::vector<std::shared_ptr<Item>>&> OnShowCollection;
  static inline engine::Event<> OnHideCollection;
  // Album pages refresh their lock state.
  static inline engine::Event<> SetupCollection;
  // A locked theme or page was pressed and no rewarded video is available.
  static inline engine::Event<> OnLoadAdsFailed;
};
