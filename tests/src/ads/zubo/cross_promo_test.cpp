/*
 * Checks the promotion widgets from the arrival of their ads to the address a tap opens: the icon
 * row, the native tile, the fixed row of games and the main menu's corner. PromoRun scripts the
 * server and adds the ads facade, whose inventory notifies the widgets once server ads are ready;
 * until then they show what was authored. A tap goes through the parental gate before anything
 * reaches the host, so the tests read the host's opened and launched lists before and after the
 * gate. Reports are counted as log lines, and in-house clicks through a preference and the posts
 * sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../flow/main_menu_fixture.hpp"
#include "ads/ads_manager.hpp"
#include "ads/const_value.hpp"
#include "ads/zubo/cross_promo.hpp"
#include "ads/zubo/item_cross_promo.hpp"
#include "ads/zubo/item_icon_cross_promo.hpp"
#include "ads/zubo/native_cross_promo.hpp"
#include "ads/zubo/store_address.hpp"
#include "ads/zubo/zubo_ads_icon_manager.hpp"
#include "core/game_record_types.hpp"
#include "engine/scene/world.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "scenes/cross_promo_icon_template.hpp"
#include "tests/src/flow/parental_gate_passer.hpp"
#include "zubo_fixture.hpp"

namespace {

using namespace Orvik::Ads::CrossPromo;
using Orvik::Ads::ConstValue;
using Strings = std::vector<std::string>;

// Each call makes a new sprite, so comparing pointers tells an authored picture from a served one.
// The name matters too: the fixed row takes a game's package name from it.
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
  auto sprite = engine::Sprite::FromTexture(std::make_shared<engine::Texture>(4, 4));
  sprite->name = name;
  return sprite;
}

std::string GaLine(const std::string& event) { return "<color=yellow>GA log:</color> " + event; }

// The ads facade with its in-house inventory, as the game has it, and `names` on the fake
// server.
struct PromoRun : ZuboRun {
  Orvik::Ads::ZuboAdsManager* inventory = nullptr;

  // The numbers follow the position, so ads differ: for {"One", "Two"} the first gets 1 and
  // creatives 2, the second 2 and creatives 3. An empty list serves no ads. The answers are
  // scripted before the facade is added, because adding it sets up the inventory.
  explicit PromoRun(const Strings& names) {
    std::vector<std::string> ads;
    for (size_t i = 0; i < names.size(); ++i) {
      ads.push_back(Ad(names[i], static_cast<int>(i) + 1));
      ServeCreatives(names[i], static_cast<int>(i) + 2);
    }
    ServeChain(AdList(ads));
    GameRecordTypes::Register(t.app().resources());  // "GA setting"
    CrossPromoIconTemplate::Register(t.app().templates());
    // With an HTTP client the facade adds the inventory and sets it up.
    inventory = t.world().CreateObject("AdsManager").AddComponent<Orvik::Ads::AdsManager>().ZuboAdsControl();
  }
  void ServerAdsReady() {
    TakeToken();
    // A failure here ends only this helper; the calling test goes on.
    ASSERT_TRUE(t.RunUntil([&] { return inventory->HasAdsFromServer(); }, 5));
  }

  // An icon row with two authored icons.
  ZuboAdsIconManager& Row() {
    auto& row = t.world().CreateObject("Row").AddComponent<ZuboAdsIconManager>();
    row.contentIcons = &row.object();
    row.defaultIcons = {Named("A"), Named("B")};
    row.defaultLink = {"https://example.com/a", "https://example.com/b"};
    return row;
  }
  static Strings Urls(const ZuboAdsIconManager& row) {
    Strings out;
    // An icon that is gone becomes a marker, so the comparison fails with readable text instead of
    // following a null pointer.
    for (const auto& icon : row.itemIcons) out.push_back(icon ? icon->url : "(gone)");
    return out;
  }
};

// Presses the button directly, without looking for what lies on top of it; the main menu test uses
// Tap by path where that matters.
void Press(ItemIconCrossPromo& icon) { icon.btn->Press(); }

TEST(CrossPromo, AuthoredIconsGiveWayToTheFirstThreeOfFiveServerAds) {
  PromoRun run({"One", "Two", "Three", "Four", "Five"});
  auto& row = run.Row();
  run.t.Step();
  EXPECT_EQ(PromoRun::Urls(row), (Strings{"https://example.com/a", "https://example.com/b"}));
  EXPECT_EQ(row.object().child(1)->name(), "Icon 2");
  // One report for each authored icon.
  EXPECT_EQ(run.t.logs().Count(GaLine("icons_display")), 2u);

  // What the row holds when the notification comes, and when it came (after the row's own handler).
  double notifiedAt = -1;
  // A value the row never holds, so the 0 expected later also proves that the listener ran.
  size_t iconsThen = 99;
  run.inventory->UpdateAdsAssets().Add([&] {
    notifiedAt = run.t.app().time().unscaledTime();
    iconsThen = row.object().childCount();
  });
  run.ServerAdsReady();
  EXPECT_EQ(iconsThen, 0u);
  // The row is emptied at the notification and filled again a little later: still empty 0.05 s
  // after it, filled once another 0.1 s has run.
  run.t.RunUntil([&] { return run.t.app().time().unscaledTime() >= notifiedAt + 0.05; }, 1);
  EXPECT_EQ(row.object().childCount(), 0u);
  run.t.RunFor(0.1);
  EXPECT_EQ(PromoRun::Urls(row),
            (Strings{"https://store.test/One", "https://store.test/Two", "https://store.test/Three"}));
  EXPECT_EQ(row.object().childCount(), 3u);
  // The same sprite object as the inventory's first asset, not a copy of it.
  EXPECT_EQ(row.itemIcons[0]->icon->sprite, run.inventory->ListAdAssets()[0]->Icon());
  run.t.RunFor(5);
  EXPECT_EQ(row.object().childCount(), 3u);  // rebuilt once

  // A row that starts once server ads are ready shows no authored icon.
  auto& late = run.Row();
  run.t.Step();
  // On its first frame the late row has neither authored nor server icons; the three server icons
  // come within the next 0.2 s.
  EXPECT_TRUE(late.itemIcons.empty());
  run.t.RunFor(0.2);
  EXPECT_EQ(PromoRun::Urls(late).size(), 3u);
}

// The tap reports at once; the address opens once, when the grown-up has passed the gate.
TEST(CrossPromo, AnIconTapOpensItsAddressPastTheGateAndIsNoInHouseClick) {
  PromoRun run({});  // no server ads: the row keeps its authored icons while the gate is up
  auto& row = run.Row();
  run.t.Step();
  run.t.Step();  // the icons' first frame
  Press(*row.itemIcons[1]);
  EXPECT_EQ(run.t.logs().Count(GaLine("icons_click")), 1u);
  EXPECT_TRUE(gate_test::GateUp(run.t));
  EXPECT_TRUE(run.t.host().opened.empty());
  ASSERT_TRUE(gate_test::PassParentalGate(run.t));
  EXPECT_EQ(run.t.host().opened, (Strings{"https://example.com/b"}));
  // Still 1 after the gate: the report belongs to the tap, not to the opening of the address.
  EXPECT_EQ(run.t.logs().Count(GaLine("icons_click")), 1u);
  EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 0);
  // Gives a click post time to go out, so that finding none means something.
  run.t.RunFor(1);
  EXPECT_EQ(run.Sent(ZuboRun::Api("ad-click")), 0u);
}

TEST(CrossPromo, TheNativeTileShowsTheFirstServerAdAndATapIsCountedPostedAndReported) {
  PromoRun run({"One", "Two"});
  auto& tile = run.t.world().CreateObject("Tile");
  auto& image = tile.AddComponent<engine::Image>();
  auto& button = tile.AddComponent<engine::Button>();
  const auto authored = Named("Authored");
  // Set before the tile component exists, so the check after the first frame shows that the
  // authored picture is left alone while there are no server ads.
  image.sprite = authored;
  auto& native = tile.AddComponent<NativeCrossPromo>();
  native.icon = &image;
  native.btn = &button;
  native.url = "https://example.com/authored";
  run.t.Step();
  EXPECT_EQ(image.sprite, authored);
  EXPECT_EQ(run.t.logs().Count(GaLine("native_display")), 1u);

  run.ServerAdsReady();
  EXPECT_EQ(run.t.logs().Count(GaLine("native_display")), 2u);  // the notification
  EXPECT_EQ(image.sprite, run.inventory->ListAdAssets()[0]->Banner());
  EXPECT_EQ(native.url, "https://store.test/One");
  // Switching the tile off and on reports one more display, the third after the first frame and
  // the notification.
  tile.SetActive(false);
  tile.SetActive(true);
  EXPECT_EQ(run.t.logs().Count(GaLine("native_display")), 3u);

  // Starting from 4 shows that the tap adds to the stored count: 5 afterwards, not 1.
  run.t.app().prefs().SetInt(ConstValue::ClickZuboAdCountKey, 4);
  button.Press();
  run.t.RunFor(1);
  EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 5);
  EXPECT_EQ(run.Sent(ZuboRun::Api("ad-click")), 1u);
  EXPECT_EQ(run.t.logs().Count(GaLine("native_click")), 1u);
  EXPECT_TRUE(run.t.host().opened.empty()) << "not before the gate";
  ASSERT_TRUE(gate_test::PassParentalGate(run.t));
  EXPECT_EQ(run.t.host().opened, (Strings{"https://store.test/One"}));
  // Passing the gate opens the address but posts no second click.
  EXPECT_EQ(run.Sent(ZuboRun::Api("ad-click")), 1u);
}

TEST(CrossPromo, AFixedRowLaunchesAnInstalledGameAndOpensTheStorePageOfAnother) {
  // A bare app without the ads facade or a server: the fixed row works from its authored icons
  // alone.
  engine::TestApp t;
  auto& row = t.world().CreateObject("CrossPromo").AddComponent<CrossPromo>();
  row.content = &row.object();
  std::vector<ItemCrossPromo*> items;
  // Three entries for two icons, so the last one has nothing to take.
  for (const char* name : {"Installed", "Missing", "Spare"}) {
    auto& entry = t.world().CreateObject(name, &row.object());
    auto& item = entry.AddComponent<ItemCrossPromo>();
    item.icon = &entry.AddComponent<engine::Image>();
    item.buttonIcon = &entry.AddComponent<engine::Button>();
    items.push_back(&item);
  }
  row.icons = {Named("com.kiblo.bubblepop"), Named("com.kiblo.starcatcher")};
  // Only the first package counts as installed, so the same kind of tap launches one game and
  // opens a store page for the other.
  t.host().installed.insert("com.kiblo.bubblepop");
  t.Step();
  EXPECT_EQ(items[1]->icon->sprite, row.icons[1]);
  EXPECT_EQ(items[2]->packageName, "");  // beyond the icons: left as it is

  items[0]->buttonIcon->Press();
  EXPECT_TRUE(t.host().launched.empty()) << "not before the gate";
  ASSERT_TRUE(gate_test::PassParentalGate(t));
  EXPECT_EQ(t.host().launched, (Strings{"com.kiblo.bubblepop"}));
  EXPECT_TRUE(t.host().opened.empty());
  items[1]->buttonIcon->Press();
  ASSERT_TRUE(gate_test::PassParentalGate(t));
  EXPECT_EQ(t.host().opened, (Strings{"https://play.google.com/store/apps/details?id=com.kiblo.starcatcher"}));
  // An ampersand would start a second parameter in the store address, so such a name gives no page
  // at all.
  EXPECT_EQ(ItemCrossPromo::StorePage("com.x&id=evil"), "");
}

TEST(CrossPromo, OnlyWebAddressesAreEverOpened) {
  // With the gate off for this test, a press goes straight on to the address check.
  gate_test::GateSwitchedOff noGate;
  PromoRun run({});
  auto& row = run.Row();
  // Three schemes that are not web ones, an empty address, and an https address with a space where
  // the host should begin.
  const Strings bad = {"javascript:alert(1)", "file:///etc/passwd", "intent://scan#Intent;end", "", "https:// x"};
  row.defaultIcons.assign(bad.size(), Named("Icon"));
  row.defaultLink = bad;
  run.t.Step();
  run.t.Step();
  // All five are built: the limit of three seen with server ads does not cut authored icons.
  ASSERT_EQ(row.itemIcons.size(), bad.size());
  for (size_t i = 0; i < bad.size(); ++i) {
    Press(*row.itemIcons[i]);
    EXPECT_TRUE(run.t.logs().Contains("<color=red>Ads log [zubo_ads]:</color> Not opened, not a web address: \"" +
                                      Orvik::Ads::StoreAddress::PlainName(bad[i], 200) + "\""))
        << bad[i];
  }
  EXPECT_TRUE(run.t.host().opened.empty());
  EXPECT_TRUE(run.t.host().launched.empty());
  // A refused address still counts as a tap, so there are five reports.
  EXPECT_EQ(run.t.logs().Count(GaLine("icons_click")), bad.size());
}

// A closed gate follows nothing, from an icon, the native tile or a fixed row entry, and
// the tap stays reported; the next tap asks again.
TEST(CrossPromo, AClosedGateFollowsNothingButTheTapIsStillReported) {
  PromoRun run({});
  auto& row = run.Row();
  auto& tile = run.t.world().CreateObject("Tile");
  tile.AddComponent<engine::Image>();
  auto& tileButton = tile.AddComponent<engine::Button>();
  auto& native = tile.AddComponent<NativeCrossPromo>();
  native.btn = &tileButton;
  native.url = "https://example.com/authored";
  auto& entry = run.t.world().CreateObject("Entry");
  auto& item = entry.AddComponent<ItemCrossPromo>();
  item.buttonIcon = &entry.AddComponent<engine::Button>();
  // Set up directly, without a CrossPromo row to hand it its icon.
  item.InitItem(Named("com.kiblo.bubblepop"));
  // With the game installed, a gate that let the tap through would show up as a launch.
  run.t.host().installed.insert("com.kiblo.bubblepop");
  run.t.Step();
  run.t.Step();
  struct Case {
    const char* name;
    engine::Button* button;
    const char* event;
  };
  // The row entry has no event of its own, so its null skips the report check.
  for (const Case c : {Case{"icon", row.itemIcons[0]->btn.get(), "icons_click"},
                       Case{"tile", &tileButton, "native_click"}, Case{"row entry", item.buttonIcon.get(), nullptr}}) {
    SCOPED_TRACE(c.name);
    // The second round proves that closing the gate does not block the next tap; the event count
    // must be 1, then 2.
    for (int time = 1; time <= 2; ++time) {
      c.button->Press();
      ASSERT_TRUE(gate_test::GateUp(run.t));
      ASSERT_TRUE(run.t.Tap(gate_test::kClose));
      run.t.Step();
      EXPECT_FALSE(gate_test::GateUp(run.t));
      if (c.event) {
        EXPECT_EQ(run.t.logs().Count(GaLine(c.event)), static_cast<size_t>(time));
      }
    }
  }
  run.t.RunFor(1);
  EXPECT_EQ(run.t.app().prefs().GetInt(ConstValue::ClickZuboAdCountKey), 2) << "the tile's taps";
  EXPECT_TRUE(run.t.host().opened.empty());
  EXPECT_TRUE(run.t.host().launched.empty());
  // Three buttons pressed twice each.
  EXPECT_EQ(run.t.logs().Count("Parental gate: closed; nothing opened"), 6u);
}

// The main menu's "more games" corner, in the real scene: under the intro pictures it takes
// no tap; once they are gone its icons open their store pages.
TEST(CrossPromo, TheMainMenuCornerHoldsTheAuthoredIcons) {
  menu_test::MainMenuApp m;
  const std::string icons = "Canvas/MainMenuPanel/MoreGames/Row/Icons/";
  ASSERT_TRUE(m.Find(icons + "Icon 1"));
  ASSERT_TRUE(m.Find(icons + "Icon 2"));
  EXPECT_FALSE(m.Find(icons + "Icon 3"));
  // The tap fails while the intro pictures cover the corner, and the same path works after they
  // are dismissed.
  EXPECT_FALSE(m.t.Tap(icons + "Icon 1"));
  EXPECT_TRUE(m.t.host().opened.empty());

  m.DismissIntro();
  // Icon 2 is tapped first, so the order of the opened addresses shows that each icon leads to its
  // own page.
  ASSERT_TRUE(m.t.Tap(icons + "Icon 2"));
  ASSERT_TRUE(gate_test::PassParentalGate(m.t));
  ASSERT_TRUE(m.t.Tap(icons + "Icon 1"));
  ASSERT_TRUE(gate_test::PassParentalGate(m.t));
  EXPECT_EQ(m.t.host().opened, (Strings{"https://example.com/store/star_catcher", "https://example.com/store/bubble_pop"}));
  EXPECT_EQ(m.Events("icons_click"), 2u);
  EXPECT_EQ(m.Events("icons_display"), 2u);
  // Small, and away from the play button.
  auto* corner = m.Find("Canvas/MainMenuPanel/MoreGames");
  EXPECT_LE(corner->rectTransform()->size().x, 520);
  EXPECT_FALSE(m.t.Tap("Canvas/MainMenuPanel/MoreGames/Label"));
}

}  // namespace
