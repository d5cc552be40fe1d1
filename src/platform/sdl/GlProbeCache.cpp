/*
 * Stores one probe result as three text lines: header, key, kind. A caller takes the path from
 * GlProbeCacheFile and the key from GlProbeKey and gives both to ReadGlProbe; after a fresh probe
 * the same pair goes to WriteGlProbe. The functions share no state but the file, and a missing
 * path, file or match comes back as Unknown or false.
 */
#include "platform/sdl/GlProbeCache.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#ifndef __EMSCRIPTEN__
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Frontend {

namespace {

// ReadGlProbe compares this line whole, so changing the text turns stored files into Unknown;
// change it when the line layout changes.
constexpr const char* HEADER = "dibo-opengl 1";

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

#ifndef __EMSCRIPTEN__
// "dev:inode:size:mtime" of a path, or "-" when it does not exist.
std::string Identity(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return "-";
  std::ostringstream s;
  s << st.st_dev << ':' << st.st_ino << ':' << st.st_size << ':' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
  return s.str();
}

// The local X server's socket for ":N" or ":N.S" (absent for a remote display).
std::string XSocket(const std::string& display) {
  if (display.empty() || display[0] != ':') return "";
  // For ":1.0" the dot is at 2, so one character, "1", is taken; without a dot the count is huge
  // and substr runs to the end.
  std::string n = display.substr(1, display.find('.') - 1);
  if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return "";
  return "/tmp/.X11-unix/X" + n;
}

std::string WaylandSocket(const std::string& name) {
  if (name.empty()) return "";
  if (name[0] == '/') return name;
  std::string dir = Env("XDG_RUNTIME_DIR");
  return dir.empty() ? "" : dir + "/" + name;
}
#endif

}  // namespace

std::filesystem::path GlProbeCacheFile() {
  std::string base = Env("XDG_CACHE_HOME");
  if (!base.empty()) return std::filesystem::path(base) / "dibo" / "opengl";
  std::string home = Env("HOME");
  if (!home.empty()) return std::filesystem::path(home) / ".cache" / "dibo" / "opengl";
  return {};
}

std::string GlProbeKey() {
  std::ostringstream key;
  std::string display = Env("DISPLAY"), wayland = Env("WAYLAND_DISPLAY");
  key << "display=" << display << " wayland=" << wayland << " video=" << Env("SDL_VIDEODRIVER")
      << " glvendor=" << Env("__GLX_VENDOR_LIBRARY_NAME") << " mesa=" << Env("LIBGL_ALWAYS_SOFTWARE")
      << Env("MESA_LOADER_DRIVER_OVERRIDE") << Env("GALLIUM_DRIVER");
#ifndef __EMSCRIPTEN__
  key << " x=" << Identity(XSocket(display)) << " w=" << Identity(WaylandSocket(wayland));
  // The driver libraries a GL context would load: an updated or newly installed driver re-probes.
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu", "/usr/lib/aarch64-linux-gnu", "/usr/lib64", "/usr/lib"}) {
    std::string d = dir;
    std::string glx = Identity(d + "/libGLX_mesa.so.0"), nv = Identity(d + "/libGLX_nvidia.so.0"),
                dri = Identity(d + "/dri");
    // The first directory holding at least one of the three ends the search. A missing one is
    // recorded as "-", so installing it there later changes the key.
    if (glx == "-" && nv == "-" && dri == "-") continue;
    key << " " << d << "=" << glx << "," << nv << "," << dri;
    break;
  }
#endif
  return key.str();
}

GlKind ReadGlProbe(const std::filesystem::path& file, const std::string& key) {
  if (file.empty()) return GlKind::Unknown;
  std::ifstream in(file);
  std::string header, storedKey, kind;
  if (!std::getline(in, header) || header != HEADER) return GlKind::Unknown;
  if (!std::getline(in, storedKey) || storedKey != key) return GlKind::Unknown;
  if (!std::getline(in, kind)) return GlKind::Unknown;
  if (kind == "hardware") return GlKind::Hardware;
  if (kind == "software") return GlKind::Software;
  return GlKind::Unknown;
}

bool WriteGlProbe(const std::filesystem::path& file, const std::string& key, GlKind kind) {
  // ReadGlProbe takes the key back with a single getline, so a newline inside it would push the
  // kind off its line.
  if (file.empty() || kind == GlKind::Unknown || key.find('\n') != std::string::npos) return false;
  std::error_code ec;
  // A failure here is noticed below: without the directory the stream does not open and false is
  // returned.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path tmp = file;
#ifndef __EMSCRIPTEN__
  // The process id keeps two programs that start together from writing into one temporary file.
  tmp += ".tmp" + std::to_string(::getpid());
#else
  tmp += ".tmp";
#endif
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << HEADER << '\n' << key << '\n' << (kind == GlKind::Hardware ? "hardware" : "software") << '\n';
    // Flushing brings a full disk to light in the stream state before the rename could put a
    // cut-off file in place.
    out.flush();
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (!ec) return true;
  std::filesystem::remove(tmp, ec);
  return false;
}

}  // namespace Frontend
