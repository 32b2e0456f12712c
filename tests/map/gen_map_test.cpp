/*
 * Checks how GenMap sorts the pixels of a plan into wall, door and spawn cells and then places
 * pieces for them under "blocks". A test draws its plan as text, Plan turns that into a picture,
 * Generate runs the generator on it, and Pieces reads the placed children back in order. Lists and
 * pieces pile up from run to run until ClearMap, so tests that loop over plans clear before each
 * one. Door pieces depend on the engine's random numbers, which the tests predict from a copy
 * taken before the run.
 */
#include "map/gen_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/map_pieces.h"
#include "map/piece_shape.h"
#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/picture/picture.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Red and blue equal those of the colours given in SetUp, but the greens of outer, inner and spawn
// do not: 0 here against 0.3, 0.6 and 0.9 there. A generator that compared green as well would
// find none of the three.
constexpr std::array<std::uint8_t, 4> kOuterPixel = {0, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kInnerPixel = {0, 0, 255, 255};
constexpr std::array<std::uint8_t, 4> kDoorPixel = {255, 0, 0, 255};
constexpr std::array<std::uint8_t, 4> kSpawnPixel = {255, 0, 255, 255};
// Its red and blue equal those of no colour in SetUp, so the cell lands in no list.
constexpr std::array<std::uint8_t, 4> kFloorPixel = {128, 128, 128, 255};

std::array<std::uint8_t, 4> PixelFor(char cell) {
  switch (cell) {
    case '#':
      return kOuterPixel;
    case 'W':
      return kInnerPixel;
    case 'D':
      return kDoorPixel;
    case 'S':
      return kSpawnPixel;
    default:
      return kFloorPixel;
  }
}

// A plan drawn as text, rows from the top as the picture stores them: '#' outer wall, 'W' inner
// wall, 'D' door, 'S' spawn position, anything else floor.
PictureRef Plan(const std::vector<std::string>& rows_from_top) {
  const int height = static_cast<int>(rows_from_top.size());
  // The first row sets the width, so all rows must be equally long for the bytes to fit the
  // picture. A plan without rows gives a picture of 0 by 0.
  const int width = height == 0 ? 0 : static_cast<int>(rows_from_top.front().size());
  std::vector<std::uint8_t> rgba;
  for (const std::string& row : rows_from_top) {
    for (char cell : row) {
      const std::array<std::uint8_t, 4> pixel = PixelFor(cell);
      rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    }
  }
  return std::make_shared<const Picture>(width, height, std::move(rgba));
}

// For colours that no plan letter stands for.
PictureRef OnePixel(std::array<std::uint8_t, 4> pixel) {
  return std::make_shared<const Picture>(1, 1,
                                         std::vector<std::uint8_t>(pixel.begin(), pixel.end()));
}

// The centre of column i and row j, with j counted from the bottom of the plan. Cells are 3 apart:
// Cell(2, 1) is (6, 2.5, 3).
Vector3 Cell(int i, int j) {
  return {3.0f * i, 2.5f, 3.0f * j};
}

// Every test piece is a root with one box child, as the authored pieces are.
TemplateRef TestPiece(const std::string& name) {
  // The shape sits on the child and not on the root, which the SetOC test relies on to tell the
  // two apart.
  return Template::Make(name, [](SceneObject& root) {
    SceneObject& box = root.scene().CreateObject("box", &root);
    box.AddComponent<PieceShape>();
  });
}

class GenMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so lines left by an earlier test would upset the
    // counts.
    ClearErrorLog();
    engine_.scenes().Register(0, "Test", [this](Scene& scene) {
      scene.CreateObject("blocks");
      gen_ = &scene.CreateObject("Gen").AddComponent<GenMap>();
    });
    // Runs the builder above, which sets gen_; the colours and templates can only be set after it.
    // No frame is stepped here, so a test that needs the component's start steps one itself.
    engine_.scenes().LoadNow(0);
    gen_->outerColor = Color(0, 0.3f, 0);
    gen_->innerColor = Color(0, 0.6f, 1);
    gen_->doorColor = Color(1, 0, 0);
    gen_->spawnColor = Color(1, 0.9f, 1);
    for (const MapPiece& piece : kMapPieces) {
      // The table pairs each name with a pointer to its member, so every template field it lists
      // is filled without being named here.
      gen_->*(piece.field) = TestPiece(std::string(piece.name));
    }
  }

  Scene& scene() { return engine_.scene(); }
  SceneObject& blocks() { return *scene().Find("blocks"); }

  // Does not clear first: a second call adds to the lists and pieces of the one before.
  void Generate(const std::vector<std::string>& rows_from_top) {
    gen_->e = Plan(rows_from_top);
    gen_->GenerateMap();
  }

  // The placed pieces by template name, in child order.
  std::vector<std::string> Pieces() {
    std::vector<std::string> names;
    for (SceneObject* piece : blocks().children()) {
      std::string name = piece->name();
      EXPECT_TRUE(name.ends_with("(Clone)")) << name;
      // Drops the seven characters of "(Clone)". For a name shorter than that the count would wrap
      // round to a huge one and substr would return the name whole.
      names.push_back(name.substr(0, name.size() - 7));
    }
    return names;
  }

  Engine engine_;
  GenMap* gen_ = nullptr;
};

