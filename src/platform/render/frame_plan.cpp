#include "platform/render/frame_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_facets.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/outline_highlight.h"
#include "platform/render/render_world.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/visibility_culling.h"
#include "platform/scene/scene.h"

namespace vork {
namespace {

// What a group's copies are drawn for, with their light variant in the bits above.
constexpr std::uint32_t kPlain = 0, kSkinned = 1, kRim = 2, kThroughWalls = 4, kOutlined = 8,
                        kLoose = 16, kFaceted = 32;

std::uint32_t KindWith(std::uint32_t kind, const ObjectLights& lights) {
  return kind | (std::uint32_t{lights.count} << 8) | (lights.spot ? 1u << 12 : 0u);
}

LightVariant VariantOf(std::uint32_t kind) {
  return {static_cast<std::uint8_t>((kind >> 8) & 0xF), ((kind >> 12) & 1) != 0};
}

void SetNormalMatrix(InstanceData& instance, const Matrix4& model) {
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
}

InstanceData MakeInstance(const Matrix4& model, const ObjectLights& lights) {
  InstanceData instance{};
  std::memcpy(instance.model, model.m, sizeof instance.model);
  SetNormalMatrix(instance, model);
  for (int i = 0; i < lights.count; ++i) instance.lights[i] = lights.index[i];
  return instance;
}

bool HasTriangles(const MeshRef& mesh) {
  return mesh && !mesh->positions.empty() && !mesh->submeshes.empty();
}

// The largest stretch of the model's axes: how many world units one unit of its mesh spans.
float LargestScale(const Matrix4& model) {
  float largest = 0;
  for (int column = 0; column < 3; ++column) {
    const Vector3 axis(model.at(0, column), model.at(1, column), model.at(2, column));
    largest = std::max(largest, axis.Length());
  }
  return largest;
}

}  // namespace

std::size_t FramePlanner::KeyHash::operator()(const Key& key) const {
  std::size_t h = std::hash<const void*>()(key.mesh);
  h = h * 31 + std::hash<const void*>()(key.material);
  h = h * 31 + key.submesh;
  return h * 31 + key.kind;
}

void FramePlanner::Pending::Add(const InstanceData& instance, float depth) {
  nearest = instances.empty() ? depth : std::min(nearest, depth);
  instances.push_back(instance);
  depths.push_back(depth);
}

FramePlanner::Pending& FramePlanner::GroupFor(const Key& key, const MeshRef& mesh,
                                              const MaterialRef& material) {
  auto [found, added] = index_.try_emplace(key, used_);
  if (!added) return pending_[found->second];
  if (used_ == pending_.size()) pending_.emplace_back();
  Pending& pending = pending_[used_++];
  pending.instances.clear();
  pending.depths.clear();
  pending.vertices.clear();
  pending.group = DrawGroup{};
  pending.group.mesh = mesh;
  pending.group.material = material;
  pending.group.submesh = key.submesh;
  pending.group.skinned = (key.kind & kSkinned) != 0;
  pending.group.outlined = (key.kind & kOutlined) != 0;
  pending.group.see_through = material && material->color.a < 1;
  pending.group.lights = VariantOf(key.kind);
  pending.kind = key.kind;
  return pending;
}

void FramePlanner::Plan(Scene* scene, int width, int height, FramePlan& plan) {
  // The lists keep their room from frame to frame; everything else starts afresh.
  plan.has_camera = plan.covered = plan.has_sun = false;
  plan.sun_direction = {0, -1, 0};
  plan.sun_color = {};
  plan.culled = plan.outside_view = plan.coarse = 0;
  plan.lights.clear();
  plan.instances.clear();
  plan.groups.clear();
  plan.outlines.clear();
  plan.loose_vertices.clear();
  plan.loose_groups.clear();
  plan.bone_palette.clear();
  index_.clear();
  used_ = 0;
  RenderWorld* world = scene ? scene->FindService<RenderWorld>() : nullptr;
  Camera* camera = world ? world->MainCamera() : nullptr;
  if (!camera) return;
  plan.has_camera = true;
  plan.clear_color = camera->backgroundColor;
  // Under a menu that covers the screen the view would be drawn for nothing.
  plan.covered = world->ScreenCovered();
  if (plan.covered) return;
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  plan.view = camera->ViewMatrix();
  plan.projection = camera->ProjectionMatrix(aspect);
  plan.view_projection = plan.projection * plan.view;
  plan.eye = camera->object().position();
  view_ = ViewFrustum(plan.view_projection);
  eye_ = plan.eye;
  pixels_per_unit_ = plan.projection.at(1, 1) * 0.5f * static_cast<float>(std::max(height, 1));
  PlanSun(*world, plan);
  picker_.Begin(world->lights(), view_, plan.eye);
  plan.lights = picker_.lights();
  CollectOutlines(*world);
  PlanMeshes(*world, plan);
  PlanSkinned(*world, plan);
  Flush(plan);
  if (++frames_since_sweep_ >= 60) {
    frames_since_sweep_ = 0;
    chunks_.Sweep();
    coarse_meshes_.Sweep();
  }
}

void FramePlanner::PlanSun(const RenderWorld& world, FramePlan& plan) {
  for (Light* light : world.lights()) {
    if (!light->IsActiveAndEnabled() || light->type != LightType::kDirectional) continue;
    const float intensity = std::isfinite(light->intensity) ? std::max(light->intensity, 0.0f) : 0;
    const Color c = light->color;
    plan.has_sun = true;
    plan.sun_direction = light->object().forward();
    plan.sun_color = Vector3(c.r, c.g, c.b) * intensity;
    return;
  }
}

void FramePlanner::CollectOutlines(const RenderWorld& world) {
  outlines_.clear();
  for (const OutlineHighlight* outline : world.outlines()) {
    if (!outline->IsActiveAndEnabled()) continue;
    if (!(std::isfinite(outline->width) && outline->width > 0)) continue;
    outlines_.try_emplace(&outline->object(), outline);
  }
  rules_.clear();
  for (VisibilityCulling* culling : world.cullings()) {
    if (!culling->IsActiveAndEnabled()) continue;
    const float limit =
        std::isfinite(culling->maxDistance) ? std::max(culling->maxDistance, 0.0f) : 0.0f;
    for (const std::string& tag : culling->tags) rules_.push_back({&tag, limit});
  }
}

// The nearest outline on the object or above it: an outline rims its whole model.
const OutlineHighlight* FramePlanner::OutlineOf(const SceneObject& object) const {
  if (outlines_.empty()) return nullptr;
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (auto found = outlines_.find(at); found != outlines_.end()) return found->second;
  }
  return nullptr;
}

