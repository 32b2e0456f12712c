// The creature walking into the facility's walls and doors from many headings, with the camera
// behind, beside and ahead of it: in no frame does any part of the creature (its capsule, its
// hit boxes, any box of its model) stand inside a wall, nor the camera stand inside a wall,
// behind one, or inside the creature.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/creature/creature.h"
#include "content/creature/creature_animation.h"
#include "content/facility/facility.h"
#include "content/facility/piece_dressing.h"
#include "content/layers.h"
#include "creature/third_person_movement.h"
#include "platform/engine/engine.h"
#include "platform/math/quaternion.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/physics_queries.h"
#include "platform/render/mesh_renderer.h"
#include "platform/rig/orbit_rig.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

constexpr float kPi = 3.14159265f;

// A wall's solid box in the world.
struct WallBox {
  Vector3 min, max;
  const SceneObject* object;
};

// A box of the creature, turned with its object: centre, unit axes and half sizes.
struct Turned {
  Vector3 centre;
  std::array<Vector3, 3> axes;
  Vector3 half;
  std::string name;
};

float Along(Vector3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// Separating axes: the turned box and the wall overlap by more than `tolerance` on every axis
// that could part them (the wall's three, the box's three and their nine cross products).
bool Overlap(const Turned& box, const WallBox& wall, float tolerance) {
  const Vector3 wall_centre = (wall.min + wall.max) * 0.5f;
  const Vector3 wall_half = (wall.max - wall.min) * 0.5f;
  const Vector3 gap = box.centre - wall_centre;
  const std::array<Vector3, 3> world = {Vector3::Right(), Vector3::Up(), Vector3::Forward()};
  std::array<Vector3, 15> tests;
  std::size_t count = 0;
  for (const Vector3& axis : world) tests[count++] = axis;
  for (const Vector3& axis : box.axes) tests[count++] = axis;
  for (const Vector3& own : box.axes) {
    for (const Vector3& axis : world) {
      const Vector3 cross = Vector3::Cross(own, axis);
      if (cross.SqrLength() > 1e-6f) tests[count++] = cross.Normalized();
    }
  }
  for (std::size_t t = 0; t < count; ++t) {
    const Vector3& axis = tests[t];
    float box_reach = 0;
    for (int i = 0; i < 3; ++i) {
      box_reach += Along(box.half, i) * std::abs(Vector3::Dot(box.axes[i], axis));
    }
    const float wall_reach = wall_half.x * std::abs(axis.x) + wall_half.y * std::abs(axis.y) +
                             wall_half.z * std::abs(axis.z);
    if (std::abs(Vector3::Dot(gap, axis)) >= box_reach + wall_reach - tolerance) return false;
  }
  return true;
}

// How far a point lies outside a wall box (0 inside).
float Outside(Vector3 p, const WallBox& wall) {
  const float dx = std::max({wall.min.x - p.x, 0.0f, p.x - wall.max.x});
  const float dy = std::max({wall.min.y - p.y, 0.0f, p.y - wall.max.y});
  const float dz = std::max({wall.min.z - p.z, 0.0f, p.z - wall.max.z});
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Horizontal distance from the upright line through `p` to a wall box.
float FlatOutside(Vector3 p, const WallBox& wall) {
  return Outside({p.x, std::clamp(p.y, wall.min.y, wall.max.y), p.z}, wall);
}

Turned TurnedBox(const SceneObject& object, Vector3 centre, Vector3 size, std::string name) {
  const Quaternion turn = object.rotation();
  return {object.TransformPoint(centre),
          {turn * Vector3::Right(), turn * Vector3::Up(), turn * Vector3::Forward()},
          size * 0.5f,
          std::move(name)};
}

class CreatureWallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.scenes().Register(0, "Facility", [](Scene& scene) {
      auto plan = LoadFacilityPicture(VORK_SOURCE_DIR "/assets");
      ASSERT_TRUE(plan.ok()) << plan.error();
      BuildFacility(scene, plan.value(), MakeFacilityPieces(MakePieceDressing()));
      BuildCreatureCamera(scene, BuildCreature(scene));
    });
    engine_.scenes().LoadNow(0);
    // World bounds of each box, turned as its object is (door leaves in walls along z are).
    for (BoxCollider* box : scene().Find("blocks")->GetComponentsInChildren<BoxCollider>()) {
      Vector3 low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
      for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                           (corner & 4) ? 0.5f : -0.5f);
        const Vector3 at = box->object().TransformPoint(
            box->center +
            Vector3(sign.x * box->size.x, sign.y * box->size.y, sign.z * box->size.z));
        low = Vector3(std::min(low.x, at.x), std::min(low.y, at.y), std::min(low.z, at.z));
        high = Vector3(std::max(high.x, at.x), std::max(high.y, at.y), std::max(high.z, at.z));
      }
      walls_.push_back({low, high, &box->object()});
    }
    Step();  // the controller's start, which clears its run
    creature().GetComponent<ThirdPersonMovement>()->HasStartedGame();
  }

  void Step() { engine_.Frame(1.0 / 60); }
  Scene& scene() { return engine_.scene(); }
  SceneObject& creature() { return *scene().Find("Vork"); }
  SceneObject& camera() { return *scene().Find("Main Camera"); }
  OrbitRig& rig() { return *camera().GetComponent<OrbitRig>(); }

  // The walls near a point, for the checks of one frame.
  std::vector<const WallBox*> WallsNear(Vector3 at, float radius) const {
    std::vector<const WallBox*> near;
    for (const WallBox& wall : walls_) {
      if (FlatOutside(at, wall) < radius) near.push_back(&wall);
    }
    return near;
  }

  // Every box of the model and every box collider of the creature.
  std::vector<Turned> CreatureBoxes() {
    std::vector<Turned> boxes;
    for (const MeshRenderer* part : creature().GetComponentsInChildren<MeshRenderer>()) {
      const Bounds local = part->mesh()->bounds();
      boxes.push_back(
          TurnedBox(part->object(), local.center(), local.size(), part->object().name()));
    }
    for (const BoxCollider* box : creature().GetComponentsInChildren<BoxCollider>()) {
      boxes.push_back(TurnedBox(box->object(), box->center, box->size, box->object().name()));
    }
    return boxes;
  }

  // What is wrong in this frame, or empty.
  std::string Fault() {
    const Vector3 root = creature().position();
    const std::vector<const WallBox*> near = WallsNear(root, 6);
    const CharacterMover& mover = *creature().GetComponent<CharacterMover>();
    for (const WallBox* wall : near) {
      if (FlatOutside(root, *wall) < mover.radius - 0.01f)
        return "the capsule is in " + wall->object->name();
    }
    for (const Turned& box : CreatureBoxes()) {
      const float bound = box.half.Length();
      for (const WallBox* wall : near) {
        if (Outside(box.centre, *wall) > bound) continue;  // too far to touch
        if (Overlap(box, *wall, 0.01f)) return box.name + " is in " + wall->object->name();
      }
    }
    const Vector3 eye = camera().position();
    for (const WallBox* wall : WallsNear(eye, 2)) {
      if (Outside(eye, *wall) < 0.2f) return "the camera is in " + wall->object->name();
    }
    const float half_axis = mover.height / 2 - mover.radius;
    const Vector3 centre = creature().TransformPoint(mover.center);
    const Vector3 axis_point =
        centre + Vector3(0, std::clamp(eye.y - centre.y, -half_axis, half_axis), 0);
    if (Vector3::Distance(eye, axis_point) < mover.radius) return "the camera is in the creature";
    const Vector3 head = rig().lookAt->position();
    const Vector3 to_head = head - eye;
    if (auto hit = Raycast(scene(), eye, to_head.Normalized(), to_head.Length(), rig().wallMask)) {
      return "the camera is behind " + hit->object().name();
    }
    return {};
  }

  // Nearest wall to the creature's upright line, less its radius: about 0 when it stands
  // against one.
  float GapToWall() {
    const Vector3 root = creature().position();
    float gap = 1e9f;
    for (const WallBox* wall : WallsNear(root, 6)) gap = std::min(gap, FlatOutside(root, *wall));
    return gap - kCreatureRadius;
  }

  Engine engine_;
  std::vector<WallBox> walls_;
};