TEST_F(GenMapTest, ShowsEveryFieldAndOperationByName) {
  const ComponentType& type = GenMap::StaticType();
  for (const char* field :
       {"innerWalls", "outerWalls", "doorPos", "spawnablePos", "RunIt", "ClearIt", "e",
        "outerColor", "innerColor", "doorColor", "spawnColor", "SetLightMapstuff", "SetTags"}) {
    EXPECT_NE(type.FindField(field), nullptr) << field;
  }
  // The generator's sixteen template fields, in their order; the piece table names them all,
  // and writing a field by its name fills the member the table pairs it with.
  const std::string_view pieces[] = {
      "walls1",    "walls2",    "blocks3",    "wallAllSides", "wall3posx", "wall3negx",
      "wall3posz", "wall3negz", "wall2posxz", "wall2posx",    "wall2posz", "wall2pos",
      "doorx",     "doorx2",    "doorz",      "doorz2",
  };
  // Fatal, because the loop uses one index for both arrays.
  ASSERT_EQ(std::size(kMapPieces), std::size(pieces));
  for (std::size_t i = 0; i < std::size(pieces); ++i) {
    EXPECT_EQ(kMapPieces[i].name, pieces[i]);
    const FieldInfo* field = type.FindField(pieces[i]);
    ASSERT_NE(field, nullptr) << pieces[i];
    EXPECT_EQ(field->kind.type, ValueType::kTemplate) << pieces[i];
    // A fresh template for each field: if the set reached another member, the paired one would
    // still hold its piece from SetUp.
    const TemplateRef written = TestPiece("written");
    EXPECT_TRUE(field->set(*gen_, Value(written))) << pieces[i];
    EXPECT_EQ(gen_->*(kMapPieces[i].field), written) << pieces[i];
  }
  for (const char* operation : {"GenerateMap", "ClearMap", "SetOC"}) {
    EXPECT_NE(type.FindOperation(operation), nullptr) << operation;
  }
}

TEST_F(GenMapTest, SortsCellsColumnByColumnFromTheBottom) {
  // The bottom row "WD" is j = 0. Column 0 gives (0, 0) and (0, 2) before column 1 gives (1, 1);
  // going row by row would put (1, 1) second.
  Generate({"WS", ".W", "WD"});
  EXPECT_EQ(gen_->innerWalls, (std::vector<Vector3>{Cell(0, 0), Cell(0, 2), Cell(1, 1)}));
  EXPECT_EQ(gen_->doorPos, (std::vector<Vector3>{Cell(1, 0)}));
  EXPECT_EQ(*gen_->spawnablePos, (std::vector<Vector3>{Cell(1, 2)}));
  EXPECT_TRUE(gen_->outerWalls.empty());
  EXPECT_FALSE(gen_->RunIt);
}

