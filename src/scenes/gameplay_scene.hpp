#pragma once

namespace engine {
class World;
}

// Builds the egg screen (the scene "Gameplay") on a 1920 x 1080 canvas: background, the egg
// large in the centre with Kiblo beside it, the hidden item, balloons, the tutorial hand,
// the back, album and face buttons and the scene fader. The editor-set fields come from the
// content's component records (GameplayPanel, EggController, ItemController,
// BalloonController, TutorialController); what is missing is logged and left empty.
//
// Tappable objects: Canvas/Egg, Canvas/Item (once revealed), Canvas/Balloons/Balloon 1..4,
// Canvas/BackButton, Canvas/AlbumButton, Canvas/FaceButton.
void BuildGameplayScene(engine::World& world);
