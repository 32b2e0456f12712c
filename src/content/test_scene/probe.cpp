/*
 * Gives scripts a set of fields and operations to drive, and builds the small scene they act on.
 * BuildTestScene hands the probe its crate template and makes the "Crates" object that SpawnCrates
 * later looks up by name. Update advances the frame counter, counts key presses and moves the
 * object along the axes, while the operations change crates, rolls, time scale or scene when
 * called. Batch sizes pass through WithinLimit first, and counters grow through WrapAdd.
 */
#include "content/test_scene/probe.h"

#include <string>

#include "content/test_scene/test_view.h"
#include "game_flow/int32_math.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/scene/scene.h"

namespace vork {

void Probe::Describe(TypeBuilder<Probe>& type) {
  type.Field("flag", &Probe::flag)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("text", &Probe::text)
      .Field("spot", &Probe::spot)
      .Field("tint", &Probe::tint)
      .Field("target", &Probe::target)
      .Field("crates", &Probe::crates)
      .Field("crate", &Probe::crate)
      .Field("picture", &Probe::picture)
      .Field("ticks", &Probe::ticks)
      .Field("keyPresses", &Probe::keyPresses)
      .Field("delayedCalls", &Probe::delayedCalls)
      .Field("routineSteps", &Probe::routineSteps)
      .Field("walked", &Probe::walked)
      .Field("rolls", &Probe::rolls)
      .Operation("SpawnCrates", &Probe::SpawnCrates)
      .Operation("DestroyCrates", &Probe::DestroyCrates)
      .Operation("Tick", &Probe::Tick)
      .Operation("TickLater", &Probe::TickLater)
      .Operation("CountHalfSeconds", &Probe::CountHalfSeconds)
      .Operation("StopCounting", &Probe::StopCounting)
      .Operation("Roll", &Probe::Roll)
      .Operation("SetTimeScale", &Probe::SetTimeScale)
      .Operation("LoadScene", &Probe::LoadScene);
}

void Probe::Start() {
  // Counting begins here, so a value put into ticks before the start step is dropped.
  ticks = 0;
}

// The counters are 32-bit and a script may set them to anything: they wrap around at the end of
// their range like every other counter of the game.
void Probe::Update() {
  ticks = WrapAdd(ticks, 1);
  Input& input = engine().input();
  if (input.GetKeyDown("q")) keyPresses = WrapAdd(keyPresses, 1);
  const Vector3 step(input.GetAxisRaw("Horizontal"), 0, input.GetAxisRaw("Vertical"));
  // Normalizing makes a diagonal press as fast as a straight one: at speed 1.5 and a 0.02 s frame,
  // both (1, 0, 0) and (1, 0, 1) move 0.03 units.
  const float distance = step.Normalized().Length() * speed * engine().time().deltaTime();
  walked += distance;
  object().SetPosition(object().position() + step.Normalized() * distance);
}

namespace {

// A script can ask for any number; more than this at once would only exhaust the memory.
constexpr std::int32_t kMostAtOnce = 10000;

// Refuses the whole request rather than trimming it: 10000 passes, 10001 logs an error and does
// nothing. Zero and negative numbers pass too, and the callers' loops then run no times.
bool WithinLimit(const char* operation, std::int32_t how_many) {
  if (how_many <= kMostAtOnce) return true;
  LogError(std::string("Probe: ") + operation + " " + std::to_string(how_many) + ": at most " +
           std::to_string(kMostAtOnce) + " at once; nothing done");
  return false;
}

}  // namespace

void Probe::SpawnCrates(std::int32_t how_many) {
  if (!crate || !WithinLimit("SpawnCrates", how_many)) return;
  SceneObject* parent = scene().Find("Crates");
  for (std::int32_t i = 0; i < how_many; ++i) {
    // The list's size sets the place, so a later call continues the row: with three crates listed,
    // the next stands at x = 6.
    const Vector3 place(static_cast<float>(crates.size()) * 2.0f, 0, 0);
    crates.push_back(&scene().Spawn(*crate, place, Quaternion::Identity(), parent));
  }
}

void Probe::DestroyCrates() {
  for (const ObjectRef& each : crates) {
    // A reference may have gone empty since the spawn, so it is tested before use.
    if (each) scene().Destroy(*each);
  }
  // Emptying the list also makes the next row start at x = 0 again.
  crates.clear();
}

void Probe::Tick() {
  delayedCalls = WrapAdd(delayedCalls, 1);
}

void Probe::TickLater(float seconds) {
  // The method is named by a string, so renaming Tick means changing this too.
  Invoke("Tick", seconds);
}

Routine Probe::CountHalfSeconds() {
  while (true) {
    // The wait comes first, so the first step is counted half a second after the start; the loop
    // has no end of its own.
    co_await WaitSeconds(0.5f);
    routineSteps = WrapAdd(routineSteps, 1);
  }
}

void Probe::StopCounting() {
  StopAllRoutines();
}

void Probe::Roll(std::int32_t how_many) {
  if (!WithinLimit("Roll", how_many)) return;
  // Draws are appended to earlier ones, so the limit holds for one call, not for the list.
  for (std::int32_t i = 0; i < how_many; ++i) rolls.push_back(engine().random().Range(0, 100));
}

void Probe::SetTimeScale(float scale) {
  engine().time().SetTimeScale(scale);
}

void Probe::LoadScene(std::string name) {
  engine().scenes().Load(name);
}

void BuildTestScene(Scene& scene) {
  SceneObject& probe_object = scene.CreateObject("Probe");
  Probe& probe = probe_object.AddComponent<Probe>();
  // The function runs on the root of a copy, giving it the tag and a "Lid" child.
  probe.crate = Template::Make("Crate", [](SceneObject& root) {
    root.SetTag("Crate");
    root.scene().CreateObject("Lid", &root);
  });
  scene.CreateObject("Crates");
  SceneObject& shelf = scene.CreateObject("Shelf");
  SceneObject& box = scene.CreateObject("Box", &shelf);
  box.SetLocalPosition({1, 2, 3});
  scene.CreateObject("Lid", &box);
  scene.CreateObject("Hidden", &shelf).SetActive(false);
  probe.target = &box;
  BuildTestView(scene);
}

}  // namespace vork
