// An object bursting into its triangles: one piece per triangle, numbered within its submesh
// and wearing that submesh's material, the frame of waiting before the burst, the source left
// hidden or taken away, the pieces flying out and vanishing after 5 to 10 seconds.

#include "creature/shatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kParticle = 11;
const Vector3 kAt{4, 1, -2};
const Vector3 kTurn{0, 30, 0};  // (degrees)

// A strip of `triangles` triangles per submesh, each with its own three corners, normals and
// texture coordinates, the submeshes side by side in z.
Mesh Strip(int submeshes, int triangles) {
  Mesh mesh;
  for (int s = 0; s < submeshes; ++s) {
    SubMesh part;
    for (int t = 0; t < triangles; ++t) {
      const float x = 0.1f * static_cast<float>(t), z = static_cast<float>(s);
      const std::uint32_t first = static_cast<std::uint32_t>(mesh.positions.size());
      mesh.positions.insert(mesh.positions.end(), {{x, 0, z}, {x + 0.1f, 0, z}, {x, 0.5f, z}});
      mesh.normals.insert(mesh.normals.end(), {{0, 0, -1}, {0, 0.6f, -0.8f}, {0, 1, 0}});
      mesh.uv.insert(mesh.uv.end(), {{x, 0}, {x + 0.1f, 0}, {x, 1}});
      part.indices.insert(part.indices.end(), {first, first + 2, first + 1});
    }
    mesh.submeshes.push_back(std::move(part));
  }
  return mesh;
}

class ShatterTest : public ::testing::Test {
 protected:
  ShatterTest() : engine_(std::make_unique<MemoryStore>(), 7) {
    ClearErrorLog();
    SetLayerName(kParticle, "Particle");
    engine_.scenes().Register(0, "Shatter", [](Scene& scene) {
      // The game keeps its pieces from knocking each other about.
      scene.Service<PhysicsWorld>().SetLayerCollision(kParticle, kParticle, false);
    });
    engine_.scenes().LoadNow(0);
  }

  void TearDown() override { EXPECT_EQ(ErrorLogLines(), std::vector<std::string>{}); }

  Scene& scene() { return engine_.scene(); }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine_.Frame(kDt);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }

  enum class Drawn { kPlain, kSkinned, kBoth };
  /// The object "Vase" with the mesh drawn as asked, two materials and a box collider.
  SceneObject& MakeSource(const Mesh& mesh, Drawn drawn = Drawn::kPlain, bool collider = true) {
    SceneObject& source = scene().CreateObject("Vase");
    source.SetPosition(kAt);
    source.SetEulerAngles(kTurn);
    source.SetLocalScale({2, 2, 2});
    const MeshRef shared = ShareMesh(mesh);
    if (drawn != Drawn::kSkinned) {
      source.AddComponent<MeshRenderer>(shared, std::vector<MaterialRef>{first_, second_});
    }
    if (drawn != Drawn::kPlain) {
      SkinnedMeshRenderer& skinned = source.AddComponent<SkinnedMeshRenderer>();
      skinned.SetMesh(shared);
      skinned.materials = {skinned_first_, skinned_second_};
    }
    if (collider) source.AddComponent<BoxCollider>();
    shatter_ = &source.AddComponent<Shatter>();
    return source;
  }

  /// The pieces, in the order they were made.
  std::vector<SceneObject*> Pieces() {
    std::vector<SceneObject*> pieces;
    for (SceneObject* object : scene().Objects()) {
      if (object->name().rfind("Triangle ", 0) == 0) pieces.push_back(object);
    }
    return pieces;
  }

  Engine engine_;
  Shatter* shatter_ = nullptr;
  MaterialRef first_ = MakeMaterial({1, 0, 0, 1});
  MaterialRef second_ = MakeMaterial({0, 0, 1, 1});
  MaterialRef skinned_first_ = MakeMaterial({0, 1, 0, 1});
  MaterialRef skinned_second_ = MakeMaterial({1, 1, 0, 1});
};

