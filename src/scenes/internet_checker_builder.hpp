#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// The connection gate's canvas "InternetCheckerCanvas", drawn over every other canvas:
// "BlockImage" (a dark veil over the whole screen that takes every tap), "Dialog" (the
// no-connection picture: a crossed-out signal, no words) and on it "Dialog/TryAgainButton".
// Its component makes it persistent and keeps the veil and dialog hidden while online.
engine::SceneObject& BuildInternetCheckerCanvas(engine::World& world);
