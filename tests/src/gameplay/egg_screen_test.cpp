/*
 * Plays the egg screen and checks what is shown, heard and saved at each stage. The longest test
 * follows one cycle: taps crack the shell, the last one opens it, the item is stored and flies to
 * the album, and a new egg arrives. The others cover an item that is already collected, event
 * handlers after leaving the scene, the face button and the frames of the jump animation. Time is
 * advanced by hand, so each check belongs to a known moment after a tap.
 */
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/store/preference_store.hpp"
#include "gameplay/egg_controller.hpp"
#include "gameplay_fixture.hpp"

namespace egg_test {
namespace {

// A file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EggScreen, TapsCrackTheEggAndTheThresholdOpensIt) {
  EggScreenApp a;
  a.Enter();
  GameplayPanel& p = a.panel();
  ASSERT_EQ(EggController::Instance->clickNeedToBeak, 4);
  const auto& masks = a.game().eggCrackedMasks;
  EXPECT_EQ(p.eggImage->sprite, p.curEggShell.eggWithRibbonSprites);
  EXPECT_EQ(p.eggMask->sprite, masks[0]);
  EXPECT_EQ(p.itemImage->color, GameplayPanel::SilhouetteColor);
  EXPECT_EQ(p.collectionButtonImage->sprite, a.game().collectionButtonSprite[0]);

  struct Case {
    int tap;
    bool ribbon;
    size_t mask;
  };
  // The mask index trails the tap count by one: the first tap only takes the ribbon off, taps 2
  // and 3 show masks 1 and 2.
  for (Case c : {Case{1, false, 0}, Case{2, false, 1}, Case{3, false, 2}}) {
    a.TapEgg(1);
    EXPECT_EQ(p.eggImage->sprite, c.ribbon ? p.curEggShell.eggWithRibbonSprites : p.curEggShell.eggWithoutRibbonSprites)
        << "tap " << c.tap;
    EXPECT_EQ(p.eggMask->sprite, masks[c.mask]) << "tap " << c.tap;
    EXPECT_TRUE(a.Active(kEgg)) << "tap " << c.tap;
  }
  // Held from before the opening, so the later checks look for the item of this egg whatever the
  // panel holds by then.
  auto hidden = p.itemInEgg;
  ASSERT_TRUE(hidden);
  ASSERT_TRUE(a.game().collectedItems.empty());

  ASSERT_TRUE(a.t.Tap(kEgg));  // the opening tap
  EXPECT_EQ(EggController::Instance->eggClickCount, 0);
  // The swap from egg to item falls between 0.45 s and 0.55 s after the opening tap.
  a.t.RunFor(0.45);
  EXPECT_TRUE(a.Active(kEgg));
  EXPECT_FALSE(a.Playing("SpawnItem"));
  a.t.RunFor(0.1);
  EXPECT_FALSE(a.Active(kEgg));
  EXPECT_TRUE(a.Playing("SpawnItem"));
  EXPECT_NE(a.Playing("Wow"), a.Playing("Hooray")) << "one cheer, not both";

  // Stored at once, and saved.
  EXPECT_EQ(std::count(a.game().collectedItems.begin(), a.game().collectedItems.end(), hidden), 1);
  EXPECT_EQ(DataManager::GetCollectedItem(hidden->name()), 1);
  // A second store reads the file itself, so the check passes only if the item was saved and not
  // merely set in memory.
  engine::PreferenceStore onDisk(a.t.app().prefs().file(), a.t.app().log());
  EXPECT_EQ(onDisk.GetInt(hidden->name()), 1);

  // The item takes its tap 1.7 s after the opening tap.
  a.t.RunFor(1.1);  // 1.65 s
  EXPECT_FALSE(a.t.Tap(kItem));
  a.t.RunFor(0.1);  // 1.75 s
  EXPECT_EQ(p.itemImage->color, engine::Color::White());
  EXPECT_EQ(std::count(a.game().collectedItems.begin(), a.game().collectedItems.end(), hidden), 1);
  ASSERT_TRUE(a.t.Tap(kItem));

