#pragma once

#include <vector>

#include "platform/scene/scene_service.h"

namespace vork {

class Scene;
class MeshRenderer;
class SkinnedMeshRenderer;
class Light;
class Camera;
class OutlineHighlight;
class VisibilityCulling;
class ScreenCover;

/// The drawable parts of one scene, kept as lists so that the renderer never walks the whole
/// scene: components join when their creation step runs and leave when they are destroyed.
/// Whether each one is enabled and active is read at draw time.
class RenderWorld : public SceneService {
 public:
  explicit RenderWorld(Scene&) {}

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(SkinnedMeshRenderer& renderer);
  void Remove(SkinnedMeshRenderer& renderer);
  void Add(Light& light) { lights_.push_back(&light); }
  void Remove(Light& light) { Erase(lights_, &light); }
  void Add(Camera& camera) { cameras_.push_back(&camera); }
  void Remove(Camera& camera) { Erase(cameras_, &camera); }
  void Add(OutlineHighlight& outline) { outlines_.push_back(&outline); }
  void Remove(OutlineHighlight& outline) { Erase(outlines_, &outline); }
  void Add(VisibilityCulling& culling) { cullings_.push_back(&culling); }
  void Remove(VisibilityCulling& culling) { Erase(cullings_, &culling); }
  void Add(ScreenCover& cover) { covers_.push_back(&cover); }
  void Remove(ScreenCover& cover) { Erase(covers_, &cover); }

  const std::vector<MeshRenderer*>& mesh_renderers() const { return mesh_renderers_; }
  const std::vector<SkinnedMeshRenderer*>& skinned_renderers() const { return skinned_; }
  /// In the order they were created.
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<OutlineHighlight*>& outlines() const { return outlines_; }
  const std::vector<VisibilityCulling*>& cullings() const { return cullings_; }

  /// The first enabled camera on an active object, or null.
  Camera* MainCamera() const;
  /// True while an enabled ScreenCover on an active object hides the 3D view.
  bool ScreenCovered() const;

 private:
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    std::erase(list, item);
  }

  std::vector<MeshRenderer*> mesh_renderers_;
  std::vector<SkinnedMeshRenderer*> skinned_;
  std::vector<Light*> lights_;
  std::vector<Camera*> cameras_;
  std::vector<OutlineHighlight*> outlines_;
  std::vector<VisibilityCulling*> cullings_;
  std::vector<ScreenCover*> covers_;
};

}  // namespace vork
