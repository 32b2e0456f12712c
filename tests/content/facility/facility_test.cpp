/*
 * Builds the facility into a scene of a real engine and inspects the objects that come out. The
 * fixture registers a scene whose builder runs the facility code on a given picture, then loads it
 * at once, so a test can look at the map before any frame has run. The tests use the authored
 * plan, a tiny uniform picture and no picture at all.
 */
#include "content/facility/facility.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/facility/facility_plan.h"
#include "map/gen_map.h"
#include "map/piece_shape.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/picture/picture.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

class FacilityTest : public ::testing::Test {
 protected:
  // Clearing the log first means that the lines a test finds there come from its own build. The
  // builder keeps a pointer to this fixture, because it fills built_list_ and reads pieces_.
  void Load(PictureRef picture) {
    ClearErrorLog();
    engine_.scenes().Register(0, "Test", [this, picture](Scene& scene) {
      built_list_ = BuildFacility(scene, picture, pieces_).spawnablePos;
    });
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  GenMap& gen() { return *scene().Find("Gen")->GetComponent<GenMap>(); }

  FacilityPieces pieces_ = MakeFacilityPieces();
  std::shared_ptr<std::vector<Vector3>> built_list_;
  Engine engine_;
};

TEST_F(FacilityTest, MapIsBuiltFromThePlanBeforeTheFirstFrame) {
  Result<PictureRef> plan = LoadFacilityPicture(VORK_SOURCE_DIR "/assets");
  ASSERT_TRUE(plan.ok()) << plan.error();
  Load(plan.value());

  EXPECT_EQ(gen().e, plan.value());
  EXPECT_GE(gen().spawnablePos->size(), 150u);
  // This compares the pointers, not the contents: an equal copy of the list would fail.
  EXPECT_EQ(gen().spawnablePos, built_list_) << "the list the game flow holds is the one filled";
  const int cells = plan.value()->width() * plan.value()->height();
  // Adding two widths and two heights counts each corner twice, hence the 4 taken off; a 48 by 48
  // plan has 188 border cells.
  EXPECT_EQ(gen().outerWalls.size(),
            static_cast<std::size_t>(2 * (plan.value()->width() + plan.value()->height()) - 4));
  EXPECT_LT(gen().innerWalls.size() + gen().doorPos.size(), static_cast<std::size_t>(cells));

  SceneObject& blocks = *scene().Find("blocks");
  ASSERT_FALSE(blocks.children().empty());
  std::size_t doors = 0;
  for (SceneObject* piece : blocks.children()) doors += piece->name().starts_with("door");
  EXPECT_EQ(doors, gen().doorPos.size()) << "every door cell of the plan gets its one door";
  for (PieceShape* part : blocks.GetComponentsInChildren<PieceShape>()) {
    EXPECT_EQ(part->object().tag(), "iswall") << part->object().parent()->name();
  }
  EXPECT_TRUE(ErrorLogLines().empty());

  engine_.Frame(1.0 / 60);
  EXPECT_EQ(scene().Find("blocks")->children().size(), blocks.children().size());
}

TEST_F(FacilityTest, FloorAndCeilingCoverEveryCell) {
  // Four bytes for each of the 8 pixels, all alike, so the slabs' extent depends on the picture's
  // size alone.
  Load(std::make_shared<const Picture>(4, 2, std::vector<std::uint8_t>(4 * 2 * 4, 200)));
  const struct {
    const char* name;
    float face_y;
    bool walkable;
  } slabs[] = {{"floor", 0, true}, {"ceiling", 5, false}};
  for (const auto& slab : slabs) {
    SceneObject* object = scene().Find(slab.name);
    ASSERT_NE(object, nullptr) << slab.name;
    const PieceShape& shape = *object->GetComponent<PieceShape>();
    // The position is the slab's centre. Four cells of 3 units make it 12 long in x, so a centre
    // at 4.5 puts its ends at -1.5 and 10.5.
    const Vector3 low = object->position() - shape.size / 2;
    const Vector3 high = object->position() + shape.size / 2;
    // Cells are centred on multiples of 3, from x = 0 to 9 and z = 0 to 3.
    EXPECT_FLOAT_EQ(low.x, -1.5f) << slab.name;
    EXPECT_FLOAT_EQ(high.x, 10.5f) << slab.name;
    EXPECT_FLOAT_EQ(low.z, -1.5f) << slab.name;
    EXPECT_FLOAT_EQ(high.z, 4.5f) << slab.name;
    // The face towards the room is what counts: the floor's top at 0 and the ceiling's underside
    // at 5.
    EXPECT_FLOAT_EQ(slab.walkable ? high.y : low.y, slab.face_y) << slab.name;
    EXPECT_EQ(shape.walkable, slab.walkable) << slab.name;
  }
}

TEST_F(FacilityTest, WithoutAPictureTheSceneGetsAnEmptyMapAndOneLogLine) {
  Load(nullptr);
  EXPECT_NE(scene().Find("Gen"), nullptr);
  ASSERT_NE(scene().Find("blocks"), nullptr);
  EXPECT_TRUE(scene().Find("blocks")->children().empty());
  // The list must exist even without a picture, since it is read through its pointer here.
  EXPECT_TRUE(gen().spawnablePos->empty());
  EXPECT_EQ(scene().Find("floor"), nullptr);
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace vork
