#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Log;
class Texture;

// The renderer's copies of engine textures. A texture is uploaded when first drawn and
// again when its version moves on; copies of textures that are gone, or that have not been
// drawn for a while, are released. A texture that can decode its pixels again (a picture
// from a file) gives them up once uploaded, so it is held once, here, not twice.
class SdlTextureCache {
 public:
  SdlTextureCache(SDL_Renderer* renderer, Log& log) : renderer_(renderer), log_(log) {}
  ~SdlTextureCache();
  SdlTextureCache(const SdlTextureCache&) = delete;
  SdlTextureCache& operator=(const SdlTextureCache&) = delete;

  // The up-to-date copy, or null when it cannot be made (logged once per texture).
  // `upload`, when given, gets a number unique to this copy's current pixels.
  SDL_Texture* Get(const std::shared_ptr<Texture>& texture, uint64_t* upload = nullptr);
  // The copy as it is, without uploading; null when there is none.
  SDL_Texture* Peek(const std::shared_ptr<Texture>& texture, uint64_t* upload) const;
  // Counts the copy as drawn this frame without drawing it.
  void Keep(const std::shared_ptr<Texture>& texture);
  // Called once per drawn frame: releases what was not drawn in the last `keepFrames`.
  void Sweep(int keepFrames = 30);
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    SDL_Texture* copy = nullptr;
    uint64_t version = 0;
    int width = 0, height = 0;
    uint64_t lastUsed = 0;
    bool failed = false;
    uint64_t upload = 0;
  };
  bool Upload(Entry& e, Texture& t);
  static constexpr int kUploadBandBytes = 256 * 1024;

  SDL_Renderer* renderer_;
  Log& log_;
  std::unordered_map<const Texture*, Entry> entries_;
  uint64_t frame_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace engine
