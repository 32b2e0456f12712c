#pragma once

// The shared fixture of the drawing tests: a private X server, a small window with the real
// OpenGL renderer, and an engine whose scene each test fills and then draws.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/render/camera.h"
#include "platform/render/image.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/virtual_display.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/window/window.h"

namespace vork::render_test {

class GlSceneTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320, kHeight = 180;  // (pixels)

  void SetUp() override {
    ClearErrorLog();
    KeepMesaLoaded();
    display_ = std::make_unique<VirtualDisplay>();
    if (!display_->ok()) GTEST_SKIP() << "Xvfb is not installed or did not start";
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    auto window = OpenWindow(settings);
    ASSERT_TRUE(window) << window.error();
    window_ = std::move(window).value();
    engine_ = std::make_unique<Engine>(std::make_unique<MemoryStore>());
    engine_->scenes().Register(0, "Render", [](Scene&) {});
    engine_->scenes().LoadNow(0);
  }

  void TearDown() override {
    engine_.reset();
    window_.reset();
    display_.reset();
  }

  Scene& scene() { return engine_->scene(); }
  Renderer& renderer() { return window_->renderer(); }

  /// Draws the scene and reads the picture back.
  Image Draw() {
    int width = 0, height = 0;
    window_->DrawableSize(width, height);
    renderer().Render(&scene(), width, height);
    return renderer().ReadPixels();
  }

  /// A camera at `position` looking along +z (or `forward`).
  Camera& AddCamera(Vector3 position, Vector3 forward = Vector3::Forward()) {
    SceneObject& object = scene().CreateObject("Camera");
    object.SetPosition(position);
    object.SetRotation(Quaternion::LookRotation(forward));
    Camera& camera = object.AddComponent<Camera>();
    camera.backgroundColor = Color::Black();
    return camera;
  }

  /// An unlit-looking box: its colour comes from its own light, so the lights do not matter.
  SceneObject& AddGlowingBox(const std::string& name, Vector3 position, Color color,
                             float size = 1) {
    SceneObject& object = scene().CreateObject(name);
    object.SetPosition(position);
    object.AddComponent<MeshRenderer>(
        SharedBoxMesh({size, size, size}),
        std::vector<MaterialRef>{MakeMaterial(Color::Black(), color)});
    return object;
  }

  /// Pixels of `image` within `tolerance` (0..255 per channel) of `color`, inside the given
  /// part of the picture (pixels from the bottom-left).
  static int CountNear(const Image& image, Color color, int tolerance = 40, int x0 = 0, int y0 = 0,
                       int x1 = -1, int y1 = -1) {
    if (x1 < 0) x1 = image.width;
    if (y1 < 0) y1 = image.height;
    int count = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Color c = image.GetPixel(x, y);
        if (std::abs(c.r * 255 - color.r * 255) <= tolerance &&
            std::abs(c.g * 255 - color.g * 255) <= tolerance &&
            std::abs(c.b * 255 - color.b * 255) <= tolerance) {
          ++count;
        }
      }
    }
    return count;
  }

  std::unique_ptr<VirtualDisplay> display_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace vork::render_test
