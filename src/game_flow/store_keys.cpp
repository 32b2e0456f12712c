/*
 * Joins a fixed prefix and the difficulty number: 2 gives "TopScore2".
 */
#include "game_flow/store_keys.h"

namespace vork::keys {

std::string TopScoreKeyName(std::int32_t difficulty) {
  return "TopScore" + std::to_string(difficulty);
}

}  // namespace vork::keys
