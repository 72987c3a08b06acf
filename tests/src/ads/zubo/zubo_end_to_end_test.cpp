/*
 * Checks the download chain against the local ad server, first with good answers and then with
 * spoiled ones. Both tests start the inventory, step the game until every listed ad is able, and
 * then compare three views of the run: the commands and devices the server recorded, the files on
 * disk and the game's log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/file_lib.hpp"
#include "engine/image/sprite.hpp"
#include "engine/image/texture.hpp"
#include "tests/src/ads/zubo/end_to_end_fixture.hpp"

namespace {

using Orvik::Ads::ZuboAdsManager;
using Orvik::Common::FileLib;

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as empty,
// and substr(4, 4) on it then throws.
std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(EndToEnd, TheGameRegistersFetchesTheListAndDownloadsTheCreatives) {
  auto& inventory = StartInventory();
  ASSERT_TRUE(RunUntil([&] { return AllAble(inventory); })) << serverLog.str();

  EXPECT_EQ(Commands(), (std::map<std::string, int>{{"ad-get", 1}, {"token", 1}}));
  auto devices = server->store().Devices();
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].deviceId, t.host().deviceInfo().uniqueIdentifier);
  EXPECT_EQ(devices[0].countryCode, "US");  // from the server's own /json/
  EXPECT_EQ(devices[0].regionCode, "CA");

  const auto& ads = inventory.AdsStats().Data();
  // Must hold before the loop, which reads both lists with the same index.
  ASSERT_EQ(inventory.ListAdAssets().size(), ads.size());
  ASSERT_GE(ads.size(), 2u);
  for (size_t i = 0; i < ads.size(); ++i) {
    SCOPED_TRACE(ads[i].title);
    const auto& ad = *inventory.ListAdAssets()[i];
    EXPECT_EQ(ad.NameGame(), ads[i].title);
    EXPECT_EQ(ad.UrlGame(), ads[i].install_url);
    // The part after the last slash: an address ending in /creatives/a.mp4 gives a.mp4, the name
    // of the source file.
    const std::string served = ads[i].video_url.substr(ads[i].video_url.rfind('/') + 1);
    EXPECT_EQ(ReadAll(ad.FullPathVideoClip()), ReadAll(std::filesystem::path(KIBLO_ZUBO_CREATIVES_DIR) / served));
    EXPECT_GT(ad.Icon()->texture->width(), 0);
  }
  for (const char* file : {"default_icon.png", "default_banner.png", "default_video.mp4"})
    EXPECT_TRUE(FileLib::CheckFileOnDisk(file)) << file;
  EXPECT_EQ(t.logs().Count("Download fail"), 0u);
}

TEST_F(EndToEnd, SpoiledCreativesAreRetriedOnTheirScheduleAndNothingBrokenIsKept) {
  const std::vector<std::string> names = {"bubble_pop_icon.png", "bubble_pop_banner.png", "bubble_pop_video.mp4",
                                          "star_catcher_banner.png"};
  auto& faults = server->faults();
  // The number is how many answers get spoiled, so 2, 2 and 1 here return as the logged failure
  // counts below. Faults are set before the inventory starts, so that the first requests meet
  // them.
  ASSERT_EQ(faults.Set("bubble_pop_icon.png", kiblo::zubo::Fault::TruncatedPng, 2, names), "");
  ASSERT_EQ(faults.Set("bubble_pop_video.mp4", kiblo::zubo::Fault::CorruptMp4, 2, names), "");
  ASSERT_EQ(faults.Set("star_catcher_banner.png", kiblo::zubo::Fault::Reset, 1, names), "");
  ASSERT_EQ(faults.Set("json", kiblo::zubo::Fault::NotJson, 1, names), "");
  auto& inventory = StartInventory();
  // Manual time runs ahead of the wall clock here, so the waits of 2 and 5 s pass quickly.
  ASSERT_TRUE(RunUntil([&] { return AllAble(inventory); }, 0.25)) << serverLog.str();

  // The geolocation answer was spoiled, yet the device is still registered, with this fallback
  // country.
  EXPECT_EQ(server->store().Devices().at(0).countryCode, "Unknow");
  EXPECT_EQ(t.logs().Count("Download fail: icon"), 2u);
  EXPECT_EQ(t.logs().Count("Download fail: video clip"), 2u);
  EXPECT_EQ(t.logs().Count("Download fail: banner"), 1u);
  EXPECT_TRUE(t.logs().Contains("Will Request after 5s, retry=2, name=icon"));
  for (size_t i = 0; i < inventory.ListAdAssets().size(); ++i) {
    const auto& video = inventory.ListAdAssets()[i]->FullPathVideoClip();
    // An MP4 file opens with a 4-byte box size followed by the box type, so bytes 4 to 7 tell a
    // real head from a corrupt one.
    EXPECT_EQ(ReadAll(video).substr(4, 4), "ftyp") << video;
  }
  EXPECT_EQ(ReadAll(FileLib::ConvertShortPathToFullPath("default_video.mp4")).substr(4, 4), "ftyp");
}

}  // namespace
