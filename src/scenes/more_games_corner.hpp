#pragma once

namespace engine {
class SceneObject;
class World;
}  // namespace engine

// The main menu's "more games" corner, bottom right under `menu`: a small plate with the
// label "More games" and a row of up to three game icons (ZuboAdsIconManager, "Icons"),
// the authored ones of the "More games" record until in-house server ads are ready. Small
// and out of the way, where a grown-up looks for it and a child's taps at the play
// button do not land. Registers the "Cross promo icon" template if it is not there yet.
engine::SceneObject& BuildMoreGamesCorner(engine::World& world, engine::SceneObject& menu);
