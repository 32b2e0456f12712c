#pragma once

// A private X server (Xvfb with Mesa's software OpenGL) for tests that draw: each test starts
// its own on a display number the server picks, so tests can run side by side.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/run_vork.h"

namespace vork::render_test {

class VirtualDisplay {
 public:
  VirtualDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    server_ = fork();
    if (server_ == 0) {
      close(ready[0]);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      dup2(quiet, 2);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    if (server_ > 0) name_ = ReadDisplayNumber(ready[0]);
    close(ready[0]);
  }
  ~VirtualDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  /// False when Xvfb is missing or did not come up.
  bool ok() const { return !name_.empty(); }
  /// The value for DISPLAY, e.g. ":3".
  const std::string& name() const { return name_; }

 private:
  // Xvfb writes the number once it accepts clients; EOF means it never started.
  static std::string ReadDisplayNumber(int fd) {
    std::string number;
    for (;;) {
      pollfd wait{fd, POLLIN, 0};
      if (poll(&wait, 1, 20000) <= 0) return "";
      char c = 0;
      if (read(fd, &c, 1) != 1) return "";
      if (c == '\n') break;
      number += c;
    }
    return number.empty() ? "" : ":" + number;
  }

  pid_t server_ = -1;
  std::string name_;
};

// Mesa unloads its driver when the display closes, and what the driver's globals held is then
// reported by LeakSanitizer as leaked, from a module it can no longer name (so no suppression
// can match it). With the driver kept loaded those blocks stay reachable, and only real leaks
// are left to report.
inline std::vector<std::string> MesaLibraries() {
  std::vector<std::string> found;
  for (const char* path :
       {"/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
        "/usr/lib/aarch64-linux-gnu/libGLX_mesa.so.0",
        "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so"}) {
    if (access(path, R_OK) == 0) found.push_back(path);
  }
  return found;
}

/// Keeps Mesa loaded in this process for good.
inline void KeepMesaLoaded() {
  for (const std::string& path : MesaLibraries()) dlopen(path.c_str(), RTLD_NOW | RTLD_NODELETE);
}

/// The environment that keeps Mesa loaded in a child `vork`.
inline std::vector<std::string> KeepMesaLoadedInChild() {
  std::string preload;
  for (const std::string& path : MesaLibraries()) preload += (preload.empty() ? "" : " ") + path;
  if (preload.empty()) return {};
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The sanitizer runtime is linked in, not preloaded, so it would refuse to come second.
  return {"LD_PRELOAD=" + preload, std::string("ASAN_OPTIONS=") +
                                       (asan ? std::string(asan) + ":" : "") +
                                       "verify_asan_link_order=0"};
}

/// Runs `vork` with `arguments` on `display`, with `environment` entries ("NAME=value") added.
inline testing::VorkRun RunVorkOn(const VirtualDisplay& display,
                                  const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment = {}) {
  // run_vork.h forks and execs; the child takes this process's environment, so set it here
  // for the length of the call.
  std::vector<std::pair<std::string, std::string>> saved;
  auto set = [&saved](const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? old : std::string("\x01"));
    setenv(name.c_str(), value.c_str(), 1);
  };
  set("DISPLAY", display.name());
  std::vector<std::string> entries = KeepMesaLoadedInChild();
  entries.insert(entries.end(), environment.begin(), environment.end());
  for (const std::string& entry : entries) {
    const std::size_t equals = entry.find('=');
    set(entry.substr(0, equals), entry.substr(equals + 1));
  }
  testing::VorkRun run = testing::RunVork(arguments, "", {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
    if (it->second == "\x01") {
      unsetenv(it->first.c_str());
    } else {
      setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }
  return run;
}

}  // namespace vork::render_test
