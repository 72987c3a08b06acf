/*
 * Builds the gate's canvas in one World::Build callback: the veil first, then the card with its
 * title, question, four hold buttons and close button. Each answer is a coloured square with a
 * fill bar and a number label, stored at the same index in the gate's two arrays. The question and
 * close button are connected at the end, and the caller receives the gate component, not the
 * canvas.
 */
#include "scenes/parental_gate_builder.hpp"

#include <string>

#include "common/hold_button.hpp"
#include "engine/scene/rect_transform.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "flow/parental_gate.hpp"
#include "scenes/main_menu_ui.hpp"

namespace {

// Above the in-house ad screens (900), below the connection gate (1000).
constexpr int kSortingOrder = 950;
constexpr engine::Color kCard{1.0f, 0.97f, 0.9f, 1};
constexpr engine::Color kInk{0.2f, 0.16f, 0.3f, 1};
constexpr engine::Color kAnswer{0.55f, 0.78f, 0.96f, 1};
constexpr engine::Color kFill{0.3f, 0.7f, 0.4f, 1};

// Creates a centred text box that ignores taps, so a label lying on a button does not block the
// press. Rich text is off, so any markup characters are shown as they are. The text itself is left
// for the caller to set.
engine::Text& Label(engine::World& world, engine::SceneObject& parent, const std::string& name, int size,
                    engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 box) {
  auto& o = world.CreateObject(name, &parent);
  o.AddRectTransform().Place(anchor, position, box);
  auto& text = o.AddComponent<engine::Text>();
  text.fontSize = size;
  text.color = kInk;
  text.alignment = engine::TextAlignment::MiddleCenter;
  text.richText = false;
  text.raycastTarget = false;
  return text;
}

}  // namespace

ParentalGate& BuildParentalGate(engine::World& world) {
  // The callback has to return the root object, so the gate is passed out through this captured
  // pointer. It is dereferenced after Build, which relies on the callback having run by then.
  ParentalGate* built = nullptr;
  world.Build([&]() -> engine::SceneObject* {
    auto& root = world.CreateObject("ParentalGateCanvas");
    root.AddRectTransform();
    root.AddComponent<engine::Canvas>().sortingOrder = kSortingOrder;

    auto& veil = MainMenuFullImage(world, root, "Veil", nullptr);
    veil.color = {0.05f, 0.04f, 0.12f, 0.8f};
    auto& dialog = MainMenuPlacedImage(world, root, "Dialog", nullptr, {0.5f, 0.5f}, {0, 0}, {1500, 900});
    dialog.color = kCard;

    Label(world, dialog.object(), "Title", 84, {0.5f, 1}, {0, -60}, {1100, 120}).text = "For grown-ups";
    auto& question = Label(world, dialog.object(), "Question", 56, {0.5f, 1}, {0, -200}, {1300, 180});

    auto& answers = world.CreateObject("Answers", &dialog.object());
    answers.AddRectTransform().Place({0.5f, 0}, {0, 120}, {1300, 300});
    // Added before the loop because the loop writes each button and label into it.
    auto& gate = root.AddComponent<ParentalGate>();
    for (int i = 0; i < ParentalGate::AnswerCount; ++i) {
      // Centres the four squares at -495, -165, 165 and 495. Being 280 wide they leave gaps of 50
      // and reach from -635 to 635, within the 1300 of "Answers". Another AnswerCount needs a new
      // start and step.
      const float x = -495.0f + 330.0f * static_cast<float>(i);
      auto& face = MainMenuPlacedImage(world, answers, "Answer " + std::to_string(i + 1), nullptr, {0.5f, 0.5f},
                                       {x, 0}, {280, 280});
      face.color = kAnswer;
      auto& fill = MainMenuPlacedImage(world, face.object(), "Fill", nullptr, {0.5f, 0}, {0, 20}, {240, 28});
      fill.color = kFill;
      // The bar lies on the square, so it must let the touch through to the HoldButton beneath.
      fill.raycastTarget = false;
      // The fill amount has an effect only on a filled image; at 0 the bar starts out invisible.
      fill.type = engine::ImageType::Filled;
      fill.fillMethod = engine::FillMethod::Horizontal;
      fill.fillAmount = 0;
      auto& hold = face.object().AddComponent<HoldButton>();
      hold.fill = &fill;
      gate.answers[static_cast<size_t>(i)] = &hold;
      gate.answerLabels[static_cast<size_t>(i)] =
          &Label(world, face.object(), "Label", 130, {0.5f, 0.5f}, {0, 15}, {260, 200});
    }

    auto& close = MainMenuButton(world, dialog.object(), "CloseButton", nullptr, {1, 1}, {-30, -30}, {170, 170});
    // The button has no picture, so this colour and the "X" label are its whole look.
    if (auto* image = close.object().GetComponent<engine::Image>()) image->color = {0.93f, 0.45f, 0.4f, 1};
    Label(world, close.object(), "Label", 110, {0.5f, 0.5f}, {0, 0}, {170, 170}).text = "X";

    gate.question = &question;
    gate.closeButton = &close;
    built = &gate;
    return &root;
  });
  return *built;
}
