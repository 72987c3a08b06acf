#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/theme.hpp"
#include "engine/scene/component.hpp"

// The player's progress in the preference store, under the asset names themselves: a theme
// holding 1 is unlocked, an item holding 1 is collected. The class-wide operations work on
// the app linked through Orvik::Common::AppLink (none linked: reads give 0, writes do
// nothing). The component writes the default unlocks on its first frame.
class DataManager : public engine::Component {
 public:
  // Unlocked at every start.
  static constexpr std::array<const char*, 6> DefaultThemes = {"Food", "Animal", "Car", "Pop_It", "Dinosaur", "Mystery"};
  static constexpr const char* AlreadyPlayKey = "alreadyPlay";
  static constexpr const char* HideCameraPopupKey = "isHideCameraPopup";

  // The catalogue, copied from GameManager on the first frame.
  std::vector<std::shared_ptr<Theme>> themes;

  // Store 1 under the name and save at once.
  static void SetUnlockedTheme(const std::string& themeName);
  // The stored value, 0 when absent.
  static int GetUnlockedTheme(const std::string& themeName);
  // Store 1 under the name and save at once.
  static void SetCollectedItem(const std::string& itemName);
  static int GetCollectedItem(const std::string& itemName);
  // Store 1 under "isHideCameraPopup" without saving (the next save carries it).
  static void SetIsHideCameraPopup();
  static int GetIsHideCameraPopup();

  // Copies the catalogue; stores 1 under each default theme, saving after each; on the very
  // first start also "alreadyPlay" = 1 and the defaults once more.
  void Start() override;
  // While a save of the progress has failed, saves again every RetrySeconds of real time, so
  // what was collected meanwhile reaches the disk once it has room again (not only at the
  // next new item).
  void Update() override;
  static constexpr double RetrySeconds = 5;

 private:
  double retryIn_ = RetrySeconds;
};
