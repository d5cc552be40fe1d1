#pragma once
#include "adventure/TriggerArray.h"

namespace Script::Common {

// The scene triggers: a manual array fed by touches, keys and the controller, and an auto array
// that a scripted player can feed instead. Every operation acts on the auto array while auto
// control is on.
class TriggerController {
 public:
  explicit TriggerController(int allTriggerLength);

  void On(int triggerId);
  bool IsOn(int triggerId) const;
  void OffAll();

  void EnableAutoControl() { _isAuto = true; }
  void DisableAutoControl() { _isAuto = false; }
  bool IsAuto() const { return _isAuto; }

  TriggerArray& Manual() { return _manualTriggerArray; }
  TriggerArray& Auto() { return _autoTriggerArray; }

 private:
  TriggerArray& Current() { return _isAuto ? _autoTriggerArray : _manualTriggerArray; }
  const TriggerArray& Current() const { return _isAuto ? _autoTriggerArray : _manualTriggerArray; }

  TriggerArray _manualTriggerArray;
  TriggerArray _autoTriggerArray;
  bool _isAuto = false;
};

}  // namespace Script::Common
