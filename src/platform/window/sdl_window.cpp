#include <SDL.h>

#include <filesystem>
#include <string>

#include "platform/input/input.h"
#include "platform/render/renderer.h"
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
    if (!drivers.empty()) drivers += ',';
    drivers += name;
  };
  if (SDL_getenv("DISPLAY")) add("x11");
  if (SDL_getenv("WAYLAND_DISPLAY")) add("wayland");
  if (std::filesystem::exists("/dev/dri")) add("KMSDRM");
  return drivers;
}

// The left mouse button as finger 0, for trying the touch controls on a desktop.
void FeedMouseAsTouch(const SDL_Event& event, int height, Input& input) {
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK)) return;
    input.FeedTouch(0, static_cast<float>(event.motion.x),
                    static_cast<float>(height - event.motion.y), TouchPhase::kMoved);
    return;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return;
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  input.FeedTouch(0, static_cast<float>(event.button.x),
                  static_cast<float>(height - event.button.y),
                  event.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::kBegan : TouchPhase::kEnded);
}

// The mouse as the user interface's pointer: where it is and whether its left button is held,
// and how far it moved. A captured pointer stays put, so then only the motion counts.
// Mouse events that SDL makes up from touches are left out; the fingers come on their own.
void FeedMouse(const SDL_Event& event, int height, bool captured, Input& input) {
  if (event.type == SDL_MOUSEMOTION) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    input.FeedMouseMotion(static_cast<float>(event.motion.xrel),
                          static_cast<float>(-event.motion.yrel));
    if (captured) return;
    input.FeedMouse(static_cast<float>(event.motion.x), static_cast<float>(height - event.motion.y),
                    (event.motion.state & SDL_BUTTON_LMASK) != 0);
    return;
  }
  if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP) return;
  if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
  if (captured) return;
  input.FeedMouse(static_cast<float>(event.button.x), static_cast<float>(height - event.button.y),
                  event.type == SDL_MOUSEBUTTONDOWN);
}

// Fingers on a real touch screen, in the window's pixels from the bottom-left corner.
void FeedFinger(const SDL_Event& event, int width, int height, Input& input) {
  TouchPhase phase = TouchPhase::kMoved;
  if (event.type == SDL_FINGERDOWN) phase = TouchPhase::kBegan;
  if (event.type == SDL_FINGERUP) phase = TouchPhase::kEnded;
  input.FeedTouch(static_cast<int>(event.tfinger.fingerId), event.tfinger.x * width,
                  (1 - event.tfinger.y) * height, phase);
}

class SdlWindow : public Window {
 public:
  SdlWindow(SDL_Window* window, SDL_GLContext context, std::unique_ptr<Renderer> renderer,
            bool mouse_as_touch)
      : window_(window),
        context_(context),
        renderer_(std::move(renderer)),
        mouse_as_touch_(mouse_as_touch) {}
  ~SdlWindow() override {
    renderer_.reset();  // its GL objects go while the context is still there
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  bool PumpEvents(Input& input) override {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    Capture(input.mouseCaptured() && !mouse_as_touch_, width, height, input);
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
      if (mouse_as_touch_) {
        FeedMouseAsTouch(event, height, input);
      } else {
        FeedMouse(event, height, captured_, input);
      }
      if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION ||
          event.type == SDL_FINGERUP) {
        FeedFinger(event, width, height, input);
      }
    }
    SDL_GetWindowSize(window_, &width, &height);
    input.SetScreenSize(width, height);
    // A touch screen plugged in (or first reported) during the game brings its controls along.
    if (mouse_as_touch_ || SDL_GetNumTouchDevices() > 0) input.SetTouchScreen(true);
    return open;
  }

  Renderer& renderer() override { return *renderer_; }

  void DrawableSize(int& width, int& height) const override {
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }

  void Present() override { SDL_GL_SwapWindow(window_); }

  void SetTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

  // Relative mouse mode hides the pointer and keeps it in the window; set free, it comes back
  // in the middle of the window, where the menus are.
  void Capture(bool wanted, int width, int height, Input& input) {
    if (wanted == captured_) return;
    captured_ = wanted;
    SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    if (wanted) return;
    SDL_WarpMouseInWindow(window_, width / 2, height / 2);
    input.FeedMouse(static_cast<float>(width / 2), static_cast<float>(height - height / 2), false);
  }

  void ToggleFullscreen() override {
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
  std::unique_ptr<Renderer> renderer_;
  bool mouse_as_touch_;
  bool captured_ = false;
};

void AskForOpenGl33() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // The outline highlight marks its models in the stencil.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
}

void ChooseSwapInterval(bool vsync) {
  if (!vsync) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Adaptive sync where the driver has it, plain sync otherwise; no sync is no failure.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
}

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
  // Fingers come as fingers: no mouse made up from them (the feeders also skip any that
  // come), so that a thumb on a stick is never a second pointer as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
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
  AskForOpenGl33();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (!window) {
    std::string reason = SDL_GetError();
    SDL_Quit();
    return Opened::Fail("cannot open a window (" + reason + ")");
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::string reason = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return Opened::Fail("the graphics driver does not offer OpenGL 3.3 (" + reason + ")");
  }
  ChooseSwapInterval(settings.vsync);
  auto renderer = CreateGlRenderer();
  if (!renderer) {
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return Opened::Fail(renderer.error());
  }
  return Opened::Ok(std::make_unique<SdlWindow>(window, context, std::move(renderer).value(),
                                                settings.mouse_as_touch));
}

}  // namespace vork
