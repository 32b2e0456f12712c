#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vork {

/// The 32 named layers. Layer 0 is "Default" and layer 2 "Ignore Raycast"; the game names the
/// rest it uses through SetLayerName when its content is set up.
constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;

void SetLayerName(int layer, std::string_view name);
/// The layer's name; empty for an unnamed layer.
std::string LayerName(int layer);
/// The layer with that name, or -1 when none has it.
int LayerFromName(std::string_view name);
/// Mask of the named layers; unknown names are left out.
std::uint32_t LayerMask(std::initializer_list<std::string_view> names);

/// Every layer except "Ignore Raycast": what ray queries hit when no mask is given.
constexpr std::uint32_t kDefaultRaycastLayers = ~(std::uint32_t{1} << kIgnoreRaycastLayer);

}  // namespace vork
