/*
 * Holds stateless helpers for scene and UI code: pointer listeners on an event hook, a child
 * search, time texts, device questions, colours, canvases and pivots. The time texts use integer
 * division and remainder on a count of seconds or minutes. The device questions go through the
 * linked app and answer false when there is none. The rest work directly on the objects passed in.
 */
#include "common/master.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/host/host.hpp"
#include "engine/input/input_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/sprite_renderer.hpp"

namespace Orvik::Common {

namespace {
// Two digits are a minimum, not a limit: 5 gives "05" and 100 gives "100".
std::string Two(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld", v);
  return buf;
}
}  // namespace

engine::PointerEventHook::Callback::Id Master::AddPointerEventListener(engine::PointerEventHook& trigger,
                                                                        engine::PointerEventKind eventType,
                                                                        PointerCallback callback) {
  return trigger.EntryFor(eventType).Add(std::move(callback));
}

void Master::RemovePointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType,
                                        engine::PointerEventHook::Callback::Id callback) {
  // Looks only in the first entry of this kind, and does nothing when the hook has none.
  if (auto* entry = FirstEntry(trigger, eventType)) entry->callback.Remove(callback);
}

void Master::RemoveAllPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType) {
  auto& list = trigger.triggers;
  // Drops whole entries, so pointers to them from FirstEntry must not be used afterwards.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.kind == eventType; }), list.end());
}

engine::PointerEventHook::Entry* Master::FirstEntry(engine::PointerEventHook& trigger, engine::PointerEventKind kind) {
  for (auto& e : trigger.triggers)
    if (e.kind == kind) return &e;
  return nullptr;
}

// Depth-first: the parent itself is tested first, then each child's whole subtree before the next
// sibling. With duplicate names, a deep match under an earlier child wins over a direct later
// child.
engine::SceneObject* Master::GetChildByName(engine::SceneObject& parent, const std::string& childName) {
  if (parent.name() == childName) return &parent;
  for (size_t i = 0; i < parent.childCount(); ++i)
    if (auto* found = GetChildByName(*parent.child(i), childName)) return found;
  return nullptr;
}

// Texts are built by appending: g++ 12 at -O3 reports a false -Wrestrict on chains of
// std::string operator+ here.
std::string Master::ConvertSecond(long long second) {
  // The parts of a day-long text: 90061 seconds gives s = 1, m = 1, h = 1 and, with one whole day
  // in front, "1d 01:01:01". Shorter times drop the leading parts: 65 gives "01:05" and 5 gives
  // "05".
  const long long s = second % 60, m = second / 60 % 60, h = second / 3600 % 24;
  std::string out;
  if (second < 60) {
    out += Two(second);
  } else if (second < 3600) {
    out += Two(second / 60);
    out += ':';
    out += Two(s);
  } else {
    if (second >= 86400) {
      out += std::to_string(second / 86400);
      out += "d ";
    }
    out += Two(second < 86400 ? second / 3600 : h);
    out += ':';
    out += Two(m);
    out += ':';
    out += Two(s);
  }
  return out;
}

// Minutes wrap at the hour and hours are not shown: 3725 seconds gives "02:05".
std::string Master::ConvertSecond2(long long second) {
  std::string out = Two(second / 60 % 60);
  out += ':';
  out += Two(second % 60);
  return out;
}

std::string Master::ConvertSecondWithPara(long long second) {
  std::string out;
  // Below a minute the number is not padded, above it every part is: 5 gives "5s", 65 gives "01m
  // 05s", 3725 gives "01h 02m 05s".
  if (second < 60) {
    out += std::to_string(second);
    out += 's';
  } else if (second < 3600) {
    out += Two(second / 60);
    out += "m ";
    out += Two(second % 60);
    out += 's';
  } else if (second < 86400) {
    out += Two(second / 3600);
    out += "h ";
    out += Two(second / 60 % 60);
    out += "m ";
    out += Two(second % 60);
    out += 's';
  } else {
    out = "> 2 days";
  }
  return out;
}

// Parts that are zero are left out once the count reaches an hour: 60 gives "1h", 1445 gives "1d
// 5m", 1501 gives "1d 1h 1m". Below an hour the minutes are written even when zero, as "0m".
std::string Master::ConvertMinute(long long minute) {
  const long long m = minute % 60, h = minute / 60 % 24;
  std::string out;
  if (minute < 60) {
    out += std::to_string(minute);
    out += 'm';
    return out;
  }
  if (minute < 1440) {
    out += std::to_string(minute / 60);
    out += 'h';
  } else {
    out += std::to_string(minute / 1440);
    out += 'd';
    if (h != 0) {
      out += ' ';
      out += std::to_string(h);
      out += 'h';
    }
  }
  if (m != 0) {
    out += ' ';
    out += std::to_string(m);
    out += 'm';
  }
  return out;
}

bool Master::IsAndroid() {
  engine::App* app = AppLink::app();
  if (!app) return false;
  auto& host = app->host();
  if (host.platform() == engine::PlatformKind::Android) return true;
  // An editor running on Windows also counts as Android.
  return host.isEditor() && host.deviceInfo().operatingSystem.find("Windows") != std::string::npos;
}

bool Master::IsPortrait() {
  engine::App* app = AppLink::app();
  // Strictly narrower than high, so a square screen is not portrait.
  return app && app->host().screenWidth() < app->host().screenHeight();
}

bool Master::HasTouchScreen() {
  engine::App* app = AppLink::app();
  return app && app->input().pointerHeld();
}

void Master::ChangeAlpha(engine::Graphic& graphic, float a) { graphic.color = graphic.color.WithAlpha(a); }

void Master::ChangeAlpha(engine::SpriteRenderer& spriteRen, float a) { spriteRen.color = spriteRen.color.WithAlpha(a); }

// The "#" is added here, so hexaColor is passed without it, as in "FF0000".
std::string Master::ColorRichText(const std::string& st, const std::string& hexaColor) {
  return "<color=#" + hexaColor + ">" + st + "</color>";
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component& component) {
  return engine::Canvas::RootCanvasOf(component.object());
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component& component) {
  return component.object().GetComponentInParent<engine::Canvas>();
}

// Moves the pivot without moving the picture. The local position is where the pivot lies, so it
// must shift by the distance between the old and new pivots.
void Master::SetPivot(engine::SceneObject& rectObject, engine::Vec2 pivot) {
  engine::RectTransform* rt = rectObject.rectTransform();
  if (!rt) return;
  auto& t = rectObject.transform();
  const engine::Vec2 p0 = rt->pivot(), size = rt->rect().size();
  const engine::Vec3 s = t.localScale();
  // The distance in the parent's units, before rotation. A width of 100 at scale 1, going from
  // pivot x 0.5 to 0, gives 50, so the position moves 50 towards the left edge.
  const engine::Vec2 shift{s.x * size.x * (p0.x - pivot.x), s.y * size.y * (p0.y - pivot.y)};
  const float angle = t.localEulerAngles().z * engine::kDegToRad;
  // Turned by the object's own z rotation, because the pivot is a fraction along the rectangle's
  // axes while the position is along the parent's.
  const engine::Vec3 offset{shift.x * std::cos(angle) - shift.y * std::sin(angle),
                            shift.x * std::sin(angle) + shift.y * std::cos(angle), 0};
  const engine::Vec3 position = t.localPosition() - offset;
  rt->SetPivot(pivot);
  // Set after the pivot, so the position worked out from the old pivot is the one that stays.
  t.SetLocalPosition(position);
}

}  // namespace Orvik::Common
