// The renderer on a facility-sized scene: a 48×48 grid of wall pieces on the map's 3-unit grid,
// a floor, and 1,000 staff (body, head, outline), drawn at 1280×720 into a window. Without a
// DISPLAY it starts its own Xvfb, so the numbers are Mesa's software OpenGL. The clear-and-swap
// frame in the same run is the floor that the scene's frame time stands on.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/render/frame_plan.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline_highlight.h"
#include "platform/render/primitives.h"
#include "platform/render/renderer.h"
#include "platform/render/visibility_culling.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/window/window.h"

namespace vork {
namespace {

constexpr int kGrid = 48;   // wall pieces along each side
constexpr float kCell = 3;  // (world units) of the map's grid
constexpr int kStaff = 1000;
constexpr unsigned kMaxDrawCalls = 50;

// An Xvfb of our own when there is no display; it goes when the process ends.
class OwnDisplay {
 public:
  OwnDisplay() {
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
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    pollfd wait{ready[0], POLLIN, 0};
    while (poll(&wait, 1, 20000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) setenv("DISPLAY", (":" + number).c_str(), 1);
  }
  ~OwnDisplay() {
    if (server_ <= 0) return;
    kill(server_, SIGTERM);
    waitpid(server_, nullptr, 0);
  }

 private:
  pid_t server_ = -1;
};

void BuildFacility(Scene& scene) {
  const MeshRef pieces[3] = {SharedBoxMesh({3, 5, 0.3f}), SharedBoxMesh({0.3f, 5, 3}),
                             SharedBoxMesh({3, 5, 3})};
  const MaterialRef paints[2] = {MakeMaterial({0.55f, 0.56f, 0.58f, 1}),
                                 MakeMaterial({0.35f, 0.36f, 0.40f, 1})};
  SceneObject& blocks = scene.CreateObject("blocks");
  for (int i = 0; i < kGrid; ++i) {
    for (int j = 0; j < kGrid; ++j) {
      SceneObject& piece = scene.CreateObject("wall", &blocks);
      piece.SetLocalPosition({i * kCell, 2.5f, j * kCell});
      piece.SetTag("iswall");
      piece.AddComponent<MeshRenderer>(pieces[(i + j) % 3],
                                       std::vector<MaterialRef>{paints[(i * 7 + j) % 2]});
    }
  }
  const float side = kGrid * kCell;
  SceneObject& floor = scene.CreateObject("floor");
  floor.SetPosition({side / 2 - kCell / 2, 0, side / 2 - kCell / 2});
  floor.AddComponent<MeshRenderer>(ShareMesh(MakePlane(side, side)),
                                   std::vector<MaterialRef>{MakeMaterial({0.3f, 0.3f, 0.3f, 1})});

  const MeshRef body = ShareMesh(MakeCapsule(0.35f, 1.6f, 12, 6));
  const MeshRef head = ShareMesh(MakeSphere(0.22f, 10, 6));
  const MaterialRef uniforms[3] = {MakeMaterial({0.9f, 0.45f, 0.1f, 1}),   // D-Class
                                   MakeMaterial({0.92f, 0.92f, 0.9f, 1}),  // Scientists
                                   MakeMaterial({0.15f, 0.2f, 0.5f, 1})};  // Site Guards
  const MaterialRef skin = MakeMaterial({0.85f, 0.7f, 0.6f, 1});
  for (int k = 0; k < kStaff; ++k) {
    SceneObject& member = scene.CreateObject("staff");
    member.SetPosition({(k % 40) * 3.4f + 1.5f, 0.8f, (k / 40) * 5.5f + 1.5f});
    member.AddComponent<MeshRenderer>(body, std::vector<MaterialRef>{uniforms[k % 3]});
    SceneObject& face = scene.CreateObject("head", &member);
    face.SetLocalPosition({0, 1.0f, 0});
    face.AddComponent<MeshRenderer>(head, std::vector<MaterialRef>{skin});
    member.AddComponent<OutlineHighlight>();
  }

  SceneObject& camera = scene.CreateObject("camera");
  camera.SetPosition({side / 2, 30, -10});
  camera.SetRotation(Quaternion::LookRotation(Vector3(side / 2, 0, side / 2) - camera.position()));
  camera.AddComponent<Camera>().farClipPlane = 400;
  SceneObject& sun = scene.CreateObject("sun");
  sun.SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>(LightType::kDirectional);
  for (int k = 0; k < 16; ++k) {
    SceneObject& lamp = scene.CreateObject("lamp");
    lamp.SetPosition({(k % 4) * 36.0f + 18, 4, (k / 4) * 36.0f + 18});
    lamp.AddComponent<Light>().range = 20;
  }
  scene.CreateObject("culling").AddComponent<VisibilityCulling>().tags = {"iswall"};
}

struct Stage {
  OwnDisplay display;
  std::unique_ptr<Window> window;
  std::unique_ptr<Engine> engine;
  std::string problem;

