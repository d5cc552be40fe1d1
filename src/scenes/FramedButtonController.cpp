/*
 * Finds the button's parts by child path on activation, then changes their opacity and the
 * collider together. While blinking, the fixed step flips between the two looks, reading the
 * current one from the fill's opacity instead of a flag. The look can only be changed once
 * activation has filled the part pointers.
 */
#include "scenes/FramedButtonController.h"

#include <stdexcept>
#include <string>

#include "presentation/Utility.h"

namespace Script::MenuScene {

namespace {
// Throws on a missing child or component, naming the button and path, so OnActivate never stores a
// null part.
template <class T>
T* Required(const Engine::GameObject& root, const std::string& path) {
  Engine::GameObject* o = root.FindChild(path);
  T* c = o ? o->GetComponent<T>() : nullptr;
  if (!c) throw std::logic_error("button " + root.name + " lacks " + path);
  return c;
}
}  // namespace

void FramedButtonController::OnActivate() {
  const auto& o = gameObject();
  const std::string area = std::string(OBJECT_NAME_AREA) + "/";
  _tm = Required<Engine::TextLabel>(o, OBJECT_NAME_TEXT);
  _frameLeft = Required<Engine::Sprite>(o, area + OBJECT_NAME_AREA_FRAME_LEFT);
  _frameCenter = Required<Engine::Sprite>(o, area + OBJECT_NAME_AREA_FRAME_CENTER);
  _frameRight = Required<Engine::Sprite>(o, area + OBJECT_NAME_AREA_FRAME_RIGHT);
  _fill = Required<Engine::Sprite>(o, area + OBJECT_NAME_AREA_FILL);
  _collider = Required<Engine::BoxCollider2D>(o, OBJECT_NAME_COLLIDER);
}

// Resetting the count puts the first flip a full interval away: with an interval of 4, flips come
// on steps 4, 8 and 12.
void FramedButtonController::StartBlinking() {
  _frameCount = 0;
  _isBlinking = true;
}

// Keeps whichever look the last flip left, collider included.
void FramedButtonController::StopBlinking() { _isBlinking = false; }

void FramedButtonController::SetOpacityAll(float opacity) {
  Utility::SetOpacity(*_tm, opacity);
  Utility::SetOpacity(*_frameLeft, opacity);
  Utility::SetOpacity(*_frameCenter, opacity);
  Utility::SetOpacity(*_frameRight, opacity);
  Utility::SetOpacity(*_fill, opacity);
}

void FramedButtonController::SetEnable() {
  SetOpacityAll(1.0f);
  _collider->enabled = true;
}

void FramedButtonController::SetDisable() {
  SetOpacityAll(0.5f);
  _collider->enabled = false;
}

void FramedButtonController::OnFixedStep() {
  if (!_isBlinking) return;
  _frameCount += 1;
  if (_frameCount % BLINKING_INTERVAL != 0) return;
  if (Utility::IsOpacityFull(*_fill))
    SetDisable();
  else
    SetEnable();
}

}  // namespace Script::MenuScene
