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
  if (auto* entry = FirstEntry(trigger, eventType)) entry->callback.Remove(callback);
}

void Master::RemoveAllPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType) {
  auto& list = trigger.triggers;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.kind == eventType; }), list.end());
}

engine::PointerEventHook::Entry* Master::FirstEntry(engine::PointerEventHook& trigger, engine::PointerEventKind kind) {
  for (auto& e : trigger.triggers)
    if (e.kind == kind) return &e;
  return nullptr;
}

engine::SceneObject* Master::GetChildByName(engine::SceneObject& parent, const std::string& childName) {
  if (parent.name() == childName) return &parent;
  for (size_t i = 0; i < parent.childCount(); ++i)
    if (auto* found = GetChildByName(*parent.child(i), childName)) return found;
  return nullptr;
}

std::string Master::ConvertSecond(long long second) {
  const long long s = second % 60, m = second / 60 % 60, h = second / 3600 % 24, d = second / 86400;
  if (second < 60) return Two(second);
  if (second < 3600) return Two(second / 60) + ":" + Two(s);
  if (second < 86400) return Two(second / 3600) + ":" + Two(m) + ":" + Two(s);
  return std::to_string(d) + "d " + Two(h) + ":" + Two(m) + ":" + Two(s);
}

std::string Master::ConvertSecond2(long long second) { return Two(second / 60 % 60) + ":" + Two(second % 60); }

std::string Master::ConvertSecondWithPara(long long second) {
  if (second < 60) return std::to_string(second) + "s";
  if (second < 3600) return Two(second / 60) + "m " + Two(second % 60) + "s";
  if (second < 86400) return Two(second / 3600) + "h " + Two(second / 60 % 60) + "m " + Two(second % 60) + "s";
  return "> 2 days";
}

std::string Master::ConvertMinute(long long minute) {
  const long long m = minute % 60, h = minute / 60 % 24;
  if (minute < 60) return std::to_string(minute) + "m";
  std::string out;
  if (minute < 1440) {
    out = std::to_string(minute / 60) + "h";
  } else {
    out = std::to_string(minute / 1440) + "d";
    if (h != 0) out += " " + std::to_string(h) + "h";
  }
  if (m != 0) out += " " + std::to_string(m) + "m";
  return out;
}

bool Master::IsAndroid() {
  engine::App* app = AppLink::app();
  if (!app) return false;
  auto& host = app->host();
  if (host.platform() == engine::PlatformKind::Android) return true;
  return host.isEditor() && host.deviceInfo().operatingSystem.find("Windows") != std::string::npos;
}

bool Master::IsPortrait() {
  engine::App* app = AppLink::app();
  return app && app->host().screenWidth() < app->host().screenHeight();
}

bool Master::HasTouchScreen() {
  engine::App* app = AppLink::app();
  return app && app->input().pointerHeld();
}

void Master::ChangeAlpha(engine::Graphic& graphic, float a) { graphic.color = graphic.color.WithAlpha(a); }

void Master::ChangeAlpha(engine::SpriteRenderer& spriteRen, float a) { spriteRen.color = spriteRen.color.WithAlpha(a); }

std::string Master::ColorRichText(const std::string& st, const std::string& hexaColor) {
  return "<color=#" + hexaColor + ">" + st + "</color>";
}

engine::Canvas* Master::GetTopmostCanvas(const engine::Component& component) {
  return engine::Canvas::RootCanvasOf(component.object());
}

engine::Canvas* Master::GetNearestCanvas(const engine::Component& component) {
  return component.object().GetComponentInParent<engine::Canvas>();
}

void Master::SetPivot(engine::SceneObject& rectObject, engine::Vec2 pivot) {
  engine::RectTransform* rt = rectObject.rectTransform();
  if (!rt) return;
  auto& t = rectObject.transform();
  const engine::Vec2 p0 = rt->pivot(), size = rt->rect().size();
  const engine::Vec3 s = t.localScale();
  const engine::Vec2 shift{s.x * size.x * (p0.x - pivot.x), s.y * size.y * (p0.y - pivot.y)};
  const float angle = t.localEulerAngles().z * engine::kDegToRad;
  const engine::Vec3 offset{shift.x * std::cos(angle) - shift.y * std::sin(angle),
                            shift.x * std::sin(angle) + shift.y * std::cos(angle), 0};
  const engine::Vec3 position = t.localPosition() - offset;
  rt->SetPivot(pivot);
  t.SetLocalPosition(position);
}

}  // namespace Orvik::Common
