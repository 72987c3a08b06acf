/*
 * Collects labelled rows of picture paths and paints them as thumbnails on one sheet. Adding a row
 * only stores the paths; the files are opened when the sheet is written, so they must exist by
 * then. Writing takes two passes: the first loads the pictures and measures the widest row, the
 * second draws on a canvas of that size.
 */
#include "contact_sheet.hpp"

#include <algorithm>
#include <stdexcept>

#include "canvas.hpp"
#include "draw_kit.hpp"
#include "png_file.hpp"

namespace kiblo::gen {

namespace {

constexpr double kCell = 84;
constexpr double kGap = 6;
constexpr double kLabel = 190;
constexpr double kRowHeight = kCell + 14;

}  // namespace

void ContactSheet::add_row(std::string label, std::vector<std::string> pictures) {
  rows_.push_back({std::move(label), std::move(pictures)});
}

void ContactSheet::write(const std::filesystem::path& path) const {
  // Pictures wider than tall (backgrounds) take a wider cell.
  auto cell_width = [](cairo_surface_t* s) {
    // A 1920 x 1080 background has an aspect of 1.78 and gets a cell about 149 wide; the cap of 3
    // limits long strips to 252.
    const double aspect = static_cast<double>(cairo_image_surface_get_width(s)) / cairo_image_surface_get_height(s);
    return aspect > 1.3 ? kCell * std::min(aspect, 3.0) : kCell;
  };
  std::vector<std::vector<cairo_surface_t*>> loaded;
  double width = 0;
  for (const auto& row : rows_) {
    auto& surfaces = loaded.emplace_back();
    double x = kLabel;
    for (const auto& picture : row.pictures) {
      // Scratch pictures lie outside the content folder and arrive as absolute paths, which are
      // used as they are.
      const std::filesystem::path file = std::filesystem::path(picture).is_absolute() ? std::filesystem::path(picture) : root_ / picture;
      cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
      if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot read " + picture);
      surfaces.push_back(s);
      x += cell_width(s) + kGap;
    }
    width = std::max(width, x);
  }
  Canvas sheet(static_cast<int>(width + 10), static_cast<int>(rows_.size() * kRowHeight + 10));
  cairo_t* cr = sheet.cr();
  DrawKit::set(cr, DrawKit::hex(0xFFF8EC));
  cairo_paint(cr);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const double y = 8 + static_cast<double>(r) * kRowHeight;
    if (r % 2 == 1) {
      cairo_rectangle(cr, 0, y - 4, width + 10, kRowHeight);
      DrawKit::set(cr, DrawKit::hex(0xF2E8FF));
      cairo_fill(cr);
    }
    cairo_select_font_face(cr, "Comic Neue", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 20);
    cairo_move_to(cr, 10, y + kCell / 2 + 7);
    DrawKit::set(cr, DrawKit::hex(0x3B2C4A));
    cairo_show_text(cr, rows_[r].label.c_str());
    double x = kLabel;
    for (cairo_surface_t* s : loaded[r]) {
      const double cw = cell_width(s);
      const double sw = cairo_image_surface_get_width(s);
      const double sh = cairo_image_surface_get_height(s);
      // The smaller ratio fits the picture inside its cell without distortion; the translation
      // below centres what is left over.
      const double scale = std::min(cw / sw, kCell / sh);
      cairo_save(cr);
      cairo_translate(cr, x + (cw - sw * scale) / 2, y + (kCell - sh * scale) / 2);
      cairo_scale(cr, scale, scale);
      cairo_set_source_surface(cr, s, 0, 0);
      // The filter belongs to the source pattern, so it must be set after the surface becomes the
      // source.
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
      cairo_paint(cr);
      cairo_restore(cr);
      x += cw + kGap;
      cairo_surface_destroy(s);
    }
  }
  PngFile::write(sheet.surface(), path, true);
}

}  // namespace kiblo::gen
