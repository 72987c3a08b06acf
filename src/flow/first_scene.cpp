/*
 * Hands over to the main menu scene as soon as it starts.
 */
#include "flow/first_scene.hpp"

#include "engine/scene/engine_context.hpp"
#include "engine/scene/scene_manager.hpp"

void FirstScene::Start() { context().scenes().LoadScene("MainMenu"); }
