#pragma once

namespace engine {
class World;
}  // namespace engine
class ParentalGate;

// The parental gate's canvas "ParentalGateCanvas", over the in-house ad screens and under
// the connection gate: "Veil" (a dark veil over the whole screen that takes every tap) and
// "Dialog", a large light card for grown-ups with "Title" ("For grown-ups"), "Question",
// "Answers/Answer 1" to "Answer 4" (big number buttons to hold, each with its "Label" and a
// "Fill" bar that grows while held) and "CloseButton" (a big X in the card's corner).
ParentalGate& BuildParentalGate(engine::World& world);
