// The facility's doors as the scene dresses them, the creature's two pre-broken models, and the
// secret room behind the archive, whatever doors the generator draws.

#include "content/facility/doors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/facility/broken_pieces.h"
#include "content/facility/facility.h"
#include "content/facility/facility_plan.h"
#include "content/facility/piece_dressing.h"
#include "content/facility/secret_room.h"
#include "content/layers.h"
#include "content/sounds/sound_bank.h"
#include "creature/door_script.h"
#include "creature/secret_room.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/nav/nav_obstacle.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// Axis 0 is x, 1 is y and anything else is z, so the loops below can run the same check over 0, 1
// and 2.
float Along(Vector3 v, int axis) {
  return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// The shared stretch on an axis runs from the greater of the two minimums to the lesser of the two
// maximums. One axis without such a stretch is enough to keep boxes apart. Faces that merely touch
// do not count: a box ending at 1 and another starting at 1 give low = high = 1, hence no overlap.
bool Overlap(const Bounds& a, const Bounds& b) {
  for (int axis = 0; axis < 3; ++axis) {
    const float low = std::max(Along(a.min, axis), Along(b.min, axis));
    const float high = std::min(Along(a.max, axis), Along(b.max, axis));
    if (high <= low) return false;
  }
  return true;
}

// The game's facility, built with the given seed, with or without the secret room's fitting.
// Nothing is stepped, so no door starts.
class FacilityDoorsTest : public ::testing::Test {
 protected:
  // Replaces the engine, so pointers into the scene of an earlier Build dangle afterwards. The
  // same seed is expected to draw the same doors, which lets a test build twice and compare.
  void Build(std::uint64_t seed, bool fit_secret_room) {
    ClearErrorLog();
    engine_ = std::make_unique<Engine>(std::make_unique<MemoryStore>(), seed);
    Result<PictureRef> plan = LoadFacilityPicture(VORK_SOURCE_DIR "/assets");
    ASSERT_TRUE(plan.ok()) << plan.error();
    // The lambda holds `plan` and `fit_secret_room` by reference, both local to this call. The
    // scene therefore has to be loaded before Build returns and must not be loaded again later.
    engine_->scenes().Register(0, "Facility", [&](Scene& scene) {
      BuildFacility(scene, plan.value(), MakeFacilityPieces(MakePieceDressing()));
      // Has to follow BuildFacility, because the fitting works on the door piece already standing
      // in the secret door's cell.
      if (fit_secret_room) AddSecretRoomFitting(scene);
    });
    engine_->scenes().LoadNow(0);
    EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{});
  }
  Scene& scene() { return engine_->scene(); }
  std::vector<SceneObject*> Pieces(const std::string& name) {
    std::vector<SceneObject*> found;
    for (SceneObject* piece : scene().Find("blocks")->children()) {
      // The whole name is compared, not its start, so asking for "doorx" does not also collect the
      // "doorx2" pieces.
      if (piece->name() == name + "(Clone)") found.push_back(piece);
    }
    return found;
  }
  SceneObject* PieceAtSecretDoor() {
    const Vector3 cell = GenMap::CellPosition(kSecretDoorCell.i, kSecretDoorCell.j);
    for (SceneObject* piece : scene().Find("blocks")->children()) {
      // Exact comparison of floats is enough here, as a piece is expected at the very position
      // CellPosition gives. Null means that no piece stands in that cell.
      if (piece->position() == cell) return piece;
    }
    return nullptr;
  }

  std::unique_ptr<Engine> engine_;
};

