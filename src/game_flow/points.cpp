#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game_flow/int32_math.h"
#include "game_flow/main_script.h"
#include "game_flow/staff_kinds.h"
#include "game_flow/ui_access.h"

namespace vork {
namespace {

constexpr float kFeedWait = 5;         // (s) after a blow that killed, before the fade-out
constexpr float kFadeInStep = 0.05f;   // (s) between two steps of a line's fade-in
constexpr float kFadeOutStep = 0.1f;   // (s) between two steps of the feed's fade-out
constexpr int kFadeSteps = 10;         // both fades
constexpr float kAlphaPerStep = 0.1f;  // both fades

struct KillReward {
  std::int32_t MainScript::*reward;
  const char* word;  // follows the gain in the feed's line
};

// By StaffKind: D-Class, Scientist, Site Guard.
constexpr KillReward kKillRewards[] = {
    {&MainScript::rewardForDClass, " D-Class"},
    {&MainScript::rewardForScientist, " Scientist"},
    {&MainScript::rewardForGuard, " Guard"},
};
static_assert(std::size(kKillRewards) == std::size(kStaffPrefixes));

Color White(float alpha) {
  return Color(1, 1, 1, alpha);
}

}  // namespace

// Several of one kind in one blow pay the square of their number: three D-Class at once are
// worth nine single kills.
void MainScript::GetKills(std::vector<ObjectRef> onesKilled) {
  std::array<std::int32_t, std::size(kKillRewards)> counts{};
  for (const ObjectRef& victim : onesKilled) {
    if (const std::optional<StaffKind> kind = KindOf(victim)) ++counts[static_cast<int>(*kind)];
  }
  std::int32_t kinds_hit = 0;
  for (std::int32_t count : counts) {
    casualties = WrapAdd(casualties, count);
    if (count != 0) ++kinds_hit;
  }
  FadeInStuff(kinds_hit);
  for (std::size_t kind = 0; kind < counts.size(); ++kind) {
    const std::int32_t n = counts[kind];
    if (n == 0) continue;
    const std::int32_t gain =
        WrapMul(WrapMul(WrapMul(n, n), this->*kKillRewards[kind].reward), multiplier);
    std::string line = "+" + std::to_string(gain) + kKillRewards[kind].word;
    if (n > 1) line += " x" + std::to_string(n);
    SetLine(std::move(line));
    points = WrapAdd(points, gain);
    PointsUpdate();
  }
}

void MainScript::PointsUpdate() {
  SetText(pointCounter, std::to_string(points) + " Points");
}

void MainScript::AddPoints(std::int32_t amount) {
  points = WrapAdd(points, amount);
  PointsUpdate();
}

// The older lines, which the new ones push down, show fully again even if a fade-out had
// begun; the new ones start invisible and fade in.
void MainScript::FadeInStuff(std::int32_t howMany) {
  if (howMany != 0) {
    fadeAllOutTime = kFeedWait;
    for (const ObjectRef& line : recentlyEarned) SetColor(line, White(1));
    for (std::size_t i = 0; i < FeedLines(howMany); ++i) SetColor(recentlyEarned[i], White(0));
  }
  StartRoutine(FadeInAmount(howMany));
}

// Only texts move; each label keeps its colour, so a new line takes the fade of the top label.
void MainScript::SetLine(std::string toPut) {
  for (std::size_t i = recentlyEarned.size() - 1; i > 0; --i) {
    SetText(recentlyEarned[i], TextOf(recentlyEarned[i - 1]));
  }
  SetText(recentlyEarned[0], std::move(toPut));
}

Routine MainScript::FadeInAmount(std::int32_t amount) {
  const std::size_t lines = FeedLines(amount);
  for (int step = 1; step <= kFadeSteps; ++step) {
    co_await WaitSeconds(kFadeInStep);
    const Color faded = White(static_cast<float>(step) * kAlphaPerStep);
    for (std::size_t i = 0; i < lines; ++i) SetColor(recentlyEarned[i], faded);
  }
}

// A new kill during the fade sets the feed's wait again, which ends the fade at its next step.
Routine MainScript::FadeOutAll() {
  for (int step = 1; step <= kFadeSteps; ++step) {
    co_await WaitSeconds(kFadeOutStep);
    if (fadeAllOutTime > 0) co_return;
    const Color faded = White(1 - static_cast<float>(step) * kAlphaPerStep);
    for (const ObjectRef& line : recentlyEarned) SetColor(line, faded);
  }
}

// The feed has five lines; a count outside 0..5 (from a script) touches only those there are.
std::size_t MainScript::FeedLines(std::int32_t count) const {
  if (count <= 0) return 0;
  return std::min(static_cast<std::size_t>(count), recentlyEarned.size());
}

}  // namespace vork