bool FramePlanner::CulledByRules(const SceneObject& object, const Bounds& box,
                                 FramePlan& plan) const {
  for (const CullRule& rule : rules_) {
    if (*rule.tag != object.tag()) continue;
    if (!view_.Sees(box) ||
        (rule.max_distance > 0 && DistanceToBox(eye_, box) > rule.max_distance)) {
      ++plan.culled;
      return true;
    }
  }
  return false;
}

bool FramePlanner::LooksSmall(const Bounds& box) const {
  const float distance = std::max(Vector3::Distance(box.center(), eye_), 1e-3f);
  return box.size().Length() * pixels_per_unit_ / distance < kCoarseBelow;
}

void FramePlanner::PlanMeshes(const RenderWorld& world, FramePlan& plan) {
  for (MeshRenderer* renderer : world.mesh_renderers()) {
    const MeshRef& mesh = renderer->mesh();
    if (!renderer->IsActiveAndEnabled() || !HasTriangles(mesh)) continue;
    const Matrix4 model = WorldMatrix(renderer->object());
    const Bounds box = TransformBounds(mesh->bounds(), model);
    if (CulledByRules(renderer->object(), box, plan)) continue;
    if (!view_.Sees(box)) {
      ++plan.outside_view;
      continue;
    }
    const OutlineHighlight* outline = OutlineOf(renderer->object());
    const Vector3 size = box.size();
    if (!outline && std::max(size.x, size.z) > 2 * kChunkSize) {
      AddChunks(*renderer, model, plan);
    } else if (!outline && mesh->positions.size() <= kLooseVertices) {
      AddLoose(*renderer, model, box);
    } else {
      AddCopies(*renderer, model, box, outline);
    }
  }
}

void FramePlanner::AddCopies(const MeshRenderer& renderer, const Matrix4& model, const Bounds& box,
                             const OutlineHighlight* outline) {
  const MeshRef& mesh = renderer.mesh();
  const ObjectLights lights = picker_.Pick(box);
  const InstanceData instance = MakeInstance(model, lights);
  const std::uint32_t kind = KindWith(outline ? kOutlined : kPlain, lights);
  const float depth = (box.center() - eye_).SqrLength();
  for (std::uint32_t s = 0; s < mesh->submeshes.size(); ++s) {
    if (mesh->submeshes[s].indices.size() < 3) continue;
    const MaterialRef& material = renderer.MaterialFor(s);
    GroupFor({mesh.get(), material.get(), s, kind}, mesh, material).Add(instance, depth);
  }
  if (outline) AddRim(mesh, *outline, instance, false, depth);
}

