#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common/app_link.hpp"
#include "engine/app/app.hpp"
#include "engine/input/pointer_event_data.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/pointer_event_hook.hpp"

namespace engine {
class Canvas;
class Component;
class Graphic;
class RectTransform;
class SpriteRenderer;
}  // namespace engine

namespace Orvik::Common {

// Small stateless helpers of the game library: pointer-event wiring, scene searches, time
// texts, platform and orientation tests, colour and layout tweaks. Those that need the app
// (FindAllObjectsOfType, IsAndroid, IsPortrait, HasTouchScreen) use the one linked through
// AppLink and answer empty or false without one.
class Master {
 public:
  using PointerCallback = std::function<void(const engine::PointerEventData&)>;

  // --- pointer events --------------------------------------------------------------
  // Adds `callback` to the hook's first entry of `eventType`, appending such an entry when
  // there is none. The id removes it again.
  static engine::PointerEventHook::Callback::Id AddPointerEventListener(engine::PointerEventHook& trigger,
                                                                         engine::PointerEventKind eventType,
                                                                         PointerCallback callback);
  // The same with a member function, removable by (owner, method).
  template <class C, class M>
  static void AddPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType, C* owner,
                                      M C::*method) {
    trigger.EntryFor(eventType).Add(owner, method);
  }
  // Removes the callback from the first entry of `eventType`; the entry stays, even empty.
  // No such entry: nothing happens.
  static void RemovePointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType,
                                         engine::PointerEventHook::Callback::Id callback);
  template <class C, class M>
  static void RemovePointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType,
                                         C* owner, M C::*method) {
    if (auto* entry = FirstEntry(trigger, eventType)) entry->callback.Remove(owner, method);
  }
  // Removes every entry of `eventType` with all its callbacks.
  static void RemoveAllPointerEventListener(engine::PointerEventHook& trigger, engine::PointerEventKind eventType);

  // --- scene searches ----------------------------------------------------------------
  // `parent` itself or its first descendant (depth first, hierarchy order, inactive ones
  // included) named exactly `childName`; null when none is.
  static engine::SceneObject* GetChildByName(engine::SceneObject& parent, const std::string& childName);
  // Every T on the scene's objects (not the persistent ones), inactive ones included, root
  // by root in scene order.
  template <class T>
  static std::vector<T*> FindAllObjectsOfType() {
    std::vector<T*> out;
    engine::App* app = AppLink::app();
    if (!app) return out;
    for (auto& root : app->world().roots())
      if (!root->persistent()) root->GetComponentsInChildren<T>(out, true);
    return out;
  }

  // --- time texts (negative inputs are outside their range) ---------------------------
  // 05 / 02:05 / 01:02:05 / 1d 01:01:01
  static std::string ConvertSecond(long long second);
  // Minutes within the hour and seconds: 3725 gives 02:05.
  static std::string ConvertSecond2(long long second);
  // 5s / 02m 05s / 01h 02m 05s / "> 2 days" from one day up.
  static std::string ConvertSecondWithPara(long long second);
  // 45m / 2h / 2h 5m / 1d / 1d 30m / 3d 5h 5m
  static std::string ConvertMinute(long long minute);

  // --- platform ------------------------------------------------------------------------
  // Running on Android, or in the editor on Windows.
  static bool IsAndroid();
  // Screen width < screen height (a square screen is landscape).
  static bool IsPortrait();
  // The primary pointer (mouse button or touch) is held down now.
  static bool HasTouchScreen();

  // --- UI tweaks -----------------------------------------------------------------------
  // Keeps red, green and blue; sets the alpha (images and text labels alike).
  static void ChangeAlpha(engine::Graphic& graphic, float a);
  static void ChangeAlpha(engine::SpriteRenderer& spriteRen, float a);
  // "<color=#" + hexaColor + ">" + st + "</color>"
  static std::string ColorRichText(const std::string& st, const std::string& hexaColor);
  // Of the canvases on the component's object and its ancestors, the outermost / the nearest.
  static engine::Canvas* GetTopmostCanvas(const engine::Component& component);
  static engine::Canvas* GetNearestCanvas(const engine::Component& component);
  // Changes the rectangle's pivot without moving it on screen.
  static void SetPivot(engine::SceneObject& rectObject, engine::Vec2 pivot);

 private:
  static engine::PointerEventHook::Entry* FirstEntry(engine::PointerEventHook& trigger, engine::PointerEventKind kind);
};

}  // namespace Orvik::Common
