/*
 * Checks FileLib's downloads against a fake HTTP client and its file functions against the data
 * folder of a headless app. A fake answer carries a body and the number of frames it takes, which
 * makes the progress values and the completing frame exact. Download tests step frames and then
 * look at the Outcome filled by the callbacks, the error lines in the log and the files on disk.
 * Save, copy and delete return an error code, so EXPECT_FALSE on them means success, while on
 * CheckFileOnDisk it means that there is no such file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/file_lib.hpp"
#include "engine/log/log.hpp"
#include "engine/net/fake_http_client.hpp"
#include "engine/scene/world.hpp"
#include "file_lib_fixture.hpp"

namespace {

using engine::FakeHttpAnswer;
using engine::LogLevel;
using Orvik::Common::FileLib;

// Lends the fake client to the app for one test. The client is destroyed before the app in the
// base class, so TearDown has to take it back first.
struct Downloads : FileLibFixture {
  engine::FakeHttpClient http;
  void SetUp() override { t.app().SetHttp(&http); }
  void TearDown() override { t.app().SetHttp(nullptr); }
};

TEST_F(Downloads, TextReportsProgressEveryFrameFromTheFrameItIsSent) {
  http.Answer("http://ip.test/json/", FakeHttpAnswer::Ok(R"({"countryCode":"VN"})", 4));
  Outcome o;
  FileLib::DownloadText(host, "http://ip.test/json/", TextDone(o), Progress(o));
  EXPECT_EQ(o.progress, (std::vector<float>{0}));  // sent and first reported at once
  for (int frame = 1; frame < 4; ++frame) t.Step();
  // An answer of 4 frames reports 0/4 in the call and 1/4 to 3/4 in the next three frames. The
  // fourth step completes it, and no report of 1 is made.
  EXPECT_EQ(o.progress, (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(o.completions, 0);
  t.Step();
  EXPECT_EQ(o.completions, 1);
  EXPECT_TRUE(o.ok);
  EXPECT_EQ(o.text, R"({"countryCode":"VN"})");
  // Further frames must not complete the same download twice.
  t.RunFor(0.5);
  EXPECT_EQ(o.completions, 1);
}

// Each kind of failure: onComplete(false, none) and one error line "Error: " + the reason.
TEST_F(Downloads, FailuresCompleteWithNothingAndOneErrorLine) {
  http.Answer("http://cdn.test/404.png", FakeHttpAnswer::Status(404, "not here"));
  http.Answer("http://cdn.test/page.png", FakeHttpAnswer::Ok("<html>not a picture</html>"));
  // The first 40 bytes hold the PNG signature and the whole header chunk (8 + 25 = 33), so the
  // data looks like a picture and fails only when decoded.
  http.Answer("http://cdn.test/cut.png", FakeHttpAnswer::Ok(PngBody().substr(0, 40)));
  http.Answer("http://cdn.test/500.txt", FakeHttpAnswer::Status(500));
  http.Answer("http://cdn.test/404.mp4", FakeHttpAnswer::Status(404));
  struct Case {
    const char* url;
    char kind;  // t text, i image, v video
    const char* line;
  };
  // No answer is set for nowhere.test, which the fake client treats as a host it cannot resolve.
  // The truncated picture is matched by the prefix alone, so the decoder's wording may change.
  const Case cases[] = {
      {"http://cdn.test/404.png", 'i', "Error: HTTP/1.1 404"},
      {"http://cdn.test/page.png", 'i', "Error: not a PNG or JPEG image"},
      {"http://cdn.test/cut.png", 'i', "Error: "},
      {"http://nowhere.test/a.png", 'i', "Error: Could not resolve host"},
      {"http://cdn.test/500.txt", 't', "Error: HTTP/1.1 500"},
      {"http://nowhere.test/a.txt", 't', "Error: Could not resolve host"},
      {"http://cdn.test/404.mp4", 'v', "Error: HTTP/1.1 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    t.logs().Clear();
    Outcome o;
    // A starting value, so that finding none afterwards proves the callback passed none. Image
    // callbacks do not touch the text, hence the exception below.
    o.text = "untouched";
    if (c.kind == 'i') FileLib::DownloadTexture(host, c.url, SpriteDone(o));
    if (c.kind == 't') FileLib::DownloadText(host, c.url, TextDone(o));
    if (c.kind == 'v') FileLib::DownloadAndSaveVideo(host, c.url, "ad.mp4", TextDone(o));
    t.RunFor(0.1);
    EXPECT_EQ(o.completions, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.sprite, nullptr);
    if (c.kind != 'i') {
      EXPECT_EQ(o.text, std::nullopt);
    }
    // An assertion, because the message of the next check reads the last log line, and there has
    // to be one.
    ASSERT_EQ(t.logs().Count("", LogLevel::Error), 1u);
    EXPECT_EQ(t.logs().Count(c.line, LogLevel::Error), 1u) << t.logs().lines().back().text;
  }
  // The video that failed must not leave an empty or partial file behind.
  EXPECT_FALSE(FileLib::CheckFileOnDisk("ad.mp4"));
}

TEST_F(Downloads, AnImageBecomesASpriteOverTheWholeTexturePivotBottomLeft) {
  http.Answer("http://cdn.test/icon.png", FakeHttpAnswer::Ok(PngBody(), 2));
  Outcome o;
  FileLib::DownloadTexture(host, "http://cdn.test/icon.png", SpriteDone(o), Progress(o));
  t.RunFor(0.1);
  // These assertions stop the test before a missing sprite or texture is dereferenced below.
  ASSERT_EQ(o.completions, 1);
  ASSERT_TRUE(o.ok);
  ASSERT_NE(o.sprite, nullptr);
  ASSERT_NE(o.sprite->texture, nullptr);
  EXPECT_EQ(o.sprite->texture->width(), 3);
  EXPECT_EQ(o.sprite->texture->height(), 2);
  EXPECT_EQ(o.sprite->rect, (engine::Rect{0, 0, 3, 2}));
  EXPECT_EQ(o.sprite->pivot, (engine::Vec2{0, 0}));
  EXPECT_EQ(o.sprite->pixelsPerUnit, 100);
  // Two frames give 0/2 and 1/2. As with text, completion takes the place of a report of 1.
  EXPECT_EQ(o.progress, (std::vector<float>{0, 0.5f}));
  EXPECT_EQ(t.logs().Count("", LogLevel::Error), 0u);
}

TEST_F(Downloads, AVideoIsWrittenBeforeItsCallback) {
  const std::string body(300000, 'v');
  http.Answer("http://cdn.test/ad.mp4", FakeHttpAnswer::Ok(body, 3));
  // A file of the same name is already there: saving a download replaces it, unlike CopyFile,
  // which refuses an existing target.
  ASSERT_FALSE(FileLib::SaveFileOnDisk("temp_video_0.mp4", Bytes("old video")));
  Outcome o;
  bool onDiskAtCallback = false;
  FileLib::DownloadAndSaveVideo(host, "http://cdn.test/ad.mp4", "temp_video_0.mp4",
                                [&](bool ok, std::optional<std::string> path) {
                                  // TextDone only builds a callback, so it is called here at once
                                  // to fill the outcome.
                                  TextDone(o)(ok, std::move(path));
                                  // Read inside the callback, since a look at the disk after
                                  // RunFor could not tell whether the write came before or after
                                  // it.
                                  auto bytes = FileLib::LoadFileOnDisk("temp_video_0.mp4");
                                  onDiskAtCallback = FileLib::CheckFileOnDisk("temp_video_0.mp4") && bytes &&
                                                     Text(*bytes) == body;
                                });
  t.RunFor(0.1);
  ASSERT_EQ(o.completions, 1);
  EXPECT_TRUE(o.ok);
  EXPECT_TRUE(onDiskAtCallback);
  EXPECT_EQ(o.text, FileLib::ConvertShortPathToFullPath("temp_video_0.mp4"));
  EXPECT_EQ(o.text, (t.dataDir() / "files/temp_video_0.mp4").string());
}

TEST_F(Downloads, AVideoForAShortPathOutsideTheFileAreaIsNotFetched) {
  Outcome o;
  FileLib::DownloadAndSaveVideo(host, "http://cdn.test/ad.mp4", "../preferences.json", TextDone(o));
  EXPECT_EQ(o.completions, 0);  // never inside the call
  t.RunFor(0.1);
  EXPECT_EQ(o.completions, 1);
  EXPECT_FALSE(o.ok);
  // The path is checked before the request is made, so nothing goes out for a file that could not
  // be saved.
  EXPECT_TRUE(http.sent().empty());
  EXPECT_EQ(t.logs().Count("Error: refused \"../preferences.json\"", LogLevel::Error), 1u);
}

TEST_F(Downloads, ADestroyedHostEndsTheDownloadWithoutCallbacks) {
  http.Answer("http://cdn.test/slow.mp4", FakeHttpAnswer::Ok("video", 30));
  Outcome o;
  FileLib::DownloadAndSaveVideo(host, "http://cdn.test/slow.mp4", "slow.mp4", TextDone(o), Progress(o));
  t.RunFor(0.1);
  const size_t reports = o.progress.size();
  t.world().Destroy(&hostObject);
  t.RunFor(1);
  EXPECT_EQ(o.completions, 0);
  // One more report is allowed, for a frame in which the host was already on its way out.
  EXPECT_LE(o.progress.size(), reports + 1);
  // The request itself is dropped too, not just its callbacks.
  EXPECT_EQ(http.abandoned(), 1);
  EXPECT_FALSE(FileLib::CheckFileOnDisk("slow.mp4"));
}

TEST_F(Downloads, WithoutAnHttpClientADownloadFailsOnTheNextFrame) {
  t.app().SetHttp(nullptr);
  Outcome o;
  FileLib::DownloadText(host, "http://ip.test/json/", TextDone(o));
  // A failure known from the start still waits for a frame, so a caller can finish its own set-up
  // before the callback runs.
  EXPECT_EQ(o.completions, 0);
  t.Step();
  EXPECT_EQ(o.completions, 1);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(t.logs().Count("Error: no HTTP client", LogLevel::Error), 1u);
}

using FileArea = FileLibFixture;

TEST_F(FileArea, FullPathsAreThePersistentDataFolderAndFiles) {
  EXPECT_EQ(FileLib::ConvertShortPathToFullPath("default_icon.png"), t.dataDir().string() + "/files/default_icon.png");
}

TEST_F(FileArea, SaveLoadCheckAndDelete) {
  EXPECT_FALSE(FileLib::CheckFileOnDisk("default_banner.png"));
  std::error_code error;
  // The reason comes back through the optional second argument. A missing file is an ordinary
  // result and is not logged, as the error count at the end shows.
  EXPECT_EQ(FileLib::LoadFileOnDisk("default_banner.png", &error), std::nullopt);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(FileLib::DeleteFile("default_banner.png"));  // missing: no error

  // Going from 17 bytes to none shows that a save replaces the whole file. An empty file loads as
  // an empty vector, which is different from no value.
  for (const std::string content : {"first", "second and longer", ""}) {
    ASSERT_FALSE(FileLib::SaveFileOnDisk("default_banner.png", Bytes(content)));
    auto read = FileLib::LoadFileOnDisk("default_banner.png");
    ASSERT_TRUE(read);
    EXPECT_EQ(Text(*read), content);
  }
  EXPECT_TRUE(FileLib::CheckFileOnDisk("default_banner.png"));
  ASSERT_FALSE(FileLib::SaveFileOnDisk("ads/0/banner.png", Bytes("deep")));  // subfolders are made
  EXPECT_TRUE(FileLib::CheckFileOnDisk("ads/0/banner.png"));
  EXPECT_FALSE(FileLib::CheckFileOnDisk("ads"));  // a folder is not a file
  EXPECT_FALSE(FileLib::DeleteFile("default_banner.png"));
  EXPECT_FALSE(FileLib::CheckFileOnDisk("default_banner.png"));
  EXPECT_EQ(t.logs().Count("", LogLevel::Error), 0u);
}

TEST_F(FileArea, CopyOntoAnExistingFileFailsAndSucceedsAfterDeletingIt) {
  ASSERT_FALSE(FileLib::SaveFileOnDisk("temp_video_0.mp4", Bytes("new video")));
  ASSERT_FALSE(FileLib::SaveFileOnDisk("default_video.mp4", Bytes("old video")));

  // A copy does not overwrite: it returns file_exists, logs one line and leaves the target as it
  // was. To replace a file, delete the target first, as the next step does.
  EXPECT_EQ(FileLib::CopyFile("temp_video_0.mp4", "default_video.mp4"), std::errc::file_exists);
  EXPECT_EQ(Text(*FileLib::LoadFileOnDisk("default_video.mp4")), "old video");
  EXPECT_EQ(t.logs().Count("FileLib: cannot copy", LogLevel::Error), 1u);

  EXPECT_FALSE(FileLib::DeleteFile("default_video.mp4"));
  EXPECT_FALSE(FileLib::CopyFile("temp_video_0.mp4", "default_video.mp4"));
  EXPECT_EQ(Text(*FileLib::LoadFileOnDisk("default_video.mp4")), "new video");
  EXPECT_EQ(Text(*FileLib::LoadFileOnDisk("temp_video_0.mp4")), "new video");

  // A missing source must not leave a new target behind.
  EXPECT_EQ(FileLib::CopyFile("missing.mp4", "other.mp4"), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(FileLib::CheckFileOnDisk("other.mp4"));
}

TEST_F(FileArea, ShortPathsThatWouldLeaveTheAreaAreRefused) {
  // With the folder in place, a path such as files/../preferences.json could really be opened, so
  // the refusals below come from the check on the path and not from a missing folder.
  std::filesystem::create_directories(t.dataDir() / "files");
  const std::string outside = (t.dataDir() / "preferences.json").string();
  for (const std::string& bad : {std::string("../preferences.json"), std::string("a/../../x"), std::string(".."),
                                outside, std::string("")}) {
    SCOPED_TRACE(bad);
    t.logs().Clear();
    EXPECT_EQ(FileLib::SaveFileOnDisk(bad, Bytes("x")), std::errc::invalid_argument);
    EXPECT_EQ(FileLib::LoadFileOnDisk(bad), std::nullopt);
    EXPECT_FALSE(FileLib::CheckFileOnDisk(bad));
    EXPECT_EQ(FileLib::DeleteFile(bad), std::errc::invalid_argument);
    EXPECT_EQ(FileLib::CopyFile(bad, "copy"), std::errc::invalid_argument);
    // There is no file named copy, yet the error is invalid_argument: both paths are checked
    // before the source is looked for.
    EXPECT_EQ(FileLib::CopyFile("copy", bad), std::errc::invalid_argument);
    // One line for each of the six calls above, including the load and the check, whose return
    // values do not say why they failed.
    EXPECT_EQ(t.logs().Count("FileLib: refused \"" + bad + "\": a short path must stay inside the file area",
                             LogLevel::Error),
              6u);
  }
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "preferences.json"));
  // Where a/../../x would end up: one level above the file area.
  EXPECT_FALSE(std::filesystem::exists(t.dataDir() / "x"));
  EXPECT_TRUE(FileLib::SaveFileOnDisk("a..b.png", Bytes("dots inside a name are fine")) == std::error_code());
}

TEST_F(FileArea, SpritesToPngBytesAndBack) {
  auto sprite = FileLib::ConvertBytesToSprite(Bytes(PngBody()));
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, 3, 2}));
  EXPECT_EQ(sprite->pivot, (engine::Vec2{0, 0}));
  // A sprite over part of the texture still gives the whole texture.
  sprite->rect = {1, 0, 1, 1};
  // The encoder takes the texture and ignores the rect, so the narrowed 1 x 1 sprite comes back as
  // 3 x 2 with the same pixels.
  auto again = FileLib::ConvertBytesToSprite(FileLib::ConvertSpriteToBytes(*sprite));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->texture->pixels(), sprite->texture->pixels());
  EXPECT_EQ(again->rect, (engine::Rect{0, 0, 3, 2}));

  // Unreadable bytes give a null sprite and a log line, so callers have to test the result.
  EXPECT_EQ(FileLib::ConvertBytesToSprite(Bytes("not a picture")), nullptr);
  EXPECT_EQ(t.logs().Count("FileLib: the bytes are not an image we can read", LogLevel::Error), 1u);
}

// A plain TEST without the fixture, so no AppLink::Scope is alive and there is no data folder to
// build a path from. Each function reports that through its own return value. It relies on the
// scopes of other tests having ended with their fixtures.
TEST(FileLibUnlinked, WithNoAppThereIsNoFileArea) {
  EXPECT_EQ(FileLib::ConvertShortPathToFullPath("a.png"), "");
  EXPECT_EQ(FileLib::SaveFileOnDisk("a.png", {}), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(FileLib::CheckFileOnDisk("a.png"));
  EXPECT_EQ(FileLib::LoadFileOnDisk("a.png"), std::nullopt);
}

}  // namespace
