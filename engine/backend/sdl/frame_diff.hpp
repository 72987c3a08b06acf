#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

class DrawList;
class SceneObject;
class Texture;

// What changed on the screen since the last drawn frame, from the frames' draw lists (and
// the pictures drawn over them): an item that moved, turned, changed colour, text, fill or
// pixels (a texture's version), came, went or changed places in the drawing order marks its
// old and new places. A frame that changes nothing needs neither drawing nor presenting.
class FrameDiff {
 public:
  // A picture drawn after the draw list (a video over the camera).
  struct Overlay {
    const void* texture = nullptr;
    uint64_t version = 0;
    Rect where;
    float alpha = 1;
    bool operator==(const Overlay&) const = default;
  };

  // The screen areas to draw again (whole pixels, x, y their top-left corner, inside the
  // screen; they may overlap), empty when nothing changed. Changes close together are merged
  // into one area, and a frame that changes most of the screen gives the whole screen, as do
  // the first frame, a new screen size or background, and Invalidate().
  // `bounds`, when given, says where an item can put pixels instead of Bounds (tighter:
  // what of its picture shows).
  std::vector<Rect> Update(const DrawList& list, const std::vector<Overlay>& overlays, int width, int height,
                           Color background, const std::function<Rect(const DrawItem&)>& bounds = {});
  void Invalidate() { valid_ = false; }

  // Where an item can put pixels, in screen pixels (its corners' bounds, a little wider).
  static Rect Bounds(const DrawItem& item);
  // `areas` merged where drawing their union costs little more than drawing them apart, and
  // down to at most `most` areas; whole pixels, clipped to the width x height screen.
  static std::vector<Rect> Merge(const std::vector<Rect>& areas, int width, int height, size_t most = 12);

 private:
  struct Key {
    const SceneObject* object;
    int ordinal;  // among the same object's items this frame
    DrawKind kind;
    DrawSource source;
    Vec2 corners[4];
    Rect dest, sourceRect;
    float angle;
    bool flipX, flipY;
    Color color;
    const void* texture;
    // A texture freed since may have been replaced by another at the same address.
    std::weak_ptr<const Texture> alive;
    uint64_t version;
    ImageFill fill;
    std::string text, font;
    float fontPixels;
    TextAlignment alignment;
    bool richText;
    int visibleCharacters;
    Rect bounds;
    bool Same(const Key& o) const;
  };
  static Key KeyOf(const DrawItem& item, int ordinal, Rect bounds);

  std::vector<Key> last_;
  std::vector<Overlay> last_overlays_;
  int width_ = 0, height_ = 0;
  Color background_;
  bool valid_ = false;
};

}  // namespace engine
