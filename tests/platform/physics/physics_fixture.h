/*
 * Builds a fresh engine for each test, since GoogleTest makes a new fixture object every time, and
 * loads scene 0 before the test body runs. The helpers add objects to whichever scene is current
 * and return references that hold until the object is destroyed or its scene is replaced. A test
 * usually sets up its objects, calls Frames() to let physics run, then reads poses, queries or a
 * ContactLog.
 */
#pragma once

// The shared fixture of the physics tests: a headless engine with one empty scene, frames of
// 0.02 s (one fixed step each) unless a test asks for others, and helpers that put boxes, balls
// and capsules into the scene.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/core/error_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/contact.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace vork::physics_test {

/// Remembers every contact its object hears about.
class ContactLog : public Component, public ContactListener {
  VORK_COMPONENT(ContactLog)

 public:
  struct Entry {
    std::string other;
    bool trigger = false;
    std::vector<ContactPoint> contacts;
    std::uint64_t frame = 0;
  };
  std::vector<Entry> entries;
  std::function<void(ContactLog&, const Collision&)> on_collision;

  void OnCollisionEnter(const Collision& collision) override {
    entries.push_back(
        {collision.object->name(), false, collision.contacts, engine().time().frameCount()});
    // The hook runs last, after the entry is stored, because it may destroy this very component;
    // no member may be touched after it.
    if (on_collision) on_collision(*this, collision);
  }
  void OnTriggerEnter(Collider& other) override {
    // A trigger callback brings just the other collider, so the contact list stays empty.
    entries.push_back({other.object().name(), true, {}, engine().time().frameCount()});
  }
  static void Describe(TypeBuilder<ContactLog>&) {}
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() : engine_(std::make_unique<MemoryStore>(), 1) {
    // The log is not part of the engine object, so lines from an earlier test are dropped before
    // this one counts its own.
    ClearErrorLog();
    engine_.scenes().Register(0, "Physics", [](Scene&) {});
    engine_.scenes().LoadNow(0);
  }

  Scene& scene() { return engine_.scene(); }
  // Looked up anew on each call, so it follows a scene change; do not keep the reference across
  // LoadNow.
  PhysicsWorld& physics() { return scene().Service<PhysicsWorld>(); }
  void Frames(int count, double seconds = 0.02) {
    for (int i = 0; i < count; ++i) engine_.Frame(seconds);
  }

  SceneObject& Object(const std::string& name, Vector3 position, int layer = 0,
                      SceneObject* parent = nullptr) {
    SceneObject& object = scene().CreateObject(name, parent);
    object.SetLayer(layer);
    // This is a world position even when a parent is given. For an offset from the parent, call
    // SetLocalPosition afterwards.
    object.SetPosition(position);
    return object;
  }
  SceneObject& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    SceneObject& object = Object(name, position, layer);
    object.AddComponent<BoxCollider>().size = size;
    return object;
  }
  SceneObject& Ball(const std::string& name, Vector3 position, float radius, int layer = 0) {
    SceneObject& object = Object(name, position, layer);
    object.AddComponent<SphereCollider>().radius = radius;
    return object;
  }
  /// A simulated ball without gravity.
  Rigidbody& FloatingBall(const std::string& name, Vector3 position, float radius = 0.25f) {
    SceneObject& object = Ball(name, position, radius);
    Rigidbody& body = object.AddComponent<Rigidbody>();
    body.useGravity = false;
    return body;
  }

  Engine engine_;
};

}  // namespace vork::physics_test