void FramePlanner::AddChunks(const MeshRenderer& renderer, const Matrix4& model, FramePlan& plan) {
  const float scale = LargestScale(model);
  if (!(scale > 1e-6f) || !std::isfinite(scale)) return;
  const MeshChunks& chunks = chunks_.For(renderer.mesh(), kChunkSize / scale);
  const std::uint32_t submeshes = chunks.source_submeshes;
  chunk_order_.clear();
  for (std::uint32_t c = 0; c < chunks.bounds.size(); ++c) {
    const Bounds box = TransformBounds(chunks.bounds[c], model);
    if (!view_.Sees(box)) {
      ++plan.outside_view;
      continue;
    }
    chunk_order_.push_back({DistanceToBox(eye_, box), c});
  }
  // Nearest first, so that what they hide of each other fails the depth test unshaded.
  std::sort(chunk_order_.begin(), chunk_order_.end());
  for (const auto& [distance, c] : chunk_order_) {
    const ObjectLights lights = picker_.Pick(TransformBounds(chunks.bounds[c], model));
    for (std::uint32_t s = 0; s < submeshes; ++s)
      AddLooseTriangles(*chunks.mesh, c * submeshes + s, renderer.MaterialFor(s), model, lights,
                        chunks.faceted);
  }
}

// Tiny meshes, each its own (the pieces of a shattered model), would cost a draw each, and
// the chunks of a large one too: they are placed here and drawn together, one draw per
// material and light variant.
void FramePlanner::AddLoose(const MeshRenderer& renderer, const Matrix4& model, const Bounds& box) {
  const Mesh& mesh = *renderer.mesh();
  const ObjectLights lights = picker_.Pick(box);
  const bool faceted = IsFaceted(mesh);
  for (std::uint32_t s = 0; s < mesh.submeshes.size(); ++s)
    AddLooseTriangles(mesh, s, renderer.MaterialFor(s), model, lights, faceted);
}

void FramePlanner::AddLooseTriangles(const Mesh& mesh, std::uint32_t submesh,
                                     const MaterialRef& material, const Matrix4& model,
                                     const ObjectLights& lights, bool faceted) {
  const std::vector<std::uint32_t>& list = mesh.submeshes[submesh].indices;
  if (list.size() < 3) return;
  InstanceData turn{};
  SetNormalMatrix(turn, model);
  const float* n = turn.normal;
  LooseVertex corner{};
  for (int i = 0; i < lights.count; ++i) corner.lights[i] = lights.index[i];
  Pending& group =
      GroupFor({nullptr, material.get(), 0, KindWith(kLoose | (faceted ? kFaceted : 0u), lights)},
               nullptr, material);
  for (std::size_t i = 0; i + 2 < list.size(); i += 3) {
    if (std::max({list[i], list[i + 1], list[i + 2]}) >= mesh.positions.size()) continue;
    for (std::size_t k = i; k < i + 3; ++k) {
      const std::uint32_t v = list[k];
      const Vector3 p = model.TransformPoint(mesh.positions[v]);
      const Vector3 d = v < mesh.normals.size() ? mesh.normals[v] : Vector3::Up();
      const Vector3 turned(n[0] * d.x + n[3] * d.y + n[6] * d.z,
                           n[1] * d.x + n[4] * d.y + n[7] * d.z,
                           n[2] * d.x + n[5] * d.y + n[8] * d.z);
      const TextureCoord uv = v < mesh.uv.size() ? mesh.uv[v] : TextureCoord{};
      corner.position[0] = p.x, corner.position[1] = p.y, corner.position[2] = p.z;
      corner.normal[0] = turned.x, corner.normal[1] = turned.y, corner.normal[2] = turned.z;
      corner.uv[0] = uv.u, corner.uv[1] = uv.v;
      group.vertices.push_back(corner);
    }
  }
}

void FramePlanner::AddRim(const MeshRef& mesh, const OutlineHighlight& outline,
                          InstanceData instance, bool skinned, float depth) {
  instance.extra[2] = std::clamp(outline.width, 0.0f, 32.0f);
  instance.tint[0] = outline.color.r;
  instance.tint[1] = outline.color.g;
  instance.tint[2] = outline.color.b;
  instance.tint[3] = outline.color.a;
  const std::uint32_t kind =
      kRim | (skinned ? kSkinned : 0u) | (outline.throughWalls ? kThroughWalls : 0u);
  GroupFor({mesh.get(), nullptr, 0, kind}, mesh, nullptr).Add(instance, depth);
}

