#pragma once
// Remembers what OpenGL a display has, so a start does not pay for loading an OpenGL driver in a
// child process just to learn it again. The answer is keyed by what identifies the display and
// the installed drivers; when either changes the key changes and the display is probed afresh.
#include <filesystem>
#include <string>

namespace Frontend {

enum class GlKind : int { Unknown = 0, Hardware = 1, Software = 2 };

// $XDG_CACHE_HOME/dibo/opengl, else ~/.cache/dibo/opengl; empty when neither is known.
std::filesystem::path GlProbeCacheFile();

// The display ($DISPLAY, $WAYLAND_DISPLAY), the identity of its local server (its socket's inode
// and time: a restarted server is another one) and the OpenGL driver files' sizes and times.
std::string GlProbeKey();

// Unknown when the file is missing, damaged or written for another key.
GlKind ReadGlProbe(const std::filesystem::path& file, const std::string& key);
// Written atomically (temporary file, rename); Unknown is never stored. False when it cannot be.
bool WriteGlProbe(const std::filesystem::path& file, const std::string& key, GlKind kind);

}  // namespace Frontend