TEST_F(ShatterTest, EachSubmeshBurstsIntoNumberedPiecesWithItsMaterial) {
  const Mesh mesh = Strip(2, 12);
  SceneObject& source = MakeSource(mesh);
  shatter_->StartRoutine(shatter_->SplitMesh(false));
  Step();
  const std::vector<SceneObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 24u);
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    SCOPED_TRACE(p);
    const SceneObject& piece = *pieces[p];
    const std::size_t s = p / 12, t = p % 12;
    EXPECT_EQ(piece.name(), "Triangle " + std::to_string(t));
    EXPECT_EQ(piece.layer(), kParticle);
    EXPECT_EQ(piece.parent(), nullptr);
    EXPECT_EQ(piece.localScale(), Vector3::One());
    EXPECT_EQ(piece.position(), source.position());
    EXPECT_NEAR(piece.eulerAngles().y, kTurn.y, 1e-3f);
    const MeshRenderer* renderer = piece.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->materials, std::vector<MaterialRef>{s == 0 ? first_ : second_});
    const Mesh& made = *renderer->mesh();
    ASSERT_EQ(made.submeshes.size(), 1u);
    EXPECT_EQ(made.submeshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 2, 1, 0}));
    const std::vector<std::uint32_t>& from = mesh.submeshes[s].indices;
    ASSERT_EQ(made.vertex_count(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t v = from[t * 3 + k];
      EXPECT_EQ(made.positions[k], mesh.positions[v]);
      EXPECT_EQ(made.normals[k], mesh.normals[v]);
      EXPECT_EQ(made.uv[k], mesh.uv[v]);
    }
    const BoxCollider* box = piece.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center, made.bounds().center());
    EXPECT_EQ(box->size, made.bounds().size());
    const Rigidbody* body = piece.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic);
  }
}

// The burst waits a frame, unless the object has both a mesh renderer and a skinned one.
TEST_F(ShatterTest, ThePiecesComeAFrameLaterUnlessBothRenderersAreThere) {
  struct Case {
    const char* what;
    Drawn drawn;
    bool at_once;
    MaterialRef first_material;
  };
  const Case cases[] = {
      {"a plain mesh", Drawn::kPlain, false, first_},
      {"a skinned mesh alone", Drawn::kSkinned, false, skinned_first_},
      {"both renderers: the plain one's mesh and materials", Drawn::kBoth, true, first_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& source = MakeSource(Strip(2, 3), c.drawn);
    shatter_->StartRoutine(shatter_->SplitMesh(true));
    EXPECT_EQ(Pieces().size(), c.at_once ? 6u : 0u);
    EXPECT_EQ(source.GetComponent<BoxCollider>()->enabled(), !c.at_once);
    Step();
    ASSERT_EQ(Pieces().size(), 6u);
    EXPECT_FALSE(source.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Pieces().front()->GetComponent<MeshRenderer>()->materials.front(), c.first_material);
    for (SceneObject* piece : Pieces()) scene().DestroyNow(*piece);
    scene().DestroyNow(source);
  }
}

TEST_F(ShatterTest, TheSourceIsLeftHiddenOrTakenAwayThreeSecondsAfterTheBurst) {
  struct Case {
    const char* what;
    Drawn drawn;
    bool collider;
    bool destroy;
  };
  const Case cases[] = {
      {"kept", Drawn::kPlain, true, false},
      {"destroyed", Drawn::kPlain, true, true},
      {"without a collider, destroyed", Drawn::kPlain, false, true},
      {"skinned, kept", Drawn::kSkinned, true, false},
      {"both renderers, kept", Drawn::kBoth, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ObjectRef source = &MakeSource(Strip(1, 4), c.drawn, c.collider);
    shatter_->StartRoutine(shatter_->SplitMesh(c.destroy));
    Step();  // the pieces appear at the end of this frame (or already did)
    ASSERT_EQ(Pieces().size(), 4u);
    if (const auto* plain = source->GetComponent<MeshRenderer>()) {
      EXPECT_FALSE(plain->enabled());
    }
    if (const auto* skinned = source->GetComponent<SkinnedMeshRenderer>()) {
      EXPECT_FALSE(skinned->enabled());
    }
    if (c.collider) {
      EXPECT_FALSE(source->GetComponent<BoxCollider>()->enabled());
    }
    StepSeconds(2.9f);
    EXPECT_TRUE(source) << "still there just before the 3 s are up";
    StepSeconds(0.2f);
    EXPECT_EQ(static_cast<bool>(source), !c.destroy);
    EXPECT_EQ(Pieces().size(), 4u) << "the pieces outlive the source";
    for (SceneObject* piece : Pieces()) scene().DestroyNow(*piece);
    if (SceneObject* left = source.get()) scene().DestroyNow(*left);
  }
}

TEST_F(ShatterTest, ThePiecesFlyOutAndVanishFiveToTenSecondsLater) {
  MakeSource(Strip(2, 20));
  shatter_->StartRoutine(shatter_->SplitMesh(false));
  Step();
  ASSERT_EQ(Pieces().size(), 40u);
  Step(3);  // the push acts over the next fixed step
  int outwards = 0;
  for (SceneObject* piece : Pieces()) {
    const Rigidbody& body = *piece->GetComponent<Rigidbody>();
    const Vector3 away = body.worldCenterOfMass() - kAt;
    if (Vector3::Dot(body.velocity(), away) > 0 && body.velocity().Length() > 1) ++outwards;
  }
  // The blast's centre lies up to half a unit from the object's, so a piece near the middle
  // may be pushed across it.
  EXPECT_GT(outwards, 30);
  StepSeconds(4.8f);
  EXPECT_EQ(Pieces().size(), 40u) << "none before 5 s";
  StepSeconds(2.6f);
  const std::size_t halfway = Pieces().size();
  EXPECT_GT(halfway, 0u);
  EXPECT_LT(halfway, 40u);
  StepSeconds(2.7f);
  EXPECT_EQ(Pieces().size(), 0u) << "all gone by 10 s";
}

TEST_F(ShatterTest, ASkinnedObjectShattersInItsRestPoseWithItsOwnMaterials) {
  const Mesh mesh = Strip(2, 2);
  MakeSource(mesh, Drawn::kSkinned);
  shatter_->StartRoutine(shatter_->SplitMesh(false));
  Step();
  const std::vector<SceneObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0]->GetComponent<MeshRenderer>()->materials.front(), skinned_first_);
  EXPECT_EQ(pieces[3]->GetComponent<MeshRenderer>()->materials.front(), skinned_second_);
  EXPECT_EQ(pieces[3]->GetComponent<MeshRenderer>()->mesh()->positions[0],
            mesh.positions[mesh.submeshes[1].indices[3]]);
}

