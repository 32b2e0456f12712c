/*
 * Checks the facility's plan picture cell by cell against the rules its layout must keep. Each
 * test loads the picture afresh and reads it through one lookup that turns a pixel into a kind of
 * cell. On that lookup rest a list of the cells of one kind, a flood fill that can pass doors or
 * stop at them, and checks for wall cells lying in one line. With these the tests cover the outer
 * border, the spread of spawn cells, the ground reached from the creature's start, the doors and
 * the secret room.
 */
#include "content/facility/facility_plan.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/facility/facility.h"
#include "map/gen_map.h"
#include "platform/math/vector3.h"
#include "platform/picture/picture.h"

namespace vork {
namespace {

enum class Kind { kOff, kFloor, kOuter, kInner, kDoor, kSpawn };

using CellSet = std::set<std::pair<int, int>>;

constexpr std::pair<int, int> kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
const Vector3 kFirstLevelPoint(26, 1, 17.5f);

// Green is left out of the match, so colours that differ only in green count as the same kind of
// cell.
bool SameRedBlue(const Color& a, const Color& b) {
  return a.r == b.r && a.b == b.b;
}

std::string Where(int i, int j) {
  return "cell (" + std::to_string(i) + ", " + std::to_string(j) + ")";
}

// The authored plan as the generator will read it, with the questions a level designer asks.
class FacilityPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result<PictureRef> loaded = LoadFacilityPicture(VORK_SOURCE_DIR "/assets");
    // A fatal failure here keeps the test body from running, so no test reads an unset plan_.
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    plan_ = loaded.value();
  }

  int width() const { return plan_->width(); }
  int height() const { return plan_->height(); }

  // Cells outside the picture give kOff, so callers may ask for the neighbours of border cells
  // without a range check. A pixel that matches none of the four colours counts as floor, not as
  // an error.
  Kind At(int i, int j) const {
    if (i < 0 || j < 0 || i >= width() || j >= height()) return Kind::kOff;
    const Color pixel = plan_->GetPixel(i, j);
    if (SameRedBlue(pixel, kOuterWallColour)) return Kind::kOuter;
    if (SameRedBlue(pixel, kInnerWallColour)) return Kind::kInner;
    if (SameRedBlue(pixel, kDoorColour)) return Kind::kDoor;
    if (SameRedBlue(pixel, kSpawnColour)) return Kind::kSpawn;
    return Kind::kFloor;
  }
  bool Inner(int i, int j) const { return At(i, j) == Kind::kInner; }
  bool PairAlongX(int i, int j) const { return Inner(i + 1, j) && Inner(i - 1, j); }
  bool PairAlongZ(int i, int j) const { return Inner(i, j + 1) && Inner(i, j - 1); }

  std::vector<std::pair<int, int>> Cells(Kind kind) const {
    std::vector<std::pair<int, int>> found;
    for (int i = 0; i < width(); ++i) {
      for (int j = 0; j < height(); ++j) {
        if (At(i, j) == kind) found.push_back({i, j});
      }
    }
    return found;
  }

  // The cells a walker reaches from `start` on the cell grid, through doors or not.
  CellSet Reach(std::pair<int, int> start, bool through_doors) const {
    // The start counts as reached whatever its kind, so a caller that cares must check it first.
    CellSet seen{start};
    std::deque<std::pair<int, int>> open{start};
    while (!open.empty()) {
      const auto [i, j] = open.front();
      open.pop_front();
      for (const auto& [di, dj] : kSteps) {
        const Kind next = At(i + di, j + dj);
        if (next == Kind::kOff || next == Kind::kOuter || next == Kind::kInner) continue;
        if (next == Kind::kDoor && !through_doors) continue;
        // Only a cell new to the set joins the queue, which is what lets the search end on a floor
        // full of loops.
        if (seen.insert({i + di, j + dj}).second) open.push_back({i + di, j + dj});
      }
    }
    return seen;
  }

  // A wall cell left with one neighbour gets no piece; that is fine only where a door's jamb
  // stands in for it, which needs the door beside it and the neighbour beyond, on one line.
  bool IsDoorJamb(int i, int j) const {
    for (const auto& [di, dj] : kSteps) {
      if (At(i + di, j + dj) != Kind::kDoor) continue;
      const bool along_x = dj == 0;
      // For the wall cell (5, 7) with a door at (6, 7), the door needs walls at (5, 7) and (7, 7),
      // and the wall must run on at (4, 7).
      const bool door_has_pair = along_x ? PairAlongX(i + di, j) : PairAlongZ(i, j + dj);
      if (door_has_pair && Inner(i - di, j - dj)) return true;
    }
    return false;
  }

  int InnerNeighbours(int i, int j) const {
    int count = 0;
    for (const auto& [di, dj] : kSteps) count += Inner(i + di, j + dj);
    return count;
  }

  PictureRef plan_;
};

