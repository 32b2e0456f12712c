// The physics facility against raw Bullet doing the same work in the same run.
//
// (a) Sensing: 1,000 staff each make three sphere checks against the creature's layer every
//     frame, and a line-of-sight ray every fourth frame, in a walled map of ~1,600 boxes. Raw:
//     btCollisionWorld::contactTest and rayTest on the same shapes, with the answers compared.
// (b) Stepping: 1,000 kinematic agent capsules that move every frame, 50 thrown ragdolls of 11
//     bodies and 200 frozen ones (kinematic with their colliders off, as a dead staff member is
//     left after five seconds). Raw: the same agents and all 250 ragdolls simulated.
//
// Each benchmark reports raw_ms and vork_ms (thread CPU time per frame) and vs_raw, their ratio.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork {
namespace {

// Layer numbers are bit positions; the masks below and the raw side's collision groups are made
// from them by shifting.
constexpr int kWallLayer = 10, kPlayerLayer = 11, kStaffLayer = 12, kBoneLayer = 13;
constexpr std::uint32_t kPlayerMask = 1u << kPlayerLayer;
// Staff are left out, so a colleague never blocks a line of sight, and a ray that starts inside a
// staff member's own capsule does not hit it.
constexpr std::uint32_t kSightMask = (1u << kWallLayer) | kPlayerMask;
constexpr int kAgents = 1000;
constexpr float kCell = 3;               // map cell (world units)
constexpr int kCells = 80;               // map is kCells × kCells cells
constexpr float kRadii[3] = {25, 6, 2};  // sight, attack, line-of-fire checks

btVector3 Bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

// What both sides are built from, made once from a fixed seed.
struct Layout {
  std::vector<Vector3> walls;        // centres of kCell-sized cubes
  std::vector<Vector3> agents;       // feet positions
  std::vector<Vector3> agent_steps;  // per-frame wander, per agent (cycled with sign flips)
  Vector3 player;

