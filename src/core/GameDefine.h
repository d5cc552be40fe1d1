#pragma once
#include <cstdint>
#include <string>

namespace Script {

// Game-wide constants. The records service addresses are functions, not constants: the base URL
// is a build setting that the command line may override, so they are built from
// Engine::Application::RecordsBaseUrl() each time they are asked for.
struct GameDefine {
  static constexpr uint32_t FPS = 50;
  static constexpr int32_t CAMERA_POSITION_Z = -10;
  static constexpr uint32_t SPRITE_WIDTH = 24;
  static constexpr uint32_t SPRITE_HEIGHT = 24;
  static constexpr const char* STATE_TYPE = "StateType";
  static constexpr const char* OBJECT_NAME_CAMERA = "Camera";
  static constexpr uint32_t FIRST_FRAME = 1;
  static constexpr int32_t MAX_DSV = 48;
  static constexpr int32_t ALERT_DSV = 4;
  static constexpr int32_t SPARK_DECREASE_DSV = 8;
  static constexpr uint32_t START_FLOOR_NUM = 1;
  static constexpr int32_t RECOVERY_ITEM_ADD_DSV_VALUE = 8;
  static constexpr int32_t TIMEOUT_SECOND = 10;
  static constexpr const char* SCENE_NAME_TITLE = "Title";
  static constexpr const char* SCENE_NAME_MENU = "Menu";
  static constexpr const char* SCENE_NAME_TUTORIAL = "Tutorial";
  static constexpr const char* SCENE_NAME_ADVENTURE = "Adventure";
  static constexpr const char* SCENE_NAME_CLEAR = "Clear";
  static constexpr const char* HEADER_NAME = "Content-Type";
  static constexpr const char* HEADER_VALUE = "application/json; charset=utf-8";

  // The base URL followed by "Prod/".
  static std::string URL_BASE();
  static std::string URL_IS_CURRENT_VERSION();
  static std::string URL_PUT_CLEAR_RECORD();
  static std::string URL_PUT_GAME_OVER_RECORD();
  static std::string URL_QUERY_ALL();
  static std::string URL_QUERY_USER();
};

}  // namespace Script
