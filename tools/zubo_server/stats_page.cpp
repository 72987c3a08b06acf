/*
 * Builds the stats page as one HTML string from three AdStore queries: command totals, devices and
 * ads. The store is read before any HTML is written, and the tables follow in that order. Command
 * columns are driven by one shared name list, so headings and cells line up.
 */
#include "stats_page.hpp"

#include <array>
#include <sstream>

#include "engine/net/html_escape.hpp"

namespace kiblo::zubo {

namespace {

using engine::EscapeHtml;

// The order here is the column order. ZuboServer accepts commands by a list of its own, so a new
// command must be added to both to be answered and shown.
constexpr std::array<const char*, 5> kCommands{"token", "ad-get", "ad-impression", "ad-count", "ad-click"};

// A command that was not counted has no entry and shows as 0; find leaves the const map as it is.
int Count(const std::map<std::string, int>& counts, const char* key) {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

}  // namespace

std::string StatsPage::Render(AdStore& store) {
  const auto totals = store.CommandTotals();
  const auto devices = store.Devices();
  const auto ads = store.AdStats();
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Zubo ad server</title>"
          "<style>body{font-family:sans-serif}table{border-collapse:collapse;margin-bottom:2em}"
          "td,th{border:1px solid #999;padding:2px 8px;text-align:left}</style></head><body>\n"
          "<h1>Zubo ad server</h1>\n<h2>Commands</h2>\n<table><tr>";
  for (const char* c : kCommands) page << "<th>" << c << "</th>";
  page << "</tr><tr>";
  for (const char* c : kCommands) page << "<td>" << Count(totals, c) << "</td>";
  page << "</tr></table>\n<h2>Devices (" << devices.size() << ")</h2>\n"
       << "<table><tr><th>device</th><th>country</th><th>region</th><th>kind</th><th>system</th>"
          "<th>first seen</th><th>last seen</th>";
  for (const char* c : kCommands) page << "<th>" << c << "</th>";
  page << "</tr>\n";
  // With no devices the table keeps its heading row and the title says 0.
  for (const auto& d : devices) {
    page << "<tr><td>" << EscapeHtml(d.deviceId) << "</td><td>" << EscapeHtml(d.countryCode) << "</td><td>"
         << EscapeHtml(d.regionCode) << "</td><td>" << EscapeHtml(d.deviceType) << "</td><td>"
         << EscapeHtml(d.osSystem) << "</td><td>" << EscapeHtml(d.firstSeen) << "</td><td>"
         << EscapeHtml(d.lastSeen) << "</td>";
    // Same loop as in the heading row, so a device that sent only "token" still gets five cells.
    for (const char* c : kCommands) page << "<td>" << Count(d.commands, c) << "</td>";
    page << "</tr>\n";
  }
  // The commands carry no ad identifier, so impressions, counts and clicks are known per
  // device; per ad the server knows how often it was listed and its creatives fetched.
  page << "</table>\n<h2>Ads (" << ads.size() << ")</h2>\n"
       << "<table><tr><th>id</th><th>store id</th><th>title</th><th>install address</th>"
          "<th>listed</th><th>creatives served</th></tr>\n";
  for (const auto& a : ads) {
    page << "<tr><td>" << a.ad.id << "</td><td>" << a.ad.adGameStoreId << "</td><td>" << EscapeHtml(a.ad.title)
         << "</td><td>" << EscapeHtml(a.ad.installUrl) << "</td><td>" << a.listed << "</td><td>" << a.downloads
         << "</td></tr>\n";
  }
  page << "</table>\n</body></html>\n";
  return page.str();
}

}  // namespace kiblo::zubo