  // Built on the first call and shared from then on, so both sides, and every repeat of a
  // benchmark, get the same map.
  static const Layout& Get() {
    static const Layout layout = Make();
    return layout;
  }
  static Layout Make() {
    Layout l;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<bool> wall(kCells * kCells);
    for (int x = 0; x < kCells; ++x) {
      for (int z = 0; z < kCells; ++z) {
        // Border cells draw no random number, because the test stops at `border`. Drawing for them
        // as well would shift the sequence and change the whole map. About 22% of the inner cells
        // become walls.
        const bool border = x == 0 || z == 0 || x == kCells - 1 || z == kCells - 1;
        wall[x * kCells + z] = border || unit(random) < 0.22f;
      }
    }
    // Cell 40 lies at the origin and the cells run from -120 to 117. At height 1.5 a cube of side
    // 3 stands on y = 0.
    auto centre = [](int x, int z) {
      return Vector3{(x - kCells / 2) * kCell, 1.5f, (z - kCells / 2) * kCell};
    };
    std::vector<std::pair<int, int>> free;
    for (int x = 0; x < kCells; ++x) {
      for (int z = 0; z < kCells; ++z) {
        if (wall[x * kCells + z]) {
          l.walls.push_back(centre(x, z));
        } else {
          free.push_back({x, z});
        }
      }
    }
    std::shuffle(free.begin(), free.end(), random);
    // The centre is lowered by half a cube to give the feet, at y = 0. The agents below are
    // lowered in the same way.
    l.player = centre(kCells / 2, kCells / 2) + Vector3{0, -1.5f, 0};
    // Clears the player's own cell if the draw made it a wall. Neighbouring cubes are 3 units
    // away, so a tolerance of 1 can match no other.
    l.walls.erase(std::remove_if(l.walls.begin(), l.walls.end(),
                                 [&](const Vector3& w) {
                                   return std::abs(w.x - l.player.x) < 1 &&
                                          std::abs(w.z - l.player.z) < 1;
                                 }),
                  l.walls.end());
    for (int i = 0; i < kAgents; ++i) {
      // After the shuffle, consecutive entries are scattered cells, so agents share a cell only if
      // there are more agents than free cells. The modulo keeps the index in range in that case.
      const auto [x, z] = free[i % free.size()];
      l.agents.push_back(centre(x, z) + Vector3{unit(random) - 0.5f, -1.5f, unit(random) - 0.5f});
      l.agent_steps.push_back({(unit(random) - 0.5f) * 0.1f, 0, (unit(random) - 0.5f) * 0.1f});
    }
    return l;
  }
};

// Agent i's position in frame f: a small back-and-forth wander, the same on both sides.
Vector3 AgentAt(const Layout& l, int i, int frame) {
  // A triangle wave of 60 frames: 0 at frame 0, 29 at 29, 30 at 30, 15 at 45, 1 at 59 and 0 again
  // at 60. Positions depend on the frame number alone, with no stored state, so each side can
  // compute them for itself and get the same.
  const float phase = static_cast<float>((frame / 30) % 2 == 0 ? frame % 30 : 30 - frame % 30);
  return l.agents[i] + l.agent_steps[i] * phase;
}
// A circle of radius 0.8 round the player's place, once round in about 126 frames.
Vector3 PlayerAt(const Layout& l, int frame) {
  return l.player + Vector3{std::sin(frame * 0.05f) * 0.8f, 0, std::cos(frame * 0.05f) * 0.8f};
}

// ---------------------------------------------------------------------------------------------
// (a) Sensing.

struct Answers {
  // Both sides append in the same order, agent by agent and radius by radius, so entry 7 is agent
  // 2 with radius index 1. CompareSensing relies on this.
  std::vector<char> checks;  // three per agent
  std::vector<int> ray_ids;  // -1: nothing
  std::vector<float> ray_distances;
};

class VorkSensing {
 public:
  VorkSensing() : engine_(std::make_unique<MemoryStore>(), 1) {
    engine_.scenes().Register(0, "Bench", [](Scene&) {});
    engine_.scenes().LoadNow(0);
    const Layout& l = Layout::Get();
    Scene& scene = engine_.scene();
    // Walls are numbered in layout order and the player comes next. RawSensing numbers its objects
    // in the same way, which is what makes the ray answers comparable.
    int id = 0;
    for (const Vector3& w : l.walls) {
      SceneObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(kWallLayer);
      wall.SetPosition(w);
      BoxCollider& box = wall.AddComponent<BoxCollider>();
      box.size = {kCell, kCell, kCell};
      ids_[&box] = id++;
    }
    player_ = &scene.CreateObject("Player");
    player_->SetLayer(kPlayerLayer);
    player_->SetPosition(l.player);
    CapsuleCollider& body = player_->AddComponent<CapsuleCollider>();
    body.radius = 1;
    body.height = 3;
    body.center = {0, 1.5f, 0};
    player_->AddComponent<Rigidbody>().isKinematic = true;
    ids_[&body] = id++;
    // Staff get no number. The sight mask leaves their layer out, so a ray cannot return one of
    // their colliders and the lookup in Frame finds its key.
    for (const Vector3& a : l.agents) {
      SceneObject& agent = scene.CreateObject("Staff");
      agent.SetLayer(kStaffLayer);
      agent.SetPosition(a);
      CapsuleCollider& capsule = agent.AddComponent<CapsuleCollider>();
      capsule.radius = 0.4f;
      capsule.height = 1.8f;
      capsule.center = {0, 0.9f, 0};
      agent.AddComponent<Rigidbody>().isKinematic = true;
      agents_.push_back(&agent);
    }
    physics_ = &scene.Service<PhysicsWorld>();
  }

