#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class VisibleRows;

// For SDL's software renderer, where turning and scaling a picture costs many times a
// plain copy: a picture drawn again with the same turn, mirroring and size within a few
// frames (a still one, or a sprite-sheet frame coming round again) gets a copy made once in
// its final shape, which later frames copy pixel for pixel. Copies not drawn (or kept) in
// the last frames are released. The copies stay within a budget: an animation passing
// through many sizes makes room by letting the copies drawn longest ago go. A shape seen
// for the first time lately gets a copy on trial, kept when the shape is asked for again by
// the next frame and let go otherwise (one that finds no room stays on trial): a picture
// looks the same to the pixel whether its copy is kept or not, so a part of it drawn again
// later joins the rest without a seam, and its source is needed once.
class SdlTransformCache {
 public:
  explicit SdlTransformCache(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SdlTransformCache();
  SdlTransformCache(const SdlTransformCache&) = delete;
  SdlTransformCache& operator=(const SdlTransformCache&) = delete;

  struct Shape {
    uint64_t picture;  // the source's content (SdlTextureCache::Id)
    SDL_Rect source;
    int width, height;  // destination size before turning
    int angle;          // hundredths of a degree
    bool flipX, flipY;
    auto Tie() const {
      return std::tie(picture, source.x, source.y, source.w, source.h, width, height, angle, flipX, flipY);
    }
    bool operator<(const Shape& o) const { return Tie() < o.Tie(); }
  };
  struct Copy {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the turned picture's bounding box
    // The part of the box the texture holds: all of it, or less once the transparent rows
    // and columns round a kept copy are left out (they draw nothing).
    SDL_Rect part{0, 0, 0, 0};
  };

  // The copy for `shape` (kept, or on trial), or none when none can be made. `source` gives
  // the uploaded picture, asked for only when a copy is to be made. `visible`, when given,
  // is the part of the copy's box on the screen: a large copy kept while that part stays
  // the same holds only it (a background larger than the screen), and is made again whole
  // if another part is ever needed. With `direct`, a shape seen for the first time gets no
  // copy yet: the answer has no texture, only the copy's size, and the caller draws it with
  // DrawTurned; asked for again by the next frame, it gets its copy then (a still picture),
  // and a moving one never makes any. `scaler`, when given, is asked first for a new copy
  // of an upright, unmirrored shape, made without the source (see SdlTextureCache::Scaled):
  // the `part` of its w x h box, all of it or, for a large copy, only what is on the screen
  // (held as a cropped copy would be, made again whole if more is ever needed); null from
  // it means: make it from the source.
  using Scaler = std::function<SDL_Texture*(int w, int h, const SDL_Rect& part)>;
  Copy Find(const Shape& shape, const std::function<SDL_Texture*()>& source, const SDL_Rect* visible = nullptr,
            bool direct = false, const Scaler& scaler = nullptr);
  // Draws `shape`, turned, from `from` (readable, see SdlTextureCache) straight onto
  // `target` (see SoftwareBlend::Drawable; not locked), pixel for pixel as its copy placed at `at` would be
  // blended there untinted, only inside `clip` (target pixels). False (nothing drawn) when
  // the pixels cannot be read.
  bool DrawTurned(const Shape& shape, SDL_Texture* from, SDL_Surface* target, const SDL_Rect& at,
                  const SDL_Rect& clip);
  // The shape stays on the screen without being drawn: its copy is kept. False when there
  // is no copy.
  bool Keep(const Shape& shape);
  // The kept copy for `shape` (not one on trial), without counting it as drawn.
  bool Kept(const Shape& shape, Copy& out) const;
  // A rectangle of the kept copy for `shape` whose every pixel is fully opaque (texture
  // pixels: where the copy's `part` begins), about as large as one reaching out from its
  // centre can be; found once a copy. False when there is none (or no kept copy).
  bool OpaqueCore(const Shape& shape, SDL_Rect& core);
  // After each drawn frame: also lets go the copies on trial that were not asked for again.
  void Sweep(int keepFrames = 30);
  size_t size() const { return copies_.size(); }
  // Pixel bytes of the copies held.
  size_t bytes() const { return bytes_; }

  static constexpr size_t kBudgetBytes = size_t{24} << 20;
  // A large screen's full-screen background alone, cover-scaled, can pass kBudgetBytes: the
  // budget is at least this many screens' worth of pixels, so that it is still kept.
  static constexpr size_t kBudgetScreens = 4;
  // What the copies may take on a target of that size.
  static size_t Budget(int screenWidth, int screenHeight);
  // Copies this large (a background, a popup's frame) are let go once they have not been
  // on the screen for kLargeKeepFrames frames, where smaller ones get the Sweep's count.
  static constexpr size_t kLargeBytes = size_t{1} << 20;
  static constexpr uint64_t kLargeKeepFrames = 2;
  // Pictures grow with the screen: on a large one, "large" starts at this share of the
  // screen's pixels, so that a mascot's animation frames stay what they are on a small one.
  static constexpr size_t kLargeScreenShare = 4;  // a quarter
  // The size from which a copy counts as large on a target of that size.
  static size_t LargeBytes(int screenWidth, int screenHeight);

 private:
  static Copy Bounds(const Shape& shape);
  static size_t Bytes(const Copy& copy) { return static_cast<size_t>(copy.part.w) * static_cast<size_t>(copy.part.h) * 4; }
  // LargeBytes for the renderer's target now.
  size_t Large() const;
  Copy Make(const Shape& shape, SDL_Texture* from);
  // A turned copy sampled from the source's pixels; false (nothing made) when they cannot be read.
  bool Turn(const Shape& shape, SDL_Texture* from, Copy& copy);
  // The source's pixels can be read for `shape`'s rectangle.
  static bool Readable(SDL_Texture* from, const Shape& shape);
  // Leaves the transparent rows and columns round a copy out of it (not for large ones,
  // which are opaque or nearly: a background, a popup's frame).
  void Trim(Copy& copy);
  // Reads `part` of a copy (streaming or a render target) into `out`, `out_pitch` bytes a
  // row, ARGB8888; false when it cannot be read.
  bool ReadBack(SDL_Texture* texture, const SDL_Rect& part, void* out, int out_pitch);
  // Keeps only the `part` of the copy's box (inside what it holds), copied pixel for pixel
  // into a readable texture.
  void Crop(Copy& copy, const SDL_Rect& part);
  // Releases copies drawn longest ago until `bytes` more fit; false when they cannot.
  bool MakeRoom(size_t bytes);
  struct Entry {
    Copy copy;
    uint64_t lastUsed = 0;
    bool cropped = false;  // holds only the part of its box that was on the screen
    bool coreKnown = false;
    SDL_Rect core{0, 0, 0, 0};  // see OpaqueCore
  };
  SDL_Renderer* renderer_;
  std::map<Shape, Entry> copies_;
  struct Trial {
    Copy copy;  // without a texture when drawn straight
    uint64_t made = 0;  // the frame
    SDL_Rect visible{0, 0, 0, 0};  // as asked for then (empty: not said)
    bool partial = false;  // holds only the visible part of its box
  };
  std::map<Shape, Trial> trials_;
  // Shapes whose cropped copy once fell short (the picture moves): kept whole from then on.
  std::set<Shape> moving_;
  // The visible runs of the pictures drawn straight lately, by their content.
  struct Rows {
    std::shared_ptr<const VisibleRows> rows;
    uint64_t lastUsed = 0;
  };
  std::map<uint64_t, Rows> rows_;
  uint64_t frame_ = 1;
  size_t bytes_ = 0;
};

}  // namespace engine
