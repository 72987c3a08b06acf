/*
 * Pins down how JSON files become records: how fields and references are filled in, how files are
 * shared, listed and found, and what each kind of fault costs. Tests write files into the
 * fixture's folder, load them by path and compare the records with the log lines captured on the
 * way. The faults are graded: a missing asset is silent, a wrong field warns and takes its
 * default, and an unusable file gives an error and no record. References inside records and direct
 * loads yield the same objects, so many checks compare pointers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "resource_store_fixture.hpp"

TEST_F(ResourceStoreTest, RecordFieldsAndReferencesAreResolved) {
  auto theme = store.Load<Theme>("Themes/Food");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->name(), "Food");
  EXPECT_EQ(theme->path(), "Themes/Food");
  EXPECT_EQ(theme->type(), "Theme");
  EXPECT_EQ(theme->category, 1);
  EXPECT_EQ(theme->tint, Color(1, 0.5f, 0.25f, 0.75f));
  EXPECT_EQ(theme->size, Vec2(3, 4));
  // The file gives only two numbers for the offset; the third axis becomes 0.
  EXPECT_EQ(theme->offset, Vec3(1, 2, 0));
  EXPECT_TRUE(theme->locked);
  EXPECT_EQ(theme->tags, (std::vector<std::string>{"a b", "c"}));
  EXPECT_EQ(theme->counts, (std::vector<int>{1, 2, -3}));

  ASSERT_TRUE(theme->themeIcon);
  EXPECT_EQ(theme->themeIcon->name, "egg");
  EXPECT_EQ(theme->themeIcon->pivot, Vec2(0, 0.25f));
  EXPECT_EQ(theme->themeIcon->pixelsPerUnit, 50);
  EXPECT_EQ(theme->themeIcon->rect, (engine::Rect{0, 0, 4, 2}));
  // The picture is 4 pixels wide, so row 1, column 1 is pixel 4 + 1 = 5. At 4 bytes per pixel its
  // first byte is at index 20, and the test picture holds the pixel's number there.
  EXPECT_EQ(theme->themeIcon->texture->pixels()[4 * 5], 5);  // second row, second pixel

  ASSERT_EQ(theme->eggShellSprites.size(), 1u);
  ASSERT_TRUE(theme->eggShellSprites[0].withRibbon && theme->eggShellSprites[0].withoutRibbon);
  EXPECT_EQ(theme->eggShellSprites[0].withoutRibbon->rect, (engine::Rect{0, 0, 3, 1}));
  // This picture has no side file, so it gets the default pivot and scale, unlike egg.png above.
  EXPECT_EQ(theme->eggShellSprites[0].withRibbon->pivot, Vec2(0.5f, 0.5f));
  EXPECT_EQ(theme->eggShellSprites[0].withRibbon->pixelsPerUnit, 100);

  // Lists keep their length: a missing record is a null slot, with a warning naming it.
  ASSERT_EQ(theme->items.size(), 2u);
  ASSERT_TRUE(theme->items[0]);
  EXPECT_FALSE(theme->items[1]);
  EXPECT_EQ(capture->Count("\"items[1]\"", LogLevel::Warning), 1u);
  EXPECT_EQ(capture->Count(FileOf("Themes/Food.json"), LogLevel::Warning), 1u);
  // The missing item accounts for the only problem, so the masks without a picture below were
  // accepted silently.
  EXPECT_EQ(Problems(), 1u);
  ASSERT_EQ(theme->masks.size(), 3u);
  EXPECT_TRUE(!theme->masks[0] && theme->masks[1] && !theme->masks[2]);

  auto& item = *theme->items[0];
  EXPECT_EQ(item.name(), "Ice cream");
  EXPECT_EQ(item.itemSprite, theme->themeIcon);  // one picture, one object
  EXPECT_EQ(item.itemSound.name, "pop");
  EXPECT_EQ(item.itemSound.volume, 0.5f);
  EXPECT_TRUE(item.itemSound.loop);
  ASSERT_TRUE(item.itemSound.clip);
  EXPECT_EQ(item.itemSound.clip->name, "pop");
  EXPECT_EQ(item.itemSound.clip->file, content / "Sounds/pop.wav");
  EXPECT_DOUBLE_EQ(item.itemSound.clip->length, 1.0);

  ASSERT_TRUE(theme->intro);
  EXPECT_EQ(theme->intro->name, "intro");
  EXPECT_EQ(theme->intro->file, content / "Videos/intro.mp4");
  ASSERT_TRUE(theme->next);
  EXPECT_EQ(theme->next->name(), "Animal");
  EXPECT_EQ(theme->next->category, 0);
  EXPECT_EQ(theme->next->size, Vec2(7, 7));  // missing fields keep their defaults quietly

  auto config = store.Load<Config>("Admob config ios");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->name(), "Admob config ios");
  EXPECT_TRUE(config->enableLog);
  EXPECT_EQ(config->apiKey, "k");
}

TEST_F(ResourceStoreTest, EachAssetIsLoadedOnce) {
  auto theme = store.Load<Theme>("Themes/Food");
  ASSERT_TRUE(theme);
  // Four spellings of one asset: the extension is optional, and "./", doubled slashes and
  // backslashes are evened out before the lookup. Without that, each spelling would produce its
  // own copy.
  const char* samePaths[] = {"Themes/Food", "Themes/Food.json", "./Themes//Food", "Themes\\Food"};
  for (auto* path : samePaths) EXPECT_EQ(store.Load<Theme>(path), theme) << path;
  EXPECT_EQ(store.Load<engine::Record>("Themes/Food"), theme);
  // Listings are in name order, Animal before Food, hence index 1.
  EXPECT_EQ(store.LoadAll<Theme>("Themes")[1], theme);
  EXPECT_EQ(store.Load<Item>("_ItemsSO/Food/Ice cream"), theme->items[0]);

  auto sprite = store.LoadSprite("Sprites/egg.png");
  EXPECT_EQ(sprite, theme->themeIcon);
  EXPECT_EQ(store.LoadSprite("Sprites/egg"), sprite);
  EXPECT_EQ(store.Load<engine::Texture>("Sprites/egg.png"), sprite->texture);
  EXPECT_EQ(store.LoadAudio("Sounds/pop.wav"), store.Load<AudioClip>("Sounds/pop.wav"));
  EXPECT_EQ(store.LoadVideo("Videos/intro.mp4"), theme->intro);
  auto doc = store.LoadJson("Admob config ios");
  ASSERT_TRUE(doc);
  // Parsed documents are shared as well, whether or not the path carries its extension.
  EXPECT_EQ(store.Load<nlohmann::json>("Admob config ios.json"), doc);
  EXPECT_EQ((*doc)["apiKey"], "k");
}

TEST_F(ResourceStoreTest, AMissingAssetIsNoneWithoutComplaint) {
  EXPECT_FALSE(store.Load<Theme>("Themes/Nope"));
  EXPECT_FALSE(store.Load<Theme>(""));
  // A path that climbs out of the content folder is treated as just another missing asset.
  EXPECT_FALSE(store.Load<Theme>("../outside"));
  EXPECT_FALSE(store.Load<Config>("admob config ios"));  // names are exact
  EXPECT_FALSE(store.LoadSprite("Sprites/nope.png"));
  EXPECT_FALSE(store.LoadSprite("Sprites/nope"));
  EXPECT_FALSE(store.LoadAudio("Sounds/nope.ogg"));
  EXPECT_FALSE(store.LoadVideo("Videos/nope.mp4"));
  EXPECT_FALSE(store.LoadJson("nope"));
  EXPECT_FALSE(store.HasTemplate("nope"));
  EXPECT_EQ(store.InstantiateTemplate("nope"), nullptr);
  EXPECT_TRUE(store.LoadAll<Theme>("No folder").empty());
  EXPECT_EQ(Problems(), 0u);
  // A file that appears later is found then.
  content.Write("Themes/Nope.json", R"({"type": "Theme"})");
  // The same path failed at the top of this test, so a miss is not remembered, whereas a file that
  // failed to parse is.
  EXPECT_TRUE(store.Load<Theme>("Themes/Nope"));
}

TEST_F(ResourceStoreTest, ARecordOfAnotherTypeIsNoneWithAWarning) {
  EXPECT_FALSE(store.Load<Item>("Themes/Food"));
  EXPECT_EQ(capture->Count("\"Themes/Food\" is a Theme record, not a Item", LogLevel::Warning), 1u);
  // Asking for the wrong type does no lasting harm: the record still loads as what it is.
  EXPECT_TRUE(store.Load<Theme>("Themes/Food"));
}

TEST_F(ResourceStoreTest, ListingWalksSubfoldersInNameOrderAndKeepsToTheType) {
  const char* names[] = {"b", "B", "a", "Ice cream", "Sub/aa", "Sub/a", "Sub/Deeper/b", "_first"};
  // "Ice cream" replaces the fixture's file of that name, so here it is an item without picture or
  // sound.
  for (auto* name : names) content.Write(std::string("_ItemsSO/Food/") + name + ".json", R"({"type": "Item"})");
  // None of the next four files may appear in a list of items: another type, no type, no JSON, and
  // JSON that breaks off. Only the last is reported.
  content.Write("_ItemsSO/Food/a theme.json", R"({"type": "Theme"})");
  content.Write("_ItemsSO/Food/plain.json", R"({"list": [1, 2]})");
  content.Write("_ItemsSO/Food/a picture.png", PngBytes(1, 1));
  content.Write("_ItemsSO/Food/broken.json", "{\"type\": \"Item\",");
  content.Write("_ItemsSO/Toys/c.json", R"({"type": "Item"})");

  std::vector<std::string> paths;
  for (auto& item : store.LoadAll<Item>("_ItemsSO/Food")) paths.push_back(item->path());
  // Sorted by file name in byte order, so capitals come first, then "_", then small letters;
  // folders play no part at first. Equal names are settled by the whole path: "Sub/a" comes before
  // "a" because "S" is less than "a".
  const std::vector<std::string> expected = {
      "_ItemsSO/Food/B",        "_ItemsSO/Food/Ice cream", "_ItemsSO/Food/_first", "_ItemsSO/Food/Sub/a",
      "_ItemsSO/Food/a",        "_ItemsSO/Food/Sub/aa",    "_ItemsSO/Food/Sub/Deeper/b",
      "_ItemsSO/Food/b",
  };
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(capture->Count(FileOf("_ItemsSO/Food/broken.json"), LogLevel::Error), 1u);
  EXPECT_EQ(Problems(), 1u);

  // The same list, the same objects, and the broken file is not reported again.
  auto again = store.LoadAll<Item>("_ItemsSO/Food/");
  ASSERT_EQ(again.size(), expected.size());
  EXPECT_EQ(again[0], store.Load<Item>("_ItemsSO/Food/B"));
  EXPECT_EQ(Problems(), 1u);

  // The whole content folder holds the 8 items above plus Toys/c, so 9. The next line asks for the
  // base type within _ItemsSO and gets 10, as the theme now counts while plain.json still does
  // not.
  EXPECT_EQ(store.LoadAll<Item>("").size(), expected.size() + 1);  // Toys/c too
  EXPECT_EQ(store.LoadAll<engine::Record>("_ItemsSO").size(), expected.size() + 2);  // and "a theme"
}

TEST_F(ResourceStoreTest, ABrokenRecordNamesTheFileAndTheParsersPosition) {
  struct Case {
    const char* text;
    const char* position;
  };
  const Case cases[] = {
      {"{\n  \"type\": \"Item\",\n  \"itemSprite\": ,\n}", "line 3, column 17"},
      {"{\"type\": \"Item\"", "line 1, column 16"},
      {"\n\n\n\n[1, 2", "line 5, column 6"},
      {"", "line 1, column 1"},
  };
  // Runs on through both loops so that each text gets a fresh path. A reused path could answer
  // with the remembered failure of an earlier case.
  int n = 0;
  for (auto& c : cases) {
    const std::string path = "Broken/r" + std::to_string(n++);
    content.Write(path + ".json", c.text);
    capture->Clear();
    EXPECT_FALSE(store.Load<Item>(path));
    EXPECT_FALSE(store.Load<Item>(path));
    auto lines = capture->lines();
    // Two loads, one line. Asserted, because the checks below index into the list.
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_NE(lines[0].text.find(FileOf(path + ".json")), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find(c.position), std::string::npos) << lines[0].text;
  }

  // Parsed, but not a record: said so, and none.
  const char* notRecords[] = {"[1]", R"({"kind": "Item"})", R"({"type": 3})"};
  for (auto* text : notRecords) {
    const std::string path = "Broken/r" + std::to_string(n++);
    content.Write(path + ".json", text);
    capture->Clear();
    EXPECT_FALSE(store.Load<Item>(path)) << text;
    EXPECT_EQ(capture->Count(FileOf(path + ".json"), LogLevel::Error), 1u) << text;
  }
  content.Write("Broken/unknown.json", R"({"type": "Rocket"})");
  EXPECT_FALSE(store.LoadRecord("Broken/unknown"));
  EXPECT_EQ(capture->Count("unknown record type \"Rocket\"", LogLevel::Error), 1u);
}

TEST_F(ResourceStoreTest, FieldsOfTheWrongTypeWarnWithFileAndFieldAndUseTheDefault) {
  // Vectors and colours are strict about some lengths: two numbers are too few for a tint and
  // three too many for a size.
  content.Write("Themes/Bad.json", R"({
    "type": "Theme", "category": "one", "themeIcon": 5, "eggShellSprites": {"a": 1},
    "items": [3, "_ItemsSO/Food/Ice cream"], "masks": "Sprites/egg.png", "tags": ["ok", 2],
    "counts": [1.5, 2], "tint": [1, 1], "size": [1, 2, 3], "offset": "up", "locked": "yes",
    "intro": ["Videos/intro.mp4"], "next": {"path": "Themes/Animal"}
  })");
  auto theme = store.Load<Theme>("Themes/Bad");
  ASSERT_TRUE(theme);  // the record still loads
  // A fault inside a list is reported under the element's index, so the good elements beside it
  // are kept.
  const char* fields[] = {"category", "themeIcon", "eggShellSprites", "items[0]", "masks", "tags[1]", "counts[0]",
                          "tint",     "size",      "offset",          "locked",   "intro", "next"};
  for (auto* field : fields) {
    EXPECT_EQ(capture->Count(std::string("field \"") + field + "\"", LogLevel::Warning), 1u) << field;
  }
  // Matching the total to the 13 names above shows that no other field was complained about.
  EXPECT_EQ(capture->Count(FileOf("Themes/Bad.json"), LogLevel::Warning), std::size(fields));
  EXPECT_EQ(Problems(), std::size(fields));
  EXPECT_EQ(theme->category, -1);
  EXPECT_FALSE(theme->themeIcon);
  EXPECT_TRUE(theme->eggShellSprites.empty());
  // A bad element leaves an empty value in its slot, so later elements keep their index. A field
  // that is no list at all, such as masks, becomes an empty list.
  ASSERT_EQ(theme->items.size(), 2u);
  EXPECT_TRUE(!theme->items[0] && theme->items[1]);
  EXPECT_TRUE(theme->masks.empty());
  EXPECT_EQ(theme->tags, (std::vector<std::string>{"ok", ""}));
  EXPECT_EQ(theme->counts, (std::vector<int>{0, 2}));
  EXPECT_EQ(theme->tint, Color::White());
  // The fallback passed by Theme's Read, while the white tint above is the reader's own, as Read
  // passes none.
  EXPECT_EQ(theme->size, Vec2(7, 7));
  EXPECT_EQ(theme->offset, Vec3());
  EXPECT_FALSE(theme->locked);
  EXPECT_FALSE(theme->intro);
  EXPECT_FALSE(theme->next);
}


// Whole numbers written as 3.0 read as ints; numbers past an int's range, however far, are
// wrong-typed fields like any other.
TEST_F(ResourceStoreTest, NumbersPastAnIntsRangeWarnAndUseTheDefault) {
  // The last two numbers sit at the edge: 2147483648 is one more than an int can hold, and
  // -2147483648 is the smallest int and must be accepted.
  content.Write("Themes/Far.json", R"({
    "type": "Theme", "category": 1e47, "counts": [3.0, 1.7e47, -1e300, 2147483648.0, -2147483648.0]
  })");
  auto theme = store.Load<Theme>("Themes/Far");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->category, -1);
  // Written as a subtraction because the literal 2147483648 does not fit in an int, so negating it
  // would give a wider type.
  EXPECT_EQ(theme->counts, (std::vector<int>{3, 0, 0, 0, -2147483647 - 1}));
  for (const char* field : {"category", "counts[1]", "counts[2]", "counts[3]"})
    EXPECT_EQ(capture->Count(std::string("field \"") + field + "\"", LogLevel::Warning), 1u) << field;
  // One for category and three for counts, so 3.0 and the smallest int passed without a warning.
  EXPECT_EQ(Problems(), 4u);
}
