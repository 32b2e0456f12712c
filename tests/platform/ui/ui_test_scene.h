#pragma once

// The shared fixture of the user-interface tests: a headless engine with an empty scene, a
// 1280×720 screen and an overlay canvas whose reference resolution is the screen, so that
// canvas units are pixels until a test changes the screen. Input is fed directly, as the
// window would, and Step(n) runs n frames of 1/60 s.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace vork::ui_test {

/// Writes every pointer event it gets as "down 3 (x, y)", "drag 3 (x, y)" and so on.
class PointerRecorder : public Component,
                        public PointerDownHandler,
                        public PointerUpHandler,
                        public PointerClickHandler,
                        public PointerEnterHandler,
                        public PointerExitHandler,
                        public DragHandler {
  VORK_COMPONENT(PointerRecorder)

 public:
  static void Describe(TypeBuilder<PointerRecorder>&) {}

  std::vector<std::string> log;

  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
  void OnPointerEnter(const PointerEvent& e) override { Note("enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("exit", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }

  /// The entries that start with `kind`.
  std::vector<std::string> Of(const std::string& kind) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      if (entry.rfind(kind + " ", 0) == 0) found.push_back(entry);
    }
    return found;
  }

 private:
  void Note(const char* kind, const PointerEvent& e) {
    log.push_back(std::string(kind) + " " + std::to_string(e.pointer_id) + " (" +
                  std::to_string(static_cast<int>(e.position.x)) + ", " +
                  std::to_string(static_cast<int>(e.position.y)) + ")");
  }
};

/// Counts calls of its registered operations, as the game's components bound to controls do.
class Counter : public Component {
  VORK_COMPONENT(Counter)

 public:
  static void Describe(TypeBuilder<Counter>& t) {
    t.Operation("Bump", &Counter::Bump).Operation("Take", &Counter::Take);
  }
  int bumps = 0;
  std::vector<float> taken;

  void Bump() { ++bumps; }
  void Take(float value) { taken.push_back(value); }
};

class UiTest : public ::testing::Test {
 protected:
  UiTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    ClearErrorLog();
    engine_.input().SetScreenSize(1280, 720);
    engine_.scenes().Register(0, "Ui", [](Scene&) {});
    engine_.scenes().LoadNow(0);
    canvas_ = &MakeCanvas("Canvas");
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  Input& input() { return engine_.input(); }
  Canvas& canvas() { return *canvas_; }
  UiSystem& ui() { return scene().Service<UiSystem>(); }
  EventSystem& events() { return ui().events(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }

  Canvas& MakeCanvas(const std::string& name, int sorting_order = 0) {
    Canvas& made = scene().CreateObject(name).AddComponent<Canvas>();
    made.referenceResolution = {1280, 720};
    made.sortingOrder = sorting_order;
    return made;
  }

  /// An object whose rectangle is pinned by its bottom-left corner to the parent's
  /// bottom-left corner: `box` is then in the parent's units from that corner.
  SceneObject& MakeBox(const std::string& name, UiBox box, SceneObject* parent = nullptr) {
    SceneObject& object = scene().CreateObject(name, parent ? parent : &canvas_->object());
    RectOf(object).Place({0, 0}, {0, 0}, {box.x, box.y}, {box.width, box.height});
    return object;
  }

  UiImage& MakeImage(const std::string& name, UiBox box, SceneObject* parent = nullptr) {
    return MakeBox(name, box, parent).AddComponent<UiImage>();
  }

  /// A button with an image, counting its presses into `presses`.
  Button& MakeButton(const std::string& name, UiBox box, int* presses,
                     SceneObject* parent = nullptr) {
    UiImage& image = MakeImage(name, box, parent);
    Button& button = image.object().AddComponent<Button>();
    button.onClick.AddListener([presses] { ++*presses; });
    return button;
  }

  void Touch(int finger, float x, float y, TouchPhase phase) {
    input().FeedTouch(finger, x, y, phase);
  }
  /// A finger put down and lifted again in one frame.
  void TapAt(float x, float y, int finger = 0) {
    Touch(finger, x, y, TouchPhase::kBegan);
    Touch(finger, x, y, TouchPhase::kEnded);
    Step();
  }

 private:
  Engine engine_;
  Canvas* canvas_ = nullptr;
};

}  // namespace vork::ui_test
