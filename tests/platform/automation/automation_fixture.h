#pragma once

// The shared fixture of the automation tests: a headless engine on one empty scene that the
// test fills, and a Run(script) that checks and runs script lines against it as the headless
// loop does, counting the frames it steps and keeping what it prints.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/script.h"
#include "platform/automation/script_runner.h"
#include "platform/engine/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork::automation_test {

/// A component with a field and an operation of each kind a script line writes.
class Holder : public Component {
  VORK_COMPONENT(Holder)

 public:
  std::int32_t count = 0;
  float speed = 0;
  std::string text;
  ObjectRef target;
  std::vector<ObjectRef> crates;
  std::vector<ObjectRef> picked;  // what the last Pick was given
  std::vector<std::string> said;  // what each Say was given

  static void Describe(TypeBuilder<Holder>& t) {
    t.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("text", &Holder::text)
        .Field("target", &Holder::target)
        .Field("crates", &Holder::crates)
        .Operation("Pick", &Holder::Pick)
        .Operation("Say", &Holder::Say)
        .Operation("Add", &Holder::Add);
  }
  void Pick(std::vector<ObjectRef> objects) { picked = std::move(objects); }
  void Say(std::string words) { said.push_back(std::move(words)); }
  void Add(std::int32_t amount) { count += amount; }
};

class AutomationTest : public ::testing::Test {
 protected:
  static constexpr double kFrameTime = 1.0 / 60;  // (s)

  AutomationTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    engine_.scenes().Register(0, "Script", [](Scene&) {});
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  Engine& engine() { return engine_; }

  /// Checks and runs `script`; the exit status. A script that fails its check gives -1, with the
  /// error in err().
  int Run(const std::string& script) {
    out_.str("");
    err_.str("");
    std::istringstream in(script);
    auto commands = ParseScript(in, kFrameTime);
    if (!commands) {
      err_ << commands.error();
      return -1;
    }
    ScriptHooks hooks;
    hooks.step_frame = [this] {
      engine_.Frame(kFrameTime);
      ++frames_stepped_;
    };
    ScriptRunner runner(engine_, std::move(hooks), out_, err_);
    return runner.Run(commands.value());
  }
  std::string out() const { return out_.str(); }
  std::string err() const { return err_.str(); }

  Engine engine_;
  std::ostringstream out_, err_;
  std::int64_t frames_stepped_ = 0;
};

}  // namespace vork::automation_test