TEST_F(FacilityPlanTest, IsAtLeast48CellsSquareInsideAClosedOuterWall) {
  EXPECT_GE(width(), 48);
  EXPECT_GE(height(), 48);
  for (int i = 0; i < width(); ++i) {
    for (int j = 0; j < height(); ++j) {
      const bool border = i == 0 || j == 0 || i == width() - 1 || j == height() - 1;
      // The comparison works both ways: a gap in the border fails, and so does an outer wall cell
      // further in.
      EXPECT_EQ(At(i, j) == Kind::kOuter, border) << Where(i, j);
    }
  }
}

TEST_F(FacilityPlanTest, SpreadsAtLeast150SpawnCellsOverAllFourWings) {
  const auto spawns = Cells(Kind::kSpawn);
  EXPECT_GE(spawns.size(), 150u);
  int per_wing[2][2] = {};
  // Doubling before the integer division gives 0 for the first half and 1 for the second. With a
  // width of 48, column 23 gives 46 / 48 = 0 and column 47 gives 94 / 48 = 1, so the index stays
  // within the array.
  for (const auto& [i, j] : spawns) ++per_wing[i * 2 / width()][j * 2 / height()];
  for (const auto& column : per_wing) {
    for (int count : column) EXPECT_GE(count, 25);
  }
}

TEST_F(FacilityPlanTest, FirstLevelFindsSpawnCellsBetween15And50UnitsFromTheCreature) {
  int inside = 0;
  int too_close = 0;
  for (const auto& [i, j] : Cells(Kind::kSpawn)) {
    const float distance = Vector3::Distance(GenMap::CellPosition(i, j), kFirstLevelPoint);
    // A cell at exactly 15 units counts as too close, and one at 50 or more counts in neither sum.
    inside += distance > 15 && distance < 50;
    too_close += distance <= 15;
  }
  EXPECT_GE(inside, 40);
  EXPECT_EQ(too_close, 0) << "no staff should appear inside the creature's chamber";
}

TEST_F(FacilityPlanTest, CreatureStartsOnOpenFloorThatReachesEveryRoom) {
  ASSERT_EQ(At(kCreatureStartCell.i, kCreatureStartCell.j), Kind::kFloor);
  const CellSet reached = Reach({kCreatureStartCell.i, kCreatureStartCell.j}, true);
  for (Kind kind : {Kind::kFloor, Kind::kSpawn, Kind::kDoor}) {
    for (const auto& [i, j] : Cells(kind)) EXPECT_TRUE(reached.contains({i, j})) << Where(i, j);
  }
}

TEST_F(FacilityPlanTest, WallsCloseWithoutGapsAroundTheirDoors) {
  for (const auto& [i, j] : Cells(Kind::kInner)) {
    for (const auto& [di, dj] : kSteps) {
      EXPECT_NE(At(i + di, j + dj), Kind::kOuter) << Where(i, j) << " touches the outer wall";
    }
    // Two neighbours are enough in a straight run or at a corner; a cell with fewer passes only as
    // a door's jamb.
    EXPECT_TRUE(InnerNeighbours(i, j) >= 2 || IsDoorJamb(i, j)) << Where(i, j) << " has no piece";
  }
  for (const auto& [i, j] : Cells(Kind::kDoor)) {
    const bool along_x = PairAlongX(i, j);
    // Exactly one of the two pairs must be there: a door with walls on all four sides fails, as
    // does one standing free.
    EXPECT_NE(along_x, PairAlongZ(i, j)) << "door at " << Where(i, j) << " needs one wall line";
    // A wall meeting the door across its line would stop short of the leaf.
    EXPECT_FALSE(along_x ? Inner(i, j + 1) || Inner(i, j - 1) : Inner(i + 1, j) || Inner(i - 1, j))
        << "door at " << Where(i, j);
  }
}

TEST_F(FacilityPlanTest, HasDoorsInWallsAlongXAndAlongZ) {
  int along_x = 0;
  int along_z = 0;
  for (const auto& [i, j] : Cells(Kind::kDoor)) {
    along_x += PairAlongX(i, j);
    along_z += PairAlongZ(i, j);
  }
  EXPECT_GE(along_x, 5);
  EXPECT_GE(along_z, 5);
}

TEST_F(FacilityPlanTest, SecretRoomOpensOnlyThroughItsOneDoor) {
  ASSERT_EQ(At(kSecretDoorCell.i, kSecretDoorCell.j), Kind::kDoor);
  // With doors shut to the search, the result is just the room itself; a gap in its walls would
  // let the search spill out towards the creature's start.
  const CellSet room = Reach({kSecretRoomCell.i, kSecretRoomCell.j}, false);
  EXPECT_FALSE(room.contains({kCreatureStartCell.i, kCreatureStartCell.j}));
  EXPECT_GE(room.size(), 9u);
  CellSet doors;
  for (const auto& [i, j] : room) {
    EXPECT_NE(At(i, j), Kind::kSpawn) << "staff would wait locked in at " << Where(i, j);
    for (const auto& [di, dj] : kSteps) {
      // The set keeps a door once even when several cells of the room touch it.
      if (At(i + di, j + dj) == Kind::kDoor) doors.insert({i + di, j + dj});
    }
  }
  EXPECT_EQ(doors, (CellSet{{kSecretDoorCell.i, kSecretDoorCell.j}}));
}

}  // namespace
}  // namespace vork