  // Works directly on the physics service instead of running a whole engine frame, so the figure
  // covers moving the objects and asking the questions. `answers` is null in the timed runs, which
  // keeps the recording out of them.
  void Frame(int frame, Answers* answers) {
    engine_.time().BeginFrame(1.0 / 60);
    const Layout& l = Layout::Get();
    player_->SetPosition(PlayerAt(l, frame));
    // Everybody is moved before the first question is asked, so no answer mixes this frame's
    // positions with the last one's.
    for (int i = 0; i < kAgents; ++i) agents_[i]->SetPosition(AgentAt(l, i, frame));
    const Vector3 target = PlayerAt(l, frame) + Vector3{0, 1.5f, 0};
    for (int i = 0; i < kAgents; ++i) {
      const Vector3 at = agents_[i]->position();
      for (float radius : kRadii) {
        const bool seen = physics_->CheckSphere(at, radius, kPlayerMask);
        if (answers) answers->checks.push_back(seen);
      }
      // The agent's index staggers the rays: with 1,000 agents, 250 cast one in any frame.
      // RawSensing must use the same rule, or the two lists of rays would no longer line up.
      if ((frame + i) % 4 != 0) continue;
      const Vector3 eye = at + Vector3{0, 1, 0};
      const std::optional<RaycastHit> hit = physics_->Raycast(eye, target - eye, 999, kSightMask);
      if (answers) {
        answers->ray_ids.push_back(hit ? ids_.at(hit->collider) : -1);
        answers->ray_distances.push_back(hit ? hit->distance : -1);
      }
    }
  }

 private:
  Engine engine_;
  PhysicsWorld* physics_ = nullptr;
  SceneObject* player_ = nullptr;
  std::vector<SceneObject*> agents_;
  std::unordered_map<const Collider*, int> ids_;
};

class RawSensing {
 public:
  // Bullet takes half extents for a box, and for a capsule the length between the two ball
  // centres. The player's height of 3 with radius 1 becomes 3 - 2 = 1, and the staff's 1.8 with
  // radius 0.4 becomes 1.8 - 0.8 = 1.
  RawSensing()
      : dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &config_),
        wall_shape_(btVector3(kCell, kCell, kCell) * 0.5f),
        player_shape_(1, 1),
        agent_shape_(0.4f, 1.0f) {
    const Layout& l = Layout::Get();
    int id = 0;
    for (const Vector3& w : l.walls) {
      auto wall = std::make_unique<btCollisionObject>();
      wall->setCollisionShape(&wall_shape_);
      wall->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(w)));
      wall->setUserIndex(id++);
      // The layer's bit is the collision group, and the mask of -1 accepts every group, so the
      // filtering is left to the masks of the queries.
      world_.addCollisionObject(wall.get(), 1 << kWallLayer, -1);
      objects_.push_back(std::move(wall));
    }
    // A Bullet capsule is centred on its object, hence the 1.5 above the feet, where the other
    // side sets the collider's centre.
    player_ = Add(&player_shape_, l.player + Vector3{0, 1.5f, 0}, 1 << kPlayerLayer, id++);
    for (const Vector3& a : l.agents) {
      agents_.push_back(Add(&agent_shape_, a + Vector3{0, 0.9f, 0}, 1 << kStaffLayer, -1));
    }
    for (int i = 0; i < 3; ++i) {
      spheres_[i] = std::make_unique<btSphereShape>(kRadii[i]);
      // The probes are never added to the world, since contactTest accepts an object from outside
      // it. One per radius is enough because Frame moves it to each agent in turn.
      probes_[i].setCollisionShape(spheres_[i].get());
    }
  }

  void Frame(int frame, Answers* answers) {
    const Layout& l = Layout::Get();
    Place(player_, PlayerAt(l, frame) + Vector3{0, 1.5f, 0});
    for (int i = 0; i < kAgents; ++i) Place(agents_[i], AgentAt(l, i, frame) + Vector3{0, 0.9f, 0});
    const btVector3 target = Bt(PlayerAt(l, frame) + Vector3{0, 1.5f, 0});
    for (int i = 0; i < kAgents; ++i) {
      const btVector3 at = Bt(AgentAt(l, i, frame));
      for (int k = 0; k < 3; ++k) {
        probes_[k].setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // A fresh callback per check, because `hit` is set and never cleared.
        AnyContact any;
        any.m_collisionFilterMask = static_cast<int>(kPlayerMask);
        world_.contactTest(&probes_[k], any);
        if (answers) answers->checks.push_back(any.hit);
      }
      if ((frame + i) % 4 != 0) continue;
      const btVector3 eye = at + btVector3(0, 1, 0);
      // The ray is made exactly 999 units long, so the hit fraction times 999 is a distance in
      // units: a fraction of 0.01 is 9.99 units.
      const btVector3 to = eye + (target - eye).normalized() * 999;
      btCollisionWorld::ClosestRayResultCallback ray(eye, to);
      ray.m_collisionFilterMask = static_cast<int>(kSightMask);
      world_.rayTest(eye, to, ray);
      if (answers) {
        const bool hit = ray.hasHit();
        answers->ray_ids.push_back(hit ? ray.m_collisionObject->getUserIndex() : -1);
        answers->ray_distances.push_back(hit ? ray.m_closestHitFraction * 999 : -1);
      }
    }
  }

 private:
  struct AnyContact : public btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Being called at all is the answer, as the query's mask has already excluded everything but
      // the player; the contact itself is not looked at.
      hit = true;
      return 0;
    }
    bool hit = false;
  };
  // The world keeps a bare pointer, so objects_ holds the ownership. The returned pointer stays
  // good as the vector grows, because only the unique_ptr moves and not the object.
  btCollisionObject* Add(btCollisionShape* shape, Vector3 at, int group, int id) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
    object->setUserIndex(id);
    world_.addCollisionObject(object.get(), group, -1);
    objects_.push_back(std::move(object));
    return objects_.back().get();
  }
  void Place(btCollisionObject* object, Vector3 at) {
    object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
    // The broadphase searches by bounding box. Without this update both kinds of query would look
    // for the object where it was before the move.
    world_.updateSingleAabb(object);
  }

  // Members are constructed in the order they are declared: the dispatcher is given the
  // configuration, and the world is given all three before it. Keep these four in this order.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_;
  btBoxShape wall_shape_;
  btCapsuleShape player_shape_, agent_shape_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  btCollisionObject* player_ = nullptr;
  std::vector<btCollisionObject*> agents_;
  std::array<std::unique_ptr<btSphereShape>, 3> spheres_;
  std::array<btCollisionObject, 3> probes_;
};