struct Walk {
  const char* name;
  float x, z;     // where the creature starts
  float heading;  // (degrees) of the walk: 0 along +z, 90 along +x
  float camera;   // (degrees) of the camera's heading, relative to the walk's
  float orbit;    // the rig's vertical axis, 0 low .. 1 high
};

// The containment chamber runs from x 6 to 42 and z 6 to 33 (wall centres); its doors stand at
// (42, 18) and (24, 33). The service corridor runs along z 3, between the outer block and the
// chamber's south wall. Each walk starts a few units from what it walks into.
const Walk kWalks[] = {
    {"north into the door's edge", 26, 27, 0, 0, 0.5f},
    {"north-east into the wall", 30, 26, 30, 0, 0.5f},
    {"north-east, camera ahead", 34, 24, 60, 180, 0.5f},
    {"east into the door", 35, 18, 90, 0, 0.5f},
    {"east into the door, camera ahead, low", 35, 18, 90, 180, 0.2f},
    {"east into the door, camera beside, high", 35, 18, 90, 90, 0.8f},
    {"south-east into the corner", 36, 10, 135, 0, 0.5f},
    {"south into the wall, camera ahead, lowest", 26, 12, 180, 180, 0},
    {"south into the wall, camera ahead, highest", 26, 12, 180, 180, 1},
    {"south-west into the wall, camera beside", 14, 12, 210, -90, 0.5f},
    {"west into the wall", 12, 17.5f, 270, 0, 0.5f},
    {"west, camera ahead", 12, 17.5f, 270, 180, 0.5f},
    {"north-west into the corner", 11, 28, 315, 0, 0.5f},
    {"north-west, camera beside", 11, 28, 330, -90, 0.3f},
    {"slanting into the door", 37, 14, 45, 0, 0.5f},
    {"slanting into the door from the north, camera ahead", 37, 22, 135, 180, 0.5f},
    {"sliding along the wall past the door, camera beside", 40.5f, 12, 10, 90, 0.5f},
    {"north door, head on", 24, 28, 0, 0, 0.5f},
    {"north door, camera ahead", 24, 28, 0, 180, 0.6f},
    {"corridor, into the outer wall", 30, 3.5f, 160, 0, 0.5f},
    {"corridor, into the chamber's wall, camera ahead", 30, 3.5f, 20, 180, 0.5f},
    {"corridor, slanting along it, camera beside", 30, 3.5f, 75, 90, 0.5f},
};

