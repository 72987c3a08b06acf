/*
 * Generates the game's content folder: pictures, the JSON records that refer to them, and a
 * contact sheet for looking it all over. Each stage draws through a painter class, saves the
 * result with picture(), and passes the returned path on to a record, to the sheet or to a member
 * list. Those lists of crack masks, theme paths, backgrounds and intro pictures are filled by the
 * drawing stages and read near the end by scene_records(), so the order in run() matters. Video
 * frames and the background music go to the work folder instead.
 */
#include "content_generator.hpp"

#include <array>
#include <cairo-svg.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>

#include "canvas.hpp"
#include "catalogue.hpp"
#include "draw_kit.hpp"
#include "egg_painter.hpp"
#include "icon_painter.hpp"
#include "kiblo_painter.hpp"
#include "music_box.hpp"
#include "png_file.hpp"
#include "pop_it_painter.hpp"
#include "scene_painter.hpp"
#include "ui_painter.hpp"

namespace kiblo::gen {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

constexpr int kItemSize = 512;
constexpr int kIconSize = 256;
// The screen scenes are laid out in these units; video() scales the same coordinates down to its
// smaller frames.
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// Sound names as the game plays them, with their mixer group, volume and loop flag.
struct SoundSpec {
  // Also the stem of the clip's file: BGM becomes Sounds/BGM.ogg.
  const char* name;
  const char* output;
  double volume;
  bool loop;
};
constexpr std::array<SoundSpec, 8> kSounds{{{"BGM", "Music", 0.5, true},
                                            {"Button", "Effects", 0.9, false},
                                            {"OpenEgg", "Effects", 1.0, false},
                                            {"SpawnItem", "Effects", 0.9, false},
                                            {"Wow", "Voice", 1.0, false},
                                            {"Hooray", "Voice", 1.0, false},
                                            {"ItemToCollection", "Effects", 0.9, false},
                                            {"Camera", "Effects", 1.0, false}}};

// Pads with a zero so that file names sort in frame order: 7 gives 07 and 12 stays 12.
std::string two_digits(int i) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", i);
  return buffer;
}

// The order of the frames is kept as given. Entries are picture paths with their extension, while
// other records refer to the sheet by its record path without one.
ordered_json sprite_sheet(const std::vector<std::string>& frames) {
  ordered_json sheet;
  sheet["type"] = "SpriteSheetSO";
  sheet["listSprites"] = frames;
  return sheet;
}

// Builds an animation record from pairs of a property name and its keys, each key being a time in
// seconds and a value. The length is passed separately, so it has to be kept equal to the time of
// the last key by hand.
ordered_json clip(double length, std::vector<std::pair<std::string, std::vector<std::array<double, 2>>>> curves) {
  ordered_json record;
  record["type"] = "AnimationClip";
  record["length"] = length;
  record["loop"] = false;
  record["curves"] = ordered_json::array();
  for (auto& [property, keys] : curves) {
    ordered_json curve;
    curve["property"] = property;
    ordered_json points = ordered_json::array();
    for (const auto& key : keys) points.push_back(ordered_json::array({key[0], key[1]}));
    curve["keys"] = points;
    record["curves"].push_back(curve);
  }
  return record;
}

}  // namespace

// records_ and sheet_ receive content_ rather than the parameter, because the parameter has
// already been moved from.
ContentGenerator::ContentGenerator(fs::path content, fs::path twemoji, fs::path work)
    : content_(std::move(content)), work_(std::move(work)), emoji_(std::move(twemoji)), records_(content_),
      sheet_(content_) {}

// Draws on a fresh canvas, saves it below the content folder and returns the same relative path,
// so a call can be nested straight into a record or a row. The callback runs before this returns,
// which lets callers capture locals by reference.
std::string ContentGenerator::picture(const std::string& path, int width, int height, const Draw& draw, bool opaque) {
  Canvas canvas(width, height);
  draw(canvas.cr());
  // A cairo context keeps its first error and ignores later drawing, so one check after the
  // callback covers all its steps. It throws before anything is written.
  if (cairo_status(canvas.cr()) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(path + ": " + cairo_status_to_string(cairo_status(canvas.cr())));
  }
  PngFile::write(canvas.surface(), content_ / path, opaque);
  return path;
}

std::string ContentGenerator::scratch_picture(const std::string& name, int width, int height, const Draw& draw) {
  Canvas canvas(width, height);
  draw(canvas.cr());
  // The path must be absolute, since the contact sheet looks up relative ones in the content
  // folder and this picture lies in the work folder.
  const fs::path path = fs::absolute(work_ / "preview" / name);
  PngFile::write(canvas.surface(), path);
  return path.string();
}

// scene_records() has to follow cracks(), themes() and screens(), whose lists it reads. The sheet
// comes last because the drawing stages add its rows and it opens their files. An exception from
// any stage ends the run and leaves the files written so far.
void ContentGenerator::run() {
  fs::create_directories(content_);
  fs::create_directories(work_);
  cracks();
  themes();
  kiblo();
  effects();
  ui();
  screens();
  video();
  animations();
  sounds();
  settings();
  scene_records();
  app_icons();
  sheet_.write(content_ / "preview.png");
}

