#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/input/input.h"
#include "platform/window/window.h"

namespace vork {
namespace {

// The keys the game reads, by the names it reads them under.
const char* KeyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_RETURN:
      return "return";
    case SDLK_TAB:
      return "tab";
    case SDLK_SPACE:
      return "space";
    default:
      break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    static const char* const kLetters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                           "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                           "s", "t", "u", "v", "w", "x", "y", "z"};
    return kLetters[key - SDLK_a];
  }
  return nullptr;
}

// The SDL video drivers that can reach a screen from this environment, best first.
std::string ScreenDrivers() {
  std::string drivers;
  auto add = [&drivers](const char* name) {
    drivers += (drivers.empty() ? "" : ",") + std::string(name);
  };
  if (SDL_getenv("DISPLAY")) add("x11");
  if (SDL_getenv("WAYLAND_DISPLAY")) add("wayland");
  if (std::filesystem::exists("/dev/dri")) add("KMSDRM");
  return drivers;
}

class SdlWindow : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer) : window_(window), renderer_(renderer) {}
  ~SdlWindow() override {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool PumpEvents(Input& input) override {
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) open = false;
      if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && !event.key.repeat) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11) ToggleFullscreen();
        if (const char* name = KeyName(event.key.keysym.sym)) {
          input.FeedKey(name, event.type == SDL_KEYDOWN);
        }
      }
    }
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    input.SetScreenSize(width, height);
    return open;
  }

  void Present() override {
    // Until the renderer exists the frame is a plain dark floor colour.
    SDL_SetRenderDrawColor(renderer_, 24, 26, 30, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
  }

  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  void ToggleFullscreen() override {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
};

}  // namespace

Result<std::unique_ptr<Window>> OpenWindow(const WindowSettings& settings) {
  using Opened = Result<std::unique_ptr<Window>>;
  // Only drivers that show something on a screen; SDL would otherwise fall back to one that
  // draws nowhere, and its libraries print their own complaints about the missing display.
  if (!SDL_getenv("SDL_VIDEODRIVER")) {
    const std::string drivers = ScreenDrivers();
    if (drivers.empty()) return Opened::Fail("no display to open a window on (DISPLAY is not set)");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Opened::Fail(std::string("no display to open a window on (") + SDL_GetError() + ")");
  }
  // SDL falls back to drivers that draw nowhere; a player would see nothing, so only take them
  // when asked for by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    return Opened::Fail("no display to open a window on (set DISPLAY, or run --headless)");
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_Quit();
    return Opened::Fail("cannot open a window (" + reason + ")");
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return Opened::Fail("cannot draw into the window (" + reason + ")");
  }
  return Opened::Ok(std::make_unique<SdlWindow>(window, renderer));
}

}  // namespace vork
