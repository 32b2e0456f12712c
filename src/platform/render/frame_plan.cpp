/*
 * Turns a scene into a FramePlan: camera matrices, lights, culled and grouped renderers, and
 * outlines. Plan runs the stages in order, since lights are ranked by the eye and culling needs
 * the combined matrix. Renderers and outlines are gathered in pending groups, one for each mix of
 * mesh, material, submesh and kind. Flush then lays the groups' instances end to end in the plan,
 * where each group is a range. The pending slots are reused from frame to frame to save
 * allocations.
 */
#include "platform/render/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline_highlight.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/visibility_culling.h"
#include "platform/render/world_matrix.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// Bits that combine into a group's kind: a skinned outline seen through walls is 1 + 2 + 4 = 7.
constexpr std::uint32_t kPlain = 0, kSkinned = 1, kOutline = 2, kThroughWalls = 4;

// A point is on the inner side when a*x + b*y + c*z + d is 0 or more. The planes are not
// normalised, so only the sign of that sum means anything, not its size.
struct Plane {
  float a, b, c, d;
};

// The six planes of the view, pointing inwards, read off the combined matrix.
void FrustumPlanes(const Matrix4& m, Plane planes[6]) {
  // A point is in view when each of its clip x, y and z lies between -w and w. Row 3 gives w, so
  // row 3 plus row 0 states w + x >= 0, and row 3 minus row 0 states w - x >= 0.
  auto combine = [&m](float sign, int row) {
    return Plane{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1),
                 m.at(3, 2) + sign * m.at(row, 2), m.at(3, 3) + sign * m.at(row, 3)};
  };
  for (int row = 0; row < 3; ++row) {
    planes[row * 2] = combine(1, row);
    planes[row * 2 + 1] = combine(-1, row);
  }
}

bool OutsideFrustum(const Plane planes[6], const Bounds& box) {
  for (int i = 0; i < 6; ++i) {
    const Plane& p = planes[i];
    // The corner farthest along the plane's normal: if even that one is behind the plane, the
    // whole box is. For the plane x + 2 >= 0 and a box from x = -5 to -3, the corner at -3 gives
    // -1, so the box is out. A box that is outside without being wholly behind a single plane is
    // kept, which costs a draw but loses nothing visible.
    const Vector3 far_corner(p.a > 0 ? box.max.x : box.min.x, p.b > 0 ? box.max.y : box.min.y,
                             p.c > 0 ? box.max.z : box.min.z);
    if (p.a * far_corner.x + p.b * far_corner.y + p.c * far_corner.z + p.d < 0) return true;
  }
  return false;
}

float DistanceToBox(Vector3 point, const Bounds& box) {
  // A point inside the box is its own nearest point, so the distance is 0 there.
  const Vector3 nearest(std::clamp(point.x, box.min.x, box.max.x),
                        std::clamp(point.y, box.min.y, box.max.y),
                        std::clamp(point.z, box.min.z, box.max.z));
  return Vector3::Distance(point, nearest);
}

InstanceData MakeInstance(const Matrix4& model) {
  // Starts at zero, so extra and tint hold nothing until a caller fills them in.
  InstanceData instance{};
  std::memcpy(instance.model, model.m, sizeof instance.model);
  // Cofactors of the upper 3×3: the inverse transpose up to a scale, which the shader's
  // normalisation removes.
  const auto a = [&model](int r, int c) { return model.at(r, c); };
  float* n = instance.normal;  // column-major 3×3
  n[0] = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  n[1] = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  n[2] = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  n[3] = a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2);
  n[4] = a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0);
  n[5] = a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1);
  n[6] = a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1);
  n[7] = a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2);
  n[8] = a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0);
  return instance;
}

// The tag is borrowed from the culler's own list, so a rule is good only within the PlanRenderers
// call that made it.
struct CullRule {
  const std::string* tag;
  float max_distance;  // 0: none
};

// Guards against a null or empty mesh. A single submesh can still be too short to draw, so the
// loops over submeshes check that themselves.
bool HasTriangles(const MeshRef& mesh) {
  return mesh && !mesh->positions.empty() && !mesh->submeshes.empty();
}

}  // namespace

// Keys compare by the addresses of mesh and material: two equal meshes held as separate objects
// make two groups.
std::size_t FramePlanner::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<const void*>()(key.mesh);
  h = h * 31 + std::hash<const void*>()(key.material);
  h = h * 31 + key.submesh;
  return h * 31 + key.kind;
}