// One pixel and the length expected of each of the four lists after a run on it.
struct PixelCase {
  const char* what;
  std::array<std::uint8_t, 4> rgba;
  std::size_t outer, inner, door, spawn;
};

TEST_F(GenMapTest, MatchesOnRedAndBlueAloneAndExactly) {
  // There is no tolerance: a red of 1 in 255 is already not 0, and a blue of 254 is already not
  // 255. Green and alpha may be anything.
  const PixelCase cases[] = {
      {"inner with other green and alpha", {0, 200, 255, 10}, 0, 1, 0, 0},
      {"door with alpha 0", {255, 77, 0, 0}, 0, 0, 1, 0},
      {"pure green is outer", {0, 255, 0, 255}, 1, 0, 0, 0},
      {"red one step off inner", {1, 0, 255, 255}, 0, 0, 0, 0},
      {"blue one step off spawn", {255, 0, 254, 255}, 0, 0, 0, 0},
      {"grey floor", {128, 128, 128, 255}, 0, 0, 0, 0},
  };
  for (const PixelCase& c : cases) {
    gen_->ClearMap();
    gen_->e = OnePixel(c.rgba);
    gen_->GenerateMap();
    EXPECT_EQ(gen_->outerWalls.size(), c.outer) << c.what;
    EXPECT_EQ(gen_->innerWalls.size(), c.inner) << c.what;
    EXPECT_EQ(gen_->doorPos.size(), c.door) << c.what;
    EXPECT_EQ(gen_->spawnablePos->size(), c.spawn) << c.what;
  }
}

TEST_F(GenMapTest, ColoursSharingRedAndBluePutACellInBothLists) {
  // Each colour is compared on its own, so one match does not end the search: the cells at columns
  // 0 and 2 go into both lists.
  gen_->spawnColor = Color(0, 0.1f, 1, 0.5f);  // the inner walls' red and blue
  Generate({"W.W"});
  EXPECT_EQ(gen_->innerWalls, (std::vector<Vector3>{Cell(0, 0), Cell(2, 0)}));
  EXPECT_EQ(*gen_->spawnablePos, gen_->innerWalls);
}

TEST_F(GenMapTest, EmptyPictureAddsAndPlacesNothing) {
  // Two of the sizes have one side that is not zero and still hold no pixel to read.
  for (auto [width, height] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{4, 0}}) {
    gen_->e = std::make_shared<const Picture>(width, height, std::vector<std::uint8_t>{});
    gen_->GenerateMap();
  }
  EXPECT_TRUE(gen_->innerWalls.empty());
  EXPECT_TRUE(gen_->spawnablePos->empty());
  EXPECT_TRUE(blocks().children().empty());
  // An empty picture is no error, unlike a missing one.
  EXPECT_TRUE(ErrorLogLines().empty());
}

struct DoorCase {
  const char* what;
  std::vector<std::string> plan;
  std::string axes;  // the wall pairs that the centre door sits between, in drawing order
  // The door cells in the plan, counted even where no piece is placed: the last case lists 3 doors
  // and expects no piece.
  std::size_t doors;
};

// A door's piece depends on the inner walls on both sides of it. A pair along x and a pair along z
// each bring a piece, so a door with both gets two at the same cell.
TEST_F(GenMapTest, DoorGetsOnePiecePerPairOfInnerWallsEachFromItsOwnDraw) {
  const DoorCase cases[] = {
      {"walls along x", {"...", "WDW", "..."}, "x", 1},
      {"walls along z", {".W.", ".D.", ".W."}, "z", 1},
      {"walls both ways", {".W.", "WDW", ".W."}, "xz", 1},
      {"one wall only", {".W.", ".DW", "..."}, "", 1},
      {"outer walls do not count", {"...", "#D#", "..."}, "", 1},
      {"doors and spawns do not count", {".D.", "SDS", ".D."}, "", 3},
  };
  for (const DoorCase& c : cases) {
    gen_->ClearMap();
    // A copy, so that drawing from it leaves the engine's own numbers where they are and the
    // generator then draws the same ones.
    Random predicted = engine_.random();
    std::vector<std::string> expected;
    // One draw for each pair, x before z: for "xz", draws of 1 and 0 give "doorx" and "doorz2".
    for (char axis : c.axes) {
      const bool opening = predicted.Range(0, 2) == 1;
      expected.push_back(std::string("door") + axis + (opening ? "" : "2"));
    }
    Generate(c.plan);
    std::vector<std::string> doors;
    for (SceneObject* piece : blocks().children()) {
      if (!piece->name().starts_with("door")) continue;  // the outer blocks of one case
      doors.push_back(piece->name().substr(0, piece->name().size() - 7));
      EXPECT_EQ(piece->position(), Cell(1, 1)) << c.what;
    }
    EXPECT_EQ(doors, expected) << c.what;
    EXPECT_EQ(gen_->doorPos.size(), c.doors) << c.what;
  }
}

