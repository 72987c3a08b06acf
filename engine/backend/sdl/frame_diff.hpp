#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec.hpp"
#include "engine/ui/draw_item.hpp"

namespace engine {

class DrawList;

// What changed on the screen since the last drawn frame, from the frames' draw lists (and
// the pictures drawn over them): an item that moved, changed colour, text, fill or pixels
// (a texture's version) marks its old and new places. A frame that changes nothing needs
// neither drawing nor presenting.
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

  // The screen area (pixels, x, y its top-left corner) to draw again, or none. The first
  // frame, a new screen size or background, and Invalidate() give the whole screen.
  std::optional<Rect> Update(const DrawList& list, const std::vector<Overlay>& overlays, int width, int height,
                             Color background);
  void Invalidate() { valid_ = false; }

  // Where an item can put pixels, in screen pixels (its corners' bounds, a little wider).
  static Rect Bounds(const DrawItem& item);

 private:
  struct Key {
    DrawKind kind;
    DrawSource source;
    Vec2 corners[4];
    Rect dest, sourceRect;
    float angle;
    bool flipX, flipY;
    Color color;
    const void* texture;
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
  static Key KeyOf(const DrawItem& item);

  std::vector<Key> last_;
  std::vector<Overlay> last_overlays_;
  int width_ = 0, height_ = 0;
  Color background_;
  bool valid_ = false;
};

}  // namespace engine