// Finds the group for a key or opens one in the next free slot. The reference holds only until the
// next call, which may grow pending_ and move its elements.
FramePlanner::Pending& FramePlanner::GroupFor(const Key& key, const MeshRef& mesh,
                                              const MaterialRef& material) {
  auto [found, added] = index_.try_emplace(key, used_);
  if (!added) return pending_[found->second];
  if (used_ == pending_.size()) pending_.emplace_back();
  Pending& pending = pending_[used_++];
  // The slot may have served another group last frame. Clearing keeps the vector's memory for this
  // one.
  pending.instances.clear();
  pending.group = DrawGroup{};
  // The group shares ownership of mesh and material, which keeps the addresses in the key from
  // being reused while the frame is planned.
  pending.group.mesh = mesh;
  pending.group.material = material;
  pending.group.submesh = key.submesh;
  pending.group.skinned = (key.kind & kSkinned) != 0;
  // The material's alpha alone decides this; a group without a material counts as opaque.
  pending.group.see_through = material && material->color.a < 1;
  pending.kind = key.kind;
  return pending;
}

void FramePlanner::Plan(Scene* scene, int width, int height, FramePlan& plan) {
  // Emptied before the early return below, so a missing scene or camera leaves no lights or groups
  // from the last frame. The matrices and the eye are not reset, so has_camera must be checked
  // before they are used.
  plan.has_camera = false;
  plan.has_sun = false;
  plan.lights.clear();
  plan.instances.clear();
  plan.groups.clear();
  plan.outlines.clear();
  plan.bone_palette.clear();
  plan.culled = 0;
  index_.clear();
  used_ = 0;
  RenderWorld* world = scene ? scene->FindService<RenderWorld>() : nullptr;
  Camera* camera = world ? world->MainCamera() : nullptr;
  if (!camera) return;
  plan.has_camera = true;
  plan.clear_color = camera->backgroundColor;
  plan.view = camera->ViewMatrix();
  plan.projection =
      camera->ProjectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  // The view applies first, then the projection. Culling reads its planes from this product, which
  // is why they come out in world space.
  plan.view_projection = plan.projection * plan.view;
  plan.eye = camera->object().position();
  // These stages use the scene's RenderWorld without a null check, relying on the one made above.
  PlanLights(*scene, plan);
  PlanRenderers(*scene, plan);
  PlanOutlines(*scene, plan);
  Flush(plan);
}