void ContentGenerator::app_icons() {
  for (const int size : {48, 64, 128, 256, 512}) {
    picture("AppIcon/Icon " + std::to_string(size) + ".png", size, size, [&](cairo_t* cr) {
      // The painter works in units of kSize, so one drawing serves all five sizes. The conversion
      // to double avoids an integer division that would round the factor down.
      cairo_scale(cr, size / double(IconPainter::kSize), size / double(IconPainter::kSize));
      IconPainter::draw(cr);
    });
  }
  const fs::path svg = content_ / "AppIcon" / "Icon.svg";
  // cairo opens the file itself but does not make missing folders.
  fs::create_directories(svg.parent_path());
  cairo_surface_t* surface = cairo_svg_surface_create(svg.c_str(), IconPainter::kSize, IconPainter::kSize);
  cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
  cairo_t* cr = cairo_create(surface);
  IconPainter::draw(cr);
  const cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  // Finishing writes out what is still buffered, so a write error can show up only after it. That
  // is why the surface's status is read between finish and destroy, while the context's status was
  // taken before the context was released.
  cairo_surface_finish(surface);
  const cairo_status_t written = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS || written != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(svg.string() + ": " + cairo_status_to_string(status != CAIRO_STATUS_SUCCESS ? status : written));
  }
  // cairo numbers its surfaces across the process, so the SVG's ids depend on what was drawn
  // before it: renumber them in order of appearance, for the same file on every run.
  std::string text;
  {
    // The inner block closes the reader before the same file is truncated and written again.
    std::ifstream in(svg, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::regex id("surface[0-9]+");
  std::map<std::string, std::string> renamed;
  std::string out;
  // Marks the end of the last match. The loop copies the text between matches unchanged and the
  // append after it adds the tail; without any match the whole text is copied.
  auto last = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), id), end; it != end; ++it) {
    out.append(last, text.cbegin() + it->position());
    // A new id takes the next free number, while a known one keeps the number it got first.
    // surface17, surface12, surface17 become surface1, surface2, surface1. The results go to a
    // separate string, so a new surface1 is never matched again.
    auto [entry, added] = renamed.try_emplace(it->str(), "surface" + std::to_string(renamed.size() + 1));
    out += entry->second;
    last = text.cbegin() + it->position() + it->length();
  }
  out.append(last, text.cend());
  std::ofstream(svg, std::ios::binary | std::ios::trunc) << out;
}

// Saves five masks, stage 0 to 4, and keeps their paths in stage order for the GameManager record.
// The sheet shows separate scratch copies, so the plain egg beneath them never enters the content.
void ContentGenerator::cracks() {
  std::vector<std::string> row;
  for (int stage = 0; stage <= 4; ++stage) {
    masks_.push_back(picture("Eggs/Cracks/Crack " + std::to_string(stage) + ".png", EggPainter::kWidth,
                             EggPainter::kHeight, [&](cairo_t* cr) { EggPainter::crack(cr, stage); }));
  }
  // On the sheet the masks sit on a plain egg so they can be seen.
  for (int stage = 0; stage <= 4; ++stage) {
    row.push_back(scratch_picture("Crack " + std::to_string(stage) + ".png", EggPainter::kWidth,
                                  EggPainter::kHeight, [&](cairo_t* cr) {
                            EggPainter::shell(cr, DrawKit::hex(0xFFF3E0), DrawKit::hex(0xFFE0B2), Pattern::Dots, false,
                                              {});
                            EggPainter::crack(cr, stage);
                          }));
  }
  sheet_.add_row("Crack masks", row);
}

