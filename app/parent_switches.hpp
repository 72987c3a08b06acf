#pragma once

namespace engine {
class Log;
}

namespace kiblo {

// The settings a parent keeps for the child's sake: the items' spoken names and the parental
// gate before a store page, both on unless the settings file says otherwise. Set for the
// whole run before the first scene; what is switched off is logged.
class ParentSwitches {
 public:
  static void Apply(bool spokenNames, bool parentalGate, engine::Log& log);
};

}  // namespace kiblo