void FramePlanner::PlanLights(Scene& scene, FramePlan& plan) {
  std::vector<std::pair<float, PlannedLight>> nearby;
  for (Light* light : scene.FindService<RenderWorld>()->lights()) {
    if (!light->IsActiveAndEnabled()) continue;
    const float intensity = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 0;
    const Color c = light->color;
    const Vector3 color(c.r * intensity, c.g * intensity, c.b * intensity);
    const SceneObject& place = light->object();
    if (light->type == LightType::kDirectional) {
      // The first enabled directional light becomes the sun and later ones are ignored, so the
      // order in the RenderWorld decides.
      if (plan.has_sun) continue;
      plan.has_sun = true;
      plan.sun_direction = place.forward();
      plan.sun_color = color;
      continue;
    }
    PlannedLight planned;
    planned.position = place.position();
    planned.range = std::isfinite(light->range) ? std::max(light->range, 0.01f) : 0.01f;
    planned.color = color;
    planned.spot = light->type == LightType::kSpot;
    planned.direction = place.forward();
    const float half = std::clamp(light->spotAngle, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180;
    planned.cos_outer = std::cos(half);
    // The cone fades over the outer fifth of the half angle: a spotAngle of 50 gives an outer edge
    // at 25 degrees and an inner one at 20.
    planned.cos_inner = std::cos(half * 0.8f);
    nearby.push_back({Vector3::Distance(planned.position, plan.eye), planned});
  }
  // Lights compete by the distance of their centre from the eye, whatever their range, and those
  // beyond kMaxLights are dropped for the whole frame.
  const std::size_t kept = std::min<std::size_t>(nearby.size(), FramePlan::kMaxLights);
  std::partial_sort(nearby.begin(), nearby.begin() + kept, nearby.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < kept; ++i) plan.lights.push_back(nearby[i].second);
}

void FramePlanner::PlanRenderers(Scene& scene, FramePlan& plan) {
  const RenderWorld& world = *scene.FindService<RenderWorld>();
  std::vector<CullRule> rules;
  for (VisibilityCulling* culling : world.cullings()) {
    if (!culling->IsActiveAndEnabled()) continue;
    // A limit that is negative or not finite becomes 0, which leaves only the test against the
    // view.
    const float limit =
        std::isfinite(culling->maxDistance) ? std::max(culling->maxDistance, 0.0f) : 0.0f;
    for (const std::string& tag : culling->tags) rules.push_back({&tag, limit});
  }
  Plane planes[6];
  FrustumPlanes(plan.view_projection, planes);
  // True when a culler that names the object's tag leaves it out.
  auto culled = [&](const SceneObject& object, auto&& box) {
    bool seen = false;
    Bounds world_box;
    for (const CullRule& rule : rules) {
      // An object whose tag no culler names passes through untested, even when it is out of view.
      // If several rules name it, one failing rule is enough to leave it out.
      if (*rule.tag != object.tag()) continue;
      // The box is worked out only once a rule matches, and then just once, as transforming bounds
      // for every renderer would be wasted work.
      if (!seen) world_box = box();
      seen = true;
      if (OutsideFrustum(planes, world_box)) return true;
      if (rule.max_distance > 0 && DistanceToBox(plan.eye, world_box) > rule.max_distance)
        return true;
    }
    return false;
  };
  for (MeshRenderer* renderer : world.mesh_renderers()) {
    const MeshRef& mesh = renderer->mesh();
    if (!renderer->IsActiveAndEnabled() || !HasTriangles(mesh)) continue;
    const Matrix4 model = WorldMatrix(renderer->object());
    if (!rules.empty() &&
        culled(renderer->object(), [&] { return TransformBounds(mesh->bounds(), model); })) {
      ++plan.culled;
      continue;
    }
    // Small meshes are set aside here and get their groups in PlanSmallMeshes, so that call has to
    // follow this loop.
    if (SmallMeshBatch::Takes(*mesh)) {
      small_.Add(*renderer, model);
      continue;
    }
    const InstanceData instance = MakeInstance(model);
    for (std::uint32_t s = 0; s < mesh->submeshes.size(); ++s) {
      // Fewer than three indices cannot make a triangle.
      if (mesh->submeshes[s].indices.size() < 3) continue;
      const MaterialRef& material = renderer->MaterialFor(s);
      GroupFor({mesh.get(), material.get(), s, kPlain}, mesh, material)
          .instances.push_back(instance);
    }
  }
  PlanSmallMeshes();
  for (SkinnedMeshRenderer* renderer : world.skinned_renderers()) {
    const MeshRef& mesh = renderer->mesh();
    if (!renderer->IsActiveAndEnabled() || !HasTriangles(mesh)) continue;
    if (!rules.empty() && culled(renderer->object(), [&] { return renderer->bounds(); })) {
      ++plan.culled;
      continue;
    }
    // The bone matrices already lead to world space, so the model matrix stays the identity. The
    // skin is added once and the submeshes share it through the same first index.
    InstanceData instance = MakeInstance(Matrix4::Identity());
    instance.extra[0] = AddSkin(*renderer, plan, instance.extra[1]);
    for (std::uint32_t s = 0; s < mesh->submeshes.size(); ++s) {
      if (mesh->submeshes[s].indices.size() < 3) continue;
      const MaterialRef& material = renderer->MaterialFor(s);
      GroupFor({mesh.get(), material.get(), s, kSkinned}, mesh, material)
          .instances.push_back(instance);
    }
  }
}

void FramePlanner::PlanSmallMeshes() {
  // Finish hands back two kinds of result. Joined meshes are already in world space and take an
  // identity matrix; the others are drawn as ordinary instances with their own model matrix.
  small_.Finish(
      [this](const MeshRef& joined, const MaterialRef& material) {
        Pending& pending = GroupFor({joined.get(), material.get(), 0, kPlain}, joined, material);
        pending.group.streamed = true;
        pending.instances.push_back(MakeInstance(Matrix4::Identity()));
      },
      [this](const MeshRenderer& renderer, const Matrix4& model, std::uint32_t s) {
        const MaterialRef& material = renderer.MaterialFor(s);
        GroupFor({renderer.mesh().get(), material.get(), s, kPlain}, renderer.mesh(), material)
            .instances.push_back(MakeInstance(model));
      });
}

// Appends the renderer's matrices to the palette, returns the index of the first and sets
// bone_count. With 120 floats in the palette and 3 bones, it returns 10, adds 4 matrices (48
// floats) and sets bone_count to 3, so the renderer's own transform sits at index 13.
float FramePlanner::AddSkin(const SkinnedMeshRenderer& renderer, FramePlan& plan,
                            float& bone_count) {
  renderer.SkinMatrices(skin_scratch_);
  // The renderer's own transform goes last: vertices that no bone holds follow it.
  skin_scratch_.push_back(WorldMatrix(renderer.object()));
  const float first = static_cast<float>(plan.bone_palette.size() / 12);
  for (const Matrix4& matrix : skin_scratch_) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column)
        plan.bone_palette.push_back(matrix.at(row, column));
    }
  }
  bone_count = static_cast<float>(skin_scratch_.size() - 1);
  return first;
}