void ContentGenerator::themes() {
  // Both sets span all themes, since item names have to be unique over the whole catalogue and not
  // just within one theme.
  std::set<std::string> theme_names;
  std::set<std::string> item_names;
  // The theme names are gathered in a loop of their own, so that an item is also checked against
  // themes that come later. An item called Farm in the first theme would be caught.
  for (const auto& theme : Catalogue::themes()) theme_names.insert(theme.name);
  for (const auto& theme : Catalogue::themes()) {
    const std::string folder = "_ItemsSO/" + theme.name + "/";
    const Rgb primary = DrawKit::hex(theme.primary);
    const Rgb secondary = DrawKit::hex(theme.secondary);
    const Rgb accent = DrawKit::hex(theme.accent);
    std::vector<std::string> row;

    const std::string icon = picture(folder + "Icon.png", kIconSize, kIconSize, [&](cairo_t* cr) {
      UiPainter::theme_badge(cr, kIconSize, primary);
      // A theme without an icon emoji gets a drawn heart. Both variants are centred across the
      // 256-pixel icon: 38 + 180 / 2 and 43 + 170 / 2 are each 128.
      if (theme.icon_emoji.empty()) {
        PopItPainter::draw(cr, "Heart pop", 38, 34, 180);
      } else {
        emoji_.draw_sticker(cr, theme.icon_emoji, 43, 38, 170, 7);
      }
    });
    row.push_back(icon);

    // Two eggs: the theme's colour with the second colour's pattern, and the reverse.
    struct Shell {
      Rgb base, pattern_colour;
      Pattern pattern;
      Rgb ribbon;
    };
    const Rgb light_secondary = DrawKit::lighter(secondary, 0.15);
    // The pattern colour is lightened in both eggs. The second egg's base is a lightened
    // secondary, whereas the first uses the primary as it is.
    const std::array<Shell, 2> shells{{{primary, DrawKit::lighter(secondary, 0.1), theme.first_pattern, accent},
                                       {light_secondary, DrawKit::lighter(primary, 0.2), theme.second_pattern,
                                        theme.accent == 0xFFFFFF ? primary : DrawKit::hex(theme.primary)}}};
    ordered_json shell_list = ordered_json::array();
    for (std::size_t i = 0; i < shells.size(); ++i) {
      const auto& s = shells[i];
      const std::string base = folder + "Eggs/Egg " + std::to_string(i + 1);
      // The two pictures of an egg differ only in the ribbon flag, so the game can exchange one
      // for the other without the shell changing.
      const std::string with = picture(base + " ribbon.png", EggPainter::kWidth, EggPainter::kHeight, [&](cairo_t* cr) {
        EggPainter::shell(cr, s.base, s.pattern_colour, s.pattern, true, s.ribbon);
      });
      const std::string without = picture(base + ".png", EggPainter::kWidth, EggPainter::kHeight, [&](cairo_t* cr) {
        EggPainter::shell(cr, s.base, s.pattern_colour, s.pattern, false, s.ribbon);
      });
      // The list of name and value pairs becomes one object, appended to the array. Each egg thus
      // keeps its two pictures together.
      shell_list.push_back({{"eggWithRibbonSprites", with}, {"eggWithoutRibbonSprites", without}});
      row.push_back(with);
      row.push_back(without);
    }

    for (const auto& item : theme.items) {
      // Both checks run before the item is drawn, so a clashing name stops the run before its
      // picture or record can overwrite another.
      if (theme_names.contains(item.name)) throw std::runtime_error("item " + item.name + " bears a theme's name");
      // insert() reports false when the name is already present, which makes the test and the
      // registration one step.
      if (!item_names.insert(item.name).second) throw std::runtime_error("item " + item.name + " appears twice");
      const std::string sprite = picture(folder + item.name + ".png", kItemSize, kItemSize, [&](cairo_t* cr) {
        if (item.emoji.empty()) {
          // The margins are the same on both sides: 16 + 480 + 16 here and 28 + 456 + 28 for an
          // emoji, each 512 in total.
          PopItPainter::draw(cr, item.name, 16, 16, kItemSize - 32);
        } else {
          emoji_.draw_sticker(cr, item.emoji, 28, 28, kItemSize - 56, 12);
        }
      });
      ordered_json record;
      record["type"] = "Item";
      record["itemSprite"] = sprite;
      // All items share one appearance sound; only the voice clip differs from item to item.
      record["itemSound"] = {{"name", "SpawnItem"}, {"clip", "Sounds/SpawnItem.ogg"}, {"output", "Effects"},
                             {"volume", 1.0}, {"loop", false}};
      // The item's spoken name, made by make_voices.sh next to the picture.
      record["itemVoice"] = {{"name", item.name}, {"clip", folder + item.name + ".ogg"}, {"output", "Voice"},
                             {"volume", 1.0}, {"loop", false}};
      // The record has the same stem as the picture and the voice clip, so the three sit side by
      // side in the theme's folder.
      records_.write(folder + item.name, record);
      row.push_back(sprite);
    }

    ordered_json record;
    record["type"] = "Theme";
    record["category"] = theme.category;
    record["themeIcon"] = icon;
    record["eggShellSprites"] = shell_list;
    // Written as an empty array. The items are stored as separate records in the theme's folder,
    // not listed here.
    record["items"] = ordered_json::array();
    records_.write(folder + theme.name, record);
    // Saved in catalogue order, and without an extension because it names a record rather than a
    // picture.
    theme_paths_.push_back(folder + theme.name);
    // The number in brackets counts the items alone. Food is labelled with 13, yet its row holds
    // 18 pictures, since the icon and four egg pictures come first.
    sheet_.add_row(theme.name + " (" + std::to_string(theme.items.size()) + ")", row);
  }
}

