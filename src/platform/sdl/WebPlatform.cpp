#include "platform/sdl/WebPlatform.h"

#include <emscripten/emscripten.h>

// The page reports an ended or failed game to the player (the tab cannot close itself).
EM_JS(void, dibo_report_end, (int failed, const char* why), {
  var text = why ? UTF8ToString(why) : "";
  if (Module["onGameEnded"]) Module["onGameEnded"](!!failed, text);
});

EM_JS(void, dibo_save_data_dir, (), {
  if (Module["diboStore"]) Module["diboStore"].save();
});

namespace Frontend::Web {

namespace {
constexpr const char* DATA_DIR = "/dibo-data";
}  // namespace


std::filesystem::path DataDir() { return DATA_DIR; }

void SaveDataDir() { dibo_save_data_dir(); }

std::string PageBaseUrl() {
  std::string origin = emscripten_run_script_string("String(self.location && self.location.origin || '')");
  if (origin.rfind("http://", 0) != 0 && origin.rfind("https://", 0) != 0) return "";
  return origin + "/";
}

void ReportEnded(bool failed, const std::string& why) { dibo_report_end(failed ? 1 : 0, why.c_str()); }

}  // namespace Frontend::Web