TEST_F(GenMapTest, SeededDrawsDecideBetweenTheTwoDoorsAboutEvenly) {
  // The doors above and below a door are no walls, so each door has its x pair only and takes
  // exactly one draw.
  std::vector<std::string> plan(100, "WDW");  // a column of doors, each between walls along x
  Random predicted = engine_.random();
  std::vector<std::string> expected;
  for (int door = 0; door < 100; ++door) {
    expected.push_back(predicted.Range(0, 2) == 1 ? "doorx" : "doorx2");
  }
  Generate(plan);
  std::vector<std::string> doors = Pieces();
  doors.resize(100);  // the wall pieces come after the doors
  EXPECT_EQ(doors, expected);
  const auto opening = std::count(doors.begin(), doors.end(), "doorx");
  // For 100 even draws the mean is 50 and the standard deviation 5, so the limits lie three
  // deviations out on either side.
  EXPECT_GT(opening, 35);
  EXPECT_LT(opening, 65);
}

// Which of the four neighbours are inner walls, and the piece the centre cell should then get.
struct JunctionCase {
  bool pos_x, neg_x, pos_z, neg_z;
  const char* piece;  // empty: nothing placed
};

TEST_F(GenMapTest, InnerWallPieceFollowsItsInnerWallNeighbours) {
  // All sixteen combinations: eleven place a piece, and the five with one neighbour or none place
  // nothing. The names follow the positive sides, so "wall2pos" is the corner that reaches to -x
  // and -z, and "wall3posx" is the piece that lacks -x.
  const JunctionCase cases[] = {
      {true, true, true, true, "wallAllSides"}, {true, false, true, true, "wall3posx"},
      {false, true, true, true, "wall3negx"},   {true, true, true, false, "wall3posz"},
      {true, true, false, true, "wall3negz"},   {true, false, true, false, "wall2posxz"},
      {false, true, true, false, "wall2posz"},  {true, false, false, true, "wall2posx"},
      {false, true, false, true, "wall2pos"},   {true, true, false, false, "walls1"},
      {false, false, true, true, "walls2"},     {true, false, false, false, ""},
      {false, true, false, false, ""},          {false, false, true, false, ""},
      {false, false, false, true, ""},          {false, false, false, false, ""},
  };
  for (const JunctionCase& c : cases) {
    gen_->ClearMap();
    // Each neighbour touches only the centre, so the centre's piece is the only one.
    std::string top = "...", middle = ".W.", bottom = "...";
    // Rows are written from the top and z grows upwards, so the +z neighbour belongs in the first
    // row.
    if (c.pos_z) top[1] = 'W';
    if (c.neg_z) bottom[1] = 'W';
    if (c.neg_x) middle[0] = 'W';
    if (c.pos_x) middle[2] = 'W';
    Generate({top, middle, bottom});
    // Only labels the failure messages.
    const std::string name = std::string(c.pos_x ? "+x" : "") + (c.neg_x ? "-x" : "") +
                             (c.pos_z ? "+z" : "") + (c.neg_z ? "-z" : "");
    if (*c.piece == '\0') {
      EXPECT_TRUE(Pieces().empty()) << name;
      continue;
    }
    EXPECT_EQ(Pieces(), std::vector<std::string>{c.piece}) << name;
    EXPECT_EQ(blocks().child(0)->position(), Cell(1, 1)) << name;
  }
}

