#pragma once

namespace engine {
class TemplateRegistry;
}

// The "Cross promo icon" template an icon row clones: one game icon that is its own button,
// with an ItemIconCrossPromo wired to both.
class CrossPromoIconTemplate {
 public:
  static constexpr const char* Name = "Cross promo icon";
  static constexpr float Size = 132;
  // Registers the template unless one of that name is there already.
  static void Register(engine::TemplateRegistry& templates);
};
