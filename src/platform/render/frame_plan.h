#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/frame_lights.h"
#include "platform/render/material.h"
#include "platform/render/matrix4.h"
#include "platform/render/mesh_chunks.h"
#include "platform/render/mesh_lod.h"
#include "platform/render/shared_mesh.h"
#include "platform/render/view_frustum.h"
#include "platform/render/world_matrix.h"

namespace vork {

class Scene;
class SceneObject;
class MeshRenderer;
class SkinnedMeshRenderer;
class OutlineHighlight;
class RenderWorld;

/// What one copy of a mesh needs on the GPU, laid out as the shaders read it.
struct InstanceData {
  float model[16];  // local to world (identity for skinned copies: their bones place them)
  float normal[9];  // the model's 3×3 cofactors: turns normals without skewing them
  float extra[4];   // x: first bone matrix in the palette, y: bone count, z: rim width (pixels)
  float tint[4];    // rim colour of an outline
  float lights[4];  // the copy's lights, places in FramePlan::lights (its group says how many)
};

/// Which compiled shader a copy is lit with: the number of its lights and whether a spot light
/// is among them. The loop over the lights has this fixed length.
struct LightVariant {
  std::uint8_t count = 0;  // 0..ObjectLights::kMax
  bool spot = false;
  bool operator==(const LightVariant&) const = default;
};

/// Copies of one submesh with one material, drawn with one instanced call.
struct DrawGroup {
  MeshRef mesh;
  std::uint32_t submesh = 0;
  MaterialRef material;  // null: plain white
  bool skinned = false;
  bool see_through = false;
  bool outlined = false;  // marks the outline mask where it covers the picture
  LightVariant lights;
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

/// One corner of a tiny mesh (the pieces of a shattered model) or of a chunk of a large one,
/// already placed in the world, laid out as the mesh shaders read a vertex and its copy's lights.
struct LooseVertex {
  float position[3];
  float normal[3];
  float uv[2];
  float lights[4];
};

/// Tiny meshes and chunks of one material and light variant, drawn together with one plain call.
struct LooseGroup {
  MaterialRef material;
  bool see_through = false;
  bool faceted = false;  // one normal per triangle
  LightVariant lights;
  std::uint32_t first_vertex = 0;
  std::uint32_t vertex_count = 0;
};

/// Everything the GPU needs for one frame, worked out on the CPU from the scene: no GL here,
/// so the grouping and culling can be checked without a display.
struct FramePlan {
  bool has_camera = false;
  bool covered = false;  // the user interface hides the 3D view: nothing of it is drawn
  Color clear_color{0.12f, 0.13f, 0.15f, 1};
  Matrix4 view;
  Matrix4 projection;
  Matrix4 view_projection;
  Vector3 eye;
  bool has_sun = false;
  Vector3 sun_direction{0, -1, 0};  // where the sunlight travels
  Vector3 sun_color;
  std::vector<PlannedLight> lights;  // the frame's point and spot lights
  std::vector<InstanceData> instances;
  std::vector<DrawGroup> groups;  // opaque ones first, then the see-through ones
  std::vector<OutlineGroup> outlines;
  std::vector<LooseVertex> loose_vertices;
  std::vector<LooseGroup> loose_groups;  // opaque ones first
  std::vector<float> bone_palette;       // 12 floats (the top three rows) per matrix
  std::uint32_t culled = 0;              // renderers left out by visibility culling
  std::uint32_t outside_view = 0;        // renderers and chunks left out as out of the view
  std::uint32_t coarse = 0;              // copies drawn with their coarse mesh, being far
};

/// Turns the scene's renderers, lights, outlines and cullers into a FramePlan, grouping copies
/// of the same mesh, material and light variant. Everything out of the view is left out; each
/// copy is lit by the few lights that reach it; far models with many triangles are drawn
/// coarse; large meshes are drawn in chunks and tiny ones merged. Keeps its scratch space
/// (and its cut and coarse meshes) from frame to frame.
class FramePlanner {
 public:
  /// (pixels) A model whose box looks smaller than this on the screen is drawn coarse.
  static constexpr float kCoarseBelow = 64;
  /// Lights that a coarse copy is lit by, the strongest ones.
  static constexpr int kCoarseLights = 1;
  /// (world units) Meshes wider than twice this are drawn in chunks of about this size.
  static constexpr float kChunkSize = 12;
  /// (vertices) Meshes with at most this many are merged into one draw per material.
  static constexpr std::size_t kLooseVertices = 8;

  /// A scene without an enabled camera gives a plan with nothing to draw.
  void Plan(Scene* scene, int width, int height, FramePlan& plan);

 private:
  struct Key {
    const void* mesh;
    const void* material;
    std::uint32_t submesh;
    std::uint32_t kind;  // what the copies are drawn for (see frame_plan.cpp)
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Pending {
    DrawGroup group;
    std::uint32_t kind = 0;
    std::vector<InstanceData> instances;
    std::vector<float> depths;  // per copy, its square distance from the eye
    float nearest = 0;          // the nearest copy's
    std::vector<LooseVertex> vertices;

    void Add(const InstanceData& instance, float depth);
  };
  struct CullRule {
    const std::string* tag;
    float max_distance;  // 0: none
  };

  Pending& GroupFor(const Key& key, const MeshRef& mesh, const MaterialRef& material);
  void PlanSun(const RenderWorld& world, FramePlan& plan);
  void CollectOutlines(const RenderWorld& world);
  const OutlineHighlight* OutlineOf(const SceneObject& object) const;
  bool CulledByRules(const SceneObject& object, const Bounds& box, FramePlan& plan) const;
  void PlanMeshes(const RenderWorld& world, FramePlan& plan);
  void PlanSkinned(const RenderWorld& world, FramePlan& plan);
  void AddCopies(const MeshRenderer& renderer, const Matrix4& model, const Bounds& box,
                 const OutlineHighlight* outline);
  void AddChunks(const MeshRenderer& renderer, const Matrix4& model, FramePlan& plan);
  void AddLoose(const MeshRenderer& renderer, const Matrix4& model, const Bounds& box);
  void AddLooseTriangles(const Mesh& mesh, std::uint32_t submesh, const MaterialRef& material,
                         const Matrix4& model, const ObjectLights& lights, bool faceted);
  void AddRim(const MeshRef& mesh, const OutlineHighlight& outline, InstanceData instance,
              bool skinned, float depth);
  float AddSkin(const Matrix4& own, FramePlan& plan);
  bool LooksSmall(const Bounds& box) const;
  void Flush(FramePlan& plan);
  void TakeInstances(Pending& pending, FramePlan& plan, bool far_first, std::uint32_t& first,
                     std::uint32_t& count);

  std::unordered_map<Key, std::size_t, KeyHash> index_;
  std::vector<Pending> pending_;
  std::size_t used_ = 0;
  std::vector<CullRule> rules_;
  std::unordered_map<const SceneObject*, const OutlineHighlight*> outlines_;
  ViewFrustum view_;
  Vector3 eye_;
  float pixels_per_unit_ = 1;  // on the screen, of something one unit from the eye
  LightPicker picker_;
  ChunkCache chunks_;
  LodCache coarse_meshes_;
  std::vector<Matrix4> skin_scratch_;
  std::vector<std::uint32_t> order_scratch_;
  std::vector<std::size_t> group_order_;
  std::vector<std::pair<float, std::uint32_t>> chunk_order_;
  int frames_since_sweep_ = 0;
};

}  // namespace vork