// A leaf is modelled across x and turned to its wall, so a smashed one's pieces lie as it stood.
TEST_F(FacilityDoorsTest, DoorLeavesLieAlongTheirWallsAndTheOpeningOnesCarryADoor) {
  // Built without the secret room's fitting, since that disables one door's script and the check
  // below expects an enabled script on each door that opens.
  Build(1, false);
  const struct {
    const char* piece;
    bool along_z;
    bool opens;
  } kinds[] = {{"doorx", false, true},
               {"doorz", true, true},
               {"doorx2", false, false},
               {"doorz2", true, false}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.piece);
    const std::vector<SceneObject*> pieces = Pieces(kind.piece);
    // Without this a kind that seed 1 never drew would pass with nothing checked.
    ASSERT_FALSE(pieces.empty());
    for (SceneObject* piece : pieces) {
      SceneObject* leaf = piece->FindChild("door");
      ASSERT_NE(leaf, nullptr);
      EXPECT_NEAR(leaf->eulerAngles().y, kind.along_z ? 90 : 0, 1e-3f);
      // The renderer's bounds are in world axes, so the 3-unit length shows up on z for a leaf
      // turned by 90 degrees and on x for an unturned one.
      const Vector3 size = leaf->GetComponent<MeshRenderer>()->bounds().size();
      EXPECT_NEAR(kind.along_z ? size.z : size.x, 3, 1e-3f);
      EXPECT_LT(kind.along_z ? size.x : size.z, 0.5f);
      EXPECT_EQ(leaf->GetComponent<PieceShape>()->size, leaf->GetComponent<BoxCollider>()->size);
      EXPECT_EQ(leaf->layer(), kind.opens ? kDoorLayer : kBreakableDoorLayer);

      const DoorScript* door = leaf->GetComponent<DoorScript>();
      // Stops the test on a mismatch, so past this point a null `door` means a leaf meant to be
      // broken, which the `continue` below may skip.
      ASSERT_EQ(door != nullptr, kind.opens);
      EXPECT_EQ(leaf->GetComponent<NavObstacle>() != nullptr, !kind.opens)
          << "the staff walk through doors that open, round those that do not";
      if (!door) continue;
      EXPECT_TRUE(door->enabled()) << "so that the escape is signalled in the first frame";
      ASSERT_NE(door->auds.get(), nullptr);
      EXPECT_EQ(&door->auds->object(), leaf);
      EXPECT_EQ(door->auds->spatialBlend(), 1);
      EXPECT_NE(GameSounds().Find(door->doorOpen), nullptr) << door->doorOpen;
    }
  }
}

// Builds each seed twice, first plain to learn which door the generator drew, then fitted to see
// what stands there instead. `swapped` counts the seeds whose plain build had the breakable door,
// the case in which the fitting must replace the piece.
TEST_F(FacilityDoorsTest, TheSecretRoomsDoorOpensWhateverTheGeneratorDrewAndIsLocked) {
  int swapped = 0;
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Build(seed, false);
    ASSERT_NE(PieceAtSecretDoor(), nullptr);
    // Kept as a string of its own, because the next Build destroys the scene this piece belongs
    // to.
    const std::string drawn = PieceAtSecretDoor()->name();
    Build(seed, true);
    SceneObject* piece = PieceAtSecretDoor();
    ASSERT_NE(piece, nullptr);
    swapped += drawn == "doorz2(Clone)";
    EXPECT_EQ(piece->name(), "doorz(Clone)");
    EXPECT_EQ(piece->parent(), scene().Find("blocks"));
    SceneObject* leaf = piece->FindChild("door");
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->GetComponent<DoorScript>()->enabled());
    EXPECT_EQ(leaf->tag(), "iswall") << "tagged for the culling like every wall";
    const SceneObject* lock = leaf->FindChild("secretRoom");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->GetComponent<SecretRoom>()->levelsNeeded, kSecretRoomLevel);
    const NavObstacle* obstacle = lock->GetComponent<NavObstacle>();
    ASSERT_NE(obstacle, nullptr);
    EXPECT_TRUE(obstacle->removable());
    // Every other door that opens works from the start.
    int locked = 0;
    // The search has to return disabled scripts too, or the locked door would be missed and the
    // count would stay 0 instead of 1.
    for (DoorScript* door : scene().Find("blocks")->GetComponentsInChildren<DoorScript>()) {
      locked += !door->enabled();
    }
    EXPECT_EQ(locked, 1);
  }
  EXPECT_GT(swapped, 0) << "no seed drew the breakable door; the swap went untested";
}

// Nothing round the room breaks, so its one door is the only way in; the lamp, the body and the
// sign are inside it.
TEST_F(FacilityDoorsTest, TheSecretRoomsWallsHoldAndItsPropsAreInside) {
  Build(1, true);
  // Cell positions are centres, so half a cell (1.5) is taken off cell 40 and added to cell 44 to
  // get from the centres to the outer edges of the block of cells.
  const Vector3 low = GenMap::CellPosition(40, 40) - Vector3(1.5f, 2.5f, 1.5f);
  const Vector3 high = GenMap::CellPosition(44, 44) + Vector3(1.5f, 2.5f, 1.5f);
  // Looks at x and z and ignores height. A positive margin widens the area on all four sides and a
  // negative one shrinks it.
  auto inside = [&](Vector3 p, float margin) {
    return p.x > low.x - margin && p.x < high.x + margin && p.z > low.z - margin &&
           p.z < high.z + margin;
  };
  int walls_round = 0;
  for (PieceShape* part : scene().Find("blocks")->GetComponentsInChildren<PieceShape>()) {
    const SceneObject& object = part->object();
    const Bounds box = object.GetComponent<MeshRenderer>()->bounds();
    // Parts standing on the room's edge, one wall's half-thickness and a little outside it.
    const bool on_edge = inside(box.center(), 1.7f) && !inside(box.center(), -0.5f);
    // What remains has its centre between 0.5 inside the edge and 1.7 outside it. A wall on the
    // middle of the neighbouring cell is 1.5 outside, so it is kept with 0.2 to spare.
    if (!on_edge) continue;
    ++walls_round;
    EXPECT_NE(object.layer(), kBreakableWallLayer)
        << object.parent()->name() << "/" << object.name();
    EXPECT_FALSE(part->breakable);
  }
  // Guards against a band that catches too few parts, or none, in which case the loop above would
  // prove nothing.
  EXPECT_GE(walls_round, 8);

  SceneObject* props = scene().Find("SecretRoomProps");
  ASSERT_NE(props, nullptr);
  // Inside the walls round the floor, which stand on the middle of the cells round it.
  for (const char* name : {"SecretRoomLight", "lyingBody", "sign"}) {
    SceneObject* prop = props->FindChild(name);
    ASSERT_NE(prop, nullptr) << name;
    // 1.35 is the 1.5 from the edge to the middle of the surrounding wall, less 0.15 for half of
    // its 0.3 thickness: up to the wall's inner face.
    EXPECT_TRUE(inside(prop->position(), 1.35f)) << name;
  }
  EXPECT_NE(props->FindChild("SecretRoomLight")->GetComponent<Light>(), nullptr);
  const Vector3 sign = props->FindChild("sign")->position();
  EXPECT_GT(sign.x, high.x) << "on the wall across from the door";
}

