#include "content/test_scene/test_view.h"

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

struct ViewBox {
  const char* name;
  Vector3 position;  // (world units) of the box's centre
  Vector3 size;      // (world units)
  float yaw;         // (degrees)
  Color color;
};

// Red on the right, green on the left, blue further ahead: what a player should see if the
// world's handedness reaches the screen the right way round.
constexpr ViewBox kBoxes[] = {
    {"ViewBoxRed", {2.5f, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, 20, {0.85f, 0.15f, 0.12f, 1}},
    {"ViewBoxGreen", {-2.5f, 0.5f, 0.5f}, {1, 1, 1}, -15, {0.2f, 0.7f, 0.25f, 1}},
    {"ViewBoxBlue", {0, 1, 3.5f}, {2, 2, 1}, 0, {0.2f, 0.35f, 0.85f, 1}},
};

// A title and a badge over the view, so the user interface's drawing can be seen and checked:
// both sit at the bottom-left-anchored boxes below, in pixels of a 1280×720 screen.
void AddTestPanel(Scene& scene) {
  SceneObject& canvas = scene.CreateObject("ViewCanvas");
  canvas.AddComponent<Canvas>();
  SceneObject& title = scene.CreateObject("ViewTitle", &canvas);
  RectOf(title).Place({0, 0}, {0, 0}, {40, 560}, {420, 120});
  Label& label = title.AddComponent<Label>();
  label.text = "VORK";
  label.fontSize = 96;
  label.alignment = TextAnchor::kMiddleCenter;
  label.color = Color::White();
  SceneObject& badge = scene.CreateObject("ViewBadge", &canvas);
  RectOf(badge).Place({0, 0}, {0, 0}, {1080, 40}, {160, 160});
  badge.AddComponent<UiImage>().color = Color::White();
}

}  // namespace

void BuildTestView(Scene& scene) {
  AddTestPanel(scene);
  SceneObject& camera = scene.CreateObject("ViewCamera");
  camera.SetPosition({0, 4, -8});
  camera.SetRotation(Quaternion::LookRotation(Vector3(0, 1, 1) - camera.position()));
  camera.AddComponent<Camera>().backgroundColor = {0.16f, 0.18f, 0.22f, 1};

  SceneObject& sun = scene.CreateObject("ViewSun");
  sun.SetEulerAngles({50, 30, 0});
  Light& sunlight = sun.AddComponent<Light>(LightType::kDirectional);
  sunlight.color = {1, 0.96f, 0.9f, 1};
  sunlight.intensity = 0.8f;

  SceneObject& lamp = scene.CreateObject("ViewLamp");
  lamp.SetPosition({-1.5f, 2.5f, -1.5f});
  Light& lamplight = lamp.AddComponent<Light>(LightType::kPoint);
  lamplight.color = {1, 0.8f, 0.5f, 1};
  lamplight.range = 8;

  SceneObject& floor = scene.CreateObject("ViewFloor");
  floor.AddComponent<MeshRenderer>(
      ShareMesh(MakePlane(20, 20)),
      std::vector<MaterialRef>{MakeMaterial({0.45f, 0.45f, 0.47f, 1})});

  for (const ViewBox& box : kBoxes) {
    SceneObject& object = scene.CreateObject(box.name);
    object.SetPosition(box.position);
    object.SetEulerAngles({0, box.yaw, 0});
    object.AddComponent<MeshRenderer>(SharedBoxMesh(box.size),
                                      std::vector<MaterialRef>{MakeMaterial(box.color)});
  }

  SceneObject& ball = scene.CreateObject("ViewBall");
  ball.SetPosition({0.5f, 0.6f, -1.5f});
  ball.AddComponent<MeshRenderer>(
      ShareMesh(MakeSphere(0.6f)),
      std::vector<MaterialRef>{MakeMaterial({0.9f, 0.85f, 0.3f, 1}, {0.08f, 0.07f, 0.0f, 1})});
}

}  // namespace vork
