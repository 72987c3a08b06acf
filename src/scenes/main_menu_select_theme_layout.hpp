#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// The theme selection panel under `canvas`, named "SelectThemePanel" and hidden: its
// BackButton (top left), "Categories" with the five category buttons in index order, and
// "Views" with the five category views ("All themes", "Creature", "FoodAndDrink",
// "ToyAndEducation", "Housing"), each a horizontal scroll view with Viewport/Content.
engine::SceneObject& BuildMainMenuSelectThemePanel(engine::World& world, engine::SceneObject& canvas);
