#include "flow/first_scene.hpp"

#include "engine/app/app.hpp"
#include "engine/scene/scene_manager.hpp"

void FirstScene::Start() { app().scenes().LoadScene("MainMenu"); }
