#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/store/image_codec.hpp"
#include "engine/store/png_ahead.hpp"
#include "engine/store/resource_store.hpp"
#include "engine/ui/image.hpp"
#include "flow/intro_manager.hpp"
#include "main_menu_fixture.hpp"

namespace {

using menu_test::MainMenuApp;

IntroManager& Intro(MainMenuApp& m) { return *m.Find("IntroManager")->GetComponent<IntroManager>(); }

// Three pictures take three taps; the dialog fades out from 0.5 s after the third and is
// gone 0.75 s after it.
TEST(IntroPictures, ThreeTapsThenTheDialogFades) {
  MainMenuApp m;
  const std::string dialog = "Canvas/IntroDialog";
  ASSERT_TRUE(m.t.Tap(dialog + "/Intro 1"));
  m.t.RunFor(0.3);
  EXPECT_FALSE(m.Active(dialog + "/Intro 1"));
  ASSERT_TRUE(m.t.Tap(dialog + "/Intro 2"));
  m.t.RunFor(0.3);
  EXPECT_TRUE(m.Active(dialog));
  ASSERT_TRUE(m.t.Tap(dialog + "/Intro 3"));
  m.t.RunFor(0.45);
  EXPECT_EQ(Intro(m).currentIntroImage, 3);
  ASSERT_TRUE(m.Active(dialog));
  EXPECT_FLOAT_EQ(m.Find(dialog)->GetComponent<engine::Image>()->alpha(), 1.0f);
  m.t.RunFor(0.2);  // 0.65 s: fading
  ASSERT_TRUE(m.Active(dialog));
  EXPECT_LT(m.Find(dialog)->GetComponent<engine::Image>()->alpha(), 1.0f);
  m.t.RunFor(0.15);  // 0.8 s
  EXPECT_FALSE(m.Active(dialog));
}

// Taps that come while the top picture is still fading are ignored: the index never passes
// the pictures, each picture goes once, and the dialog still closes.
TEST(IntroPictures, TapsDuringAFadeAreIgnored) {
  struct Case {
    const char* name;
    int taps;
    double gap;  // seconds between taps
    int pictureIndex;  // after the taps, before anything else
  };
  for (Case c : {Case{"double tap", 2, 0.05, 1}, Case{"ten quick taps", 10, 0.1, 3}, Case{"every frame", 40, 1.0 / 60, 3}}) {
    SCOPED_TRACE(c.name);
    MainMenuApp m;
    for (int i = 0; i < c.taps; ++i) {
      m.t.TapAt({960, 540});
      m.t.RunFor(c.gap);
      EXPECT_LE(Intro(m).currentIntroImage, 3);
    }
    m.t.RunFor(0.26);
    EXPECT_EQ(Intro(m).currentIntroImage, c.pictureIndex);
    while (Intro(m).currentIntroImage < 3) {
      m.t.TapAt({960, 540});
      m.t.RunFor(0.3);
    }
    m.t.RunFor(0.8);
    EXPECT_EQ(Intro(m).currentIntroImage, 3);
    EXPECT_FALSE(m.Active("Canvas/IntroDialog"));
    EXPECT_EQ(m.t.logs().Count("", engine::LogLevel::Error), 0u);
  }
}

bool Prepared(MainMenuApp& m, int index) {
  auto* picture = Intro(m).introImage[static_cast<size_t>(index)].get();
  auto ahead = std::dynamic_pointer_cast<engine::PngAhead>(picture->sprite->texture->ahead());
  return ahead && ahead->prepared();
}

std::vector<uint8_t> Rows(const engine::Texture& t) {
  std::vector<uint8_t> rgba(static_cast<size_t>(t.width()) * static_cast<size_t>(t.height()) * 4);
  EXPECT_TRUE(t.StreamRows([&](int y, int rows, const uint8_t* band) {
    std::copy(band, band + static_cast<size_t>(rows) * static_cast<size_t>(t.width()) * 4,
              rgba.begin() + static_cast<long>(static_cast<size_t>(y) * static_cast<size_t>(t.width()) * 4));
  }));
  return rgba;
}

// On the first visit the top picture is unpacked while the intro video plays, the next one
// once the video has ended (after its memory peak), and the one under each new top picture
// once the tapped one has faded; what was unpacked gives the file's own pixels.
TEST(IntroPictures, TopPicturesArePreparedAroundTheVideo) {
  MainMenuApp m;
  auto& preloader = m.t.app().resources().preloader();
  preloader.Finish();
  EXPECT_TRUE(Prepared(m, 0));
  EXPECT_FALSE(Prepared(m, 1));
  m.t.RunFor(menu_test::kIntroSeconds + 0.2);
  preloader.Finish();
  EXPECT_TRUE(Prepared(m, 1));
  EXPECT_FALSE(Prepared(m, 2));

  const auto file = menu_test::kContent / "Intro/Intro 1.png";
  std::ifstream in(file, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto fresh = engine::DecodeImageFileOnUse(file, bytes);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(Rows(*Intro(m).introImage[0]->sprite->texture), Rows(*fresh));

  ASSERT_TRUE(m.t.Tap("Canvas/IntroDialog/Intro 1"));  // it reveals Intro 2; Intro 3 once Intro 1 is gone
  preloader.Finish();
  EXPECT_FALSE(Prepared(m, 2));
  m.t.RunFor(0.3);
  preloader.Finish();
  EXPECT_TRUE(Prepared(m, 2));
  EXPECT_EQ(m.t.logs().Count("", engine::LogLevel::Error), 0u);
}

}  // namespace
