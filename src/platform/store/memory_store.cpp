/*
 * Keeps ints and floats in two separate maps, so a key can exist in both; SqliteStore also answers
 * its reads from one of these.
 */
#include "platform/store/settings_store.h"

namespace vork {

std::int32_t MemoryStore::GetInt(std::string_view key, std::int32_t fallback) {
  const auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

void MemoryStore::SetInt(std::string_view key, std::int32_t value) {
  // The maps' transparent comparator finds a string_view directly, so a std::string is built only
  // for a new key.
  const auto it = ints_.find(key);
  if (it != ints_.end()) {
    it->second = value;
  } else {
    ints_.emplace(std::string(key), value);
  }
}

float MemoryStore::GetFloat(std::string_view key, float fallback) {
  const auto it = floats_.find(key);
  return it == floats_.end() ? fallback : it->second;
}

void MemoryStore::SetFloat(std::string_view key, float value) {
  const auto it = floats_.find(key);
  if (it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(key), value);
  }
}

}  // namespace vork
