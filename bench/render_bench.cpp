// The game's renderer on the real game scene, beside a minimal reference renderer drawing the
// same triangles in the same window (render_reference.h), frame by frame in one run. Without a
// DISPLAY it starts its own Xvfb, so the figures are Mesa's software OpenGL (set LP_NUM_THREADS
// to choose its threads). Each row sets the game up through the automation script, then draws
// the same standing picture again and again: `game_ms` and `reference_ms` are the mean wall
// times of a shown frame, `ratio` the one over the other.
//
// The rows: the start menu; level 0 (25 staff, outlined); 1,000 staff with outlines; and a frame
// with 50 ragdolls, 200 bullets and a shattering. There is no bullet template nor shattering
// component in the game yet, so that row stands in for them: 200 small shared meshes with a
// light each, flying in front of the creature, and one staff member's body broken into its
// triangles the way the shattering makes them (a three-vertex mesh drawn from both sides per
// piece).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/picture/png_file.h"
#include "platform/render/camera.h"
#include "platform/render/frame_plan.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/scene.h"
#include "render_stage.h"

namespace vork {
namespace {

constexpr int kRagdolls = 50;
constexpr int kBullets = 200;

const char* const kStartGame =
    "frames 10\n"
    "call GameData.MainScript.StartGame\n"
    "call GameData.MainScript.PlayEasy\n";

RenderStage& Stage() {
  static RenderStage stage;
  return stage;
}

// With RENDER_BENCH_SHOTS set to a folder, each row leaves its two pictures there.
void SaveShots(const char* row, RenderStage& stage, bool reference_scene) {
  const char* folder = std::getenv("RENDER_BENCH_SHOTS");
  if (!folder) return;
  const std::string stem = std::string(folder) + "/" + row;
  const std::pair<Image, std::string> shots[] = {
      {stage.GamePicture(), stem + "_game.png"},
      {stage.ReferencePicture(reference_scene), stem + "_reference.png"}};
  for (const auto& [shot, path] : shots) {
    const Result<void> saved = SavePng(shot.width, shot.height, shot.rgba, path);
    if (!saved) std::fprintf(stderr, "render_bench: %s\n", saved.error().c_str());
  }
}

// With RENDER_BENCH_PLAN set, what the frame's draws are made of, on standard error.
void DescribePlan(RenderStage& stage) {
  if (!std::getenv("RENDER_BENCH_PLAN")) return;
  FramePlanner planner;
  FramePlan plan;
  planner.Plan(&stage.engine().scene(), 1280, 720, plan);
  std::map<std::string, int> draws;
  for (const DrawGroup& group : plan.groups) {
    const std::string kind = std::to_string(group.mesh->positions.size()) + " vertices, " +
                             std::to_string(group.lights.count) + " lights" +
                             (group.skinned ? ", skinned" : "") +
                             (group.outlined ? ", outlined" : "");
    ++draws[kind];
  }
  for (const auto& [kind, count] : draws)
    std::fprintf(stderr, "  %4d draws of %s\n", count, kind.c_str());
  std::fprintf(stderr, "  %zu rim draws, %zu merged draws, %zu frame lights\n",
               plan.outlines.size(), plan.loose_groups.size(), plan.lights.size());
}

// Draws the row's picture, alternating the game's frame and the reference's.
void Measure(benchmark::State& state, const char* row, RenderStage& stage, bool reference_scene) {
  SaveShots(row, stage, reference_scene);
  for (int warm = 0; warm < 3; ++warm) {
    stage.GameFrame();
    stage.ReferenceFrame(reference_scene);
  }
  double game = 0, reference = 0, plan = 0, scene = 0, overlay = 0, present = 0;
  std::int64_t frames = 0;
  const RenderStats& stats = stage.window().renderer().stats();
  for (auto _ : state) {
    const double game_ms = stage.GameFrame();
    plan += stats.plan_ms;
    scene += stats.scene_ms;
    overlay += stats.overlay_ms;
    present += stage.present_ms();
    reference += stage.ReferenceFrame(reference_scene);
    game += game_ms;
    ++frames;
    state.SetIterationTime(game_ms / 1000);
  }
  const double n = static_cast<double>(frames);
  // Where the game's frame goes: planning on the CPU, handing the 3D pass and then the overlay
  // to the driver (which shades the vertices and sorts the triangles into tiles on this
  // thread), and showing the picture (the rasteriser's threads filling the tiles, then the copy
  // to the screen).
  state.counters["plan_ms"] = plan / n;
  state.counters["scene_ms"] = scene / n;
  state.counters["overlay_ms"] = overlay / n;
  state.counters["present_ms"] = present / n;
  state.counters["game_ms"] = game / static_cast<double>(frames);
  state.counters["reference_ms"] = reference / static_cast<double>(frames);
  state.counters["ratio"] = game / reference;
  state.counters["draws"] = stats.draw_calls;
  state.counters["triangles"] = stats.triangles;
  state.counters["reference_triangles"] = static_cast<double>(stage.reference_triangles());
  state.counters["rim_triangles"] = stats.rim_triangles;
  state.counters["outside_view"] = stats.outside_view;
  state.counters["coarse"] = stats.coarse;
  DescribePlan(stage);
}

bool Ready(benchmark::State& state, const std::string& script) {
  RenderStage& stage = Stage();
  if (!stage.problem().empty()) {
    state.SkipWithError(stage.problem().c_str());
    return false;
  }
  const std::string problem = stage.Play(script);
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return false;
  }
  return true;
}

// Under the menu's backdrop the player sees no 3D scene: the reference draws only the UI.
void BM_StartMenu(benchmark::State& state) {
  if (!Ready(state, "frames 30\n")) return;
  Measure(state, "start_menu", Stage(), false);
}
BENCHMARK(BM_StartMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_Level0(benchmark::State& state) {
  if (!Ready(state, std::string(kStartGame) + "frames 180\n")) return;
  Measure(state, "level0", Stage(), true);
}
BENCHMARK(BM_Level0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

void BM_ThousandStaff(benchmark::State& state) {
  const std::string script = std::string(kStartGame) +
                             "frames 30\n"
                             "set GameData.MainScript.currentLevel 935\n"
                             "call GameData.MainScript.SpawnNpcs\n"
                             "count D-C\n"
                             "frames 90\n";
  if (!Ready(state, script)) return;
  Measure(state, "thousand_staff", Stage(), true);
}
BENCHMARK(BM_ThousandStaff)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

// A point `ahead` units in front of the camera on the floor, `across` to its right.
Vector3 OnTheFloorAhead(const SceneObject& eye, float ahead, float across) {
  Vector3 forward = eye.forward();
  forward.y = 0;
  forward = forward.Normalized();
  const Vector3 right(forward.z, 0, -forward.x);
  Vector3 at = eye.position() + forward * ahead + right * across;
  at.y = 0;
  return at;
}

std::string Number(float value) {
  return std::to_string(value);
}

// Staff brought in front of the creature and killed there, as a bite would.
std::string RagdollScript(const SceneObject& eye) {
  std::string script;
  for (int i = 0; i < kRagdolls; ++i) {
    const Vector3 at = OnTheFloorAhead(eye, 5.0f + static_cast<float>(i / 10) * 1.2f,
                                       -4.5f + static_cast<float>(i % 10));
    script += "place GameData.MainScript.npcs[" + std::to_string(i) + "] " + Number(at.x) + " " +
              Number(at.y) + " " + Number(at.z) + "\n";
  }
  script += "frames 1\n";
  for (int i = 0; i < kRagdolls; ++i) script += "call GameData.MainScript.npcs[0].VorkScript.Die\n";
  return script + "frames 45\n";
}

// Stand-ins for bullets in flight: a small bright slug with its own light.
void AddBullets(Scene& scene, const SceneObject& eye, Random& random) {
  const MeshRef slug = SharedBoxMesh({0.05f, 0.05f, 0.25f});
  const MaterialRef brass = MakeMaterial({0.9f, 0.75f, 0.3f, 1}, {0.6f, 0.45f, 0.1f, 1});
  for (int i = 0; i < kBullets; ++i) {
    SceneObject& bullet = scene.CreateObject("Bullet (stand-in)");
    const Vector3 at = OnTheFloorAhead(eye, random.Range(2.0f, 14.0f), random.Range(-5.0f, 5.0f));
    bullet.SetPosition(at + Vector3(0, random.Range(0.5f, 2.0f), 0));
    bullet.SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
    bullet.AddComponent<MeshRenderer>(slug, std::vector<MaterialRef>{brass});
    Light& light = bullet.AddComponent<Light>(LightType::kPoint);
    light.color = {1, 0.8f, 0.4f, 1};
    light.range = 2;
  }
}

// The pieces of a shattered body, a while after the burst: one object and one three-vertex
// mesh per triangle, strewn round where the body stood.
void AddShattering(Scene& scene, const SceneObject& eye, Random& random) {
  SkinnedMeshRenderer* body = nullptr;
  for (SkinnedMeshRenderer* renderer : scene.Service<RenderWorld>().skinned_renderers()) {
    if (renderer->IsActiveAndEnabled()) body = renderer;
  }
  if (!body) return;
  const Mesh& mesh = *body->mesh();
  const Vector3 centre = OnTheFloorAhead(eye, 6, 2) + Vector3(0, 1, 0);
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const std::vector<std::uint32_t>& list = mesh.submeshes[s].indices;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
      Mesh piece;
      for (std::size_t k = 0; k < 3; ++k) {
        piece.positions.push_back(mesh.positions[list[i + k]]);
        piece.normals.push_back(mesh.normals[list[i + k]]);
        piece.uv.push_back(mesh.uv[list[i + k]]);
      }
      piece.submeshes.push_back({{0, 1, 2, 2, 1, 0}});
      SceneObject& object = scene.CreateObject("Triangle " + std::to_string(i / 3));
      const Vector3 away(random.Range(-2.0f, 2.0f), random.Range(-1.0f, 1.0f),
                         random.Range(-2.0f, 2.0f));
      object.SetPosition(centre + away);
      object.SetEulerAngles({random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), 0});
      object.AddComponent<MeshRenderer>(ShareMesh(std::move(piece)),
                                        std::vector<MaterialRef>{body->MaterialFor(s)});
    }
  }
}

