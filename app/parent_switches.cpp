/*
 * Copies the two settings into static flags that the whole program shares; a later call overwrites
 * them, and only an off switch is logged.
 */
#include "app/parent_switches.hpp"

#include "engine/log/log.hpp"
#include "flow/parental_gate.hpp"
#include "gameplay/item_name_voice.hpp"

namespace kiblo {

void ParentSwitches::Apply(bool spokenNames, bool parentalGate, engine::Log& log) {
  ItemNameVoice::Enabled = spokenNames;
  ParentalGate::Enabled = parentalGate;
  if (!spokenNames) log.Info("Switched off: the items' spoken names");
  if (!parentalGate) log.Info("Switched off: the parental gate (store pages open at once)");
}

}  // namespace kiblo
