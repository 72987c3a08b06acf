#pragma once

namespace engine {
class TemplateRegistry;
}

// The "Theme button" template the category views clone: a card with the theme's icon, its
// name underneath, a dimming image and a padlock over it (object names "Icon", "Name",
// "Dim", "Padlock"), a button and a ThemeButtonController wired to them.
class ThemeButtonTemplate {
 public:
  static constexpr const char* Name = "Theme button";
  // Registers the template unless one of that name is there already.
  static void Register(engine::TemplateRegistry& templates);
};
