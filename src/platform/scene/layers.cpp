/*
 * Keeps one table of layer names for the whole process; each lookup or change holds its mutex, so
 * threads can share it.
 */
#include "platform/scene/layers.h"

#include <array>
#include <mutex>

namespace vork {
namespace {

struct LayerTable {
  std::mutex mutex;
  std::array<std::string, kLayerCount> names = {"Default", "TransparentFX", "Ignore Raycast",
                                                "",        "Water",         "UI"};
};

LayerTable& Table() {
  static LayerTable table;
  return table;
}

}  // namespace

void SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) return;
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  table.names[static_cast<std::size_t>(layer)] = std::string(name);
}

std::string LayerName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  // The name is copied out under the lock, so a later rename can't touch the caller's string.
  return table.names[static_cast<std::size_t>(layer)];
}

int LayerFromName(std::string_view name) {
  // Unnamed layers hold an empty name, so an empty query would otherwise match one of them.
  if (name.empty()) return -1;
  LayerTable& table = Table();
  std::lock_guard lock(table.mutex);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    if (table.names[static_cast<std::size_t>(layer)] == name) return layer;
  }
  return -1;
}

std::uint32_t LayerMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = LayerFromName(name);
    // Skipping -1 also avoids a negative shift. With the starting names, "Water" (4) and "UI" (5)
    // give 16 | 32 = 48.
    if (layer >= 0) mask |= std::uint32_t{1} << layer;
  }
  return mask;
}

}  // namespace vork