  Stage() {
    WindowSettings settings;
    settings.vsync = false;
    auto opened = OpenWindow(settings);
    if (!opened) {
      problem = opened.error();
      return;
    }
    window = std::move(opened).value();
    engine = std::make_unique<Engine>(std::make_unique<MemoryStore>());
    engine->scenes().Register(0, "Facility", BuildFacility);
    engine->scenes().LoadNow(0);
  }
};

Stage& TheStage() {
  static Stage stage;
  return stage;
}

void Frame(Stage& stage, Scene* scene) {
  int width = 0, height = 0;
  stage.window->DrawableSize(width, height);
  stage.window->renderer().Render(scene, width, height);
  stage.window->Present();
}

void BM_ClearAndSwap(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.window) return state.SkipWithError(stage.problem.c_str());
  for (auto _ : state) Frame(stage, nullptr);
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->UseRealTime();

void ReportStats(benchmark::State& state, const RenderStats& stats) {
  state.counters["draw_calls"] = stats.draw_calls;
  state.counters["instances"] = stats.instances;
  state.counters["triangles"] = stats.triangles;
  state.counters["culled"] = stats.culled;
  if (stats.draw_calls > kMaxDrawCalls) state.SkipWithError("more than 50 draw calls a frame");
}

void BM_FacilityFrame(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.window) return state.SkipWithError(stage.problem.c_str());
  for (auto _ : state) Frame(stage, &stage.engine->scene());
  ReportStats(state, stage.window->renderer().stats());
}
BENCHMARK(BM_FacilityFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame with every outline switched off, to show what the rims cost.
void BM_FacilityFrameWithoutOutlines(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.window) return state.SkipWithError(stage.problem.c_str());
  auto outlines = [&stage](bool on) {
    for (SceneObject* object : stage.engine->scene().Objects()) {
      if (auto* outline = object->GetComponent<OutlineHighlight>()) outline->SetEnabled(on);
    }
  };
  outlines(false);
  for (auto _ : state) Frame(stage, &stage.engine->scene());
  ReportStats(state, stage.window->renderer().stats());
  outlines(true);
}
BENCHMARK(BM_FacilityFrameWithoutOutlines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The staff walk every frame, so their transforms are new each time.
void BM_FacilityFrameWithWalkingStaff(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.window) return state.SkipWithError(stage.problem.c_str());
  std::vector<SceneObject*> staff;
  for (SceneObject* object : stage.engine->scene().Objects()) {
    if (object->name() == "staff") staff.push_back(object);
  }
  float step = 0;
  for (auto _ : state) {
    step += 0.01f;
    for (SceneObject* member : staff)
      member->SetPosition(member->position() + Vector3(step, 0, 0) * 0.01f);
    Frame(stage, &stage.engine->scene());
  }
  ReportStats(state, stage.window->renderer().stats());
}
BENCHMARK(BM_FacilityFrameWithWalkingStaff)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU half alone: culling, grouping and instance data.
void BM_FacilityPlanOnly(benchmark::State& state) {
  Stage& stage = TheStage();
  if (!stage.window) return state.SkipWithError(stage.problem.c_str());
  FramePlanner planner;
  FramePlan plan;
  for (auto _ : state) {
    planner.Plan(&stage.engine->scene(), 1280, 720, plan);
    benchmark::DoNotOptimize(plan.instances.data());
  }
  state.counters["groups"] = static_cast<double>(plan.groups.size() + plan.outlines.size());
}
BENCHMARK(BM_FacilityPlanOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vork
