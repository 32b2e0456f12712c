#pragma once

// The shared fixture of the engine-core tests: an engine with a memory store, one registered
// test scene loaded at once, a Step(n) that runs n frames of 1/60 s, and a recorder component that
// writes what happens to it into one shared log ("A.Update@3": component A, frame 3).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/store/settings_store.h"

namespace vork::test {

using Strings = std::vector<std::string>;

inline std::vector<std::string>& CallLog() {
  static std::vector<std::string> log;
  return log;
}
inline void Record(std::string entry) {
  CallLog().push_back(std::move(entry));
}

/// The entries of the log that start with `prefix`, in order.
inline std::vector<std::string> LogOf(const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& entry : CallLog()) {
    if (entry.rfind(prefix, 0) == 0) found.push_back(entry);
  }
  return found;
}

/// A component that logs its life steps, tagged with the frame number. Behaviour is injected
/// through the hooks; they run after the step is logged.
class Recorder : public Component {
  VORK_COMPONENT(Recorder)

 public:
  explicit Recorder(std::string label = "recorder") : label(std::move(label)) {}

  std::string label;
  int updates = 0;
  float speed = 1;
  std::function<void(Recorder&)> on_created, on_start, on_update, on_destroy;

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Field("label", &Recorder::label)
        .Field("updates", &Recorder::updates)
        .Field("speed", &Recorder::speed)
        .Operation("Bump", &Recorder::Bump)
        .Operation("Ping", &Recorder::Ping)
        .Operation("Pong", &Recorder::Pong);
  }
  void Bump() { ++updates; }
  void Ping() { Note("Ping"); }
  void Pong() { Note("Pong"); }

  /// Logs "label.what@frame".
  void Note(const std::string& what) const {
    Record(label + "." + what + "@" + std::to_string(engine().time().frameCount()));
  }

 protected:
  void Created() override {
    Note("Created");
    if (on_created) on_created(*this);
  }
  void Start() override {
    Note("Start");
    if (on_start) on_start(*this);
  }
  void Update() override {
    ++updates;
    Note("Update");
    if (on_update) on_update(*this);
  }
  void OnDestroy() override {
    Note("OnDestroy");
    if (on_destroy) on_destroy(*this);
  }
};

/// Engine + registered test scene (index 0, "Test") loaded with LoadNow.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest() : engine_(std::make_unique<MemoryStore>(), 7) {
    CallLog().clear();
    ClearErrorLog();
    Load([](Scene&) {});
  }

  /// Replaces the test scene by one built with `build`, at once.
  void Load(std::function<void(Scene&)> build) {
    engine_.scenes().Register(0, "Test", std::move(build));
    engine_.scenes().LoadNow(0);
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(1.0 / 60);
  }

  Engine& engine() { return engine_; }
  Scene& scene() { return engine_.scene(); }
  std::uint64_t frame() const { return engine_.time().frameCount(); }

  /// An object with one recorder labelled like the object.
  Recorder& Add(const std::string& name, SceneObject* parent = nullptr) {
    return scene().CreateObject(name, parent).AddComponent<Recorder>(name);
  }

  static std::string At(const std::string& label, const std::string& what, std::uint64_t frame) {
    return label + "." + what + "@" + std::to_string(frame);
  }

  Engine engine_;
};

}  // namespace vork::test