void FramePlanner::PlanOutlines(Scene& scene, FramePlan& plan) {
  for (OutlineHighlight* outline : scene.FindService<RenderWorld>()->outlines()) {
    if (!outline->IsActiveAndEnabled()) continue;
    const float width = std::isfinite(outline->width) ? std::clamp(outline->width, 0.0f, 32.0f) : 0;
    // A width of 0, a negative one or one that is not finite draws no rim, so the outline adds no
    // instances or bones.
    if (width <= 0) continue;
    const std::uint32_t walls = outline->throughWalls ? kThroughWalls : 0;
    auto finish = [&](InstanceData& instance) {
      // Width and colour travel with the instance, so outlines that differ only in these still
      // share a group.
      instance.extra[2] = width;
      instance.tint[0] = outline->color.r;
      instance.tint[1] = outline->color.g;
      instance.tint[2] = outline->color.b;
      instance.tint[3] = outline->color.a;
    };
    for (MeshRenderer* renderer : outline->object().GetComponentsInChildren<MeshRenderer>()) {
      if (!renderer->enabled() || !HasTriangles(renderer->mesh())) continue;
      InstanceData instance = MakeInstance(WorldMatrix(renderer->object()));
      finish(instance);
      // An outline covers the whole mesh, so the key carries no material and submesh 0: copies
      // with different materials fall into one group.
      GroupFor({renderer->mesh().get(), nullptr, 0, kOutline | walls}, renderer->mesh(), nullptr)
          .instances.push_back(instance);
    }
    for (SkinnedMeshRenderer* renderer :
         outline->object().GetComponentsInChildren<SkinnedMeshRenderer>()) {
      if (!renderer->enabled() || !HasTriangles(renderer->mesh())) continue;
      InstanceData instance = MakeInstance(Matrix4::Identity());
      // A skinned mesh that is both drawn and outlined has its bones in the palette twice, once
      // from PlanRenderers and once from here.
      instance.extra[0] = AddSkin(*renderer, plan, instance.extra[1]);
      finish(instance);
      GroupFor({renderer->mesh().get(), nullptr, 0, kOutline | kSkinned | walls}, renderer->mesh(),
               nullptr)
          .instances.push_back(instance);
    }
  }
}

void FramePlanner::Flush(FramePlan& plan) {
  auto take = [&plan](Pending& pending, std::uint32_t& first, std::uint32_t& count) {
    // The start is read before the copies are added. Groups of 3 and 2 instances in an empty plan
    // get first 0, count 3 and first 3, count 2.
    first = static_cast<std::uint32_t>(plan.instances.size());
    count = static_cast<std::uint32_t>(pending.instances.size());
    plan.instances.insert(plan.instances.end(), pending.instances.begin(), pending.instances.end());
  };
  // Opaque groups, then see-through ones, drawn over what already stands behind them.
  for (const bool see_through : {false, true}) {
    for (std::size_t i = 0; i < used_; ++i) {
      Pending& pending = pending_[i];
      // Within each pass the groups keep the order in which they were first met. Outlines wait for
      // the loop after this one, so their instances come last in the shared list.
      if ((pending.kind & kOutline) || pending.group.see_through != see_through) continue;
      DrawGroup group = pending.group;
      take(pending, group.first_instance, group.instance_count);
      plan.groups.push_back(std::move(group));
    }
  }
  for (std::size_t i = 0; i < used_; ++i) {
    Pending& pending = pending_[i];
    if (!(pending.kind & kOutline)) continue;
    OutlineGroup group;
    group.mesh = pending.group.mesh;
    group.skinned = pending.group.skinned;
    group.through_walls = (pending.kind & kThroughWalls) != 0;
    take(pending, group.first_instance, group.instance_count);
    plan.outlines.push_back(std::move(group));
  }
  // The scratch must not keep meshes and materials alive after their renderers are gone.
  for (std::size_t i = 0; i < used_; ++i) pending_[i].group = DrawGroup{};
}

}  // namespace vork
