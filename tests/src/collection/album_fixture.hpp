/*
 * Gives the collection tests the album's scene paths and a fixture that works the album as a
 * player would. Its actions tap a control by path and step one frame before the result is checked,
 * and its readers take the shown page and the cell colours from the live scene.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "../ads/ads_double.hpp"
#include "../gameplay/gameplay_fixture.hpp"
#include "collection/collection_panel.hpp"
#include "collection/collection_view_manager.hpp"
#include "engine/ui/image.hpp"

namespace album_test {

// This is the panel itself. egg_test::kAlbum is the control on the egg screen that opens it, and
// Open() uses both.
inline const std::string kAlbum = "Canvas/CollectionPanel";

inline std::string Page(const std::string& theme) { return kAlbum + "/Pages/" + theme + " Collection"; }
inline std::string Cells(const std::string& theme) { return Page(theme) + "/Viewport/Content/Items"; }
inline std::string Lines(const std::string& theme) { return Page(theme) + "/Viewport/Content/Lines"; }

// The real egg screen (no face offer) with the ads facade's answers in the test's hands.
struct AlbumApp : egg_test::EggScreenApp {
  // The initialiser can use t because the base class is already constructed.
  AdsDouble& ads = AdsDouble::Install(t);

  CollectionPanel& album() { return *t.Find(kAlbum)->GetComponent<CollectionPanel>(); }
  CollectionViewManager& view(const std::string& theme) {
    return *t.Find(Page(theme))->GetComponent<CollectionViewManager>();
  }
  // A failed ASSERT here leaves only this helper; the calling test carries on.
  void Open() {
    ASSERT_TRUE(t.Tap(egg_test::kAlbum));
    t.Step();
    ASSERT_TRUE(Active(kAlbum));
  }
  void Close() {
    ASSERT_TRUE(t.Tap(kAlbum + "/BackButton"));
    t.Step();
    ASSERT_FALSE(Active(kAlbum));
  }
  void Press(const char* button) {
    ASSERT_TRUE(t.Tap(kAlbum + "/" + button)) << button;
    t.Step();
  }
  // The page shown: the one active page, by theme name ("" when none or several).
  std::string Shown() {
    std::string shown;
    int count = 0;
    for (auto& page : album().collections)
      if (page && page->activeSelf()) {
        // Cuts the suffix off the page's name, so "Food Collection" gives "Food".
        shown = page->name().substr(0, page->name().size() - std::string(CollectionPanel::PageSuffix).size());
        ++count;
      }
    return count == 1 ? shown : "";
  }
  // The path must exist, so call this after the first opening, which makes the cells.
  engine::Color CellColor(const std::string& theme, const std::string& item) {
    return t.Find(Cells(theme) + "/" + item)->GetComponent<engine::Image>()->color;
  }
};

}  // namespace album_test
