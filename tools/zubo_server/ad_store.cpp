/*
 * Keeps the ads, devices and requests tables of one SQLite file and copies their rows into plain
 * structs for the callers. Statement wraps a prepared statement and throws when a prepare, bind or
 * step fails; Exec does the same for SQL that has no values. Once the store is built, its public
 * methods each hold mutex_ for all their database work, while Statement and Exec take no lock
 * themselves and rely on that. Record and CountListing group several writes into one transaction.
 * The counting updates only touch ads that SeedAds has already stored.
 */
#include "ad_store.hpp"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace kiblo::zubo {

namespace {

// The width is fixed and the zone is always UTC, so sorting these texts also sorts them by time,
// which the ORDER BY first_seen in Devices relies on. For example, 1700000000123 ms after the
// epoch gives "2023-11-14T22:13:20.123Z".
std::string NowText() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  // Fills a local tm instead of the static buffer std::gmtime shares between threads; Record calls
  // this before it takes the lock.
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// One prepared statement; values are bound by position, never spliced into the text.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // When this throws, the destructor does not run, but nothing is left to finalize: SQLite sets
    // the handle to null if preparing fails.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail("prepare");
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the argument may be gone by the time the
    // statement is stepped. Positions count from 1, while the columns read by Text and Int count
    // from 0.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK) {
      Fail("bind");
    }
    return *this;
  }
  Statement& Bind(int index, int value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK) Fail("bind");
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("step");
    return false;
  }
  void Run() {
    while (Step()) {
    }
    // A statement that has been stepped must be reset before it takes new values, so this is what
    // lets SeedAds and CountListing bind and run the same one in a loop.
    sqlite3_reset(stmt_);
  }
  void Reset() { sqlite3_reset(stmt_); }
  std::string Text(int column) {
    // The text is fetched before its length, because fetching may convert the value and
    // sqlite3_column_bytes then measures the converted form. The bytes are copied, since the
    // pointer is no longer valid after the next step. NULL becomes an empty string.
    const auto* text = sqlite3_column_text(stmt_, column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                           : std::string();
  }
  int Int(int column) { return sqlite3_column_int(stmt_, column); }

 private:
  [[noreturn]] void Fail(const char* what) {
    // sqlite3_errmsg describes the latest call on the connection, so it has to be read before
    // anything else uses db_.
    throw std::runtime_error(std::string("store: ") + what + ": " + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

AdEntry ReadAd(Statement& s) {
  AdEntry ad;
  ad.id = s.Int(0);
  ad.adGameStoreId = s.Int(1);
  ad.title = s.Text(2);
  ad.shortText = s.Text(3);
  ad.website = s.Text(4);
  ad.installUrl = s.Text(5);
  ad.icon = s.Text(6);
  ad.banner = s.Text(7);
  ad.video = s.Text(8);
  return ad;
}

// The order must match the column numbers 0 to 8 in ReadAd. A query that needs more columns
// appends them, as AdStats does with listed and downloads at 9 and 10.
constexpr const char* kAdColumns =
    "id, ad_game_store_id, title, short, website, install_url, icon, banner, video";

}  // namespace

AdStore::AdStore(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which holds the reason and has to be closed.
    // The message is copied first because its memory belongs to that handle.
    const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("store: cannot open " + file.string() + ": " + why);
  }
  // If another connection holds the file's lock, a statement retries for up to 5 seconds before it
  // fails as busy.
  sqlite3_busy_timeout(db_, 5000);
  // WAL with normal syncing: a commit per request without waiting for the disk each time.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  // A file that already has these tables keeps its rows and its columns: a column added to this
  // text does not reach an existing database.
  Exec(
      "CREATE TABLE IF NOT EXISTS ads ("
      " id INTEGER PRIMARY KEY, ad_game_store_id INTEGER NOT NULL, title TEXT NOT NULL,"
      " short TEXT NOT NULL, website TEXT NOT NULL, install_url TEXT NOT NULL,"
      " icon TEXT NOT NULL, banner TEXT NOT NULL, video TEXT NOT NULL,"
      " listed INTEGER NOT NULL DEFAULT 0, downloads INTEGER NOT NULL DEFAULT 0);"
      "CREATE TABLE IF NOT EXISTS devices ("
      " device_id TEXT PRIMARY KEY, country_code TEXT, region_code TEXT, device_type TEXT,"
      " os_system TEXT, screen_resolution TEXT, game_store_id TEXT, fb_token TEXT,"
      " first_seen TEXT NOT NULL, last_seen TEXT NOT NULL);"
      "CREATE TABLE IF NOT EXISTS requests ("
      " id INTEGER PRIMARY KEY AUTOINCREMENT, device_id TEXT NOT NULL, command TEXT NOT NULL,"
      " time TEXT NOT NULL);");
}

// sqlite3_close refuses to close while statements are open; here each Statement is local to a
// method and is finalized before that method returns.
AdStore::~AdStore() { sqlite3_close(db_); }

// Runs all statements in `sql`, separated by semicolons, and stops at the first that fails. The
// error text is allocated by SQLite, so it is copied before sqlite3_free.
void AdStore::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string why = message != nullptr ? message : "?";
    sqlite3_free(message);
    throw std::runtime_error("store: " + why);
  }
}

void AdStore::SeedAds(const std::vector<AdEntry>& ads) {
  std::lock_guard lock(mutex_);
  // OR IGNORE skips an id that is already stored, so seeding again at a later start keeps the
  // row's listed and downloads counts. Both are left out of the insert, and a new row starts them
  // at 0.
  Statement insert(db_,
                   "INSERT OR IGNORE INTO ads (id, ad_game_store_id, title, short, website, install_url, icon,"
                   " banner, video) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (const auto& ad : ads) {
    insert.Bind(1, ad.id).Bind(2, ad.adGameStoreId).Bind(3, ad.title).Bind(4, ad.shortText).Bind(5, ad.website);
    insert.Bind(6, ad.installUrl).Bind(7, ad.icon).Bind(8, ad.banner).Bind(9, ad.video);
    insert.Run();
  }
}