  // The item flies to the album; the next egg is ready 2.0 s after the item tap.
  auto* album = a.t.Find(kAlbum)->GetComponent<engine::Button>();
  // The album button stays locked during the flight and opens again between 1.9 s and 2.05 s,
  // later than the egg, which is back by 1.6 s.
  a.t.Step();
  EXPECT_FALSE(album->interactable);
  EXPECT_TRUE(a.Playing("ItemToCollection"));
  a.t.RunFor(1.4);
  EXPECT_FALSE(a.Active(kEgg));
  a.t.RunFor(0.2);  // 1.6 s
  EXPECT_TRUE(a.Active(kEgg));
  EXPECT_EQ(p.eggMask->sprite, masks[0]);
  EXPECT_EQ(p.eggImage->sprite, p.curEggShell.eggWithRibbonSprites);
  EXPECT_EQ(p.collectionButtonImage->sprite, a.game().collectionButtonSprite[1]);
  a.t.RunFor(0.3);  // 1.9 s
  EXPECT_FALSE(album->interactable);
  a.t.RunFor(0.15);  // 2.05 s
  EXPECT_TRUE(album->interactable);
  EXPECT_EQ(p.itemImage->color, GameplayPanel::SilhouetteColor);
  EXPECT_EQ(a.game().collectedItems.size(), 1u);
}

TEST(EggScreen, RevealingAnItemAlreadyCollectedWritesNothing) {
  EggScreenApp a;
  // Every Food item collected before this run's egg screen.
  auto food = a.game().FindTheme("Food");
  ASSERT_TRUE(food && !food->items.empty());
  for (auto& item : food->items) a.t.app().prefs().SetInt(item->name(), 1);
  a.t.app().prefs().Save();
  a.game().Start();  // rebuilds the collection as at start
  const size_t before = a.game().collectedItems.size();
  ASSERT_EQ(before, food->items.size());
  a.Enter();
  EXPECT_EQ(a.panel().collectionButtonImage->sprite, a.game().collectionButtonSprite[1]);

  // Read after entering, so anything saved on the way into the screen is not counted against the
  // reveal.
  const std::string file = FileText(a.t.app().prefs().file());
  a.TapEgg(4);
  a.t.RunFor(1.0);
  EXPECT_FALSE(a.Active(kEgg));
  EXPECT_EQ(a.game().collectedItems.size(), before);
  EXPECT_EQ(FileText(a.t.app().prefs().file()), file);
}

TEST(EggScreen, HandlersGoWithTheScene) {
  EggScreenApp a;
  a.Enter();
  EXPECT_FALSE(GameEvents::OnClickEgg.empty());
  EXPECT_FALSE(GameEvents::OnEggOpen.empty());
  EXPECT_FALSE(GameEvents::OnEggChange.empty());
  ASSERT_TRUE(a.t.Tap(kBack));
  EXPECT_TRUE(a.Playing("Button"));
  EXPECT_FALSE(a.game().isFirstInitMainMenu);
  a.t.Step();
  a.t.Step();
  ASSERT_EQ(a.scene(), "MainMenu");
  // GameEvents outlives the scene, so a handler left behind would still be called after its object
  // is gone.
  EXPECT_TRUE(GameEvents::OnClickEgg.empty());
  EXPECT_TRUE(GameEvents::OnEggOpen.empty());
  EXPECT_TRUE(GameEvents::OnEggChange.empty());
  EXPECT_FALSE(GameplayPanel::Instance);
}

TEST(EggScreen, FaceButtonAsksForTheFaceCapture) {
  EggScreenApp a;
  a.Enter();
  int shown = 0;
  auto id = GameEvents::OnShowFaceCapturePanel.Add([&] { ++shown; });
  ASSERT_TRUE(a.t.Tap("Canvas/FaceButton"));
  // The handler refers to the local counter, so it has to go before the test returns.
  GameEvents::OnShowFaceCapturePanel.Remove(id);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(a.Playing("Button"));
}

TEST(EggScreen, KibloJumpsTwiceThroughHisSheetThenIdles) {
  EggScreenApp a;
  a.Enter();
  std::vector<std::pair<int, int>> frames;
  auto id = GameEvents::OnKibloAnim.Add([&](int sheet, int frame) { frames.emplace_back(sheet, frame); });
  a.TapEgg(4);
  a.t.RunFor(3.5);
  // Removed before the first ASSERT below, which may return early and would leave a handler
  // pointing at a dead vector.
  GameEvents::OnKibloAnim.Remove(id);
  const int jump = static_cast<int>(a.panel().kibloSheets[1]->listSprites.size());
  // Frames logged before the jump are skipped; the comparison starts at the first frame of sheet
  // 1.
  auto first_jump = std::find_if(frames.begin(), frames.end(), [](auto& f) { return f.first == 1; });
  ASSERT_NE(first_jump, frames.end());
  std::vector<std::pair<int, int>> expected;
  // For a jump sheet of 3 frames this builds (1,0) (1,1) (1,2) twice, and the line after it adds
  // (0,0) for the return to idle.
  for (int pass = 0; pass < 2; ++pass)
    for (int f = 0; f < jump; ++f) expected.emplace_back(1, f);
  expected.emplace_back(0, 0);
  // The comparison below reads this many entries from first_jump on, so a shorter log must stop
  // the test here.
  ASSERT_GE(frames.end() - first_jump, static_cast<long>(expected.size()));
  using Frames = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Frames(first_jump, first_jump + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(frames.back().first, 0);
}

}  // namespace
}  // namespace egg_test