void ContentGenerator::kiblo() {
  auto sheet = [&](const std::string& name, const std::vector<KibloPainter::Pose>& poses) {
    // Starting with an empty list fixes the place of listSprites ahead of the anchors in the
    // ordered record. The frames are put in once they are drawn.
    ordered_json record = sprite_sheet({});
    ordered_json anchors = ordered_json::array();
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < poses.size(); ++i) {
      // The drawing callback fills this in, and picture() runs the callback before it returns, so
      // the value is ready for the lines below.
      KibloPainter::Anchor anchor;
      frames.push_back(picture("Kiblo/" + name + "/Kiblo " + name + " " + two_digits(static_cast<int>(i)) + ".png",
                               KibloPainter::kFrame, KibloPainter::kFrame,
                               [&](cairo_t* cr) { anchor = KibloPainter::draw(cr, poses[i]); }));
      // Anchors as fractions of the frame from its bottom left, like pivots.
      const double x = std::round(anchor.x / KibloPainter::kFrame * 10000) / 10000;
      // cairo measures y downwards from the top, hence the subtraction: a point a quarter of the
      // way down gives 0.75. Rounding to four decimals turns 0.123456 into 0.1235 and keeps the
      // record short. faceAnchors and listSprites share their index, one anchor per frame.
      const double y = std::round((1 - anchor.y / KibloPainter::kFrame) * 10000) / 10000;
      anchors.push_back({x, y});
    }
    record["listSprites"] = frames;
    record["faceAnchors"] = anchors;
    // The radius is a fraction of the frame too, so it stays right when the sprite is shown at
    // another size.
    record["faceRadius"] = std::round(KibloPainter::kFaceRadius / KibloPainter::kFrame * 10000) / 10000;
    records_.write("Kiblo/Kiblo " + name, record);
    sheet_.add_row("Kiblo " + name, frames);
  };
  const std::string lower_idle = "idle";
  sheet(lower_idle, KibloPainter::idle());
  sheet("jump", KibloPainter::jump());
}

// Draws the animated effects and the particles. Each frame sequence gets a sheet record of its
// own, which scene_records() names by path; the loose pictures are named there one by one.
void ContentGenerator::effects() {
  std::vector<std::string> row;
  row.push_back(picture("Kiblo/Kiblo sad.png", KibloPainter::kFrame, KibloPainter::kFrame,
                        [&](cairo_t* cr) { KibloPainter::draw(cr, KibloPainter::sad()); }));

  constexpr int kBurstFrames = 7;
  std::vector<std::string> burst;
  // The painter receives both the index and the number of frames, so changing kBurstFrames also
  // changes the pace of the burst. The frames are independent pictures that are strung together by
  // the sheet record below.
  for (int i = 0; i < kBurstFrames; ++i) {
    burst.push_back(picture("Effects/Egg burst/Egg burst " + std::to_string(i) + ".png", 512, 512,
                            [&](cairo_t* cr) { ScenePainter::burst(cr, i, kBurstFrames); }));
  }
  records_.write("Effects/Egg burst", sprite_sheet(burst));
  row.insert(row.end(), burst.begin(), burst.end());

  // The colour names become part of the file names, and the BalloonController record repeats those
  // by hand. Renaming, adding or removing a balloon needs the same change there.
  const std::array<std::pair<const char*, std::uint32_t>, 5> balloons{
      {{"Red", 0xFF5A5F}, {"Yellow", 0xFFD23F}, {"Green", 0x5BD96A}, {"Blue", 0x3DA5FF}, {"Purple", 0xA66BFF}}};
  for (const auto& [name, colour] : balloons) {
    row.push_back(picture(std::string("Effects/Balloon/Balloon ") + name + ".png", 256, 384,
                          [&](cairo_t* cr) { ScenePainter::balloon(cr, DrawKit::hex(colour)); }));
  }
  constexpr int kPopFrames = 5;
  std::vector<std::string> pop;
  for (int i = 0; i < kPopFrames; ++i) {
    pop.push_back(picture("Effects/Balloon pop/Balloon pop " + std::to_string(i) + ".png", 384, 384,
                          [&](cairo_t* cr) { ScenePainter::balloon_pop(cr, i, kPopFrames, DrawKit::hex(0xFF8A65)); }));
  }
  records_.write("Effects/Balloon pop", sprite_sheet(pop));
  row.insert(row.end(), pop.begin(), pop.end());

  const ScenePainter scenes(emoji_);
  std::vector<std::string> hand;
  for (int i = 0; i < 2; ++i) {
    // The hand has two states, and the flag is true for the second frame alone.
    hand.push_back(picture("Effects/Tutorial hand/Hand " + std::to_string(i) + ".png", 256, 256,
                           [&](cairo_t* cr) { scenes.hand(cr, i == 1); }));
  }
  records_.write("Effects/Tutorial hand", sprite_sheet(hand));
  row.insert(row.end(), hand.begin(), hand.end());
  sheet_.add_row("Effects", row);

  std::vector<std::string> particles;
  // The position in this list gives the file number, counted from 1. scene_records() lists
  // Confetti 1 to Confetti 6 by hand, so the length here has to match.
  const std::array<std::uint32_t, 6> colours{0xFF5A5F, 0xFF9F1C, 0xFFD23F, 0x5BD96A, 0x3DA5FF, 0xA66BFF};
  particles.push_back(picture("Effects/Particles/Star.png", 128, 128,
                              [&](cairo_t* cr) { UiPainter::star_particle(cr, 128, DrawKit::hex(0xFFD23F)); }));
  particles.push_back(picture("Effects/Particles/Sparkle.png", 128, 128,
                              [&](cairo_t* cr) { UiPainter::sparkle_particle(cr, 128); }));
  for (std::size_t i = 0; i < colours.size(); ++i) {
    particles.push_back(picture("Effects/Particles/Confetti " + std::to_string(i + 1) + ".png", 48, 64,
                                [&](cairo_t* cr) {
                                  // The index is passed besides the colour, so the painter can
                                  // tell the pieces apart by more than their tint.
                                  UiPainter::confetti(cr, 48, 64, static_cast<int>(i), DrawKit::hex(colours[i]));
                                }));
  }
  sheet_.add_row("Particles", particles);
}

