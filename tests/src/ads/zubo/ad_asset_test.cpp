/*
 * Checks when an ad becomes able to show, and how store addresses and names are filtered before
 * use. An asset is either filled one creative at a time or built complete, and announces readiness
 * through its callback. Address tests cover both the check itself and the opening that depends on
 * it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/safe_call_back.hpp"
#include "ads/zubo/ad_asset.hpp"
#include "ads/zubo/ads_infor.hpp"
#include "ads/zubo/store_address.hpp"
#include "engine/image/sprite.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"

namespace {

using Orvik::Ads::AdAsset;
using Orvik::Ads::StoreAddress;

struct Host : Orvik::Ads::SafeCallBack {};

TEST(AdAsset, ItIsAbleOnceTheLastCreativeArrivesAndSaysSoOnce) {
  engine::TestApp t;
  auto& host = t.world().CreateObject("Host").AddComponent<Host>();
  Orvik::Ads::AdsInfor infor;
  infor.title = "Game";
  infor.install_url = "https://store.test/game";
  AdAsset ad(infor, "temp_video_0.mp4", host, false);
  int able = 0;
  ad.OnAble = [&] { ++able; };
  ad.SetIcon(std::make_shared<engine::Sprite>());
  ad.SetBanner(std::make_shared<engine::Sprite>());
  EXPECT_FALSE(ad.Able());
  EXPECT_EQ(able, 0);
  // Icon and banner alone were not enough; the clip completes the set and fires the callback.
  ad.SetUrlVideoClip("/data/files/temp_video_0.mp4");
  EXPECT_TRUE(ad.Able());
  EXPECT_FALSE(ad.IsDownloading());
  EXPECT_EQ(able, 1);
  // Replacing a creative on an ad that is already able does not announce it again.
  ad.SetIcon(std::make_shared<engine::Sprite>());
  EXPECT_EQ(able, 1);
  EXPECT_EQ(ad.UrlGame(), "https://store.test/game");
}

TEST(AdAsset, AReadyMadeOneIsAbleAtOnce) {
  // Null sprites do not hold back an asset built this way.
  AdAsset ad(nullptr, nullptr, "/v.mp4", "Name", "https://store.test/x");
  EXPECT_TRUE(ad.Able());
  EXPECT_FALSE(ad.IsDownloading());
  EXPECT_EQ(ad.DownloadIcon(), nullptr);
}

TEST(StoreAddress, OnlyWebPagesMayBeOpened) {
  for (const char* yes : {"https://store.test/a", "http://store.test", "HTTPS://Store.Test/a?b=c#d"})
    EXPECT_TRUE(StoreAddress::IsWebAddress(yes)) << yes;
  // Rejected are other schemes, a missing scheme or host, a space or line break inside, and a
  // single slash.
  for (const char* no : {"", "javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", "market://details?id=a",
                         "https://", "https:///path", "https://a b", "https://a\nb", "ftp://x", "//host/x", "http:/x"})
    EXPECT_FALSE(StoreAddress::IsWebAddress(no)) << no;
  engine::TestApp t;
  EXPECT_FALSE(StoreAddress::Open(t.host(), "javascript:alert(1)"));
  EXPECT_TRUE(StoreAddress::Open(t.host(), "https://store.test/a"));
  // The refused address never reached the host, so only the second call is listed.
  EXPECT_EQ(t.host().opened, (std::vector<std::string>{"https://store.test/a"}));
}

TEST(StoreAddress, NamesArePlainOneLineText) {
  EXPECT_EQ(StoreAddress::PlainName("  Sunny\nFarm\t"), "Sunny Farm");
  // Both bytes are control characters, so nothing remains.
  EXPECT_EQ(StoreAddress::PlainName(std::string("\x01\x7F", 2)), "");
  // The limit counts bytes: 3 would split the second two-byte character, so only the first is
  // kept.
  EXPECT_EQ(StoreAddress::PlainName("\xC3\xA9\xC3\xA9", 3), "\xC3\xA9");  // cut on a character boundary
}

}  // namespace
