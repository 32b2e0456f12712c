/*
 * Picks the point and spot lights of a frame and then the strongest few for each object's box.
 * Begin turns the scene's lights into plain records, drops those out of view, keeps the best
 * placed and sorts them into a grid over x and z. Pick only reads that result, so Begin has to run
 * first in every frame. Lights are known by their place in the frame's list, and those places hold
 * only until the next Begin.
 */
#include "platform/render/frame_lights.h"

#include <algorithm>
#include <cmath>

#include "platform/render/light.h"
#include "platform/render/view_frustum.h"
#include "platform/scene/scene_object.h"

namespace vork {
namespace {

constexpr int kMaxCellsPerSide = 128;

// Returns false for a light that can add nothing: disabled, directional, black or at a position
// that is not finite. The record may be half filled by then, so it counts only when the result is
// true.
bool Planned(const Light& light, PlannedLight& planned) {
  if (!light.IsActiveAndEnabled() || light.type == LightType::kDirectional) return false;
  const float intensity = std::isfinite(light.intensity) ? std::max(light.intensity, 0.0f) : 0;
  const Color c = light.color;
  planned.color = Vector3(c.r, c.g, c.b) * intensity;
  if (planned.color.x <= 0 && planned.color.y <= 0 && planned.color.z <= 0) return false;
  const SceneObject& place = light.object();
  planned.position = place.position();
  planned.range = std::isfinite(light.range) ? std::max(light.range, 0.01f) : 0.01f;
  planned.spot = light.type == LightType::kSpot;
  planned.direction = place.forward();
  const float half = std::clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180;
  planned.cos_outer = std::cos(half);
  // The fade starts at 80% of the half angle: a spotAngle of 60 gives an outer edge at 30 degrees
  // and an inner one at 24.
  planned.cos_inner = std::cos(half * 0.8f);
  return std::isfinite(planned.position.x + planned.position.y + planned.position.z);
}

// How much of the light reaches the nearest point of the box, for ranking.
float Strength(const PlannedLight& light, float distance) {
  // Falls from 1 at the light to 0 at its range; halfway out it is 0.75, squared 0.5625. Past the
  // range the square would grow again, so Pick rejects such distances before calling this.
  const float near = 1 - (distance * distance) / (light.range * light.range);
  const float brightness = light.color.x * 0.3f + light.color.y * 0.59f + light.color.z * 0.11f;
  return brightness * near * near;
}

}  // namespace

void LightPicker::Begin(const std::vector<Light*>& lights, const ViewFrustum& view, Vector3 eye) {
  candidates_.clear();
  lights_.clear();
  for (const Light* light : lights) {
    PlannedLight planned;
    if (!Planned(*light, planned) || !view.Sees(planned.position, planned.range)) continue;
    // The nearest reach first: a light the eye stands in comes before one down the corridor.
    candidates_.push_back({Vector3::Distance(planned.position, eye) - planned.range, planned});
  }
  const std::size_t kept = std::min<std::size_t>(candidates_.size(), kMaxFrameLights);
  // Only the places that are kept need sorting. The key is distance minus range, so a light 12
  // away with range 10 (key 2) comes before one 5 away with range 2 (key 3).
  std::partial_sort(candidates_.begin(), candidates_.begin() + static_cast<std::ptrdiff_t>(kept),
                    candidates_.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < kept; ++i) lights_.push_back(candidates_[i].second);
  BuildGrid();
}

int LightPicker::CellX(float x) const {
  // Positions off the grid land in its edge cells. There must be at least one column, as the clamp
  // needs an upper bound no lower than 0.
  return std::clamp(static_cast<int>(std::floor((x - grid_x_) / cell_)), 0, columns_ - 1);
}

int LightPicker::CellZ(float z) const {
  return std::clamp(static_cast<int>(std::floor((z - grid_z_) / cell_)), 0, rows_ - 1);
}

void LightPicker::BuildGrid() {
  columns_ = rows_ = 0;
  cell_start_.clear();
  cell_lights_.clear();
  if (lights_.empty()) return;
  float x0 = INFINITY, z0 = INFINITY, x1 = -INFINITY, z1 = -INFINITY;
  for (const PlannedLight& light : lights_) {
    x0 = std::min(x0, light.position.x - light.range);
    z0 = std::min(z0, light.position.z - light.range);
    x1 = std::max(x1, light.position.x + light.range);
    z1 = std::max(z1, light.position.z + light.range);
  }
  // Cells grow when the lights are spread wide, which bounds the grid's memory: a span of 2048
  // units gives cells of 16 instead of 8.
  cell_ = std::max({kCell, (x1 - x0) / kMaxCellsPerSide, (z1 - z0) / kMaxCellsPerSide});
  grid_x_ = x0;
  grid_z_ = z0;
  columns_ = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell_)));
  rows_ = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell_)));
  // One entry more than there are cells, so the last cell also finds its end in the entry after
  // it.
  cell_start_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  // Counted first, then filled: every cell's lights lie together in one list.
  auto each_cell = [this](const PlannedLight& light, auto&& visit) {
    const int cx0 = CellX(light.position.x - light.range),
              cx1 = CellX(light.position.x + light.range);
    const int cz0 = CellZ(light.position.z - light.range),
              cz1 = CellZ(light.position.z + light.range);
    for (int cz = cz0; cz <= cz1; ++cz) {
      for (int cx = cx0; cx <= cx1; ++cx) visit(static_cast<std::size_t>(cz * columns_ + cx));
    }
  };
  for (const PlannedLight& light : lights_)
    each_cell(light, [this](std::size_t cell) { ++cell_start_[cell + 1]; });
  // Running sums turn counts into starts: cells holding 2, 0 and 1 lights give 0, 2, 2, 3.
  for (std::size_t i = 1; i < cell_start_.size(); ++i) cell_start_[i] += cell_start_[i - 1];
  cell_lights_.resize(cell_start_.back());
  // The write positions move on as cells fill up, so they are a copy; Pick still needs the starts
  // themselves.
  std::vector<std::uint32_t> filled(cell_start_.begin(), cell_start_.end() - 1);
  for (std::size_t i = 0; i < lights_.size(); ++i) {
    each_cell(lights_[i], [&](std::size_t cell) {
      cell_lights_[filled[cell]++] = static_cast<std::uint8_t>(i);
    });
  }
}

