// Shattering a mesh of 2,000 triangles (two submeshes of 1,000) on a floor: the frame that makes
// the pieces (2,000 scene objects, each with a mesh renderer, a box collider and a rigid body
// pushed by the blast), the frame after it, whose physics step takes the new bodies in, a frame
// half a second later with every piece tumbling, and the frame plan that the renderer draws the
// pieces from. The frame that makes the pieces should stay under 25 ms.
//
// The Drawn benchmarks add the drawing (OpenGL in a window, so run them under xvfb-run for
// Mesa's software renderer): the frame that makes the pieces with their first drawing, which
// sends every new piece to the graphics card, and a later frame drawing all 2,000; the frame
// of the whole glass beside them is the floor they stand on.
//
// Each iteration builds a fresh scene; only the frame named is timed.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "creature/shatter.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/frame_plan.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/window/window.h"

namespace vork {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kParticle = 11;
constexpr int kTrianglesPerSubmesh = 1000;

// A bumpy sheet 2 units tall, one quad (two triangles) per cell, split into two submeshes.
Mesh Sheet() {
  constexpr int kColumns = 25, kRows = 40;  // 25 × 40 cells × 2 = 2,000 triangles
  Mesh mesh;
  for (int row = 0; row <= kRows; ++row) {
    for (int column = 0; column <= kColumns; ++column) {
      const float x = static_cast<float>(column) / kColumns - 0.5f;
      const float y = 2 * static_cast<float>(row) / kRows;
      mesh.positions.push_back({x, y, 0.05f * static_cast<float>((row + column) % 3)});
      mesh.normals.push_back({0, 0, -1});
      mesh.uv.push_back({x + 0.5f, y / 2});
    }
  }
  mesh.submeshes.resize(2);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::uint32_t a = static_cast<std::uint32_t>(row * (kColumns + 1) + column);
      const std::uint32_t b = a + 1, c = a + kColumns + 1, d = c + 1;
      std::vector<std::uint32_t>& list = mesh.submeshes[row < kRows / 2 ? 0 : 1].indices;
      list.insert(list.end(), {a, c, b, b, c, d});
    }
  }
  return mesh;
}

struct ShatterScene {
  Engine engine{std::make_unique<MemoryStore>(), 1};
  Shatter* shatter = nullptr;

  ShatterScene() {
    SetLayerName(kParticle, "Particle");
    engine.scenes().Register(0, "Bench", [this](Scene& scene) { Build(scene); });
    engine.scenes().LoadNow(0);
    engine.Frame(kFrame);  // the start steps
  }

  void Build(Scene& scene) {
    scene.Service<PhysicsWorld>().SetLayerCollision(kParticle, kParticle, false);
    SceneObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size = {40, 1, 40};
    floor.SetPosition({0, -0.5f, 0});
    SceneObject& camera = scene.CreateObject("Camera");
    camera.SetPosition({0, 1.5f, -4});
    camera.AddComponent<Camera>();
    SceneObject& glass = scene.CreateObject("Glass");
    glass.SetPosition({0, 0.1f, 0});
    glass.AddComponent<MeshRenderer>(
        ShareMesh(Sheet()),
        std::vector<MaterialRef>{MakeMaterial({0.6f, 0.8f, 1, 0.5f}), MakeMaterial({1, 1, 1, 1})});
    glass.AddComponent<BoxCollider>().size = {1, 2, 0.2f};
    shatter = &glass.AddComponent<Shatter>();
  }

  double TimedFrame() {
    const auto begin = std::chrono::steady_clock::now();
    engine.Frame(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }

  /// Asks for the burst; it comes in the next frame.
  void Crack() { shatter->StartRoutine(shatter->SplitMesh(true)); }
};

void CountPieces(benchmark::State& state, ShatterScene& scene) {
  std::int64_t pieces = 0;
  for (SceneObject* object : scene.engine.scene().Objects()) {
    if (object->name().rfind("Triangle ", 0) == 0) ++pieces;
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}

void BM_ShatterFrameThatMakesThePieces(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ShatterScene>();
    scene->Crack();
    state.ResumeTiming();
    state.SetIterationTime(scene->TimedFrame());
    state.PauseTiming();
    CountPieces(state, *scene);
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShatterFrameThatMakesThePieces)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

void BM_ShatterFrameAfter(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ShatterScene>();
    scene->Crack();
    scene->engine.Frame(kFrame);
    state.ResumeTiming();
    state.SetIterationTime(scene->TimedFrame());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShatterFrameAfter)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_ShatterTumblingFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ShatterScene>();
    scene->Crack();
    for (int frame = 0; frame < 30; ++frame) scene->engine.Frame(kFrame);
    state.ResumeTiming();
    state.SetIterationTime(scene->TimedFrame());
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ShatterTumblingFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

// The CPU side of drawing the pieces: how many instanced draw groups they make.
void BM_ShatterFramePlan(benchmark::State& state) {
  ShatterScene scene;
  scene.Crack();
  scene.engine.Frame(kFrame);
  FramePlanner planner;
  FramePlan plan;
  for (auto _ : state) {
    planner.Plan(&scene.engine.scene(), 1280, 720, plan);
    benchmark::DoNotOptimize(plan.groups.data());
  }
  state.counters["groups"] = static_cast<double>(plan.groups.size());
  state.counters["instances"] = static_cast<double>(plan.instances.size());
}
BENCHMARK(BM_ShatterFramePlan)->Unit(benchmark::kMillisecond);

std::unique_ptr<Window>& TheWindow(std::string& problem) {
  static std::string reason;
  static std::unique_ptr<Window> window = [] {
    WindowSettings settings;
    settings.vsync = false;
    auto opened = OpenWindow(settings);
    if (!opened) {
      reason = opened.error();
      return std::unique_ptr<Window>();
    }
    return std::move(opened).value();
  }();
  problem = reason;
  return window;
}

double Drawn(Window& window, ShatterScene& scene) {
  const auto begin = std::chrono::steady_clock::now();
  scene.engine.Frame(kFrame);
  int width = 0, height = 0;
  window.DrawableSize(width, height);
  window.renderer().Render(&scene.engine.scene(), width, height);
  window.Present();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// frames_before: frames run and drawn after the crack, before the one timed (0: the frame
// that makes the pieces; -1: no crack, the glass still whole).
void DrawnShatter(benchmark::State& state, int frames_before) {
  std::string problem;
  std::unique_ptr<Window>& window = TheWindow(problem);
  if (!window) return state.SkipWithError(problem.c_str());
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ShatterScene>();
    Drawn(*window, *scene);  // the intact glass, sent to the card
    if (frames_before >= 0) scene->Crack();
    for (int frame = 0; frame < frames_before; ++frame) Drawn(*window, *scene);
    state.ResumeTiming();
    state.SetIterationTime(Drawn(*window, *scene));
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
}

void BM_ShatterDrawnWholeGlass(benchmark::State& state) {
  DrawnShatter(state, -1);
}
BENCHMARK(BM_ShatterDrawnWholeGlass)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_ShatterDrawnFrameThatMakesThePieces(benchmark::State& state) {
  DrawnShatter(state, 0);
}
BENCHMARK(BM_ShatterDrawnFrameThatMakesThePieces)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

void BM_ShatterDrawnTumblingFrame(benchmark::State& state) {
  DrawnShatter(state, 30);
}
BENCHMARK(BM_ShatterDrawnTumblingFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10);

}  // namespace
}  // namespace vork