// Draws the buttons, menu parts, popups and advertising frames in groups, with one sheet row for
// each group. No paths are kept in members here; records that need one of these pictures spell out
// its path, so file names must stay in step with scene_records().
void ContentGenerator::ui() {
  using Icon = UiPainter::Icon;
  std::vector<std::string> row;
  struct Button {
    const char* name;
    std::uint32_t colour;
    Icon icon;
    bool pill;
  };
  const std::array<Button, 11> buttons{{{"Play", 0x4CD964, Icon::Play, true},
                                        {"Back", 0xFF9F1C, Icon::Back, false},
                                        {"Album", 0x42A5F5, Icon::Album, false},
                                        {"Face", 0xFF6FA5, Icon::Face, false},
                                        {"Previous", 0x3DA5FF, Icon::Previous, false},
                                        {"Next", 0x3DA5FF, Icon::Next, false},
                                        {"Close", 0xFF5A5F, Icon::Close, false},
                                        {"Accept", 0x4CD964, Icon::Accept, true},
                                        {"Refuse", 0xFF5A5F, Icon::Refuse, true},
                                        {"Try again", 0xFFB300, Icon::TryAgain, true},
                                        {"Shutter", 0xFF6FA5, Icon::Shutter, false}}};
  for (const auto& b : buttons) {
    // Pill buttons are wide, 420 x 200, and the others square, 220 x 220. The round painter takes
    // just the width, so its canvas has to stay square.
    const int w = b.pill ? 420 : 220;
    const int h = b.pill ? 200 : 220;
    row.push_back(picture(std::string("UI/Buttons/") + b.name + ".png", w, h, [&](cairo_t* cr) {
      if (b.pill) {
        UiPainter::pill_button(cr, w, h, DrawKit::hex(b.colour), b.icon);
      } else {
        UiPainter::round_button(cr, w, DrawKit::hex(b.colour), b.icon);
      }
    }));
  }
  sheet_.add_row("Buttons", row);

  // add_row() received its own copy, so the vector can be emptied and used for the next group.
  row.clear();
  // After the entry for all themes come the categories in the order of their numbers: Creature 0,
  // FoodAndDrink 1, ToyAndEducation 2, Housing 3.
  const std::array<std::tuple<const char*, std::uint32_t, const char*>, 5> categories{
      {{"All themes", 0xFF7A66, "1f308"}, {"Creature", 0x8BC34A, "1f43e"}, {"FoodAndDrink", 0xFF9F1C, "1f354"},
       {"ToyAndEducation", 0x42A5F5, "1f9f8"}, {"Housing", 0xAB47BC, "1f3e0"}}};
  for (const auto& [name, colour, code] : categories) {
    row.push_back(picture(std::string("UI/Categories/") + name + ".png", 300, 150, [&](cairo_t* cr) {
      UiPainter::category_button(cr, 300, 150, DrawKit::hex(colour), code, emoji_);
    }));
  }
  // Open lock, padlock, badge: the GameManager record lists the same three paths in this order.
  const std::array<std::string, 3> locks{
      picture("UI/Lock/Lock open.png", 200, 200, [](cairo_t* cr) { UiPainter::padlock(cr, 200, true); }),
      picture("UI/Lock/Padlock.png", 200, 200, [](cairo_t* cr) { UiPainter::padlock(cr, 200, false); }),
      picture("UI/Lock/Lock badge.png", 200, 200, [](cairo_t* cr) { UiPainter::lock_badge(cr, 200); })};
  row.insert(row.end(), locks.begin(), locks.end());
  const std::array<std::string, 2> album_button{
      picture("UI/Album button/Album empty.png", 256, 256,
              [&](cairo_t* cr) { UiPainter::album_book(cr, 256, false, emoji_); }),
      picture("UI/Album button/Album full.png", 256, 256,
              [&](cairo_t* cr) { UiPainter::album_book(cr, 256, true, emoji_); })};
  row.insert(row.end(), album_button.begin(), album_button.end());
  row.push_back(picture("UI/Theme button/Dim.png", 256, 256, [](cairo_t* cr) { UiPainter::dim(cr, 256, 256, 60); }));
  row.push_back(picture("UI/Flash.png", 64, 64, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
  }));
  sheet_.add_row("Menus", row);

  row.clear();
  row.push_back(picture("UI/Album/Page.png", 1600, 860, [](cairo_t* cr) {
    UiPainter::panel(cr, 1600, 860, DrawKit::hex(0xFFFBF0), DrawKit::hex(0x42A5F5), 70);
  }));
  row.push_back(picture("UI/Album/Cell.png", 280, 280, [](cairo_t* cr) { UiPainter::album_cell(cr, 280); }));
  row.push_back(picture("UI/Album/Line.png", 1400, 14, [](cairo_t* cr) { UiPainter::separator_line(cr, 1400, 14); }));
  row.push_back(picture("UI/Popup/Frame.png", 1100, 720,
                        [](cairo_t* cr) { UiPainter::popup_frame(cr, 1100, 720, DrawKit::hex(0xFF7A66)); }));
  row.push_back(picture("UI/Popup/Frame small.png", 800, 520,
                        [](cairo_t* cr) { UiPainter::popup_frame(cr, 800, 520, DrawKit::hex(0xAB47BC)); }));
  row.push_back(picture("UI/Popup/Connection.png", 1000, 680,
                        [](cairo_t* cr) { UiPainter::connection_dialog(cr, 1000, 680); }));
  row.push_back(picture("UI/Logo.png", 1000, 400, [](cairo_t* cr) { UiPainter::logo(cr, 1000, 400); }));
  sheet_.add_row("Album, popups", row);

  row.clear();
  row.push_back(picture("UI/Ads/Close cross.png", 128, 128, [](cairo_t* cr) { UiPainter::ad_close_cross(cr, 128); }));
  row.push_back(picture("UI/Ads/Close plate.png", 530, 95, [](cairo_t* cr) { UiPainter::ad_close_plate(cr, 530, 95); }));
  row.push_back(picture("UI/Ads/Install button.png", 520, 170, [](cairo_t* cr) {
    UiPainter::pill_button(cr, 520, 170, DrawKit::hex(0x4CD964), UiPainter::Icon::Download);
  }));
  row.push_back(picture("UI/Ads/End card frame.png", 1280, 800,
                        [](cairo_t* cr) { UiPainter::end_card_frame(cr, 1280, 800); }));
  sheet_.add_row("In-house ads", row);
}