std::vector<AdEntry> AdStore::Ads(int limit, int excludeStoreId) {
  std::lock_guard lock(mutex_);
  // The exclusion applies before the limit. With store ids 7, 8, 9, 9 on ads 1 to 4, a limit of 2
  // and 7 excluded, the result is ads 2 and 3.
  Statement select(db_, (std::string("SELECT ") + kAdColumns +
                         " FROM ads WHERE ad_game_store_id <> ? ORDER BY id LIMIT ?")
                            .c_str());
  select.Bind(1, excludeStoreId).Bind(2, limit);
  std::vector<AdEntry> ads;
  while (select.Step()) ads.push_back(ReadAd(select));
  return ads;
}

void AdStore::Record(const DeviceRecord& device, const std::string& command) {
  // Taken before the lock, so time spent waiting for other threads is not counted; request times
  // may therefore be slightly out of id order.
  const std::string now = NowText();
  std::lock_guard lock(mutex_);
  Exec("BEGIN");
  try {
    // ?9 fills both first_seen and last_seen for a new device. The update branch leaves first_seen
    // out, so a known device keeps its first time while the other columns take the latest values.
    Statement upsert(db_,
                     "INSERT INTO devices (device_id, country_code, region_code, device_type, os_system,"
                     " screen_resolution, game_store_id, fb_token, first_seen, last_seen)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?9)"
                     " ON CONFLICT(device_id) DO UPDATE SET country_code = ?2, region_code = ?3,"
                     " device_type = ?4, os_system = ?5, screen_resolution = ?6, game_store_id = ?7,"
                     " fb_token = ?8, last_seen = ?9");
    upsert.Bind(1, device.get("device_id")).Bind(2, device.get("country_code")).Bind(3, device.get("region_code"));
    upsert.Bind(4, device.get("device_type")).Bind(5, device.get("os_system"));
    upsert.Bind(6, device.get("screen_resolution")).Bind(7, device.get("game_store_id"));
    upsert.Bind(8, device.get("fb_token")).Bind(9, now);
    upsert.Run();
    Statement insert(db_, "INSERT INTO requests (device_id, command, time) VALUES (?, ?, ?)");
    insert.Bind(1, device.get("device_id")).Bind(2, command).Bind(3, now);
    insert.Run();
    Exec("COMMIT");
  } catch (...) {
    // Calls SQLite directly because Exec could throw here and replace the exception being passed
    // on. The statements of the try block are already finalized at this point.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void AdStore::CountListing(const std::vector<int>& adIds) {
  std::lock_guard lock(mutex_);
  Exec("BEGIN");
  try {
    Statement update(db_, "UPDATE ads SET listed = listed + 1 WHERE id = ?");
    // An id listed twice counts twice, and an unknown id changes no row and raises no error: {5,
    // 5, 9} adds 2 to ad 5 and 1 to ad 9.
    for (const int id : adIds) update.Bind(1, id).Run();
    Exec("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void AdStore::CountDownload(int adId) {
  std::lock_guard lock(mutex_);
  Statement(db_, "UPDATE ads SET downloads = downloads + 1 WHERE id = ?").Bind(1, adId).Run();
}

std::vector<AdStore::RequestRow> AdStore::Requests() {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT device_id, command, time FROM requests ORDER BY id");
  std::vector<RequestRow> rows;
  while (select.Step()) rows.push_back({select.Text(0), select.Text(1), select.Text(2)});
  return rows;
}

// Devices and the ad counters stay, so Devices afterwards returns its rows with empty command
// maps.
void AdStore::ClearRequests() {
  std::lock_guard lock(mutex_);
  Exec("DELETE FROM requests");
}

std::vector<AdStore::DeviceRow> AdStore::Devices() {
  std::lock_guard lock(mutex_);
  std::vector<DeviceRow> rows;
  Statement select(db_,
                   "SELECT device_id, country_code, region_code, device_type, os_system, first_seen, last_seen"
                   " FROM devices ORDER BY first_seen, device_id");
  while (select.Step()) {
    rows.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4), select.Text(5),
                    select.Text(6), {}});
  }
  // One statement serves all devices, bound anew for each. A device with no requests keeps an
  // empty map, as GROUP BY yields no row for it.
  Statement counts(db_, "SELECT command, COUNT(*) FROM requests WHERE device_id = ? GROUP BY command");
  for (auto& row : rows) {
    counts.Bind(1, row.deviceId);
    while (counts.Step()) row.commands[counts.Text(0)] = counts.Int(1);
    // Without this reset the next Bind would fail, because the statement has already been stepped.
    counts.Reset();
  }
  return rows;
}

std::vector<AdStore::AdRow> AdStore::AdStats() {
  std::lock_guard lock(mutex_);
  Statement select(db_, (std::string("SELECT ") + kAdColumns + ", listed, downloads FROM ads ORDER BY id").c_str());
  std::vector<AdRow> rows;
  while (select.Step()) rows.push_back({ReadAd(select), select.Int(9), select.Int(10)});
  return rows;
}

// A command that has no stored request is absent from the map rather than present with 0.
std::map<std::string, int> AdStore::CommandTotals() {
  std::lock_guard lock(mutex_);
  Statement select(db_, "SELECT command, COUNT(*) FROM requests GROUP BY command");
  std::map<std::string, int> totals;
  while (select.Step()) totals[select.Text(0)] = select.Int(1);
  return totals;
}

}  // namespace kiblo::zubo
