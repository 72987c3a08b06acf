#pragma once

// The four groups of the theme selection; the values are the indices the content stores.
enum class ThemeCategory : int { Creature = 0, FoodAndDrink = 1, ToyAndEducation = 2, Housing = 3 };
