#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.hpp"
#include "engine/ui/image_fill.hpp"
#include "engine/ui/text_alignment.hpp"

namespace engine {

class SceneObject;
class Texture;

enum class DrawKind {
  Quad,  // a textured or solid rectangle
  Text,  // a text label laid out by the backend in `dest`
};

// Which component the item comes from (a particle without a texture may be drawn as a disc).
enum class DrawSource { Image, RawImage, Text, Sprite, Particle };

// One thing to draw, fully resolved: where on the screen, in which colour, from which pixels.
// All positions are screen pixels, origin top-left, y down.
struct DrawItem {
  DrawKind kind = DrawKind::Quad;
  DrawSource source = DrawSource::Image;
  // The object it belongs to, to tell items apart; valid until the world next changes.
  const SceneObject* object = nullptr;

  // Where the picture's top-left, top-right, bottom-right and bottom-left corners land:
  // rotation, scale and mirroring included. A software renderer can fill this quad.
  Vec2 corners[4];
  // The same quad for a rotate-and-flip blitter: the unrotated destination rectangle (x, y
  // its top-left corner), turned clockwise by `angle` degrees about its centre, the picture
  // mirrored first when flipX / flipY are set.
  Rect dest;
  float angle = 0;
  bool flipX = false, flipY = false;

  // Final colour multiplied into the picture: the component's colour, a button's state tint
  // and every canvas group's alpha above it.
  Color color;
  // The pixels; null draws a solid rectangle of `color`.
  std::shared_ptr<Texture> texture;
  // The part of the texture shown, in texture pixels, x, y its top-left corner, y down.
  Rect sourceRect;
  // A radial fill left to the backend: it shows only where fill.Covers(fraction of the quad).
  // Horizontal and vertical fills are already cut into dest, corners and sourceRect.
  ImageFill fill;

  // Text only. `text` holds the markup when richText is set; only the first
  // visibleCharacters characters (not counting markup) show, all when it is -1.
  std::string text;
  std::string font;
  float fontPixels = 0;  // font size on the screen
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;
  int visibleCharacters = -1;

  // The layer it was drawn in: the canvas's sort order, or a world sprite's sorting order.
  int sortingOrder = 0;
};

}  // namespace engine