// What the scene leaves unsettled gives pieces all the same: a submesh past the materials
// takes the last one, a mesh without normals or texture coordinates gives pieces without them,
// and a triangle cut short at the end of its list, or one naming a missing corner, is skipped.
TEST_F(ShatterTest, ThinDataStillShattersWithoutFault) {
  Mesh mesh = Strip(2, 3);
  mesh.normals.clear();
  mesh.uv.clear();
  mesh.submeshes[1].indices.push_back(0);  // a fourth triangle, cut short
  mesh.submeshes[0].indices[3] = 999;      // the second triangle names no vertex
  SceneObject& source = MakeSource(mesh);
  source.GetComponent<MeshRenderer>()->materials = {first_};
  shatter_->StartRoutine(shatter_->SplitMesh(false));
  Step();
  const std::vector<SceneObject*> pieces = Pieces();
  ASSERT_EQ(pieces.size(), 5u);
  const std::vector<std::string> names = {"Triangle 0", "Triangle 2", "Triangle 0", "Triangle 1",
                                          "Triangle 2"};
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    EXPECT_EQ(pieces[p]->name(), names[p]);
    const MeshRenderer& renderer = *pieces[p]->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.materials, std::vector<MaterialRef>{first_});
    EXPECT_TRUE(renderer.mesh()->normals.empty());
    EXPECT_TRUE(renderer.mesh()->uv.empty());
  }
  // Nothing drawn at all: nothing to burst into.
  SceneObject& bare = scene().CreateObject("Bare");
  Shatter& nothing = bare.AddComponent<Shatter>();
  nothing.StartRoutine(nothing.SplitMesh(false));
  Step();
  EXPECT_EQ(Pieces().size(), 5u);
}

TEST_F(ShatterTest, ScriptsStartTheBurstByName) {
  MakeSource(Strip(1, 2));
  const OperationInfo* split = Shatter::StaticType().FindOperation("SplitMesh");
  ASSERT_NE(split, nullptr);
  const std::vector<Value> destroy = {Value(true)};
  split->invoke(*shatter_, destroy);
  Step();
  EXPECT_EQ(Pieces().size(), 2u);
  StepSeconds(3.1f);
  EXPECT_EQ(scene().FindAny("Vase"), nullptr);
}

}  // namespace
}  // namespace vork