// Draws the full-screen pictures and keeps their paths in two members, which scene_records() later
// puts into the GameplayPanel and IntroManager records. The final argument asks for opaque files.
void ContentGenerator::screens() {
  const ScenePainter scenes(emoji_);
  using B = ScenePainter::Backdrop;
  const std::array<std::pair<const char*, B>, 3> backdrops{
      {{"Meadow", B::Meadow}, {"Candy hills", B::CandyHills}, {"Beach", B::Beach}}};
  for (const auto& [name, backdrop] : backdrops) {
    backgrounds_.push_back(picture(std::string("Backgrounds/") + name + ".png", kScreenW, kScreenH,
                                   [&](cairo_t* cr) { scenes.background(cr, backdrop); }, true));
  }
  sheet_.add_row("Backgrounds", backgrounds_);
  intro_pictures_.push_back(
      picture("Intro/Intro 1.png", kScreenW, kScreenH, [&](cairo_t* cr) { scenes.intro_tap(cr); }, true));
  intro_pictures_.push_back(
      picture("Intro/Intro 2.png", kScreenW, kScreenH, [&](cairo_t* cr) { scenes.intro_collect(cr); }, true));
  intro_pictures_.push_back(
      picture("Intro/Intro 3.png", kScreenW, kScreenH, [&](cairo_t* cr) { scenes.intro_kiblo(cr); }, true));
  sheet_.add_row("Intro", intro_pictures_);
}

void ContentGenerator::video() {
  // 5 s at 25 frames per second, 1280 x 720; the script encodes them to H.264.
  const ScenePainter scenes(emoji_);
  // The frames are only raw material, so they bypass picture() and appear neither in a record nor
  // on the sheet.
  const fs::path frames = work_ / "video";
  fs::create_directories(frames);
  // 5 seconds times 25 frames.
  constexpr int kFrames = 125;
  for (int i = 0; i < kFrames; ++i) {
    Canvas canvas(1280, 720);
    // Both factors are 2/3, so a scene laid out for 1920 x 1080 shrinks without distortion.
    cairo_scale(canvas.cr(), 1280.0 / kScreenW, 720.0 / kScreenH);
    // Dividing by 25.0 keeps the fraction. The time runs from 0 to 4.96 seconds, so the scene is
    // never asked for second 5 itself.
    scenes.video_frame(canvas.cr(), i / 25.0);
    char name[32];
    std::snprintf(name, sizeof name, "frame%03d.png", i);
    PngFile::write(canvas.surface(), frames / name, true);
  }
}

