#include <algorithm>
#include <array>
#include <string>

#include "core/item.hpp"
#include "engine/store/audio_clip.hpp"
#include "gameplay/item_name_voice.hpp"
#include "gameplay_fixture.hpp"

namespace egg_test {
namespace {

// The egg screen's own sounds, none of which the name may sound over.
constexpr std::array<const char*, 6> kScreenSounds{"OpenEgg", "SpawnItem", "Wow", "Hooray", "ItemToCollection",
                                                   "Button"};

struct VoiceApp : EggScreenApp {
  bool saying() { return AudioManager::Instance->saying(); }
  // The screen sound sounding together with the name, or null.
  const char* Overlap() {
    if (!saying()) return nullptr;
    for (const char* sound : kScreenSounds)
      if (Playing(sound)) return sound;
    return nullptr;
  }
  // Frames for `seconds`, failing on any frame where the name sounds over a screen sound.
  void RunWatching(double seconds) {
    for (double t0 = 0; t0 < seconds; t0 += 1.0 / 60) {
      t.Step();
      const char* other = Overlap();
      ASSERT_EQ(other, nullptr) << "the name sounds over " << other;
    }
  }
  // The item with the longest name, hidden in the current egg.
  std::shared_ptr<Item> HideLongestName() {
    auto& items = game().currentThemeItems;
    auto longest = *std::max_element(items.begin(), items.end(), [](const auto& a, const auto& b) {
      return a->itemVoice.clip->length < b->itemVoice.clip->length;
    });
    panel().itemInEgg = longest;
    return longest;
  }
  bool ItemTappable() {
    auto* button = t.Find(kItem)->GetComponent<engine::Button>();
    return button && button->interactable;
  }
};

struct SwitchedOff {
  SwitchedOff() { ItemNameVoice::Enabled = false; }
  ~SwitchedOff() { ItemNameVoice::Enabled = true; }
};

TEST(ItemNames, EveryItemOfTheShippedContentHasItsVoice) {
  VoiceApp a;
  for (const auto& theme : a.game().themes) {
    for (const auto& item : theme->items) {
      ASSERT_TRUE(item->itemVoice.clip) << item->name();
      EXPECT_EQ(item->itemVoice.clip->name, item->name());
      EXPECT_GT(item->itemVoice.clip->length, 0.2) << item->name();
      EXPECT_LT(item->itemVoice.clip->length, 1.6) << item->name() << ": a name, not a speech";
    }
  }
}

// The name comes once the cheer and the sparkle have ended, once, and the log names it.
TEST(ItemNames, TheNameIsSaidAfterTheCheer) {
  VoiceApp a;
  a.Enter();
  auto item = a.HideLongestName();
  a.TapEgg(4);
  a.t.RunFor(0.5);
  ASSERT_TRUE(a.Playing("SpawnItem"));
  const char* cheer = a.Playing("Wow") ? "Wow" : "Hooray";
  ASSERT_TRUE(a.Playing(cheer));
  EXPECT_FALSE(a.saying());

  bool cheerEnded = false;
  ASSERT_TRUE(a.t.RunUntil([&] {
    cheerEnded = cheerEnded || (!a.Playing(cheer) && !a.Playing("SpawnItem"));
    EXPECT_TRUE(cheerEnded || !a.saying()) << "not over the cheer";
    return a.saying();
  }, 2));
  EXPECT_EQ(a.Overlap(), nullptr);
  EXPECT_EQ(a.t.logs().Count("Spoken name: " + item->name() + " (" + item->itemVoice.clip->path + ")",
                             engine::LogLevel::Info),
            1u);
  a.t.RunFor(2);
  EXPECT_FALSE(a.saying());
  EXPECT_EQ(a.t.logs().Count("Spoken name: "), 1u) << "said once";
}

TEST(ItemNames, SwitchedOffNothingIsSaid) {
  SwitchedOff off;
  VoiceApp a;
  a.Enter();
  a.TapEgg(4);
  for (int frame = 0; frame < 4 * 60; ++frame) {
    a.t.Step();
    ASSERT_FALSE(a.saying());
  }
  EXPECT_EQ(a.t.logs().Count("Spoken name: "), 0u);
  EXPECT_TRUE(a.ItemTappable()) << "the reveal itself is unchanged";
}

// Tapped away while the name is said, the name stops at the tap: the flight's
// "ItemToCollection" and everything of the next egg are heard alone.
TEST(ItemNames, NeverOverTheNextEggsSounds) {
  VoiceApp a;
  a.Enter();
  for (int cycle = 0; cycle < 3; ++cycle) {
    SCOPED_TRACE(cycle);
    a.HideLongestName();
    a.TapEgg(cycle == 0 ? 4 : 1);  // the three taps below carry over
    ASSERT_TRUE(a.t.RunUntil([&] { return a.ItemTappable(); }, 3));
    if (cycle < 2) {
      ASSERT_TRUE(a.saying()) << "the child is quicker than the name";
    } else {
      a.RunWatching(1.5);  // the name has been said in full
      ASSERT_FALSE(a.saying());
    }
    ASSERT_TRUE(a.t.Tap(kItem));
    EXPECT_FALSE(a.saying());
    EXPECT_TRUE(a.Playing("ItemToCollection"));
    a.RunWatching(2.1);
    // The next egg's taps.
    for (int tap = 0; tap < 3; ++tap) {
      ASSERT_TRUE(a.t.Tap(kEgg));
      a.RunWatching(0.2);
    }
  }
  EXPECT_EQ(a.t.logs().Count("Spoken name: "), 3u);
}

}  // namespace
}  // namespace egg_test
