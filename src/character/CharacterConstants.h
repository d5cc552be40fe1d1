/*
 * Supplies the names that DiboController::FillContainer passes to FindChild on activation. A name
 * with no matching child stops activation with std::logic_error, so a text changed here must
 * change in the object tree too.
 */
#pragma once

namespace Script::Dibo {

// Names of the child objects the character looks up under its own object ("Num" under "Speech").
struct SpecificDefine {
  static constexpr const char* OBJECT_NAME_SPRITE = "Sprite";
  static constexpr const char* OBJECT_NAME_ARROW_LEFT = "ArrowLeft";
  static constexpr const char* OBJECT_NAME_ARROW_LEFT_DOWN = "ArrowLeftDown";
  static constexpr const char* OBJECT_NAME_ARROW_LEFT_UP = "ArrowLeftUp";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT = "ArrowRight";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT_DOWN = "ArrowRightDown";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT_UP = "ArrowRightUp";
  static constexpr const char* OBJECT_NAME_ARROW_DOWN = "ArrowDown";
  static constexpr const char* OBJECT_NAME_ARROW_UP = "ArrowUp";
  // From here on the texts end in "Active" but fill the srArrowSelect fields: "ArrowLeftActive"
  // becomes srArrowSelectLeft, which ShowArrowSelect lights when the character faces left.
  static constexpr const char* OBJECT_NAME_ARROW_LEFT_ACTIVE = "ArrowLeftActive";
  static constexpr const char* OBJECT_NAME_ARROW_LEFT_DOWN_ACTIVE = "ArrowLeftDownActive";
  static constexpr const char* OBJECT_NAME_ARROW_LEFT_UP_ACTIVE = "ArrowLeftUpActive";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT_ACTIVE = "ArrowRightActive";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT_DOWN_ACTIVE = "ArrowRightDownActive";
  static constexpr const char* OBJECT_NAME_ARROW_RIGHT_UP_ACTIVE = "ArrowRightUpActive";
  static constexpr const char* OBJECT_NAME_ARROW_DOWN_ACTIVE = "ArrowDownActive";
  static constexpr const char* OBJECT_NAME_ARROW_UP_ACTIVE = "ArrowUpActive";
  static constexpr const char* OBJECT_NAME_SPEECH = "Speech";
  // Searched from the Speech object, not from the character, so it carries no parent path. Its
  // animator receives the mine count.
  static constexpr const char* OBJECT_NAME_SPEECH_NUM = "Num";
  static constexpr const char* OBJECT_NAME_DSV_ALERT = "DsvAlert";
};

}  // namespace Script::Dibo