// Writes the short clips that the scene records refer to by path. Each curve begins and ends at
// its rest value, 0 for rotation and 1 for scale, so a finished clip leaves its object as it was.
// Keep this when editing the keys, or repeated plays end with a visible jump.
void ContentGenerator::animations() {
  // The swings shrink from 8 degrees to 3 while width and height move against each other: at 0.08
  // s the egg is 1.05 wide and 0.94 high, which reads as a squash.
  records_.write("Animations/Egg wobble",
                 clip(0.5, {{"localEulerAngles.z", {{{0, 0}, {0.1, 8}, {0.2, -7}, {0.3, 5}, {0.4, -3}, {0.5, 0}}}},
                            {"localScale.y", {{{0, 1}, {0.08, 0.94}, {0.2, 1.04}, {0.35, 0.98}, {0.5, 1}}}},
                            {"localScale.x", {{{0, 1}, {0.08, 1.05}, {0.2, 0.97}, {0.35, 1.01}, {0.5, 1}}}}}));
  // Both axes share the same keys, so the picture grows and shrinks without changing its
  // proportions.
  records_.write("Animations/Item bounce",
                 clip(0.6, {{"localScale.x", {{{0, 1}, {0.12, 1.22}, {0.28, 0.92}, {0.44, 1.06}, {0.6, 1}}}},
                            {"localScale.y", {{{0, 1}, {0.12, 1.22}, {0.28, 0.92}, {0.44, 1.06}, {0.6, 1}}}}}));
  records_.write("Animations/Album button bump",
                 clip(0.4, {{"localScale.x", {{{0, 1}, {0.12, 1.25}, {0.26, 0.94}, {0.4, 1}}}},
                            {"localScale.y", {{{0, 1}, {0.12, 1.25}, {0.26, 0.94}, {0.4, 1}}}}}));
  // Unlike the bounces, this one shrinks first, to 0.85, and then overshoots to 1.06 before it
  // settles.
  records_.write("Animations/Page button press",
                 clip(0.25, {{"localScale.x", {{{0, 1}, {0.08, 0.85}, {0.17, 1.06}, {0.25, 1}}}},
                             {"localScale.y", {{{0, 1}, {0.08, 0.85}, {0.17, 1.06}, {0.25, 1}}}}}));
  records_.write("Animations/Album cell wiggle",
                 clip(0.5, {{"localEulerAngles.z", {{{0, 0}, {0.1, 10}, {0.2, -10}, {0.3, 6}, {0.4, -4}, {0.5, 0}}}},
                            {"localScale.x", {{{0, 1}, {0.1, 1.1}, {0.5, 1}}}},
                            {"localScale.y", {{{0, 1}, {0.1, 1.1}, {0.5, 1}}}}}));
}

void ContentGenerator::sounds() {
  // Only the music is synthesised here, as a WAV in the work folder. The record names an OGG file
  // for each sound, so the encoded clips have to be supplied separately under those names.
  MusicBox::write_bgm(work_ / "BGM.wav");
  ordered_json record;
  record["type"] = "AudioManager";
  record["sounds"] = ordered_json::array();
  for (const auto& s : kSounds) {
    record["sounds"].push_back({{"name", s.name},
                                {"clip", std::string("Sounds/") + s.name + ".ogg"},
                                {"output", s.output},
                                {"volume", s.volume},
                                {"loop", s.loop}});
  }
  records_.write("AudioManager", record);
}

// Writes the configuration records for advertising, analytics, messaging and tweening. Nothing
// here depends on the pictures, so this stage could run at any point.
void ContentGenerator::settings() {
  // Both platforms get the same values in separate files, so that each can be edited on its own
  // afterwards.
  for (const char* platform : {"android", "ios"}) {
    ordered_json admob;
    admob["type"] = "AdmobConfig";
    admob["enableLog"] = true;
    admob["useTestID"] = true;
    admob["isBlockAds"] = false;
    admob["requestOnLoadFailed"] = true;
    admob["appID"] = "";
    admob["useBannerAd"] = true;
    admob["bannerID"] = "";
    admob["bannerSize"] = 0;
    admob["autoShowBanner"] = false;
    admob["showBannerOnBottom"] = true;
    admob["useInterstitialAd"] = true;
    admob["interID"] = "";
    admob["inter_interval"] = 30.0;
    admob["useRewardVideoAd"] = true;
    admob["rewardVideoID"] = "";
    admob["rv_interval"] = 30.0;
    admob["useAOA"] = false;
    admob["aoaID"] = "";
    admob["useNative"] = false;
    admob["nativeID"] = "";
    records_.write(std::string("Admob config ") + platform, admob);
  }
  ordered_json zubo;
  zubo["type"] = "ZuboAdsConfig";
  zubo["enableLog"] = true;
  zubo["useDevServer"] = true;
  zubo["sendTrackingWhileEditor"] = false;
  zubo["isBlockAds"] = false;
  zubo["useInterstitialAd"] = true;
  zubo["useRewardVideoAd"] = true;
  zubo["gameStoreIdAndroid"] = 0;
  zubo["gameStoreIdIos"] = 0;
  zubo["apiKey"] = "kiblo-eggs-dev-key";
  zubo["devCertificateFile"] = "~/.local/share/kiblo-zubo-server/cert.pem";
  zubo["geolocationUrl"] = "https://localhost:8443";
  records_.write("ZuboAds config", zubo);
  records_.write("GA setting", {{"type", "GAManager"}, {"debug", true}, {"sendTracking", true}});
  records_.write("FCM setting", {{"type", "FirebaseMessageManager"}});
  records_.write("Tween setting", {{"type", "TweenManager"}});
}

