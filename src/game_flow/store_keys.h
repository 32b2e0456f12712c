#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/store/settings_store.h"

namespace vork {

/// A key of the settings store whose value is a 32-bit int.
struct IntKey {
  const char* name;
};
/// A key of the settings store whose value is a 32-bit float.
struct FloatKey {
  const char* name;
};

/// Every key that outlives a run, with its type. Absent ints read 0 and absent floats 0.0
/// unless a reading names its own default.
namespace keys {

/// 1: the consent question is settled; while 0 every start-up asks again.
inline constexpr IntKey kConsentIsSet{"ConsentIsSet"};
/// 1: ask for non-personalised adverts; -1: ask the consent question again.
inline constexpr IntKey kNpa{"npa"};
/// 1: the scene was reloaded after a run; start-up shows the leaving advert.
inline constexpr IntKey kWatchAdNow{"WatchAdNow"};
/// Minutes a dead staff member's body stays; 0 counts as absent and becomes 2.
inline constexpr IntKey kDespawnT{"DespawnT"};
/// Master volume 0..1. Only a missing value is unset (start-up then stores 1.0); a stored 0.0
/// is a muted game.
inline constexpr FloatKey kVolumeT{"VolumeT"};
/// 1: hide the health panel.
inline constexpr IntKey kShowHpT{"ShowHpT"};
/// 1: hide the points counter and the earned-points feed.
inline constexpr IntKey kShowPointsT{"ShowPointsT"};
/// 1: hide the personnel counters.
inline constexpr IntKey kShowEnemiesT{"ShowEnemiesT"};
/// Gain of the record the last run set (new minus old); above 0 the start menu shows it once.
inline constexpr IntKey kNewRecord{"newRecord"};
/// Difficulty of the last run started, counted from 1 (Easy) to 3 (Hard).
inline constexpr IntKey kPreviousDiff{"previousDiff"};

/// Highest level reached on a difficulty (0 Easy, 1 Normal, 2 Hard): "TopScore" + difficulty.
std::string TopScoreKeyName(std::int32_t difficulty);

}  // namespace keys

inline std::int32_t Read(SettingsStore& store, IntKey key, std::int32_t fallback = 0) {
  return store.GetInt(key.name, fallback);
}
inline float Read(SettingsStore& store, FloatKey key, float fallback = 0.0f) {
  return store.GetFloat(key.name, fallback);
}
/// The stored value, or nothing when the key was never written. A stored value that is not a
/// number (the store edited by hand) is no setting either.
inline std::optional<float> ReadIfSet(SettingsStore& store, FloatKey key) {
  const float value = store.GetFloat(key.name, std::numeric_limits<float>::quiet_NaN());
  if (std::isnan(value)) return std::nullopt;
  return value;
}
inline void Write(SettingsStore& store, IntKey key, std::int32_t value) {
  store.SetInt(key.name, value);
}
inline void Write(SettingsStore& store, FloatKey key, float value) {
  store.SetFloat(key.name, value);
}

}  // namespace vork
