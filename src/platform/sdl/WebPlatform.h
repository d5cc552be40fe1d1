#pragma once
// What only the browser build has: its storage, its address and its page. Compiled for
// the browser alone; main() and App reach it under __EMSCRIPTEN__.
#include <filesystem>
#include <string>

namespace Frontend {

namespace Web {

// The folder the page keeps in the browser's persistent storage (IndexedDB), filled from it
// before main() runs.
std::filesystem::path DataDir();

// Saves the folder to the browser's storage. Saves never overlap: a call during one runs another
// once it is done, so the last write always reaches the storage.
void SaveDataDir();

// The page's own origin with a trailing "/", or "" when the page has none (a file:// page).
std::string PageBaseUrl();

// Tells the page that the game has ended (failed: stopped by an error, with why), so it can say
// so: a browser tab cannot close itself.
void ReportEnded(bool failed, const std::string& why);

}  // namespace Web
}  // namespace Frontend
