#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/mesh/mesh.h"

namespace vork {

class Light;
class ViewFrustum;

/// A point or spot light as the shaders read it.
struct PlannedLight {
  Vector3 position;
  float range = 10;  // (world units)
  Vector3 color;     // colour × intensity
  bool spot = false;
  Vector3 direction;    // where a spot light points
  float cos_outer = 0;  // cosine of half the cone's opening
  float cos_inner = 0;  // cosine where the cone's edge starts to fade
};

/// The lights that reach one object, strongest first: places in the frame's light list.
struct ObjectLights {
  static constexpr int kMax = 4;  // per object, whatever the number of lights in the scene

  std::uint8_t index[kMax] = {};
  std::uint8_t count = 0;
  bool spot = false;  // one of them is a spot light (its cone costs a little more)
  bool spots[kMax] = {};

  /// Keeps the `count` strongest.
  void Keep(int count);
};

/// Chooses, once a frame, the point and spot lights that can light anything in view (at most
/// kMaxFrameLights, nearest the eye first), and then, for each object, the few of them whose
/// reach touches its box. A grid over the ground (x, z) keeps that a handful of tests per
/// object however many lights there are.
class LightPicker {
 public:
  static constexpr int kMaxFrameLights = 64;

  /// Starts a frame: keeps the enabled point and spot lights that reach into the view.
  void Begin(const std::vector<Light*>& lights, const ViewFrustum& view, Vector3 eye);
  /// The frame's lights (the shaders' list).
  const std::vector<PlannedLight>& lights() const { return lights_; }
  /// The lights reaching `box`, strongest at its centre first.
  ObjectLights Pick(const Bounds& box) const;

 private:
  static constexpr float kCell = 8;  // (world units) side of a grid cell

  void BuildGrid();
  int CellX(float x) const;
  int CellZ(float z) const;

  std::vector<PlannedLight> lights_;
  std::vector<std::pair<float, PlannedLight>> candidates_;
  float cell_ = kCell;             // (world units) this frame's cell side
  float grid_x_ = 0, grid_z_ = 0;  // (world units) corner of cell (0, 0)
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> cell_start_;  // per cell, where its lights start in cell_lights_
  std::vector<std::uint8_t> cell_lights_;
};

}  // namespace vork
