/*
 * Builds the demo's objects in code: a camera, a canvas that carries a DemoDirector, then the
 * ground, texts, egg, sparkles, Kiblo, play button and video panel. Build gives the director
 * references to the objects it moves or plays, and the two buttons call back into it. Pictures,
 * sound and video come from the resource store. DesktopApp lets the demo run without a content
 * folder, so a missing clip is passed over and the egg has a plain colour to fall back on.
 */
#include "app/demo_scene.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/demo_director.hpp"
#include "engine/app/app.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/particle_effect.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"

namespace kiblo {

namespace {
using engine::SceneObject;
using engine::Vec2;

// A box of `size` centred at `centre`, both in canvas units from the top-left corner.
SceneObject& Box(SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
  auto& o = parent.CreateChild(name);
  // Turns coordinates from the top-left corner, y down, into offsets from the centre of a
  // 1920x1080 canvas, y up: {380, 640} becomes {-580, -100}.
  o.AddRectTransform().Place({0.5f, 0.5f}, {centre.x - 960, 540 - centre.y}, size);
  return o;
}

engine::Text& Label(SceneObject& parent, const char* name, Vec2 centre, Vec2 size, std::string text, int fontSize,
                    engine::Color color) {
  auto& t = Box(parent, name, centre, size).AddComponent<engine::Text>();
  t.text = std::move(text);
  t.fontSize = fontSize;
  t.alignment = engine::TextAlignment::MiddleCenter;
  t.color = color;
  // Texts take no taps, so one lying over a button does not block it.
  t.raycastTarget = false;
  return t;
}

void Build(engine::World& world) {
  engine::ResourceStore& store = world.context().resources();

  auto& camera = world.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.backgroundColor = {0.56f, 0.80f, 0.96f, 1};

  auto& canvas = world.CreateObject("Demo");
  canvas.AddRectTransform();
  canvas.AddComponent<engine::Canvas>();
  auto& director = canvas.AddComponent<DemoDirector>();

  // Centred at 930 and 300 high, the ground spans y 780 to 1080, the canvas's bottom edge.
  auto& ground = Box(canvas, "Ground", {960, 930}, {1920, 300}).AddComponent<engine::Image>();
  ground.color = {0.42f, 0.74f, 0.36f, 1};
  ground.raycastTarget = false;

  auto& title = Label(canvas, "Title", {960, 120}, {1700, 170}, "Kiblo Surprise Eggs", 120, {0.42f, 0.16f, 0.55f, 1});
  director.title = &title.object();
  Label(canvas, "Hint", {960, 1000}, {1400, 100}, "Tap the egg!", 64, engine::Color::White());

  auto& egg_box = Box(canvas, "Egg", {960, 560}, {410, 512});
  auto& egg = egg_box.AddComponent<engine::Image>();
  egg.sprite = store.LoadSprite("_ItemsSO/Farm/Eggs/Egg 1.png");
  egg.preserveAspect = true;
  // Without its picture the egg is a plain pale box that can still be tapped.
  if (!egg.sprite) egg.color = {0.98f, 0.93f, 0.80f, 1};
  auto& egg_button = egg_box.AddComponent<engine::Button>();
  auto& sound = egg_box.AddComponent<engine::AudioSource>();
  if (auto clip = store.LoadAudio("Sounds/OpenEgg.ogg")) sound.SetClip({clip->file, clip->name, clip->length});
  director.egg = &egg_box;
  director.eggSound = &sound;
  // The handler holds a Ref and looks the director up at each tap, so it does nothing when the
  // director is gone.
  egg_button.onClick.Add([d = engine::Ref<DemoDirector>(&director)] {
    if (auto* p = d.get()) p->TapEgg();
  });

  auto& burst = Box(canvas, "Sparkles", {960, 520}, {10, 10}).AddComponent<engine::ParticleEffect>();
  burst.burstCount = 40;
  burst.lifetime = {0.6f, 1.0f};
  burst.startSpeed = {300, 700};
  burst.startSize = {18, 36};
  burst.gravity = {0, -900};
  burst.startColor = {1, 0.85f, 0.2f, 1};
  burst.endColor = {1, 0.4f, 0.7f, 0};
  director.sparkles = &burst;

  auto& kiblo = Box(canvas, "Kiblo", {380, 640}, {460, 460}).AddComponent<engine::Image>();
  kiblo.preserveAspect = true;
  kiblo.raycastTarget = false;
  // Makes the names "Kiblo idle 00.png" to "Kiblo idle 11.png". The director loads each one when
  // its step first comes up.
  for (int i = 0; i < 12; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Kiblo/idle/Kiblo idle %02d.png", i);
    director.kibloFrames.emplace_back(name);
  }
  // Set here because the director leaves the picture alone until a cycle starts; Kiblo would have
  // no sprite before the first tap.
  kiblo.sprite = store.LoadSprite(director.kibloFrames.front());
  director.kiblo = &kiblo;
  const char* animate = std::getenv("KIBLO_DEMO_ANIMATE");
  // getenv gives null for an unset variable, so the pointer is tested before a string is made from
  // it.
  director.animateAlways = animate && std::string(animate) == "1";

  auto& play_box = Box(canvas, "Play", {1560, 900}, {336, 160});
  auto& play = play_box.AddComponent<engine::Image>();
  play.sprite = store.LoadSprite("UI/Buttons/Play.png");
  play.preserveAspect = true;
  play_box.AddComponent<engine::Button>().onClick.Add([d = engine::Ref<DemoDirector>(&director)] {
    if (auto* p = d.get()) p->PlayVideo();
  });

  auto& screen = Box(canvas, "Screen", {1560, 520}, {640, 360});
  auto& picture = screen.AddComponent<engine::RawImage>();
  picture.raycastTarget = false;
  picture.color = engine::Color::Black();  // until the first picture arrives
  auto& video = screen.AddComponent<engine::VideoPlayer>();
  video.SetPlayOnAwake(false);
  video.SetRenderMode(engine::VideoRenderMode::RenderTexture);
  if (auto clip = store.LoadVideo("Intro/Intro.mp4")) video.SetClip({clip->file, clip->name});
  // Hidden until PlayVideo shows it; the director hides it again when the video ends.
  screen.SetActive(false);
  director.screen = &screen;
  director.screenImage = &picture;
  director.video = &video;
}
}  // namespace

void DemoScene::Register(engine::App& app) { app.scenes().Register(kName, Build); }

}  // namespace kiblo
