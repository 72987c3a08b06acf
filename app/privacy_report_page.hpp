#pragma once
#include <string>
#include <string_view>

#include "app/privacy_report.hpp"

namespace kiblo {

// The privacy report as plain text for a terminal, and as one HTML page that needs nothing
// else (its style inside, no scripts, pictures, fonts or links out). Whatever the report
// read from files is shown as text: escaped for HTML, and control characters written as
// \xNN in both forms, so a value can neither add markup nor steer a terminal.
class PrivacyReportPage {
 public:
  static constexpr const char* Title = "Kiblo Surprise Eggs: what the game keeps and sends";

  static std::string Text(const PrivacyReport& report);
  static std::string Html(const PrivacyReport& report);

  // &, <, >, " and ' as entities, control characters as \xNN.
  static std::string EscapeHtml(std::string_view text);
  // Control characters (tab and line breaks too) as \xNN; everything else unchanged.
  static std::string Printable(std::string_view text);
};

}  // namespace kiblo
