#include "adventure/SendGameOverRecordStep.h"

#include "platform/HttpClient.h"
#include "records/RecordsRequests.h"

namespace Script::AdventureScene {

void SendGameOverRecordStep::OnStart(EventContainer&) {
  SendHttpRequest();
  isEnd = true;
}

void SendGameOverRecordStep::SendHttpRequest() {
  // Nobody waits for the answer: a lost game-over record changes nothing in the game.
  Engine::HttpClient::Current().Send(RecordsRequests::PutGameOverOfThisRun());
}

}  // namespace Script::AdventureScene