// Two seconds each, at a brisk 8 units a second (a creature that has bought speed).
TEST_F(CreatureWallsTest, NoPartOfTheCreatureNorTheCameraEndsInAWall) {
  Input& input = engine_.input();
  creature().GetComponent<ThirdPersonMovement>()->speed = 8;
  for (const Walk& walk : kWalks) {
    SCOPED_TRACE(walk.name);
    creature().SetPosition({walk.x, kCreatureStart.y, walk.z});
    creature().SetEulerAngles({0, walk.heading, 0});
    rig().xAxisValue = walk.heading + walk.camera;
    rig().yAxisValue = walk.orbit;
    // Pushed away from the camera at the walk's angle to it.
    const float push = -walk.camera * kPi / 180;
    input.SetAxis("Horizontal", std::sin(push));
    input.SetAxis("Vertical", std::cos(push));
    std::string fault;
    for (int frame = 0; frame < 2 * 60 && fault.empty(); ++frame) {
      Step();
      fault = Fault();
      if (!fault.empty()) fault += " in frame " + std::to_string(frame);
    }
    EXPECT_EQ(fault, "");
    EXPECT_LT(GapToWall(), 0.1f) << "the walk ends against a wall";
    input.SetAxis("Horizontal", 0);
    input.SetAxis("Vertical", 0);
    Step();
  }
}

// The staff's line of sight in the facility, as they cast it: from the feet raised by one unit,
// parallel to the line from the feet to the parent of "vorkshootpos". Across the open chamber
// every line meets the creature; from the rooms beyond its walls none does.
TEST_F(CreatureWallsTest, RaisedSightLinesAcrossTheChamberMeetTheCreature) {
  const Vector3 centre = scene().Find("vorkshootpos")->parent()->position();
  const Vector3 at = creature().position();
  const std::uint32_t sight =
      kCreatureLayerMask | (std::uint32_t{1} << kDefaultLayer) | (std::uint32_t{1} << kDoorLayer) |
      (std::uint32_t{1} << kBreakableWallLayer) | (std::uint32_t{1} << kBreakableDoorLayer);
  auto looks_at = [&](float x, float z) {
    const Vector3 feet(x, 0, z);
    const auto hit =
        Raycast(scene(), feet + Vector3(0, 1, 0), (centre - feet).Normalized(), 999, sight);
    return hit ? hit->object().tag() : std::string("nothing");
  };
  int lines = 0;
  for (float x = 9; x <= 39; x += 3) {
    for (float z = 9; z <= 30; z += 3) {
      if (std::hypot(x - at.x, z - at.z) < 2.5f) continue;  // where the creature stands
      SCOPED_TRACE("from (" + std::to_string(x) + ", " + std::to_string(z) + ")");
      EXPECT_EQ(looks_at(x, z), "VorkTesk");
      ++lines;
    }
  }
  EXPECT_GT(lines, 70);
  for (float z = 9; z <= 30; z += 7) {
    EXPECT_EQ(looks_at(50, z), "iswall") << "from the room east of the chamber, " << z;
  }
}

}  // namespace
}  // namespace vork
