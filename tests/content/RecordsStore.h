#pragma once
// The records a scripted service keeps in memory for the scene tests: clear records as they were
// sent, listed back per level (and per player for the own board) in the order they arrived.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct RecordsStore {
  std::vector<nlohmann::json> records;

  void Keep(const std::string& body) {
    nlohmann::json record = nlohmann::json::parse(body);
    record["DataId"] = "d" + std::to_string(records.size());
    record["Timestamp"] = 1;
    records.push_back(record);
  }

  // The answer to a queryAll or queryUser address.
  std::string Query(const std::string& url) const {
    const int level = std::stoi(url.substr(url.find("Level=") + 6));
    const auto user = url.find("UserId=");
    nlohmann::json list = nlohmann::json::array();
    for (const auto& rec : records)
      if (rec["Level"] == level && (user == std::string::npos || rec["UserId"] == url.substr(user + 7)))
        list.push_back(rec);
    return nlohmann::json{{"result", list}}.dump();
  }
};