TEST_F(GenMapTest, DoorOuterAndSpawnCellsAreNoWallNeighbours) {
  // The middle wall has an inner wall at +x in each case; only what lies at -x changes. Only 'W'
  // completes the pair for "walls1", while '#' adds just its own block.
  const struct {
    char beside;
    std::vector<std::string> pieces;
  } cases[] = {{'D', {}}, {'#', {"blocks3"}}, {'S', {}}, {'W', {"walls1"}}};
  for (const auto& c : cases) {
    gen_->ClearMap();
    Generate({std::string(1, c.beside) + "WW"});
    EXPECT_EQ(Pieces(), c.pieces) << "beside " << c.beside;
  }
}

TEST_F(GenMapTest, PlacesDoorsThenInnerWallsThenOuterBlocksUnderBlocksAtTheirCells) {
  // The door at (2, 1) stands between two walls. The wall at (1, 1) has neighbours at -x and -z,
  // while the other four walls have one each and place nothing, which leaves three pieces with the
  // outer block.
  Generate({"WWDWW", "#W..."});
  const std::vector<std::string> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_TRUE(pieces[0] == "doorx" || pieces[0] == "doorx2") << pieces[0];
  EXPECT_EQ(pieces[1], "wall2pos");  // the door is no neighbour: only -x and -z count
  EXPECT_EQ(pieces[2], "blocks3");
  const Vector3 cells[] = {Cell(2, 1), Cell(1, 1), Cell(0, 0)};
  for (std::size_t i = 0; i < 3; ++i) {
    SceneObject& piece = *blocks().child(i);
    EXPECT_EQ(piece.parent(), &blocks());
    EXPECT_EQ(piece.position(), cells[i]) << pieces[i];
    EXPECT_FLOAT_EQ(Quaternion::Angle(piece.rotation(), Quaternion::Identity()), 0) << pieces[i];
  }
}

TEST_F(GenMapTest, SecondRunWithoutClearingAppendsAndPlacesEverythingAgain) {
  Generate({"#WWW", "S..."});
  Generate({"#WWW", "S..."});
  EXPECT_EQ(gen_->outerWalls, (std::vector<Vector3>{Cell(0, 1), Cell(0, 1)}));
  EXPECT_EQ(gen_->innerWalls.size(), 6u);
  EXPECT_EQ(gen_->spawnablePos->size(), 2u);
  // The first run places one wall piece and one block. By the second the lists hold every cell
  // twice and are placed in full, which adds two of each: six pieces for two cells.
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"walls1", "blocks3", "walls1", "walls1", "blocks3",
                                                "blocks3"}));
}

TEST_F(GenMapTest, ClearMapEmptiesTheSharedListsAndDestroysEveryPieceAtOnce) {
  // A second holder of the spawn list. ClearMap has to empty the list in place, since putting a
  // new one in the field would leave this holder with the old positions.
  const std::shared_ptr<std::vector<Vector3>> held = gen_->spawnablePos;
  Generate({"#WWW", "SDS.", "WWWW"});
  // Not placed by the generator, yet it goes too: ClearMap destroys whatever lies under "blocks".
  SceneObject& stray = scene().CreateObject("stray", &blocks());
  const ObjectRef first_piece = blocks().child(0);
  ASSERT_FALSE(held->empty());
  gen_->ClearIt = true;

  // No frame is stepped after this call, so all that follows must already hold when it returns.
  gen_->ClearMap();

  EXPECT_FALSE(gen_->ClearIt);
  EXPECT_TRUE(gen_->outerWalls.empty());
  EXPECT_TRUE(gen_->innerWalls.empty());
  EXPECT_TRUE(gen_->doorPos.empty());
  EXPECT_EQ(gen_->spawnablePos, held);
  EXPECT_TRUE(held->empty());
  EXPECT_TRUE(blocks().children().empty());
  EXPECT_TRUE(stray.IsDestroyed());
  EXPECT_FALSE(first_piece);
  EXPECT_EQ(scene().Find("box"), nullptr);  // the pieces' parts went with them
  EXPECT_NE(scene().Find("blocks"), nullptr);
}

