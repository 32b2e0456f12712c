#include "app/ui_overlay.h"

#include "platform/engine/engine.h"
#include "platform/render/image.h"
#include "platform/ui/ui_system.h"

namespace vork {

ImageRef UiOverlay::ImageFor(const UiTextureRef& texture) {
  Cached& cached = images_[texture->id];
  if (!cached.image) cached.image = std::make_shared<Image>();
  if (cached.image->rgba.empty() || cached.version != texture->version) {
    // The UI's rows run from the top; kept as they are, its v (from the top) reads straight as
    // the picture's v.
    cached.image->width = texture->width;
    cached.image->height = texture->height;
    cached.image->rgba = texture->pixels;
    ++cached.image->revision;
    cached.version = texture->version;
  }
  return cached.image;
}

void UiOverlay::Paint(Overlay2D& overlay, int width, int height) {
  (void)width;
  (void)height;
  if (!engine_.scenes().has_current()) return;
  const UiDrawList list = BuildUiDrawList(engine_.scene());
  for (const UiQuad& quad : list.quads) {
    const ScreenRect rect{quad.box.x, quad.box.y, quad.box.width, quad.box.height};
    if (quad.texture) {
      // The quad's v0 belongs to its top edge; the layer's v0 to the bottom edge.
      overlay.DrawImage(rect, ImageFor(quad.texture), UvRect{quad.u0, quad.v1, quad.u1, quad.v0},
                        quad.color);
    } else if (quad.corner_radius > 0) {
      overlay.FillRoundedRect(rect, quad.corner_radius, quad.color);
    } else {
      overlay.FillRect(rect, quad.color);
    }
  }
}

}  // namespace vork