void BM_RagdollsBulletsShattering(benchmark::State& state) {
  const std::string script = std::string(kStartGame) +
                             "frames 30\n"
                             "set GameData.MainScript.currentLevel 10\n"
                             "call GameData.MainScript.SpawnNpcs\n"
                             "frames 2\n";
  if (!Ready(state, script)) return;
  RenderStage& stage = Stage();
  Scene& scene = stage.engine().scene();
  Camera* camera = scene.Service<RenderWorld>().MainCamera();
  if (!camera) return state.SkipWithError("the game scene has no camera");
  const std::string problem = stage.Play(script + RagdollScript(camera->object()));
  if (!problem.empty()) return state.SkipWithError(problem.c_str());
  Scene& played = stage.engine().scene();
  const SceneObject& eye = played.Service<RenderWorld>().MainCamera()->object();
  Random random(7);
  AddBullets(played, eye, random);
  AddShattering(played, eye, random);
  Measure(state, "ragdolls_bullets_shattering", stage, true);
}
BENCHMARK(BM_RagdollsBulletsShattering)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

}  // namespace
}  // namespace vork

namespace vork {
namespace {

// The CPU half alone, on the scene the last row left: culling, lights, grouping, skins.
void BM_PlanOnly(benchmark::State& state) {
  RenderStage& stage = Stage();
  if (!stage.problem().empty()) return state.SkipWithError(stage.problem().c_str());
  FramePlanner planner;
  FramePlan plan;
  for (auto _ : state) {
    planner.Plan(&stage.engine().scene(), 1280, 720, plan);
    benchmark::DoNotOptimize(plan.instances.data());
  }
  state.counters["groups"] = static_cast<double>(plan.groups.size() + plan.outlines.size());
}
BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vork
