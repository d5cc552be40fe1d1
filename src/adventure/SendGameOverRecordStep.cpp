#include "adventure/SendGameOverRecordStep.h"

#include <nlohmann/json.hpp>

#include "core/GameDefine.h"
#include "core/ValueManager.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"

namespace Script::AdventureScene {

void SendGameOverRecordStep::OnStart(EventContainer&) {
  SendHttpRequest();
  isEnd = true;
}

void SendGameOverRecordStep::SendHttpRequest() {
  nlohmann::ordered_json body;
  body["Level"] = static_cast<uint32_t>(ValueManager::GetModeSelect());
  body["RecordFrame"] = ValueManager::GetRecordFrame();
  body["InvadeNum"] = ValueManager::GetInvadeNum();
  body["UserId"] = ValueManager::GetUserId();
  body["Version"] = Engine::Application::Version();
  Engine::HttpRequest request;
  request.method = Engine::HttpRequest::Method::Put;
  request.url = GameDefine::URL_PUT_GAME_OVER_RECORD();
  request.body = body.dump();
  request.timeoutSeconds = GameDefine::TIMEOUT_SECOND;
  // Nobody waits for the answer: a lost game-over record changes nothing in the game.
  Engine::HttpClient::Current().Send(std::move(request));
}

}  // namespace Script::AdventureScene
