/*
 * Sets up a window, the engine, the game's UI and the reference renderer, and draws the same game
 * state through either renderer, timed or read back as a picture. Play brings the game to a state
 * by running a script; the frame and picture methods then draw that state without advancing it.
 * OwnDisplay starts an X server first if none is named in the environment. Callers have to check
 * problem() before anything else, since after a failed opening the other members stay null.
 */
#include "render_stage.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

#include "app/ui_script_hooks.h"
#include "content/scenes.h"
#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/render/renderer.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr int kWidth = 1280, kHeight = 720;  // (pixels)
constexpr double kFrame = 1.0 / 60;          // (s) of the game between scripted frames

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since)
      .count();
}

}  // namespace

// Starts Xvfb, which picks a free display number itself and writes it, ended by a newline, to the
// pipe named by -displayfd. If no number arrives, DISPLAY stays unset.
OwnDisplay::OwnDisplay() {
  if (std::getenv("DISPLAY")) return;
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
    // _exit and not exit: the child must not run the parent's exit handlers or flush its copied
    // output buffers.
    _exit(127);
  }
  // With the parent's writing end closed, a server that dies early ends the read at once;
  // otherwise the poll below would wait out its 20 seconds.
  close(ready[1]);
  std::string number;
  char c = 0;
  pollfd wait{ready[0], POLLIN, 0};
  while (poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
}

OwnDisplay::~OwnDisplay() {
  // server_ is -1 when no server was started or the fork failed, and kill(-1) would signal every
  // process it is allowed to.
  if (server_ <= 0) return;
  kill(server_, SIGTERM);
  waitpid(server_, nullptr, 0);
}

RenderStage::RenderStage() {
  WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  // Waiting for the screen's refresh would otherwise count in the frame times.
  settings.vsync = false;
  auto opened = OpenWindow(settings);
  if (!opened) {
    problem_ = opened.error();
    return;
  }
  window_ = std::move(opened).value();
  engine_ = std::make_unique<Engine>(std::make_unique<MemoryStore>());
  engine_->input().SetScreenSize(kWidth, kHeight);
  engine_->scenes().SetWaitForBackgroundLoads(true);
  RegisterScenes(engine_->scenes());
  ui_ = std::make_unique<UiOverlay>(*engine_);
  window_->renderer().SetOverlayPainter(
      [this](Overlay2D& overlay, int width, int height) { ui_->Paint(overlay, width, height); });
  reference_ = std::make_unique<ReferenceRenderer>();
}

RenderStage::~RenderStage() {
  // The GL objects go while the window's context is still there, the scene before the UI.
  reference_.reset();
  // The painter uses ui_ through `this`, so it is taken away before ui_ goes.
  if (window_) window_->renderer().SetOverlayPainter(nullptr);
  engine_.reset();
  ui_.reset();
  window_.reset();
}

std::string RenderStage::Play(const std::string& script) {
  engine_->scenes().LoadNow(engine_->scenes().IndexOf("GameScene"));
  std::istringstream text(script);
  auto commands = ParseScript(text, kFrame);
  if (!commands) return commands.error();
  ScriptHooks hooks;
  AddUiScriptHooks(hooks);
  hooks.step_frame = [this] { engine_->Frame(kFrame); };
  std::ostringstream out, err;
  ScriptRunner runner(*engine_, std::move(hooks), out, err);
  if (runner.Run(commands.value()) != 0) return err.str();
  return "";
}

void RenderStage::DrawGame() {
  window_->renderer().Render(&engine_->scene(), kWidth, kHeight);
}

void RenderStage::DrawReference(bool with_scene) {
  ui_->Paint(reference_overlay_, kWidth, kHeight);
  reference_->Draw(with_scene ? &engine_->scene() : nullptr, reference_overlay_, kWidth, kHeight);
  // Emptied after each drawing, so the next Paint starts from nothing instead of adding to this
  // frame's quads.
  reference_overlay_.Clear();
}

double RenderStage::GameFrame() {
  const auto start = std::chrono::steady_clock::now();
  DrawGame();
  const auto shown = std::chrono::steady_clock::now();
  window_->Present();
  // Part of the returned time, not an addition to it: 6 ms of drawing and 4 ms of showing return
  // about 10, with 4 kept here.
  present_ms_ = Milliseconds(shown);
  return Milliseconds(start);
}

double RenderStage::ReferenceFrame(bool with_scene) {
  const auto start = std::chrono::steady_clock::now();
  DrawReference(with_scene);
  window_->Present();
  return Milliseconds(start);
}

Image RenderStage::GamePicture() {
  DrawGame();
  // Read before Present, as the back buffer's contents are undefined after a swap.
  Image picture = window_->renderer().ReadPixels();
  window_->Present();
  return picture;
}

Image RenderStage::ReferencePicture(bool with_scene) {
  DrawReference(with_scene);
  Image picture = window_->renderer().ReadPixels();
  window_->Present();
  return picture;
}

}  // namespace vork
