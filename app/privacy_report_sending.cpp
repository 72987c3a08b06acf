/*
 * Appends two sections to the report: the device record, then the destinations. The ad network's
 * settings are read first because both sections depend on them for the address and the
 * switched-off state. The record is built as a DataPost from the host's device facts, and that one
 * object feeds both the table rows and the JSON body. What cannot be read becomes a sentence or a
 * placeholder in the report, so one missing source does not stop the rest.
 */
#include "app/privacy_report_sending.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "ads/const_value.hpp"
#include "ads/zubo/data_post.hpp"
#include "ads/zubo/zubo_ads_config.hpp"
#include "app/settings_file.hpp"
#include "app/window_memory.hpp"
#include "engine/log/log.hpp"
#include "engine/backend/host/host_facts.hpp"
#include "engine/backend/host/linux_host.hpp"

namespace kiblo {

namespace {

namespace fs = std::filesystem;
using Orvik::Ads::ConstValue;
using Orvik::Ads::DataPost;
using Orvik::Ads::ZuboAdsConfig;

// Given to the DataPost in place of the push token, so the body can be shown whole. The token file
// is only tested for existence, and its content is not read here.
constexpr const char* kNotShown = "(not shown)";

// A missing or unreadable file gives an empty string, the same as an empty first line. Trailing
// blanks and carriage returns go, so a line of blanks counts as empty too.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

// The network's settings record of the content folder, or none with the reason. Read as the
// record reader reads it (a missing field has its default), without the scene machinery a
// resource store needs.
std::optional<ZuboAdsConfig> ReadConfig(const fs::path& content, std::string* problem) {
  if (content.empty()) {
    *problem = "The game's content folder was not found (pass --content-dir DIR), so the ad server's address and "
               "this game's store id are not known here.";
    return std::nullopt;
  }
  const fs::path file = content / (std::string(ZuboAdsConfig::AssetName) + ".json");
  std::ifstream in(file, std::ios::binary);
  // The last argument turns parse exceptions off: damaged text, or the empty text of a file that
  // did not open, gives a discarded value instead.
  const nlohmann::json j = nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), {}}, nullptr, false);
  // The iterators above read the buffer directly and leave the stream's state alone, so reaching
  // the end does not set off the first test. is_object has to come before value(), which throws on
  // anything but an object.
  if (!in || j.is_discarded() || !j.is_object() || j.value("type", "") != ZuboAdsConfig::TypeName) {
    *problem = "The ad network's settings (" + file.string() +
               ") cannot be read, so the ad server's address and this game's store id are not known here.";
    return std::nullopt;
  }
  // Both helpers test contains first, because [] on a const object needs the key to exist, and
  // then the type, because get would throw on a wrong one. A field of the wrong type therefore
  // counts as missing: "useDevServer": "yes" reads as false.
  auto flag = [&](const char* key) { return j.contains(key) && j[key].is_boolean() && j[key].get<bool>(); };
  auto text = [&](const char* key, std::string fallback) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : fallback;
  };
  ZuboAdsConfig config;
  config.useDevServer = flag("useDevServer");
  config.isBlockAds = flag("isBlockAds");
  config.devServerUrl = text("devServerUrl", ZuboAdsConfig::URL_Dev);
  // An address that is present but empty is treated like a missing one.
  if (config.devServerUrl.empty()) config.devServerUrl = ZuboAdsConfig::URL_Dev;
  // Empty means that no lookup address is set, and the destinations then have no row for it.
  config.geolocationUrl = text("geolocationUrl", "");
  // A desktop is not Android: the store id is the iOS one, as ZuboAdsConfig::GameStoreId picks.
  if (j.contains("gameStoreIdIos") && j["gameStoreIdIos"].is_number_integer())
    config.gameStoreIdIos = j["gameStoreIdIos"].get<int32_t>();
  return config;
}

}  // namespace

