#pragma once

#include <string>

#include "ad_store.hpp"

namespace kiblo::zubo {

// The studio's page at "/": devices, commands and ads as plain HTML tables. Everything
// that came from a client (or the catalogue) is escaped.
class StatsPage {
 public:
  static std::string Render(AdStore& store);
};

}  // namespace kiblo::zubo