// The same answers from both, frame after frame, or the comparison means nothing. Bullet's own
// answers are looser than the facility's exact tests: contactTest also reports balls up to its
// contact threshold (about 0.03) short of the capsule, and its ray tests against boxes stop a
// little short of the face, more so at grazing angles. Differences within that are counted apart
// from real ones (another answer altogether).
void CompareSensing() {
  // The benchmark library may call a benchmark function several times while it settles on an
  // iteration count; the comparison runs and prints once per process.
  static bool done = false;
  if (done) return;
  done = true;
  VorkSensing vork_side;
  RawSensing raw_side;
  const Layout& l = Layout::Get();
  int checks = 0, seen = 0, check_slack = 0, check_real = 0;
  int rays = 0, ray_hits = 0, ray_slack = 0, ray_real = 0;
  float ray_worst = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Answers a, b;

    vork_side.Frame(frame, &a);
    raw_side.Frame(frame, &b);
    const Vector3 player = PlayerAt(l, frame);
    for (std::size_t i = 0; i < a.checks.size(); ++i) {
      seen += a.checks[i];
      if (a.checks[i] == b.checks[i]) continue;
      // Exact gap between the ball and the creature's capsule (axis from y + 1 to y + 2).
      const Vector3 p = AgentAt(l, static_cast<int>(i / 3), frame);
      // The point of the capsule's axis nearest to the ball's centre: the height is clamped to the
      // axis, and x and z are the player's.
      const Vector3 axis{player.x, std::clamp(p.y, player.y + 1, player.y + 2), player.z};
      // What remains between the two surfaces: the distance less the player's radius of 1 and the
      // ball's own. With the 6-unit ball and a distance of 7.03 the gap is 0.03, which counts as
      // slack; at 7.1 it is 0.1 and counts as a real difference. A negative gap is an overlap.
      const float gap = Vector3::Distance(p, axis) - 1 - kRadii[i % 3];
      (std::abs(gap) < 0.04f ? check_slack : check_real) += 1;
    }
    for (std::size_t i = 0; i < a.ray_ids.size(); ++i) {
      ray_hits += a.ray_ids[i] >= 0;
      // With different colliders the distances say nothing, so they are not compared. Two misses
      // carry -1 on both sides and come out as equal.
      if (a.ray_ids[i] != b.ray_ids[i]) {
        ++ray_real;
        continue;
      }
      const float difference = std::abs(a.ray_distances[i] - b.ray_distances[i]);
      if (difference >= 1e-3f) ++ray_slack;
      ray_worst = std::max(ray_worst, difference);
    }
    checks += static_cast<int>(a.checks.size());
    rays += static_cast<int>(a.ray_ids.size());
  }
  std::printf(
      "sensing answers over 40 frames: %d sphere checks (%d true): %d differ within Bullet's "
      "contact threshold, %d otherwise; %d rays (%d hits): %d hit another collider, %d the same "
      "one at a distance more than 0.001 apart (Bullet's convex ray cast stops short, at most "
      "%.3f)\n",
      checks, seen, check_slack, check_real, rays, ray_hits, ray_real, ray_slack, ray_worst);
}

