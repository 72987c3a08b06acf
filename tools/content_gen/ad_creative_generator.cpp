/*
 * Paints the advertising pictures for five made-up games and writes the catalogue that names them.
 * Pictures are layered from back to front: a gradient, faint drifting shapes, the game's large
 * badge, then text; icons take just the gradient and badge. A table of games supplies colour,
 * motif and wording, and one helper traces the motif for both the drift and the badge. Icons and
 * banners go to the output folder, video frames to the work folder, and the catalogue is saved
 * once after the loop.
 */
#include "ad_creative_generator.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "canvas.hpp"
#include "draw_kit.hpp"
#include "png_file.hpp"
#include "random.hpp"

namespace kiblo::gen {

namespace fs = std::filesystem;

namespace {

constexpr int kIconSize = 192;
constexpr int kBannerW = 800;
constexpr int kBannerH = 400;
constexpr int kVideoW = 320;
constexpr int kVideoH = 180;
constexpr int kVideoFrames = 30;  // 2 s at 15 frames per second
constexpr double kPi = 3.14159265358979323846;

enum class Motif { Bubbles, Stars, Hearts, Blocks, Sun };

// The advertised games: made-up titles of the studio, with store pages on example.com.
struct Game {
  int id;
  int storeId;
  // Forms the picture names, the frame folder and the end of both URLs, so it must differ per game
  // and hold only characters fit for all three.
  const char* slug;
  const char* title;
  const char* shortText;
  std::uint32_t colour;
  Motif motif;
};
constexpr std::array<Game, 5> kGames{{
    {1, 101, "bubble_pop", "Bubble Pop Party", "Pop the bubbles!", 0x4FC3F7, Motif::Bubbles},
    {2, 102, "star_catcher", "Star Catcher", "Catch the falling stars", 0x7E57C2, Motif::Stars},
    {3, 103, "heart_garden", "Heart Garden", "Grow a garden of hearts", 0xEC407A, Motif::Hearts},
    {4, 104, "color_blocks", "Color Blocks", "Stack the colour blocks", 0xFFA726, Motif::Blocks},
    {5, 105, "sunny_farm", "Sunny Farm", "Feed the farm animals", 0x9CCC65, Motif::Sun},
}};

// Adds the outline to the current path and leaves the filling to the caller. Bubbles and hearts
// ignore turn.
void shape(cairo_t* cr, Motif motif, double cx, double cy, double size, double turn) {
  switch (motif) {
    case Motif::Bubbles:
      DrawKit::circle(cr, cx, cy, size / 2);
      break;
    case Motif::Stars:
      DrawKit::star(cr, cx, cy, size / 2, size / 4.5, 5, turn);
      break;
    case Motif::Hearts:
      DrawKit::heart(cr, cx, cy, size);
      break;
    case Motif::Blocks:
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Blocks tilt by a fraction of the turn: -90 degrees becomes -27. The restore below drops
      // the transform but keeps the path, which cairo holds outside its saved state.
      cairo_rotate(cr, turn * 0.3);
      DrawKit::rounded_rect(cr, -size / 2, -size / 2, size, size, size * 0.18);
      cairo_restore(cr);
      break;
    case Motif::Sun:
      DrawKit::circle(cr, cx, cy, size * 0.32);
      for (int i = 0; i < 8; ++i) {
        const double a = turn + i * kPi / 4;
        cairo_new_sub_path(cr);
        DrawKit::circle(cr, cx + std::cos(a) * size * 0.45, cy + std::sin(a) * size * 0.45, size * 0.07);
      }
      break;
  }
}

// The game's bright shape with its outline and shine, the look of every button.
void badge(cairo_t* cr, const Game& g, double cx, double cy, double size, double turn) {
  const Rgb base = DrawKit::hex(g.colour);
  const bool golden = g.motif == Motif::Sun || g.motif == Motif::Stars;
  const Rgb fill = golden ? DrawKit::hex(0xFFD54F) : DrawKit::lighter(base, 0.25);
  shape(cr, g.motif, cx, cy, size, turn);
  DrawKit::glossy_fill(cr, fill, 0.35, 0.15, size * 0.05);
}

void background(cairo_t* cr, const Game& g, double w, double h) {
  const Rgb base = DrawKit::hex(g.colour);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
  const Rgb top = DrawKit::lighter(base, 0.55);
  const Rgb bottom = DrawKit::lighter(base, 0.15);
  cairo_pattern_add_color_stop_rgb(sky, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(sky, 1, bottom.r, bottom.g, bottom.b);
  cairo_rectangle(cr, 0, 0, w, h);
  // cairo takes its own reference to the gradient, so ours can be dropped after the fill.
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
}

void scatter(cairo_t* cr, const Game& g, double w, double h, double phase, int count) {
  // The seed depends on the game alone, so the video frames repeat the same random sequence and
  // just phase moves the shapes. Adding or reordering random calls changes the layout of banner
  // and video alike.
  Random random(static_cast<std::uint64_t>(g.id) * 977);
  for (int i = 0; i < count; ++i) {
    const double x = random.between(0.05, 0.95) * w;
    const double speed = random.between(0.15, 0.35);
    // The sum wraps at 1 and is stretched to run from 0.1 h beyond one edge to 0.1 h beyond the
    // other, so centres jump back while outside the picture. A start of 0.9 with speed 0.3 at
    // phase 0.5 gives 1.05, wraps to 0.05 and is drawn at 1.04 h.
    const double y = std::fmod(random.next() + phase * speed, 1.0) * (h * 1.2) - h * 0.1;
    const double size = random.between(0.08, 0.16) * h;
    cairo_save(cr);
    shape(cr, g.motif, x, h - y, size, phase * 2 + i);
    DrawKit::set(cr, {1, 1, 1}, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
  }
}

std::string write_png(Canvas& canvas, const fs::path& path) {
  PngFile::write(canvas.surface(), path, true);
  return path.filename().string();
}

}  // namespace

AdCreativeGenerator::AdCreativeGenerator(fs::path out, fs::path work) : out_(std::move(out)), work_(std::move(work)) {}

void AdCreativeGenerator::run() {
  fs::create_directories(out_);
  nlohmann::ordered_json catalogue;
  catalogue["ads"] = nlohmann::ordered_json::array();
  for (const Game& g : kGames) {
    const std::string slug = g.slug;
    const Rgb dark = DrawKit::darker(DrawKit::hex(g.colour), 0.55);
    {
      Canvas icon(kIconSize, kIconSize);
      DrawKit::rounded_rect(icon.cr(), 0, 0, kIconSize, kIconSize, kIconSize * 0.22);
      // Confines the gradient and badge to the rounded square, so it has to come before both.
      cairo_clip(icon.cr());
      background(icon.cr(), g, kIconSize, kIconSize);
      badge(icon.cr(), g, kIconSize / 2.0, kIconSize / 2.0, kIconSize * 0.62, -kPi / 2);
      write_png(icon, out_ / (slug + "_icon.png"));
    }
    {
      Canvas banner(kBannerW, kBannerH);
      background(banner.cr(), g, kBannerW, kBannerH);
      scatter(banner.cr(), g, kBannerW, kBannerH, 0.0, 14);
      badge(banner.cr(), g, kBannerW * 0.2, kBannerH * 0.5, kBannerH * 0.55, -kPi / 2);
      DrawKit::label(banner.cr(), g.title, kBannerW * 0.62, kBannerH * 0.42, 58, {1, 1, 1}, dark, 10);
      DrawKit::label(banner.cr(), g.shortText, kBannerW * 0.62, kBannerH * 0.66, 30, {1, 1, 1}, dark, 6);
      write_png(banner, out_ / (slug + "_banner.png"));
    }
    const fs::path frames = work_ / "creatives" / slug;
    fs::create_directories(frames);
    for (int i = 0; i < kVideoFrames; ++i) {
      const double t = static_cast<double>(i) / kVideoFrames;
      Canvas frame(kVideoW, kVideoH);
      background(frame.cr(), g, kVideoW, kVideoH);
      scatter(frame.cr(), g, kVideoW, kVideoH, t, 10);
      // The absolute sine gives two hops per clip, each up to 21.6 pixels high, and is back at
      // rest where the clip would start again.
      const double bounce = std::abs(std::sin(t * 2 * kPi)) * kVideoH * 0.12;
      // The badge turns by 72 degrees over the clip, one step of a five-pointed star.
      badge(frame.cr(), g, kVideoW * 0.5, kVideoH * 0.45 - bounce, kVideoH * 0.42, -kPi / 2 + t * 2 * kPi / 5);
      DrawKit::label(frame.cr(), g.title, kVideoW * 0.5, kVideoH * 0.85, 22, {1, 1, 1}, dark, 4);
      char name[32];
      std::snprintf(name, sizeof name, "frame%03d.png", i);
      write_png(frame, frames / name);
    }
    nlohmann::ordered_json ad;
    ad["id"] = g.id;
    ad["ad_game_store_id"] = g.storeId;
    ad["title"] = g.title;
    ad["short"] = g.shortText;
    ad["website"] = "https://example.com/games/" + slug;
    ad["install_url"] = "https://example.com/store/" + slug;
    ad["icon"] = slug + "_icon.png";
    ad["banner"] = slug + "_banner.png";
    // Just the name is recorded here; run() leaves the frames for it in the work folder.
    ad["video"] = slug + "_video.mp4";
    catalogue["ads"].push_back(ad);
  }
  std::ofstream(out_ / "catalogue.json") << catalogue.dump(2) << '\n';
}

}  // namespace kiblo::gen