// Ties the generated files together: one record per controller, with the paths it uses. Lists
// collected by earlier stages are inserted as they are, while single files are spelled out by hand
// and have to match the names used when they were drawn. Picture paths end in .png; paths of
// sheets, clips and themes have no extension because they name records.
void ContentGenerator::scene_records() {
  ordered_json game;
  game["type"] = "GameManager";
  game["themes"] = theme_paths_;
  game["eggCrackedMasks"] = masks_;
  // Empty album first, full album second, the order in which ui() draws them.
  game["collectionButtonSprite"] = {"UI/Album button/Album empty.png", "UI/Album button/Album full.png"};
  game["lockSprite"] = {"UI/Lock/Lock open.png", "UI/Lock/Padlock.png", "UI/Lock/Lock badge.png"};
  game["kibloSadSprite"] = "Kiblo/Kiblo sad.png";
  records_.write("GameManager", game);

  // Four equals the number of the last crack stage drawn by cracks(), whose masks run from 0 to 4.
  // Look at both when changing either.
  records_.write("EggController", {{"type", "EggController"}, {"clickNeedToBeak", 4}});
  ordered_json gameplay;
  gameplay["type"] = "GameplayPanel";
  gameplay["backgroundSprites"] = backgrounds_;
  gameplay["kibloSheets"] = {"Kiblo/Kiblo idle", "Kiblo/Kiblo jump"};
  gameplay["openEggSheets"] = "Effects/Egg burst";
  gameplay["eggAnimation"] = "Animations/Egg wobble";
  gameplay["collectionBtnAnim"] = "Animations/Album button bump";
  // Mixes the two general particles with all six confetti pieces from effects(); a new piece has
  // to be added to this list as well.
  gameplay["itemParticleSprites"] = {"Effects/Particles/Star.png", "Effects/Particles/Sparkle.png",
                                     "Effects/Particles/Confetti 1.png", "Effects/Particles/Confetti 2.png",
                                     "Effects/Particles/Confetti 3.png", "Effects/Particles/Confetti 4.png",
                                     "Effects/Particles/Confetti 5.png", "Effects/Particles/Confetti 6.png"};
  records_.write("GameplayPanel", gameplay);
  records_.write("ItemController", {{"type", "ItemController"}, {"itemAnim", "Animations/Item bounce"}});
  // The previous and next buttons share one press clip, so an edit to it changes both.
  records_.write("CollectionPanel", {{"type", "CollectionPanel"},
                                     {"previousCollectionButtonAnim", "Animations/Page button press"},
                                     {"nextCollectionButtonAnim", "Animations/Page button press"}});
  records_.write("CollectionItemController",
                 {{"type", "CollectionItemController"}, {"cellAnim", "Animations/Album cell wiggle"}});
  records_.write("BalloonController", {{"type", "BalloonController"},
                                       {"balloonSprites",
                                        {"Effects/Balloon/Balloon Red.png", "Effects/Balloon/Balloon Yellow.png",
                                         "Effects/Balloon/Balloon Green.png", "Effects/Balloon/Balloon Blue.png",
                                         "Effects/Balloon/Balloon Purple.png"}},
                                       {"balloonSheetSO", "Effects/Balloon pop"}});
  records_.write("TutorialController",
                 {{"type", "TutorialController"}, {"handSheet", "Effects/Tutorial hand"}, {"waitTime", 5.0}});
  records_.write("IntroManager", {{"type", "IntroManager"}, {"introImage", intro_pictures_}});
  ordered_json video;
  video["type"] = "VideoController";
  // video() produces only the frames, so the encoded clip has to be placed at this path in a
  // separate step.
  video["clip"] = "Intro/Intro.mp4";
  // Time left (s) to the video's alpha over its last second: holds, then eases out.
  video["introFaderCurve"] = {{0.0, 0.0}, {0.5, 0.55}, {1.0, 1.0}};
  records_.write("VideoController", video);
}

}  // namespace kiblo::gen
