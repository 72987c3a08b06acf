#pragma once

namespace engine {
class World;
}

// Builds the "MainMenu" scene: camera, a 1920 x 1080 canvas with the menu (background, logo,
// PlayButton, the "more games" corner), the theme selection (hidden at first: back button,
// five category buttons and five scrolling category views), the intro dialog with its
// pictures and the scene fader, and the intro video drawn onto the camera. Registers the
// main menu's record types and the "Theme button" template if they are not there yet.
// Missing content leaves blank pictures (the store names what is missing), never a broken
// scene.
void BuildMainMenuScene(engine::World& world);
