#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/matrix4.h"
#include "platform/render/shared_mesh.h"
#include "platform/render/small_mesh_batch.h"

namespace vork {

class Scene;
class SkinnedMeshRenderer;

/// What one copy of a mesh needs on the GPU, laid out as the shaders read it.
struct InstanceData {
  float model[16];  // local to world (identity for skinned copies: their bones place them)
  float normal[9];  // the model's 3×3 cofactors: turns normals without skewing them
  float extra[4];   // x: first bone matrix in the palette, y: bone count, z: rim width (pixels)
  float tint[4];    // rim colour of an outline
};

/// Copies of one submesh with one material, drawn with one instanced call.
struct DrawGroup {
  MeshRef mesh;
  std::uint32_t submesh = 0;
  MaterialRef material;  // null: plain white
  bool skinned = false;
  bool see_through = false;
  /// The mesh is rebuilt every frame (tiny meshes joined in world space): it is sent to the
  /// graphics card anew each time it is drawn.
  bool streamed = false;
  std::uint32_t first_instance = 0;
  std::uint32_t instance_count = 0;
};

/// Copies of a whole mesh that get an outline rim.
struct OutlineGroup {
  MeshRef mesh;
  bool skinned = false;
  bool through_walls = true;
  std::uint32_t first_instance = 0;
  std::uint32_t instance_count = 0;
};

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

/// Everything the GPU needs for one frame, worked out on the CPU from the scene: no GL here,
/// so the grouping and culling can be checked without a display.
struct FramePlan {
  static constexpr int kMaxLights = 8;  // point and spot lights per frame, nearest first

  bool has_camera = false;
  Color clear_color{0.12f, 0.13f, 0.15f, 1};
  Matrix4 view;
  Matrix4 projection;
  Matrix4 view_projection;
  Vector3 eye;
  bool has_sun = false;
  Vector3 sun_direction{0, -1, 0};  // where the sunlight travels
  Vector3 sun_color;
  std::vector<PlannedLight> lights;
  std::vector<InstanceData> instances;
  std::vector<DrawGroup> groups;  // opaque ones first, then the see-through ones
  std::vector<OutlineGroup> outlines;
  std::vector<float> bone_palette;  // 12 floats (the top three rows) per matrix
  std::uint32_t culled = 0;         // renderers left out by visibility culling
};

/// Turns the scene's renderers, lights, outlines and cullers into a FramePlan, grouping copies
/// of the same mesh and material. Keeps its scratch space from frame to frame.
class FramePlanner {
 public:
  /// A scene without an enabled camera gives a plan with nothing to draw.
  void Plan(Scene* scene, int width, int height, FramePlan& plan);

 private:
  struct Key {
    const void* mesh;
    const void* material;
    std::uint32_t submesh;
    std::uint32_t kind;  // 0 plain, 1 skinned, 2 outline, 3 outline through walls (+ skinned)
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Pending {
    DrawGroup group;
    std::uint32_t kind = 0;
    std::vector<InstanceData> instances;
  };

  Pending& GroupFor(const Key& key, const MeshRef& mesh, const MaterialRef& material);
  void PlanLights(Scene& scene, FramePlan& plan);
  void PlanRenderers(Scene& scene, FramePlan& plan);
  void PlanSmallMeshes();
  void PlanOutlines(Scene& scene, FramePlan& plan);
  float AddSkin(const SkinnedMeshRenderer& renderer, FramePlan& plan, float& bone_count);
  void Flush(FramePlan& plan);

  std::unordered_map<Key, std::size_t, KeyHash> index_;
  std::vector<Pending> pending_;
  std::size_t used_ = 0;
  std::vector<Matrix4> skin_scratch_;
  SmallMeshBatch small_;
};

}  // namespace vork
