/*
 * Turns the members of one JSON object into typed values for a record. Each getter finds its field
 * through Member and converts it strictly; a value of the wrong type gives a warning with the
 * field's full name, and the fallback is used, so a mistake costs one field and not the record.
 * List getters go through List and check element by element. GetObject hands out a reader for a
 * nested object, with a longer prefix so that warnings still name the whole way to the field.
 */
#include "engine/store/record_reader.hpp"

#include <cmath>
#include <limits>

#include "engine/log/log.hpp"

namespace engine {

namespace {

using Json = nlohmann::json;

// Writes out only on success; the list getters count on their 0 staying put when this returns
// false.
bool ReadInt(const Json& j, int& out) {
  if (j.is_number_integer()) {
    // A number beyond int64_t's range would turn negative if read as signed and could slip through
    // the check, so unsigned values get a comparison of their own.
    if (j.is_number_unsigned()) {
      auto u = j.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
      out = static_cast<int>(u);
      return true;
    }
    auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  // Editors sometimes write whole numbers as 3.0.
  if (j.is_number_float()) {
    double d = j.get<double>();
    // The range first: converting a double past int64's range is undefined.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d)) {
      return false;
    }
    // d is whole and in range by now: 3.0 gives 3, while 3.5 failed the trunc test and 3e9 the
    // range test.
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  out = j.get<float>();
  return true;
}

// Arrays of `min`..`max` numbers.
bool ReadNumbers(const Json& j, size_t min, size_t max, float* out) {
  // The size test keeps the writes below inside out, which must have room for max floats. False
  // may still come after some elements were written, so callers then return their fallback and not
  // the array.
  if (!j.is_array() || j.size() < min || j.size() > max) return false;
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

RecordReader::RecordReader(const Json& object, std::string file, ResourceStore& store, std::string field_prefix)
    : object_(object), file_(std::move(file)), store_(store), prefix_(std::move(field_prefix)) {}

// The object is static, so the reference stays valid after the call for whatever reader is made on
// it.
const Json& RecordReader::Empty() {
  static const Json empty = Json::object();
  return empty;
}

const Json* RecordReader::Member(std::string_view field) const {
  if (!object_.is_object()) return nullptr;
  auto it = object_.find(field);
  // A null counts as absent: writing null in a file gives the default without a warning.
  if (it == object_.end() || it->is_null()) return nullptr;
  return &*it;
}

bool RecordReader::Has(std::string_view field) const { return Member(field) != nullptr; }

std::string RecordReader::Name(std::string_view field) const { return prefix_ + std::string(field); }

// Builds the name used in warnings: with the prefix "stats.", field "costs" and index 2 it is
// "stats.costs[2]".
std::string RecordReader::Element(std::string_view field, size_t index) const {
  return Name(field) + "[" + std::to_string(index) + "]";
}

// The replace handler keeps text that is not valid UTF-8 from throwing while the warning is built,
// and the cut to 80 bytes keeps a large value from flooding the log.
void RecordReader::WrongType(const std::string& name, const char* wanted, const Json& found) {
  store_.log().Warning("Resource store: " + file_ + ": field \"" + name + "\" should be " + wanted + ", found " +
                       found.dump(-1, ' ', false, Json::error_handler_t::replace).substr(0, 80) +
                       "; using the default");
}

void RecordReader::Missing(const std::string& name, const std::string& path) {
  store_.log().Warning("Resource store: " + file_ + ": field \"" + name + "\" refers to \"" + path +
                       "\", which is missing or not of the expected kind");
}

// Null means there is no list to read: silently when the field is absent, after a warning when it
// is something else. The list getters return an empty vector in both cases.
const Json* RecordReader::List(std::string_view field) {
  const Json* value = Member(field);
  if (!value) return nullptr;
  if (!value->is_array()) {
    WrongType(Name(field), "a list", *value);
    return nullptr;
  }
  return value;
}

std::string RecordReader::GetString(std::string_view field, std::string fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  if (!v->is_string()) {
    WrongType(Name(field), "a string", *v);
    return fallback;
  }
  return v->get<std::string>();
}

int RecordReader::GetInt(std::string_view field, int fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  int out = 0;
  if (!ReadInt(*v, out)) {
    WrongType(Name(field), "a whole number", *v);
    return fallback;
  }
  return out;
}

float RecordReader::GetFloat(std::string_view field, float fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  float out = 0;
  if (!ReadFloat(*v, out)) {
    WrongType(Name(field), "a number", *v);
    return fallback;
  }
  return out;
}

bool RecordReader::GetBool(std::string_view field, bool fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>();
  int i = 0;
  // 0 and 1 also stand for false and true, and so does 1.0, since ReadInt takes whole floats. A 2
  // or the text "true" gets the warning.
  if (ReadInt(*v, i) && (i == 0 || i == 1)) return i == 1;
  WrongType(Name(field), "true or false", *v);
  return fallback;
}

Color RecordReader::GetColor(std::string_view field, Color fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  // Alpha keeps this 1 when the file gives three numbers: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
  float c[4] = {1, 1, 1, 1};
  if (!ReadNumbers(*v, 3, 4, c)) {
    WrongType(Name(field), "a colour [r, g, b, a]", *v);
    return fallback;
  }
  return {c[0], c[1], c[2], c[3]};
}

Vec2 RecordReader::GetVec2(std::string_view field, Vec2 fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  float c[2] = {0, 0};
  if (!ReadNumbers(*v, 2, 2, c)) {
    WrongType(Name(field), "a vector [x, y]", *v);
    return fallback;
  }
  return {c[0], c[1]};
}

Vec3 RecordReader::GetVec3(std::string_view field, Vec3 fallback) {
  const Json* v = Member(field);
  if (!v) return fallback;
  // z keeps this 0 when the file gives two numbers: [4, 5] becomes (4, 5, 0).
  float c[3] = {0, 0, 0};
  if (!ReadNumbers(*v, 2, 3, c)) {
    WrongType(Name(field), "a vector [x, y, z]", *v);
    return fallback;
  }
  return {c[0], c[1], c[2]};
}

// Takes the value and its name rather than a field, so it serves list elements as well as members.
// An absent or null value gives an empty path without a warning; a value of another type gives one
// with a warning.
std::string RecordReader::ReferencePath(const Json* value, const std::string& name) {
  if (!value || value->is_null()) return {};
  if (!value->is_string()) {
    WrongType(name, "an asset path", *value);
    return {};
  }
  return value->get<std::string>();
}

std::shared_ptr<Sprite> RecordReader::GetSprite(std::string_view field) {
  return Resolve<Sprite>(Member(field), Name(field));
}
std::shared_ptr<AudioClip> RecordReader::GetAudio(std::string_view field) {
  return Resolve<AudioClip>(Member(field), Name(field));
}
std::shared_ptr<VideoClip> RecordReader::GetVideo(std::string_view field) {
  return Resolve<VideoClip>(Member(field), Name(field));
}

std::vector<std::string> RecordReader::GetStringList(std::string_view field) {
  std::vector<std::string> out;
  if (auto* list = List(field)) {
    for (size_t i = 0; i < list->size(); ++i) {
      auto& e = (*list)[i];
      if (!e.is_string()) WrongType(Element(field, i), "a string", e);
      // A wrong element becomes an empty string instead of being left out, so those after it keep
      // their index: ["a", 5, "c"] gives three strings with the middle one empty.
      out.push_back(e.is_string() ? e.get<std::string>() : std::string());
    }
  }
  return out;
}

std::vector<int> RecordReader::GetIntList(std::string_view field) {
  std::vector<int> out;
  if (auto* list = List(field)) {
    for (size_t i = 0; i < list->size(); ++i) {
      int v = 0;
      if (!ReadInt((*list)[i], v)) WrongType(Element(field, i), "a whole number", (*list)[i]);
      // After a failed read v is still 0 and is added all the same: [1, "x", 3] gives 1, 0, 3.
      out.push_back(v);
    }
  }
  return out;
}

std::vector<float> RecordReader::GetFloatList(std::string_view field) {
  std::vector<float> out;
  if (auto* list = List(field)) {
    for (size_t i = 0; i < list->size(); ++i) {
      float v = 0;
      if (!ReadFloat((*list)[i], v)) WrongType(Element(field, i), "a number", (*list)[i]);
      // Here too a wrong element adds a 0, which holds its place in the list.
      out.push_back(v);
    }
  }
  return out;
}

std::vector<std::shared_ptr<Sprite>> RecordReader::GetSpriteList(std::string_view field) {
  std::vector<std::shared_ptr<Sprite>> out;
  if (auto* list = List(field)) {
    // Each element adds one entry, whatever Resolve gives for it, so positions match those in the
    // file. The audio and video lists keep to the same rule.
    for (size_t i = 0; i < list->size(); ++i) out.push_back(Resolve<Sprite>(&(*list)[i], Element(field, i)));
  }
  return out;
}

std::vector<std::shared_ptr<AudioClip>> RecordReader::GetAudioList(std::string_view field) {
  std::vector<std::shared_ptr<AudioClip>> out;
  if (auto* list = List(field)) {
    for (size_t i = 0; i < list->size(); ++i) out.push_back(Resolve<AudioClip>(&(*list)[i], Element(field, i)));
  }
  return out;
}

std::vector<std::shared_ptr<VideoClip>> RecordReader::GetVideoList(std::string_view field) {
  std::vector<std::shared_ptr<VideoClip>> out;
  if (auto* list = List(field)) {
    for (size_t i = 0; i < list->size(); ++i) out.push_back(Resolve<VideoClip>(&(*list)[i], Element(field, i)));
  }
  return out;
}

// The reader it returns can be used in any case: when the field is absent or no object, it reads
// Empty(), so its getters give their fallbacks without further warnings. The prefix grows with
// each level: "stats" and then "food" inside it give "stats.food.".
RecordReader RecordReader::GetObject(std::string_view field) {
  const Json* v = Member(field);
  if (v && !v->is_object()) WrongType(Name(field), "an object", *v);
  return RecordReader(v && v->is_object() ? *v : Empty(), file_, store_, Name(field) + ".");
}

}  // namespace engine
