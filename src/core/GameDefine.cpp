/*
 * Builds the records service addresses by appending a path to the configured base URL. "Prod/" is
 * joined on directly, so the base has to bring its own trailing slash.
 */
#include "core/GameDefine.h"

#include "platform/Application.h"

namespace Script {

std::string GameDefine::URL_BASE() {
  return Engine::Application::RecordsBaseUrl() + "Prod/";
}
std::string GameDefine::URL_IS_CURRENT_VERSION() {
  return URL_BASE() + "isCurrentVersion";
}
std::string GameDefine::URL_PUT_CLEAR_RECORD() {
  return URL_BASE() + "putClear";
}
std::string GameDefine::URL_PUT_GAME_OVER_RECORD() {
  return URL_BASE() + "putGameOver";
}
std::string GameDefine::URL_QUERY_ALL() {
  return URL_BASE() + "queryAll";
}
std::string GameDefine::URL_QUERY_USER() {
  return URL_BASE() + "queryUser";
}

}  // namespace Script