ObjectLights LightPicker::Pick(const Bounds& box) const {
  ObjectLights chosen;
  if (lights_.empty()) return chosen;
  // Without this test the clamping would send a box far from every light to an edge cell and
  // measure its lights for nothing.
  if (box.max.x < grid_x_ || box.max.z < grid_z_ || box.min.x > grid_x_ + columns_ * cell_ ||
      box.min.z > grid_z_ + rows_ * cell_) {
    return chosen;
  }
  float strength[ObjectLights::kMax] = {};
  std::uint64_t seen = 0;  // one bit per frame light: a light in several cells counts once
  const int cx0 = CellX(box.min.x), cx1 = CellX(box.max.x);
  const int cz0 = CellZ(box.min.z), cz1 = CellZ(box.max.z);
  for (int cz = cz0; cz <= cz1; ++cz) {
    for (int cx = cx0; cx <= cx1; ++cx) {
      const std::size_t cell = static_cast<std::size_t>(cz * columns_ + cx);
      for (std::uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k) {
        const std::uint8_t index = cell_lights_[k];
        // The shift is valid because Begin keeps at most 64 lights; a higher kMaxFrameLights needs
        // a wider mask.
        const std::uint64_t bit = std::uint64_t{1} << index;
        if (seen & bit) continue;
        seen |= bit;
        const PlannedLight& light = lights_[index];
        const float distance = DistanceToBox(light.position, box);
        if (distance >= light.range) continue;
        const float s = Strength(light, distance);
        // Insertion into the short list, strongest first; the weakest falls off the end.
        int at = chosen.count;
        while (at > 0 && strength[at - 1] < s) --at;
        // With 0.9, 0.5, 0.3, 0.2 in the list, a light of 0.4 goes to place 2, 0.3 moves to place
        // 3 and 0.2 is lost. A light no stronger than the four already there ends up at place 4
        // and is skipped.
        if (at >= ObjectLights::kMax) continue;
        const int last = std::min<int>(chosen.count, ObjectLights::kMax - 1);
        for (int j = last; j > at; --j) {
          strength[j] = strength[j - 1];
          chosen.index[j] = chosen.index[j - 1];
        }
        strength[at] = s;
        chosen.index[at] = index;
        chosen.count =
            static_cast<std::uint8_t>(std::min<int>(chosen.count + 1, ObjectLights::kMax));
      }
    }
  }
  for (int i = 0; i < chosen.count; ++i) {
    chosen.spots[i] = lights_[chosen.index[i]].spot;
    chosen.spot = chosen.spot || chosen.spots[i];
  }
  return chosen;
}

void ObjectLights::Keep(int kept) {
  // The list only ever shrinks, and a negative number empties it. The spot flag is worked out
  // again because the lights dropped may have been the only spot lights.
  if (kept >= count) return;
  count = static_cast<std::uint8_t>(std::max(kept, 0));
  spot = false;
  for (int i = 0; i < count; ++i) spot = spot || spots[i];
}

}  // namespace vork
