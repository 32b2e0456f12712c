// Building a controller from plain data: what is refused, and the bone table it shares.

#include "platform/animation/animator_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/animation/animator_test_scene.h"

namespace vork::animation_test {
namespace {

// Breaks a working description in one place at a time and expects AnimatorController::Build to
// refuse it with a matching message, then builds the unbroken one and inspects the tables made
// from it. Names in the description become indices in the controller, which is why the first test
// covers names that are missing, doubled or unknown.
TEST(AnimatorControllerTest, FaultyDescriptionIsRefusedWithTheReason) {
  using C = AnimatorConditionDef;
  struct Case {
    // A fragment the error must contain, not the whole message.
    const char* fault;
    std::function<void(AnimatorControllerDef&)> spoil;
  };
  // The edits address parts by index and so depend on the order in LocomotionDef(): states[1], for
  // one, has to be "Walk", as the last case expects by name.
  const Case cases[] = {
      {"no states", [](AnimatorControllerDef& d) { d.states.clear(); }},
      {"two states are named \"Walk\"",
       [](AnimatorControllerDef& d) { d.states[0].name = "Walk"; }},
      {"has no name", [](AnimatorControllerDef& d) { d.parameters[0].name = ""; }},
      {"two parameters", [](AnimatorControllerDef& d) { d.parameters[1].name = "Walking"; }},
      {"speed", [](AnimatorControllerDef& d) { d.states[1].speed = -1; }},
      {"default state \"Run\"", [](AnimatorControllerDef& d) { d.defaultState = "Run"; }},
      {"unknown state", [](AnimatorControllerDef& d) { d.transitions[0].to = "Run"; }},
      {"unknown state", [](AnimatorControllerDef& d) { d.transitions[0].from = "Run"; }},
      {"unknown parameter \"Run\"",
       [](AnimatorControllerDef& d) { d.transitions[0].conditions = {C::IsTrue("Run")}; }},
      {"trigger \"Attack\" for anything but being set",
       [](AnimatorControllerDef& d) { d.transitions[2].conditions = {C::IsFalse("Attack")}; }},
      {"compares the bool",
       [](AnimatorControllerDef& d) { d.transitions[0].conditions = {C::Greater("Walking", 1)}; }},
      {"never wait", [](AnimatorControllerDef& d) { d.transitions[0].conditions.clear(); }},
      {"fade", [](AnimatorControllerDef& d) { d.transitions[0].fadeDuration = -0.1f; }},
      {"state \"Walk\": animation clip \"broken\"",
       [](AnimatorControllerDef& d) {
         // A clip's own fault has to surface through Build with the state's name in front, so the
         // message leads to the place that uses the clip.
         auto broken = std::make_shared<AnimationClip>();
         broken->name = "broken";
         broken->length = -1;
         d.states[1].clip = broken;
       }},
  };
  for (const Case& c : cases) {
    // A new description for each case keeps one fault from hiding behind the one before it.
    AnimatorControllerDef def = LocomotionDef();
    c.spoil(def);
    Result<AnimatorControllerRef> built = AnimatorController::Build(def);
    // Stops the test here, since error() below needs a result that failed.
    ASSERT_FALSE(built.ok()) << c.fault;
    EXPECT_NE(built.error().find(c.fault), std::string::npos) << built.error();
  }
}

TEST(AnimatorControllerTest, BonesOfAllClipsAreListedOnceAndStatesFindTheirCurves) {
  const AnimatorControllerRef controller = Build(LocomotionDef());
  ASSERT_NE(controller, nullptr);
  // The position in this list is the bone's index in the curve tables below. The leg is keyed by
  // both idle and attack, yet is listed once.
  EXPECT_EQ(controller->bonePaths(), (std::vector<std::string>{kLeg, kNeck}));
  const auto& idle = controller->states()[controller->StateIndex("Idle")];
  const auto& attack = controller->states()[controller->StateIndex("Attack")];
  // Entry i belongs to bonePaths()[i] and holds the index of that bone's curve in the state's
  // clip, or -1 where the clip has none: idle keys the leg but not the neck.
  EXPECT_EQ(idle.curve_of_bone, (std::vector<int>{0, -1}));
  EXPECT_EQ(attack.curve_of_bone, (std::vector<int>{0, 1}));
  // An index into states(), although the description gives the default state by name.
  EXPECT_EQ(controller->defaultState(), 0);
  EXPECT_EQ(controller->anyStateTransitions().size(), 1u);
}

}  // namespace
}  // namespace vork::animation_test
