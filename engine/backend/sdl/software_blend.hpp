#pragma once
#include <SDL_pixels.h>
#include <SDL_rect.h>

struct SDL_Surface;

namespace engine {

// Blending into an ARGB8888 or RGB888 surface (a window's) by hand, the same to the bit as
// SDL's software renderer does it, for the places where going through the renderer costs
// several times more. Each operation answers false, drawing nothing, for another format.
struct SoftwareBlend {
  static bool Drawable(const SDL_Surface* target);
  // `s` over `d` as SDL blends an ARGB8888 picture with its own alpha, untinted: each
  // channel (s * a >> 8) + (d * (255 - a) >> 8), the alpha channel's source term
  // 255 * a >> 8; clear pixels leave d, opaque ones replace it.
  static Uint32 Over(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 na = 255 - a;
    // Red and blue side by side: each product stays below 1 << 16, so the lanes never meet.
    const Uint32 rb = ((((s & 0xff00ff) * a) >> 8) & 0xff00ff) + ((((d & 0xff00ff) * na) >> 8) & 0xff00ff);
    const Uint32 g = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * na) >> 8);
    const Uint32 al = ((255 * a) >> 8) + (((d >> 24) * na) >> 8);
    return rb | (g << 8) | (al << 24);
  }
  // `n` pixels of `from` each Over the pixel of `row` there.
  static void OverRow(Uint32* row, const Uint32* from, int n);
  // Copies an ARGB8888 picture (`pixels`, `pitch` bytes a row) unscaled with its top-left
  // corner at `at`, inside `clip`, without blending, as SDL copies it (an RGB888 target
  // gets its unused byte zero). False when the surface cannot be locked.
  static bool Copied(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                     const SDL_Rect& clip);
  // Copies an ARGB8888 picture (`pixels`, `pitch` bytes a row) unscaled with its top-left
  // corner at `at`, inside `clip`, each pixel Over what is there, as SDL copies a picture
  // blended with its own alpha, untinted. False when the surface cannot be locked.
  static bool Blended(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                      const SDL_Rect& clip);
  // The same tinted by r, g, b and faded to `alpha`, as SDL copies a picture with a colour
  // or alpha modulation: each channel c * m / 255, the source alpha sa = a * alpha / 255,
  // then as Faded does. False when the surface cannot be locked.
  static bool Tinted(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                     const SDL_Rect& clip, SDL_Color tint);
  // Fills `area` (inside the surface) with colour r, g, b at alpha a blended over what is
  // there, as SDL's blended rectangle fill does: each channel d * (255 - a) / 255 plus
  // the colour premultiplied, c * a / 255 (alpha: plus a). False when the surface cannot
  // be locked.
  static bool Fill(SDL_Surface* target, const SDL_Rect& area, Uint8 r, Uint8 g, Uint8 b, Uint8 a);
  // Copies an ARGB8888 picture (`pixels`, `pitch` bytes a row) unscaled with its top-left
  // corner at `at`, inside `clip`, faded to `alpha` and blended, as SDL does with an alpha
  // modulation: the source alpha sa = a * alpha / 255, each channel premultiplied
  // (c * sa / 255 while sa < 255) plus d * (255 - sa) / 255. False when the surface cannot
  // be locked.
  static bool Faded(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                    const SDL_Rect& clip, Uint8 alpha);
  // An ARGB8888 picture (`pixels`, `pitch` bytes a row) placed at `place` (its own size).
  struct Under {
    SDL_Rect place;
    const void* pixels;
    int pitch;
  };
  // Copied `under` and then Faded the picture over it, the same pixels in one pass, each
  // written once and `under` read once (a video fading out over the picture under it).
  // `under` must hold all of `clip` on the surface: false (nothing drawn) otherwise, or
  // when the surface cannot be locked.
  static bool FadedOver(SDL_Surface* target, SDL_Point at, int width, int height, const void* pixels, int pitch,
                        const Under& under, const SDL_Rect& clip, Uint8 alpha);
  // The same stretched over `where` (whole pixels) as SDL stretches it, nearest pixel, when
  // `clip` and the surface hold all of `where` (SDL's clipped stretch samples otherwise,
  // and false is the answer then): the picture is
  // stretched by SDL without blending into `scratch` (made, or made again at the size
  // needed; the caller frees it), which is then Faded (or, with `under`, FadedOver it).
  // False when it cannot be.
  static bool FadedStretched(SDL_Surface* target, const SDL_Rect& where, int width, int height, const void* pixels,
                             int pitch, const SDL_Rect& clip, Uint8 alpha, SDL_Surface*& scratch,
                             const Under* under = nullptr);
};

}  // namespace engine