void FramePlanner::PlanSkinned(const RenderWorld& world, FramePlan& plan) {
  for (SkinnedMeshRenderer* renderer : world.skinned_renderers()) {
    if (!renderer->IsActiveAndEnabled() || !HasTriangles(renderer->mesh())) continue;
    // The skin is worked out once and serves the box, the copy and its rim alike.
    const Matrix4 own = WorldMatrix(renderer->object());
    renderer->SkinMatrices(skin_scratch_, own);
    const Bounds box = renderer->BoundsFor(skin_scratch_, own);
    if (CulledByRules(renderer->object(), box, plan)) continue;
    if (!view_.Sees(box)) {
      ++plan.outside_view;
      continue;
    }
    MeshRef mesh = renderer->mesh();
    ObjectLights lights = picker_.Pick(box);
    if (mesh->triangle_count() >= kLodMinTriangles && LooksSmall(box)) {
      if (const MeshRef& coarse = coarse_meshes_.For(mesh)) {
        // A few dozen pixels tall: the strongest light is all that shows.
        mesh = coarse;
        lights.Keep(kCoarseLights);
        ++plan.coarse;
      }
    }
    InstanceData instance = MakeInstance(Matrix4::Identity(), lights);
    instance.extra[0] = AddSkin(own, plan);
    instance.extra[1] = static_cast<float>(skin_scratch_.size());
    const OutlineHighlight* outline = OutlineOf(renderer->object());
    const std::uint32_t kind = KindWith(kSkinned | (outline ? kOutlined : 0u), lights);
    const float depth = (box.center() - eye_).SqrLength();
    for (std::uint32_t s = 0; s < mesh->submeshes.size(); ++s) {
      if (mesh->submeshes[s].indices.size() < 3) continue;
      const MaterialRef& material = renderer->MaterialFor(s);
      GroupFor({mesh.get(), material.get(), s, kind}, mesh, material).Add(instance, depth);
    }
    if (outline) AddRim(mesh, *outline, instance, true, depth);
  }
}

float FramePlanner::AddSkin(const Matrix4& own, FramePlan& plan) {
  const float first = static_cast<float>(plan.bone_palette.size() / 12);
  // The renderer's own transform goes last: vertices that no bone holds follow it.
  auto add = [&plan](const Matrix4& matrix) {
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column)
        plan.bone_palette.push_back(matrix.at(row, column));
    }
  };
  for (const Matrix4& matrix : skin_scratch_) add(matrix);
  add(own);
  return first;
}

void FramePlanner::TakeInstances(Pending& pending, FramePlan& plan, bool far_first,
                                 std::uint32_t& first, std::uint32_t& count) {
  first = static_cast<std::uint32_t>(plan.instances.size());
  count = static_cast<std::uint32_t>(pending.instances.size());
  order_scratch_.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) order_scratch_[i] = i;
  const std::vector<float>& depths = pending.depths;
  std::sort(order_scratch_.begin(), order_scratch_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return far_first ? depths[a] > depths[b] : depths[a] < depths[b];
  });
  for (std::uint32_t i : order_scratch_) plan.instances.push_back(pending.instances[i]);
}

void FramePlanner::Flush(FramePlan& plan) {
  // Opaque groups nearest first, so that what they hide fails the depth test before it is
  // shaded; then see-through ones farthest first, each blended over what stands behind it.
  group_order_.clear();
  for (std::size_t i = 0; i < used_; ++i) group_order_.push_back(i);
  std::sort(group_order_.begin(), group_order_.end(), [this](std::size_t a, std::size_t b) {
    return pending_[a].nearest < pending_[b].nearest;
  });
  for (const bool see_through : {false, true}) {
    for (std::size_t i : group_order_) {
      Pending& pending = pending_[i];
      if ((pending.kind & (kRim | kLoose)) || pending.group.see_through != see_through) continue;
      DrawGroup group = pending.group;
      TakeInstances(pending, plan, see_through, group.first_instance, group.instance_count);
      plan.groups.push_back(std::move(group));
    }
    for (std::size_t i = 0; i < used_; ++i) {
      Pending& pending = pending_[i];
      if (!(pending.kind & kLoose) || pending.group.see_through != see_through) continue;
      LooseGroup group{pending.group.material,
                       see_through,
                       (pending.kind & kFaceted) != 0,
                       pending.group.lights,
                       static_cast<std::uint32_t>(plan.loose_vertices.size()),
                       static_cast<std::uint32_t>(pending.vertices.size())};
      plan.loose_vertices.insert(plan.loose_vertices.end(), pending.vertices.begin(),
                                 pending.vertices.end());
      plan.loose_groups.push_back(std::move(group));
    }
  }
  for (std::size_t i = 0; i < used_; ++i) {
    Pending& pending = pending_[i];
    if (!(pending.kind & kRim)) continue;
    OutlineGroup group;
    group.mesh = pending.group.mesh;
    group.skinned = pending.group.skinned;
    group.through_walls = (pending.kind & kThroughWalls) != 0;
    TakeInstances(pending, plan, false, group.first_instance, group.instance_count);
    plan.outlines.push_back(std::move(group));
  }
  // The scratch must not keep meshes and materials alive after their renderers are gone.
  for (std::size_t i = 0; i < used_; ++i) pending_[i].group = DrawGroup{};
}

}  // namespace vork