void PrivacyReportSending::Add(const PrivacyReport::Sources& sources, PrivacyReport& report) {
  const fs::path& data = sources.dataDir;
  std::string config_problem;
  // When there is no config, config_problem holds the reason, and it takes the place of the
  // paragraph about the address further down.
  const std::optional<ZuboAdsConfig> config = ReadConfig(sources.contentDir, &config_problem);

  PrivacyReport::Section record;
  record.id = "device-record";
  record.title = "The device record sent to the ad server";
  record.columns = {"Field", "Value as sent", "Where it comes from"};

  // The device id is a keyed hash of the machine id (or, without one, of a random secret the
  // game keeps in the data folder); the host would make that secret when there is none, and
  // this report writes nothing, so it says so instead.
  std::error_code ec;
  // Either file is enough. This decides whether the host may be asked for the device facts at all,
  // and also the wording of the device_id row.
  const bool has_secret =
      !FirstLine(sources.machineIdFile).empty() || !FirstLine(data / "device-secret").empty();
  engine::LinuxHost::Options host_options;
  host_options.dataDir = data;
  host_options.contentDir = sources.contentDir;
  host_options.machineIdFile = sources.machineIdFile;
  host_options.osReleaseFile = sources.osReleaseFile;
  // These two options keep the host free of side effects: it is told not to make the data folder,
  // and the network probe answers offline without touching the network.
  host_options.makeDataDir = false;
  host_options.networkProbe = [] { return false; };
  engine::LinuxHost host(host_options);
  engine::DeviceInfo device;
  if (has_secret) {
    device = host.deviceInfo();
  } else {
    // The host is not asked in this case, so the kind and the operating system are filled in by
    // hand and the other facts keep their defaults.
    device.deviceKind = "Desktop";
    device.operatingSystem = engine::OperatingSystemDescription(sources.osReleaseFile);
  }
  std::string problem;
  const auto window = WindowMemory::Load(data / WindowMemory::kFileName, &problem);
  // Without a window record that can be loaded, 1280 x 720 stands in, and the screen_resolution
  // row then says it is the default window.
  const int width = window ? window->width : 1280, height = window ? window->height : 720;
  // With ec given, a path that cannot be examined yields false instead of an exception.
  const bool has_token = fs::is_regular_file(data / "messaging" / "token", ec);
  const std::string store_id = config ? std::to_string(config->GameStoreId()) : "";
  // Nothing is looked up, so the location is passed as Unknown, matching what the paragraph on the
  // country and region tells the reader.
  DataPost post(DataPost::Unknown, DataPost::Unknown, device, width, height, store_id, kNotShown);
  // Has to be set before the rows and ToJson read the post, so that the table and the body agree.
  if (!has_secret) post.device_id = "(none yet)";

  // Also false when the settings are unknown, so it says something only where config is set; both
  // uses below are inside such a branch.
  const bool blocked = config && config->IsBlockAds();
  if (config) {
    // KEY is a literal word here: the real access key is not put into the report.
    const std::string address = config->URL() + "/COMMAND/?access_token=KEY";
    record.paragraphs.push_back(
        std::string(blocked ? "The in-house ad network is switched off in this game's settings, so nothing is sent. "
                              "Were it on, this record would be"
                            : "While the game is online, this record is") +
        " the body of every request to the studio's in-house ad server: a POST to " + address +
        ", where COMMAND is " + ConstValue::Token + " (once a run, to register), " + ConstValue::AdGet +
        " (the list of ads), " + ConstValue::AdImpression + " and " + ConstValue::AdCount + " (an ad was shown) or " +
        ConstValue::AdClick + " (an ad was tapped), and KEY is the game's access key (not shown).");
  } else {
    record.paragraphs.push_back(config_problem);
  }
  record.paragraphs.push_back(
      "The country and region come from a location lookup at the start of a run; this report looks nothing up, so "
      "they show what is sent when the lookup fails. The push token is sent too; it is a secret and not shown here.");
  record.rows = {
      {"device_id", post.device_id,
       has_secret ? "a keyed hash (HMAC-SHA256) of this computer's machine id with the game's own key: the same for "
                    "this game on this computer, useless to others, and never the machine id itself"
                  : "none yet: the game makes it at its first start"},
      {"email", post.email, "the same placeholder on every computer: no one's address is sent"},
      {"country_code", post.country_code, "the location lookup"},
      {"region_code", post.region_code, "the location lookup"},
      {"year_of_birth", post.year_of_birth, "a fixed value: no one is asked"},
      {"gender", post.gender, "a fixed value: no one is asked"},
      {"device_type", post.device_type, "the kind of device"},
      {"brand", post.brand, "not known on a desktop"},
      {"manufacturer", post.manufacturer, "not known on a desktop"},
      {"os_system", post.os_system, "the operating system and its version"},
      {"os_version", post.os_version, "not known on a desktop"},
      {"screen_resolution", post.screen_resolution,
       std::string("the game window's size in pixels when the request is made; here ") +
           (window ? "the size the window was left at" : "the default window")},
      {"game_store_id", post.game_store_id, config ? "this game's number in the studio's store" : "not known here"},
      {"fb_token", kNotShown,
       has_token ? "the push token kept in messaging/token: it exists, and is a secret"
                 : "the push token: none yet (the game makes one at its first start)"},
      {"fb_topic", post.fb_topic, "a fixed value"},
  };
  record.verbatim = post.ToJson();
  record.verbatimIntro = "The body as it is sent (the push token left out):";
  // The record is moved from here on and must not be used again. The order of these two pushes is
  // the order of the sections in both output forms.
  report.sections.push_back(std::move(record));

  PrivacyReport::Section where;
  where.id = "destinations";
  where.title = "Where the game connects";
  where.columns = {"Address", "What goes there", "When"};
  engine::Log quiet;  // the settings' own problems are a line of the settings part already
  // One flag words both the paragraph and the store page row, so the two cannot contradict each
  // other.
  const bool gate = SettingsFile::Load(data / SettingsFile::kFileName, quiet).parentalGate;
  where.paragraphs.push_back(
      std::string("Everything the game sends or opens. There are no purchases in the game. ") +
      (gate ? "No store page or other program opens without a grown-up: the parental gate comes first."
            : "The parental gate is switched off in settings.json: a tap on an ad or the \"more games\" corner opens "
              "the store page at once."));
  // Without settings the server's address is unknown, so its rows are left out while the five
  // below are added regardless. With settings the table has six rows, or seven when a lookup
  // address is set.
  if (config) {
    where.rows.push_back({config->URL() + "/...", "the device record above",
                          blocked ? "never: the in-house network is switched off"
                                  : "while online: at the start of play, and when an in-house ad is shown or tapped"});
    if (!config->geolocationUrl.empty())
      where.rows.push_back({config->geolocationUrl + "/json/",
                            "nothing but the request; like any server it sees the computer's internet address",
                            "once a run, before the first request to the ad server"});
  }
  where.rows.push_back({"the picture and video addresses in the ad server's list", "nothing but the request",
                        "to download the ads' pictures and videos into files/"});
  where.rows.push_back({"a store page of another of the studio's games, in the web browser", "what the browser sends",
                        gate ? "only when a grown-up passes the parental gate after a tap on an ad or the \"more games\" corner"
                             : "at a tap on an ad or the \"more games\" corner"});
  where.rows.push_back({"none: the AdMob ads", "nothing: they come from a test-ad network inside the game", "-"});
  where.rows.push_back({"none: analytics", "nothing: the events stay in analytics/events.jsonl", "-"});
  where.rows.push_back({"none: push messages", "nothing: the push token is made on this computer", "-"});
  report.sections.push_back(std::move(where));
}

}  // namespace kiblo
