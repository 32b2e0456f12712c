#include <string>

#include "game_flow/main_script.h"
#include "game_flow/ui_access.h"

namespace vork {
namespace {

constexpr float kFadeStep = 0.1f;  // (s) between two steps of the feed's fade-out
constexpr int kFadeSteps = 10;

}  // namespace

// Counting kills and their feed lines come with the points.
void MainScript::GetKills(std::vector<ObjectRef>) {}

void MainScript::PointsUpdate() {
  SetText(pointCounter, std::to_string(points) + " Points");
}

// A new kill during the fade sets the feed's wait again, which ends the fade at its next step.
Routine MainScript::FadeOutAll() {
  for (int step = 1; step <= kFadeSteps; ++step) {
    co_await WaitSeconds(kFadeStep);
    if (fadeAllOutTime > 0) co_return;
    const Color faded(1, 1, 1, 1 - static_cast<float>(step) * 0.1f);
    for (const ObjectRef& line : recentlyEarned) SetColor(line, faded);
  }
}

}  // namespace vork
