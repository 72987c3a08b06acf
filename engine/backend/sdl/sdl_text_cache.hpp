#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/ui/text_alignment.hpp"
#include "engine/ui/text_measurer.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Log;

// Text drawn with SDL2_ttf: one font file, opened lazily per pixel size, and the rendered
// labels kept as white textures (tinted when drawn) until they go unused.
//
// Markup tags (<b>, <i>, <size=..>, <color=..>) are taken out, not styled.
class SdlTextCache : public TextMeasurer {
 public:
  // `renderer` may be null for a cache that only measures.
  SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile, Log& log);
  ~SdlTextCache() override;
  SdlTextCache(const SdlTextCache&) = delete;
  SdlTextCache& operator=(const SdlTextCache&) = delete;

  struct Label {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // The part of the label with any ink (label pixels, x, y its top-left corner): a
    // wrapped label is as wide as its wrapping width, mostly clear.
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
  };
  // The label for `text` (already stripped and cut) at `pixels`, wrapped to `wrapWidth`
  // pixels (0: only at line breaks), lines aligned like `alignment`. Empty text, or no
  // font, gives a label without texture.
  //
  // Sizes are rounded to steps about 6 % apart and the label is scaled the rest of the way
  // when drawn (`scale`), so a label that grows or shrinks is rendered a few times, not on
  // every frame.
  Label Get(const std::string& text, float pixels, float wrapWidth, TextAlignment alignment, float* scale = nullptr);
  // Counts the label as drawn this frame without drawing it (it is on the screen, outside
  // the area drawn again), so it is kept.
  void Keep(const std::string& text, float pixels, float wrapWidth, TextAlignment alignment);
  // Releases labels not drawn or kept in the last `keepFrames` frames, and the fonts of
  // sizes no label uses.
  void Sweep(int keepFrames = 2);

  // The size a label is rendered at for `pixels`.
  static int RenderedSize(float pixels);

  Vec2 Measure(const Text& text, float maxWidth) const override;


 private:
  TTF_Font* Font(int pixels) const;
  static void Ink(SDL_Surface* surface, Label& label);
  static std::string Key(const std::string& text, int size, float wrapWidth, TextAlignment alignment);
  struct Entry {
    Label label;
    int size = 0;
    uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::filesystem::path font_file_;
  Log& log_;
  mutable bool ttf_ready_ = false;
  mutable bool font_failed_ = false;
  mutable std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> labels_;
  uint64_t frame_ = 0;
};

}  // namespace engine
