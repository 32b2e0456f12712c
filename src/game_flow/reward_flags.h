#pragma once

#include <atomic>
#include <cstdint>

namespace vork {

// The reward hand-off words (isAD, ad1, ad2) are plain ints so that scripts can read them, and
// are only ever touched whole through these, because the advertising service may raise its
// reward events on a thread of its own.
inline std::int32_t LoadFlag(std::int32_t& flag) {
  return std::atomic_ref<std::int32_t>(flag).load();
}
inline void StoreFlag(std::int32_t& flag, std::int32_t value) {
  std::atomic_ref<std::int32_t>(flag).store(value);
}

}  // namespace vork
