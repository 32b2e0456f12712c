#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/render/overlay.h"
#include "platform/ui/ui_draw_list.h"

namespace vork {

class Engine;

/// Hands the user interface's quads of each frame to the renderer's flat layer, keeping one
/// GPU picture per UI texture and refreshing it when the texture's version moves on.
class UiOverlay {
 public:
  explicit UiOverlay(Engine& engine) : engine_(engine) {}

  /// The renderer's painter: draws the current scene's canvases.
  void Paint(Overlay2D& overlay, int width, int height);

 private:
  ImageRef ImageFor(const UiTextureRef& texture);

  struct Cached {
    std::uint64_t version = 0;
    std::shared_ptr<Image> image;
  };

  Engine& engine_;
  std::unordered_map<std::uint64_t, Cached> images_;
};

}  // namespace vork
