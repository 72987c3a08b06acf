/*
 * Prepares an app in which the offer dialog can be made, and gives the tests helpers that open it,
 * read its label and tap or look up its parts by path under Root.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "ads/reward_interstitial_popup.hpp"
#include "common/app_link.hpp"
#include "core/game_record_types.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/testing/test_app.hpp"
#include "engine/ui/text.hpp"
#include "scenes/reward_inter_popup_template.hpp"

// The offer dialog on the headless app with the shipped content and its real template.
struct OfferPopupRun {
  static constexpr const char* Root = "Reward inter popup";

  engine::TestApp t{engine::TestApp::Options{KIBLO_CONTENT_DIR, {}}};
  Orvik::Common::AppLink::Scope link{t.app()};
  int ran = 0;

  OfferPopupRun() {
    // Both registrations come before the first Instance call, which gives null when the template
    // is unknown.
    GameRecordTypes::Register(t.app().resources());
    RewardInterPopupTemplate::Register(t.app().templates());
  }

  Orvik::Ads::RewardInterstitialPopup& Popup() {
    auto* popup = Orvik::Ads::RewardInterstitialPopup::Instance();
    EXPECT_TRUE(popup);
    return *popup;
  }
  void Open(const std::string& banner = "New themes") {
    Popup().OpenDialog([this] { ++ran; }, banner);
  }
  std::string Label() { return Popup()._runAdsText->text; }
  bool Tap(const std::string& part) { return t.Tap(std::string(Root) + "/" + part); }
  bool Shown(const std::string& path) {
    // A part that is missing counts as not shown, just like an inactive one.
    auto* o = t.Find(std::string(Root) + "/" + path);
    return o && o->activeInHierarchy();
  }
};
