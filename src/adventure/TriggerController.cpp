/*
 * Forwards each call to the array that Current() picks from _isAuto; the other array keeps its
 * flags across a switch.
 */
#include "adventure/TriggerController.h"

namespace Script::Common {

TriggerController::TriggerController(int allTriggerLength)
    : _manualTriggerArray(allTriggerLength), _autoTriggerArray(allTriggerLength) {}

void TriggerController::On(int triggerId) {
  Current().On(triggerId);
}

bool TriggerController::IsOn(int triggerId) const {
  return Current().IsOn(triggerId);
}

void TriggerController::OffAll() {
  Current().OffAll();
}

}  // namespace Script::Common