// The pre-broken models fill the piece they replace, chunk by chunk, without one starting
// inside another; every chunk is loose debris that the creature kicks.
TEST(BrokenPiecesTest, ChunksFillTheWallOrDoorAndAreLooseDebris) {
  // The sizes follow how each model lies: the wall is thin on x and runs along z, while the door
  // runs along x and is thin on z.
  const struct {
    TemplateRef model;
    const char* name;
    Vector3 size;  // of the whole piece
  } models[] = {{GameBrokenPieces().wall, "brokenWall", {0.3f, 5, 3}},
                {GameBrokenPieces().door, "brokenDoor", {3, 5, 0.2f}}};
  for (const auto& m : models) {
    SCOPED_TRACE(m.name);
    ASSERT_NE(m.model, nullptr);
    EXPECT_EQ(m.model->name(), m.name);
    Engine engine;
    engine.scenes().Register(0, "Debris", [&](Scene& scene) {
      // Spawned with its centre at 2.5, so that a model 5 high stands from y = 0 to y = 5.
      scene.Spawn(*m.model, {0, 2.5f, 0}, {});
    });
    engine.scenes().LoadNow(0);
    SceneObject& copy = *engine.scene().Find(std::string(m.name) + "(Clone)");
    ASSERT_GE(copy.children().size(), 6u);
    std::vector<Bounds> boxes;
    float volume = 0;
    for (SceneObject* chunk : copy.children()) {
      EXPECT_EQ(chunk->tag(), "dwall");
      EXPECT_EQ(chunk->layer(), kIgnoreRaycastLayer);
      const Rigidbody* body = chunk->GetComponent<Rigidbody>();
      ASSERT_NE(body, nullptr);
      EXPECT_FALSE(body->isKinematic);
      const BoxCollider* shape = chunk->GetComponent<BoxCollider>();
      ASSERT_NE(shape, nullptr);
      const Bounds box = chunk->GetComponent<MeshRenderer>()->bounds();
      // World bounds match the collider's own size only while a chunk is neither turned nor
      // scaled, so this also fails for a chunk set askew.
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(Along(box.size(), axis), Along(shape->size, axis), 1e-4f)
            << "drawn as it collides";
      }
      // Compared with the chunks before it, so each pair is tested once. Chunks may share a face.
      for (const Bounds& other : boxes) EXPECT_FALSE(Overlap(box, other)) << "chunks overlap";
      boxes.push_back(box);
      volume += box.size().x * box.size().y * box.size().z;
      for (int axis = 0; axis < 3; ++axis) {
        // For the door the limits come to -1.5 to 1.5 on x, 0 to 5 on y and -0.1 to 0.1 on z, with
        // a small allowance for rounding.
        const float centre = Along(copy.position(), axis), half = Along(m.size, axis) / 2;
        EXPECT_GE(Along(box.min, axis), centre - half - 1e-4f);
        EXPECT_LE(Along(box.max, axis), centre + half + 1e-4f);
      }
    }
    // As the chunks do not overlap, their summed volume is the space really filled. The wall is
    // 0.3 * 5 * 3 = 4.5, so its chunks must exceed 3.375; the door is 3, so more than 2.25.
    const float whole = m.size.x * m.size.y * m.size.z;
    EXPECT_GT(volume, 0.75f * whole) << "the chunks fill the piece, less the seams";
  }
}

}  // namespace
}  // namespace vork
