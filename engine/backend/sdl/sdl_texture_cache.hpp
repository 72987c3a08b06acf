#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;
class Texture;

// The renderer's copies of engine textures. A texture is uploaded when first drawn and
// again when its version moves on; copies of textures that are gone, or that have not been
// drawn for a while, are released. A texture that can decode its pixels again (a picture
// from a file) gives them up once uploaded, so it is held once, here, not twice.
//
// A texture still on the screen but only drawn from copies in its final shape (see
// SdlTransformCache) has its own copy released too, a large one at once, any once the
// picture has left the screen: it is uploaded again if a new shape is ever needed.
class SdlTextureCache {
 public:
  // `readable`: copies are made so that their pixels can be read back (SDL_LockTexture),
  // which costs nothing in SDL's software renderer and a second copy in others.
  SdlTextureCache(SDL_Renderer* renderer, Log& log, bool readable = false)
      : renderer_(renderer), log_(log), readable_(readable) {}
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The up-to-date copy, or null when it cannot be made (logged once per texture version).
  // `id`, when given, gets Id(texture).
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, uint64_t* id = nullptr);
  // A number for the texture's current content, the same while the texture lives and its
  // version stays (whether or not its copy is held meanwhile); 0 when it cannot be drawn.
  // Counts the texture as on the screen this frame, but not its copy as drawn.
  uint64_t Id(const std::shared_ptr<Texture>& texture);
  // Every pixel of the texture's current copy is fully opaque (false when not known).
  bool Opaque(const std::shared_ptr<Texture>& texture) const;
  // The part of the texture's current copy with any pixel not fully clear (texture pixels,
  // x, y its top-left corner; empty when all are); false when not known.
  bool Visible(const std::shared_ptr<Texture>& texture, int& x, int& y, int& w, int& h) const;
  // Whether Opaque answers for the texture's current version (it was uploaded or surveyed).
  bool OpacityKnown(const std::shared_ptr<Texture>& texture) const;
  // Learns what Opaque and Visible answer for a large picture that is not held and can be
  // decoded band by band, without making its copy: a screen's first frame asks this of
  // every picture before drawing any, and their full-size copies would all be held at once.
  // False (nothing learnt) for any other texture: Get it instead.
  bool Survey(const std::shared_ptr<Texture>& texture);
  // For a large picture whose own copy is not held and that can be decoded band by band:
  // its `source` rectangle scaled to w x h, nearest pixel, the same to the bit as SDL's
  // software renderer scales the uploaded copy (an unblended copy into a cleared target),
  // made from the rows as they are decoded, so that its full-size copy never exists (a
  // 1920 x 1080 background drawn at the window's size). Readable (streaming), blended.
  // Learns what Opaque and Visible answer, as an upload does. With `part` (inside w x h),
  // only that part of the scaled picture is made. Null when it cannot: Get the texture and
  // scale that instead (a broken file then gets its line as usual).
  SDL_Texture* Scaled(const std::shared_ptr<Texture>& texture, const SDL_Rect& source, int w, int h,
                      const SDL_Rect* part = nullptr);
  // A large texture's copy is let go now (its number stays): it was needed only to make a
  // copy in another shape. It is uploaded again if drawn itself.
  void LetGoLarge(const std::shared_ptr<Texture>& texture);
  // Counts the copy as drawn this frame without drawing it.
  void Keep(const std::shared_ptr<Texture>& texture);
  // Called once per drawn frame: releases what was not used in the last `keepFrames`.
  void Sweep(int keepFrames = 30);
  size_t size() const { return entries_.size(); }
  // Copies held now (entries can be without one).
  size_t copies() const;

  // Copies at least this large are released once not drawn themselves for
  // kReleaseUndrawnFrames (a full-screen background drawn from its scaled copy keeps only that);
  // smaller ones once not drawn themselves for the Sweep's count.
  static constexpr size_t kReleaseUndrawnBytes = 1 << 20;
  static constexpr uint64_t kReleaseUndrawnFrames = 2;
  // A copy last on the screen only through shaped copies is released once the picture has
  // been off the screen for this many frames, whatever its size.
  static constexpr uint64_t kReleaseLeftFrames = 1;

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    SDL_Texture* copy = nullptr;
    uint64_t version = 0;      // the texture's, as last seen
    uint64_t copyVersion = 0;  // what the copy holds
    uint64_t id = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;   // on the screen
    uint64_t lastDrawn = 0;  // the copy itself drawn
    bool failed = false;
    bool opaque = false;  // of the copy
    int visibleX = 0, visibleY = 0, visibleW = 0, visibleH = 0;  // of the copy
  };
  // Where a picture's pixels are not clear, and whether all are opaque, found row by row.
  struct Coverage {
    Coverage(int width, int height) : w(width), x0(width), y0(height) {}
    void Rows(int top, int count, const uint8_t* rgba);
    void Store(Entry& e) const;
    int w;
    bool opaque = true;
    int x0, y0, x1 = 0, y1 = 0;
  };
  Entry& Track(const std::shared_ptr<Texture>& texture);
  bool Upload(Entry& e, Texture& t);
  static constexpr int kUploadBandBytes = 256 * 1024;

  SDL_Renderer* renderer_;
  Log& log_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint64_t frame_ = 0;
  uint64_t ids_ = 0;
  bool readable_;
};

}  // namespace engine
