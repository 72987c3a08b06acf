/*
 * Reads, writes and picks the window's opening state. Load accepts a file only when all three
 * values pass, Save writes the same three keys, and Choose lays the command line over the
 * remembered state, or over the defaults when there is none.
 */
#include "app/window_memory.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>
#include <system_error>

#include "engine/store/atomic_file.hpp"

namespace kiblo {

namespace {
// The type test comes first because reading a number out of another kind of value throws. The wide
// type lets 5000000000 be compared as it is, not cut to fit an int.
bool InRange(const nlohmann::json& v) { return v.is_number_integer() && v.get<long long>() >= 16 && v.get<long long>() <= 16384; }
}  // namespace

std::optional<WindowMemory::State> WindowMemory::Load(const std::filesystem::path& file, std::string* problem) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  nlohmann::json doc = nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), {}}, nullptr, false);
  // A missing key yields null, which fails the checks like a wrong value. The object test has to
  // come before them, as the lookup throws on anything else.
  if (doc.is_discarded() || !doc.is_object() || !InRange(doc.value("width", nlohmann::json())) ||
      !InRange(doc.value("height", nlohmann::json())) || !doc.value("fullscreen", nlohmann::json()).is_boolean()) {
    if (problem)
      *problem = "The window file " + file.string() +
                 " is damaged (expected width and height 16 to 16384 and fullscreen true or false); ignored";
    return std::nullopt;
  }
  return State{doc["width"].get<int>(), doc["height"].get<int>(), doc["fullscreen"].get<bool>()};
}

bool WindowMemory::Save(const std::filesystem::path& file, const State& state, std::string* problem) {
  // The ordered type keeps the keys in this order; the plain one would sort them by name.
  nlohmann::ordered_json doc{{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}};
  const std::string text = doc.dump(2) + "\n";
  auto saved = engine::AtomicFile::Write(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!saved) {
    if (problem) *problem = "Cannot write " + file.string() + ": " + saved.step + " failed (" + saved.error.message() + ")";
    return false;
  }
  return true;
}

WindowMemory::State WindowMemory::Choose(const LaunchOptions& options, const std::optional<State>& remembered) {
  State s = remembered.value_or(State{});
  // A remembered 1600 x 900 full screen state with only a 1280 x 720 window size given comes out
  // as 1280 x 720 in a window.
  if (options.windowGiven) {
    s.width = options.width;
    s.height = options.height;
  }
  if (options.fullscreen || options.kiosk) s.fullscreen = true;
  // An explicit window size with no --fullscreen asks for a window.
  else if (options.windowGiven) s.fullscreen = false;
  return s;
}

}  // namespace kiblo