TEST_F(GenMapTest, ClearMapOnEmptyBlocksOnlyEmptiesTheLists) {
  // The lists are filled by hand, with no pieces to go with them.
  gen_->innerWalls = {Cell(1, 1)};
  gen_->spawnablePos->push_back(Cell(2, 2));
  const std::size_t objects = scene().object_count();
  gen_->ClearMap();
  EXPECT_TRUE(gen_->innerWalls.empty());
  EXPECT_TRUE(gen_->spawnablePos->empty());
  // Neither "blocks" itself nor anything else in the scene may go.
  EXPECT_EQ(scene().object_count(), objects);
  EXPECT_TRUE(ErrorLogLines().empty());
}

TEST_F(GenMapTest, SetOCTagsTheWallCollidersUnderBlocksOnly) {
  // Three walls in a row give one piece, at the middle cell, whose box child carries the shape.
  Generate({"WWW"});
  SceneObject& hidden = scene().CreateObject("hidden", &blocks());
  // Inactive objects are passed over even when they lie under "blocks" and carry a shape of their
  // own.
  hidden.SetActive(false);
  hidden.AddComponent<PieceShape>();
  SceneObject& outside = scene().CreateObject("outside");
  outside.AddComponent<PieceShape>();
  gen_->SetTags = true;

  gen_->SetOC();

  EXPECT_FALSE(gen_->SetTags);
  SceneObject& wall = *blocks().child(0);
  EXPECT_EQ(wall.tag(), "Untagged");  // the piece's root carries no collider
  EXPECT_EQ(wall.child(0)->tag(), "iswall");
  EXPECT_EQ(hidden.tag(), "Untagged");
  EXPECT_EQ(outside.tag(), "Untagged");
}

TEST_F(GenMapTest, StartResetsThreeSwitchesAndKeepsClearIt) {
  gen_->RunIt = gen_->ClearIt = gen_->SetLightMapstuff = gen_->SetTags = true;
  // The first frame since the scene was loaded, and so the one that starts the component.
  engine_.Frame(1.0 / 60);
  EXPECT_FALSE(gen_->RunIt);
  EXPECT_FALSE(gen_->SetLightMapstuff);
  EXPECT_FALSE(gen_->SetTags);
  EXPECT_TRUE(gen_->ClearIt);
}

TEST_F(GenMapTest, UnsetTemplateIsReportedOnceAndTheRestIsPlaced) {
  gen_->walls1 = nullptr;
  // Both middle walls of the top row call for "walls1", yet only one line is logged for the two.
  // The outer blocks are still placed after them.
  Generate({"WWWW", "#..#"});
  EXPECT_EQ(Pieces(), (std::vector<std::string>{"blocks3", "blocks3"}));
  ASSERT_EQ(ErrorLogLines().size(), 1u);
  EXPECT_NE(ErrorLogLines()[0].find("walls1"), std::string::npos) << ErrorLogLines()[0];
}

TEST_F(GenMapTest, MissingPictureOrBlocksIsReportedAndPlacesNothing) {
  gen_->e = nullptr;
  gen_->RunIt = true;
  gen_->GenerateMap();
  // The switch goes back even when the run stops for want of a picture.
  EXPECT_FALSE(gen_->RunIt);
  EXPECT_EQ(ErrorLogLines().size(), 1u);

  // Starts the count again for the second half, which has a picture but nowhere to put the pieces.
  ClearErrorLog();
  scene().DestroyNow(blocks());
  const std::size_t objects = scene().object_count();
  Generate({"#WWW"});
  // The cells are sorted before "blocks" is needed, so the lists fill although nothing is placed.
  EXPECT_EQ(gen_->innerWalls.size(), 3u);
  EXPECT_EQ(scene().object_count(), objects);
  EXPECT_EQ(ErrorLogLines().size(), 1u);
}

}  // namespace
}  // namespace vork
