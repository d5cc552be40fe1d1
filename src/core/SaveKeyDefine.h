/*
 * Holds the key names and the 1 and 0 flag values used with the persistent store, giving readers
 * and writers one spelling.
 */
#pragma once
#include <cstdint>

namespace Script {

// Keys and flag values of the persistent key-value store.
struct SaveKeyDefine {
  static constexpr const char* GET_STRING_DEFAULT = "";
  static constexpr int32_t TRUE = 1;
  static constexpr int32_t FALSE = 0;
  // Key texts are part of the saved data: values stored under an old text are not found under a
  // new one.
  static constexpr const char* USER_ID = "UserId";
  static constexpr const char* ENTRY_NAME = "EntryName";
  static constexpr const char* DISABLE_TUTORIAL = "DisableTutorial";
  static constexpr const char* PLAYABLE_ALL_MODE = "PlayableAllMode";
  static constexpr const char* CLEAR_EASY = "ClearEasy";
  static constexpr const char* CLEAR_NORMAL = "ClearNormal";
  static constexpr const char* CLEAR_HARD = "ClearHard";
  static constexpr const char* CLEAR_EX = "ClearEx";
};

}  // namespace Script
