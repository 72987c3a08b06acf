#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ad_entry.hpp"
#include "device_record.hpp"

struct sqlite3;

namespace kiblo::zubo {

// The server's SQLite store: the catalogue, the devices seen and every accepted command.
// Thread-safe (one connection behind a lock); every statement takes its values as bound
// parameters. Failures throw std::runtime_error.
class AdStore {
 public:
  struct RequestRow {
    std::string deviceId;
    std::string command;
    std::string time;  // UTC, ISO 8601 with milliseconds
  };
  struct DeviceRow {
    std::string deviceId;
    std::string countryCode;
    std::string regionCode;
    std::string deviceType;
    std::string osSystem;
    std::string firstSeen;
    std::string lastSeen;
    std::map<std::string, int> commands;
  };
  struct AdRow {
    AdEntry ad;
    int listed = 0;     // times put in an "ad-get" answer
    int downloads = 0;  // creative files of this ad served
  };

  explicit AdStore(const std::filesystem::path& file);
  ~AdStore();
  AdStore(const AdStore&) = delete;
  AdStore& operator=(const AdStore&) = delete;

  // Adds the catalogue entries whose id is not stored yet; stored ones are kept as they are.
  void SeedAds(const std::vector<AdEntry>& ads);
  // The catalogue in id order, at most `limit` entries (-1: all), leaving out `excludeStoreId`.
  std::vector<AdEntry> Ads(int limit, int excludeStoreId);

  // Stores one accepted command: the device (inserted or refreshed) and the request.
  void Record(const DeviceRecord& device, const std::string& command);
  void CountListing(const std::vector<int>& adIds);
  void CountDownload(int adId);

  std::vector<RequestRow> Requests();
  void ClearRequests();
  std::vector<DeviceRow> Devices();
  std::vector<AdRow> AdStats();
  std::map<std::string, int> CommandTotals();

 private:
  void Exec(const char* sql);

  std::mutex mutex_;
  sqlite3* db_ = nullptr;
};

}  // namespace kiblo::zubo