// Both sides step frame by frame in turn, each timed by the thread's CPU clock, so that other
// work on the machine weighs on both alike.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// `step` is called with either side, so it must accept both types. One iteration is one frame of
// each, and the library's own time covers the two together; the separate figures are the counters.
template <class Raw, class Ours, class Step>
void Race(benchmark::State& state, Raw& raw, Ours& ours, Step step) {
  double raw_seconds = 0, ours_seconds = 0;
  for (auto _ : state) {
    const double t0 = ThreadSeconds();
    step(raw);
    // One reading ends the raw step and starts the other, so no time falls between the two.
    const double t1 = ThreadSeconds();
    step(ours);
    const double t2 = ThreadSeconds();
    raw_seconds += t1 - t0;
    ours_seconds += t2 - t1;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["raw_ms"] = raw_seconds / frames * 1e3;
  state.counters["vork_ms"] = ours_seconds / frames * 1e3;
  // Below 1 the facility is faster than raw Bullet.
  state.counters["vs_raw"] = ours_seconds / raw_seconds;
}

void BM_Sensing(benchmark::State& state) {
  CompareSensing();
  RawSensing raw_side;
  VorkSensing vork_side;
  // Each side counts its own frames. They are stepped in pairs, so both go through the same
  // sequence of positions.
  int raw_frame = 0, vork_frame = 0;
  // Eight untimed frames, in which every agent casts two rays, so that first-use costs stay out of
  // the figures.
  for (int i = 0; i < 8; ++i) {
    raw_side.Frame(raw_frame++, nullptr);
    vork_side.Frame(vork_frame++, nullptr);
  }
  // Holds pointers to the counters because Race receives a copy of it; the type of the side
  // selects the overload and with it the counter.
  struct Step {
    int* raw_frame;
    int* vork_frame;
    void operator()(RawSensing& side) const { side.Frame((*raw_frame)++, nullptr); }
    void operator()(VorkSensing& side) const { side.Frame((*vork_frame)++, nullptr); }
  };
  Race(state, raw_side, vork_side, Step{&raw_frame, &vork_frame});
}

// ---------------------------------------------------------------------------------------------
// (b) Stepping.

constexpr int kActiveRagdolls = 50, kFrozenRagdolls = 200;
constexpr int kRagdolls = kActiveRagdolls + kFrozenRagdolls;

// One bone of the ragdoll: its place relative to its parent bone (or the pelvis relative to the
// ragdoll's root), its shape, and the joint at its top.
struct Bone {
  int parent;      // index of the parent bone, -1 for the pelvis
  Vector3 offset;  // from the parent bone's origin (world units, ragdoll upright)
  int shape;       // 0 box (size), 1 capsule (radius = size.x, height = size.y), 2 ball
  Vector3 size;
  Vector3 centre;  // shape centre from the bone origin
};

// A parent must stand before its children: both ragdoll builders go through the table once and
// look the parent up among the bones already made. Entry 1, the torso, is also the one they throw.
const std::array<Bone, 11>& Skeleton() {
  static const std::array<Bone, 11> bones = {{
      {-1, {0, 1.0f, 0}, 0, {0.35f, 0.2f, 0.2f}, {0, 0, 0}},          // 0 pelvis
      {0, {0, 0.1f, 0}, 0, {0.38f, 0.5f, 0.22f}, {0, 0.25f, 0}},      // 1 torso
      {1, {0, 0.55f, 0}, 2, {0.13f, 0, 0}, {0, 0.13f, 0}},            // 2 head
      {1, {-0.25f, 0.45f, 0}, 1, {0.06f, 0.32f, 0}, {0, -0.16f, 0}},  // 3 upper arm
      {3, {0, -0.32f, 0}, 1, {0.05f, 0.3f, 0}, {0, -0.15f, 0}},       // 4 lower arm
      {1, {0.25f, 0.45f, 0}, 1, {0.06f, 0.32f, 0}, {0, -0.16f, 0}},   // 5 upper arm
      {5, {0, -0.32f, 0}, 1, {0.05f, 0.3f, 0}, {0, -0.15f, 0}},       // 6 lower arm
      {0, {-0.1f, -0.1f, 0}, 1, {0.08f, 0.42f, 0}, {0, -0.21f, 0}},   // 7 thigh
      {7, {0, -0.42f, 0}, 1, {0.06f, 0.42f, 0}, {0, -0.21f, 0}},      // 8 shin
      {0, {0.1f, -0.1f, 0}, 1, {0.08f, 0.42f, 0}, {0, -0.21f, 0}},    // 9 thigh
      {9, {0, -0.42f, 0}, 1, {0.06f, 0.42f, 0}, {0, -0.21f, 0}},      // 10 shin
  }};
  return bones;
}

// Adds up the offsets from the bone to the pelvis. For the head that is 0.55 + 0.1 + 1.0, a height
// of 1.65 above the ragdoll's root. It holds for the upright pose, as no rotation is applied.
Vector3 BoneOrigin(int bone) {
  const auto& bones = Skeleton();
  Vector3 at;
  for (int b = bone; b >= 0; b = bones[b].parent) at += bones[b].offset;
  return at;
}

// Rows of 16, 10 units apart: ragdoll 17 stands at (-65, -65). All 250 fit between -75 and 75,
// well inside the floor's edge at 100.
Vector3 RagdollPlace(int i) {
  return {static_cast<float>(i % 16) * 10 - 75, 0.05f, static_cast<float>(i / 16) * 10 - 75};
}
// Rows of 32, 5.5 units apart, with each agent on a circle of radius 2. Adding i to the angle
// keeps them out of step with one another. The farthest place is 85.5 + 2 = 87.5, still on the
// floor.
Vector3 StepAgentAt(int i, int frame) {
  const float x = static_cast<float>(i % 32) * 5.5f - 85,
              z = static_cast<float>(i / 32) * 5.5f - 85;
  return {x + std::sin(frame * 0.03f + i) * 2, 0, z + std::cos(frame * 0.03f + i) * 2};
}

class VorkStepping {
 public:
  VorkStepping() : engine_(std::make_unique<MemoryStore>(), 1) {
    engine_.scenes().Register(0, "Bench", [](Scene&) {});
    engine_.scenes().LoadNow(0);
    Scene& scene = engine_.scene();
    SceneObject& floor = scene.CreateObject("Floor");
    floor.SetPosition({0, -0.5f, 0});
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    for (int i = 0; i < kAgents; ++i) {
      SceneObject& agent = scene.CreateObject("Staff");
      agent.SetLayer(kStaffLayer);
      agent.SetPosition(StepAgentAt(i, 0));
      CapsuleCollider& capsule = agent.AddComponent<CapsuleCollider>();
      capsule.radius = 0.4f;
      capsule.height = 1.8f;
      capsule.center = {0, 0.9f, 0};
      agent.AddComponent<Rigidbody>().isKinematic = true;
      agents_.push_back(&agent);
    }
    for (int r = 0; r < kRagdolls; ++r) MakeRagdoll(scene, r, r < kActiveRagdolls);
    physics_ = &scene.Service<PhysicsWorld>();
    // Both sides run 100 steps, two seconds of simulated time, before timing starts. The counts
    // must match, because the agents' places follow from frame_.
    for (int i = 0; i < 100; ++i) Frame();  // let the thrown ones fall and settle
  }

  // The agents move (as the navigation moves them), then one fixed physics step: the part of
  // the engine's frame that is the physics'.
  void Frame() {
    ++frame_;
    engine_.time().BeginFrame(0.02);
    for (int i = 0; i < kAgents; ++i) agents_[i]->SetPosition(StepAgentAt(i, frame_));
    physics_->FixedStep(0.02f);
  }
  PhysicsWorld::Stats stats() { return engine_.scene().Service<PhysicsWorld>().stats(); }

 private:
  // Builds root, skeleton and nested bones, so each bone is placed relative to its parent. An
  // inactive ragdoll has the same objects and joints, but its bodies are kinematic and its
  // colliders are off.
  void MakeRagdoll(Scene& scene, int index, bool active) {
    SceneObject& root = scene.CreateObject("Ragdoll");
    root.SetPosition(RagdollPlace(index));
    SceneObject& skeleton = scene.CreateObject("classd_skeleton", &root);
    std::vector<SceneObject*> bones;
    std::vector<Rigidbody*> bodies;
    for (const Bone& bone : Skeleton()) {
      SceneObject* parent = bone.parent < 0 ? &skeleton : bones[bone.parent];
      SceneObject& object = scene.CreateObject("Bone", parent);
      object.SetLayer(kBoneLayer);
      object.SetLocalPosition(bone.offset);
      Collider* collider = nullptr;
      if (bone.shape == 0) {
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = bone.size;
        box.center = bone.centre;
        collider = &box;
      } else if (bone.shape == 1) {
        CapsuleCollider& capsule = object.AddComponent<CapsuleCollider>();
        capsule.radius = bone.size.x;
        capsule.height = bone.size.y;
        capsule.center = bone.centre;
        collider = &capsule;
      } else {
        SphereCollider& ball = object.AddComponent<SphereCollider>();
        ball.radius = bone.size.x;
        ball.center = bone.centre;
        collider = &ball;
      }
      Rigidbody& body = object.AddComponent<Rigidbody>();
      body.mass = 5;
      body.canSleep = false;  // keep the thrown ones simulating for the whole run
      body.isKinematic = !active;
      collider->SetEnabled(active);
      if (bone.parent >= 0) {
        CharacterJoint& joint = object.AddComponent<CharacterJoint>();
        // The parent's body exists already thanks to the table's order. The pelvis has no parent
        // and so no joint, which makes ten joints per ragdoll.
        joint.connectedBody = bodies[bone.parent];
      }
      bones.push_back(&object);
      bodies.push_back(&body);
    }
    // A force on the torso, taken up by the first step after construction. RawStepping applies the
    // matching impulse.
    if (active) bodies[1]->AddForce({200, 0, 300});
  }

  Engine engine_;
  PhysicsWorld* physics_ = nullptr;
  std::vector<SceneObject*> agents_;
  int frame_ = 0;
};

class RawStepping {
 public:
  RawStepping()
      : dispatcher_(&config_),
        world_(&dispatcher_, &broadphase_, &solver_, &config_),
        floor_shape_(btVector3(100, 0.5f, 100)),
        agent_shape_(0.4f, 1.0f) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    Body(&floor_shape_, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    for (int i = 0; i < kAgents; ++i) {
      btRigidBody* agent = Body(&agent_shape_, 0, AgentPose(i, 0));
      // A mass of 0 would make it a static body; the kinematic flag marks it as one that is moved
      // by code.
      agent->setCollisionFlags(agent->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      agent->setActivationState(DISABLE_DEACTIVATION);
      agents_.push_back(agent);
    }
    for (int r = 0; r < kRagdolls; ++r) MakeRagdoll(r);
    for (int i = 0; i < 100; ++i) Frame();
  }
  // Constraints go first because they refer to bodies, and both leave while the world still
  // exists. The members are destroyed only afterwards.
  ~RawStepping() {
    for (auto& c : constraints_) world_.removeConstraint(c.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }

  void Frame() {
    ++frame_;
    for (int i = 0; i < kAgents; ++i) agents_[i]->setWorldTransform(AgentPose(i, frame_));
    // Exactly one step of 0.02 s, to match FixedStep on the other side; the time passed in equals
    // the fixed step, so nothing is left over for the next call.
    world_.stepSimulation(0.02f, 1, 0.02f);
  }

 private:
  static btTransform AgentPose(int i, int frame) {
    return btTransform(btQuaternion::getIdentity(),
                       Bt(StepAgentAt(i, frame)) + btVector3(0, 0.9f, 0));
  }
  // A mass of 0 skips the inertia and gives a static body. The body keeps a bare pointer to the
  // shape, so the caller must keep the shape alive for as long as the body.
  btRigidBody* Body(btCollisionShape* shape, float mass, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    bodies_.push_back(std::make_unique<btRigidBody>(info));
    world_.addRigidBody(bodies_.back().get());
    return bodies_.back().get();
  }
  void MakeRagdoll(int index) {
    const Vector3 root = RagdollPlace(index);
    std::vector<btRigidBody*> bones;
    for (std::size_t b = 0; b < Skeleton().size(); ++b) {
      const Bone& bone = Skeleton()[b];
      std::unique_ptr<btCollisionShape> shape;
      if (bone.shape == 0) shape = std::make_unique<btBoxShape>(Bt(bone.size) * 0.5f);
      if (bone.shape == 1) {
        // The table gives full heights, so both end caps come off: an upper arm of 0.32 with
        // radius 0.06 leaves 0.32 - 0.12 = 0.2.
        shape = std::make_unique<btCapsuleShape>(bone.size.x, bone.size.y - 2 * bone.size.x);
      }
      if (bone.shape == 2) shape = std::make_unique<btSphereShape>(bone.size.x);
      // The body sits at the shape's centre, as the facility puts a single collider's body.
      const btVector3 centre = Bt(root + BoneOrigin(static_cast<int>(b)) + bone.centre);
      btRigidBody* body = Body(shape.get(), 5, btTransform(btQuaternion::getIdentity(), centre));
      body->setActivationState(DISABLE_DEACTIVATION);
      shapes_.push_back(std::move(shape));
      if (bone.parent >= 0) {
        const btVector3 anchor = Bt(root + BoneOrigin(static_cast<int>(b)));
        // The joint's frame in world space: at the bone's origin and, with an angle of zero, not
        // turned. Multiplying by the inverse of each body's pose expresses the same frame in both
        // bodies, so the joint starts out unstrained.
        const btTransform frame(btQuaternion(btVector3(0, 0, 1), 0.0f), anchor);
        btRigidBody* up = bones[bone.parent];
        auto joint = std::make_unique<btConeTwistConstraint>(
            *body, *up, body->getWorldTransform().inverse() * frame,
            up->getWorldTransform().inverse() * frame);
        // Two swing limits of 40 degrees and a twist limit of 45, passed in radians.
        joint->setLimit(40 * SIMD_RADS_PER_DEG, 40 * SIMD_RADS_PER_DEG, 45 * SIMD_RADS_PER_DEG);
        // `true` turns off collisions between the two linked bodies. Their shapes meet or overlap
        // at the joint, and contacts there would work against it.
        world_.addConstraint(joint.get(), true);
        constraints_.push_back(std::move(joint));
      }
      bones.push_back(body);
    }
    // An impulse is force times time, so the force used on the other side is multiplied by the
    // step: (4, 0, 6), which gives the torso of mass 5 a speed of (0.8, 0, 1.2).
    bones[1]->applyCentralImpulse(btVector3(200, 0, 300) * 0.02f);
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape floor_shape_;
  btCapsuleShape agent_shape_;
  // Declared before bodies_, and therefore destroyed after the bodies that point at the shapes.
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
  std::vector<btRigidBody*> agents_;
  int frame_ = 0;
};

void BM_Stepping(benchmark::State& state) {
  RawStepping raw_side;
  VorkStepping vork_side;
  // Read after the constructor's settling steps and before the race, so these counts describe the
  // scene as the timing begins.
  const PhysicsWorld::Stats stats = vork_side.stats();
  Race(state, raw_side, vork_side, [](auto& side) { side.Frame(); });
  state.counters["vork_simulated_bodies"] = stats.simulated_bodies;
  state.counters["vork_connected_joints"] = stats.connected_joints;
}

BENCHMARK(BM_Sensing)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Stepping)->Unit(benchmark::kMillisecond)->MinTime(5);

}  // namespace
}  // namespace vork
