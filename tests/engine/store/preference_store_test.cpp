/*
 * Puts a key-value store that keeps ints, floats and strings in one JSON file through saving,
 * reloading, damaged files, failed writes and a process killed in mid-save. Most tests open a
 * store on a path in a fresh temporary folder and judge it by the values it returns, the bytes on
 * disk and the lines its log captured. Loading happens in the store's constructor, so a reload is
 * simply a second store built on the same path. Changes reach the disk through Save; the last test
 * checks that the app makes that call itself when it pauses or quits.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

#include "engine/log/log.hpp"
#include "engine/log/log_sinks.hpp"
#include "engine/store/preference_store.hpp"
#include "engine/testing/test_app.hpp"
#include "temp_folder.hpp"

using engine::LogLevel;
using engine::PreferenceStore;

namespace {

// A log together with the sink that records its lines. Member initialisers run before the
// constructor body, so the sink exists by the time it is attached. Tests declare this before the
// stores that log to it, so it is destroyed after them.
struct Logged {
  engine::Log log;
  std::shared_ptr<engine::CaptureLogSink> capture = std::make_shared<engine::CaptureLogSink>();
  Logged() { log.AddSink(capture); }
};

// Searching backwards from position 0 can only match at the start, so the rfind test means "begins
// with"; preferences.json itself does not match. Directory order is unspecified, so callers first
// check that there is exactly one result before they use element 0.
std::vector<std::filesystem::path> AsideFiles(const TempFolder& folder) {
  std::vector<std::filesystem::path> out;
  for (auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().filename().string().rfind("preferences.json.corrupt-", 0) == 0) out.push_back(entry.path());
  }
  return out;
}

}  // namespace

TEST(PreferenceStore, ValuesSurviveAReloadWithTheirTypes) {
  TempFolder folder;
  const auto file = folder / "data/preferences.json";  // the folder does not exist yet
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Logged out;
  {
    // The enclosing block destroys this store before the next one opens, so the values checked
    // below can only have come from the file.
    PreferenceStore prefs(file, out.log);
    prefs.SetInt("Food", 1);
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    prefs.SetFloat("volume", 0.1f);
    prefs.SetFloat("tiny", 1.17549435e-38f);
    // JSON has no number for NaN or infinity, so these two survive only if the store writes them
    // in some other form.
    prefs.SetFloat("nan", nan);
    prefs.SetFloat("-inf", -inf);
    prefs.SetString("default_title_zubo", "Kiblo \"Eggs\" \\ ünïcode\n");
    prefs.SetString("empty", "");
    prefs.SetString("Ice cream", "key with a blank");
    prefs.SetInt("deleted", 7);
    prefs.DeleteKey("deleted");
    // A key holds one value of one type: the later SetString replaces the float, and the table
    // below expects GetFloat to fall back to its default for this key.
    prefs.SetFloat("retyped", 2.5f);
    prefs.SetString("retyped", "now text");
    ASSERT_TRUE(prefs.Save());
  }
  PreferenceStore prefs(file, out.log);
  EXPECT_EQ(prefs.GetInt("Food"), 1);
  EXPECT_EQ(prefs.GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs.GetInt("max"), std::numeric_limits<int>::max());
  // Compared exactly, not approximately: a float must come back with the same value, which needs
  // enough digits in the file.
  EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
  EXPECT_EQ(prefs.GetFloat("tiny"), 1.17549435e-38f);
  // NaN is unequal even to itself, so EXPECT_EQ could not pass here.
  EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
  EXPECT_EQ(prefs.GetFloat("-inf"), -inf);
  EXPECT_EQ(prefs.GetString("default_title_zubo"), "Kiblo \"Eggs\" \\ ünïcode\n");
  EXPECT_EQ(prefs.GetString("Ice cream"), "key with a blank");
  EXPECT_TRUE(prefs.HasKey("empty"));
  EXPECT_FALSE(prefs.HasKey("deleted"));
  EXPECT_EQ(prefs.GetString("retyped"), "now text");

  // Reading a key as a type it does not hold, or an absent key, gives the default.
  struct Case {
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Each row lists what the three getters return for one key when the defaults are -1, -1 and "?".
  // No getter converts: "Food" holds the int 1, so GetFloat gives -1 and not 1.0.
  const Case defaults[] = {
      {"volume", -1, 0.1f, "?"},
      {"Food", 1, -1, "?"},
      {"retyped", -1, -1, "now text"},
      {"absent", -1, -1, "?"},
  };
  for (auto& c : defaults) {
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(prefs.GetFloat(c.key, -1), c.asFloat) << c.key;
    EXPECT_EQ(prefs.GetString(c.key, "?"), c.asString) << c.key;
  }
  EXPECT_EQ(prefs.GetInt("absent"), 0);

  // Clearing changes the values in memory; the Save after it carries the change to the file, which
  // the temporary store below confirms.
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("Food"));
  ASSERT_TRUE(prefs.Save());
  EXPECT_FALSE(PreferenceStore(file, out.log).HasKey("Food"));
  // All three stores above share this log, so the first one must also have stayed quiet when it
  // found no file and no folder.
  EXPECT_EQ(out.capture->Count("", LogLevel::Warning) + out.capture->Count("", LogLevel::Error), 0u);
}

TEST(PreferenceStore, CorruptOrUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  // Among these are JSON cut short, text that is not JSON, valid JSON whose root is an array, and
  // binary bytes. The last needs its explicit length of 3, since building it from a plain C string
  // would stop at the leading zero byte.
  const std::string cases[] = {
      "",
      "{\"ints\": {\"Food\": 1",
      "garbage",
      "[1, 2, 3]",
      std::string("\0\xff\xfe", 3),
  };
  for (const auto& bytes : cases) {
    TempFolder folder;
    const auto file = folder / "preferences.json";
    folder.Write("preferences.json", bytes);
    Logged out;
    PreferenceStore prefs(file, out.log);
    EXPECT_FALSE(prefs.HasKey("Food"));
    EXPECT_EQ(out.capture->Count(file.string(), LogLevel::Error), 1u) << bytes;
    // The damaged file is moved, not copied: its bytes sit unchanged under the new name and the
    // original name is free again.
    auto aside = AsideFiles(folder);
    ASSERT_EQ(aside.size(), 1u) << bytes;
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
    EXPECT_FALSE(std::filesystem::exists(file));

    prefs.SetInt("Food", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(PreferenceStore(file, out.log).GetInt("Food"), 1);
    // Neither the new save nor the reload may touch what was set aside.
    EXPECT_EQ(ReadBytes(aside[0]), bytes);
  }

  // A folder where the file should be cannot be read: same treatment.
  TempFolder folder;
  const auto file = folder / "preferences.json";
  std::filesystem::create_directory(file);
  Logged out;
  PreferenceStore prefs(file, out.log);
  EXPECT_EQ(out.capture->Count(file.string(), LogLevel::Error), 1u);
  // AsideFiles matches on names alone, so it finds the renamed folder too. With the folder out of
  // the way, the Save below can create a regular file at that path.
  EXPECT_EQ(AsideFiles(folder).size(), 1u);
  prefs.SetString("k", "v");
  EXPECT_TRUE(prefs.Save());
}

TEST(PreferenceStore, AnEntryOfTheWrongShapeCostsOnlyThatEntry) {
  TempFolder folder;
  const auto file = folder / "preferences.json";
  // 2.5 is not whole and 99999999999 is past the int maximum of 2147483647, so both are dropped
  // from "ints", while "whole" is accepted because 2 is a valid float. "colours" is no section the
  // store knows, and is warned about like a bad entry.
  folder.Write("preferences.json", R"({
    "ints": {"Food": 1, "bad text": "x", "bad fraction": 2.5, "bad range": 99999999999, "Car": 1},
    "floats": {"volume": 0.5, "whole": 2, "bad float": [1]},
    "strings": {"title": "Kiblo", "bad string": 5},
    "colours": {}
  })");
  Logged out;
  PreferenceStore prefs(file, out.log);
  EXPECT_EQ(prefs.GetInt("Food"), 1);
  EXPECT_EQ(prefs.GetInt("Car"), 1);
  EXPECT_EQ(prefs.GetFloat("volume"), 0.5f);
  EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
  EXPECT_EQ(prefs.GetString("title"), "Kiblo");
  for (const char* bad : {"bad text", "bad fraction", "bad range", "bad float", "bad string", "colours"}) {
    EXPECT_FALSE(prefs.HasKey(bad)) << bad;
    EXPECT_EQ(out.capture->Count(std::string("\"") + bad + "\"", LogLevel::Warning), 1u) << bad;
  }
  // The original stays in place, and a copy is kept for good.
  EXPECT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(AsideFiles(folder).size(), 1u);
  EXPECT_EQ(ReadBytes(AsideFiles(folder)[0]), ReadBytes(file));
}

TEST(PreferenceStore, AFailedSaveIsReportedAndKeepsTheValues) {
  TempFolder folder;
  // A regular file takes the name of the parent folder, so the save fails whatever permissions the
  // test runs with.
  folder.Write("not a folder", "x");
  const auto file = folder / "not a folder/preferences.json";
  Logged out;
  PreferenceStore prefs(file, out.log);
  prefs.SetInt("Food", 1);
  EXPECT_FALSE(prefs.Save());
  // The count includes anything logged by the constructor, so merely opening a store on this path
  // must not report an error.
  EXPECT_EQ(out.capture->Count(file.string(), LogLevel::Error), 1u);
  EXPECT_EQ(prefs.GetInt("Food"), 1);
  // Saved again and again (every progress change saves): said once, not on every save.
  prefs.SetInt("Toys", 1);
  EXPECT_FALSE(prefs.Save());
  EXPECT_EQ(out.capture->Count(file.string(), LogLevel::Error), 1u);
}

TEST(PreferenceStore, KeptInMemoryOnlyWritesAndSaysNothing) {
  TempFolder folder;
  const auto file = folder / "preferences.json";
  Logged out;
  PreferenceStore prefs(file, out.log);
  prefs.KeepInMemoryOnly();
  prefs.SetInt("Food", 1);
  // False here only means that nothing was written; unlike a failed save, it comes without a log
  // line.
  EXPECT_FALSE(prefs.Save());
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(out.capture->lines().empty());
  EXPECT_EQ(prefs.GetInt("Food"), 1);
}

// Whether a save looks under way: the file's size or identity changed, or another file
// (such as a temporary one) appeared next to it.
bool SaveUnderWay(const std::filesystem::path& file, const struct stat& before) {
  struct stat now {};
  // A file that cannot be examined counts as changed. A new inode means another file was renamed
  // over this one. The two states have texts of equal length, so a different size points to a
  // partial write.
  if (stat(file.c_str(), &now) != 0 || now.st_ino != before.st_ino || now.st_size != before.st_size) return true;
  for (auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    if (entry.path() != file) return true;
  }
  return false;
}

// A child process saves two states in turn and is killed, at random moments and at moments
// when a save is seen under way: the file must always be exactly one of the two states, and
// load cleanly.
TEST(PreferenceStore, AProcessKilledDuringASaveLeavesTheOldOrTheNewFile) {
  TempFolder folder;
  std::filesystem::create_directory(folder / "data");
  const auto file = folder / "data/preferences.json";
  constexpr size_t kBlob = 256 << 10;  // large enough that a write takes a while
  // Blob and number change together, so a file that mixed the two states would match neither
  // recorded copy.
  auto setState = [](PreferenceStore& prefs, int state) {
    prefs.SetString("blob", std::string(kBlob, state ? 'b' : 'a'));
    prefs.SetInt("state", state);
  };
  engine::Log quiet;
  std::string states[2];
  {
    PreferenceStore prefs(file, quiet);
    // State 0 is saved last and is what the first child finds; that child then begins with state
    // 1, so its first save really changes the file.
    for (int state : {1, 0}) {
      setState(prefs, state);
      ASSERT_TRUE(prefs.Save());
      states[state] = ReadBytes(file);
    }
  }

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 20000);
  for (int round = 0; round < 30; ++round) {
    // The child sends one byte once its store is loaded and changed, so the parent's delay does
    // not run out while the child is still starting up.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      engine::Log childLog;
      PreferenceStore prefs(file, childLog);
      setState(prefs, 1);
      char c = 1;
      // _exit ends the child at once; returning would let a second process carry on with the test
      // and run its destructors.
      if (write(ready[1], &c, 1) != 1) _exit(1);
      // The loop ends only by the kill. The saves alternate: state 1 first, then i = 0 sets state
      // 0, i = 1 sets state 1, and so on.
      for (int i = 0;; ++i) {
        prefs.Save();
        setState(prefs, i % 2);
      }
    }
    // With the parent's copy of the write end closed, the read below returns 0 if the child dies
    // early, instead of waiting for ever.
    close(ready[1]);
    struct stat before {};
    stat(file.c_str(), &before);
    char c = 0;
    const bool started = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    // Even rounds kill after a random 0 to 20 ms. Odd rounds poll without sleeping, since a save
    // may be visible only briefly, and give up after 5 seconds.
    if (round % 2 == 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    } else {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!SaveUnderWay(file, before) && std::chrono::steady_clock::now() < deadline) {
      }
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting ensures that the child is gone before the file is read. The assertions come after
    // this, so a failing one cannot leave the child running.
    waitpid(child, &status, 0);
    ASSERT_TRUE(started) << "round " << round;
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;

    const std::string now = ReadBytes(file);
    // ASSERT_TRUE with a byte count keeps a failure from printing two strings of over 256 KB each.
    ASSERT_TRUE(now == states[0] || now == states[1]) << "round " << round << ": " << now.size() << " bytes";
  }
  Logged out;
  PreferenceStore prefs(file, out.log);
  const int state = prefs.GetInt("state", -1);
  ASSERT_TRUE(state == 0 || state == 1);
  EXPECT_EQ(prefs.GetString("blob"), std::string(kBlob, state ? 'b' : 'a'));
  EXPECT_EQ(out.capture->Count("", LogLevel::Error), 0u);
}

// Going to the background and quitting save the store, after the components have heard of
// it, so what their hooks write is kept too.
TEST(PreferenceStore, SavedWhenTheAppPausesOrQuits) {
  // The hooks set values but do not save, so these reach the file only if the app saves after
  // calling them.
  struct Writer : engine::Component {
    void OnApplicationPause(bool paused) override { context().prefs().SetInt("paused", paused ? 1 : 0); }
    void OnApplicationQuit() override { context().prefs().SetInt("quit", 1); }
  };
  struct Case {
    const char* name;
    void (*act)(engine::App&);
    const char* hookKey;
  };
  const Case cases[] = {
      {"pause", [](engine::App& a) { a.Pause(true); }, "paused"},
      {"quit", [](engine::App& a) { a.Quit(); }, "quit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      engine::TestApp t({.contentDir = {}, .dataDir = folder.path()});
      t.world().CreateObject("W").AddComponent<Writer>();
      t.app().prefs().SetString("progress", "egg 3");
      t.Step();
      c.act(t.app());
      Logged out;
      // Opened while the app is still alive, so a save made during its destruction could not make
      // this pass.
      PreferenceStore saved(t.app().prefs().file(), out.log);
      EXPECT_EQ(saved.GetString("progress"), "egg 3");
      EXPECT_EQ(saved.GetInt(c.hookKey), 1);
    }
  }
}
