/*
 * Turns an image into at most one quad per Draw, with its screen box, displayed colour, corner
 * radius and optional texture. A picture is converted to bytes when first drawn, and the result is
 * reused while `picture` still equals `texture_source_`.
 */
#include "platform/ui/ui_image.h"

#include <algorithm>
#include <cmath>

#include "platform/picture/picture.h"
#include "platform/ui/ui_rect.h"

namespace vork {
namespace {

std::uint8_t ToByte(float channel) {
  // Clamped first, since a channel above 1 would not fit a byte; 0.5 becomes 128.
  return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255));
}

}  // namespace

void UiImage::Describe(TypeBuilder<UiImage>& t) {
  t.Field("color", &UiImage::color)
      .Field("raycastTarget", &UiImage::raycastTarget)
      .Field("cornerRadius", &UiImage::cornerRadius)
      .Field("picture", &UiImage::picture)
      // By name, the fade always moves red, green and blue.
      .Operation(
          "CrossFadeColor",
          [](UiImage& image, Color target, float duration, bool ignore_time_scale, bool use_alpha) {
            image.CrossFadeColor(target, duration, ignore_time_scale, use_alpha);
          })
      .Operation("CrossFadeAlpha", &UiImage::CrossFadeAlpha);
}

UiTextureRef UiImage::TextureOfPicture() {
  if (!picture) return nullptr;
  if (picture == texture_source_) return texture_;
  auto texture = std::make_shared<UiTexture>();
  // Each conversion takes a fresh id, so the version can start at 1 without being mistaken for an
  // earlier picture's.
  texture->id = NextUiTextureId();
  texture->version = 1;
  texture->width = picture->width();
  texture->height = picture->height();
  texture->pixels.resize(static_cast<std::size_t>(texture->width) * texture->height * 4);
  std::size_t at = 0;
  for (int row = 0; row < texture->height; ++row) {
    // Pictures count rows from the bottom, textures from the top.
    const int j = texture->height - 1 - row;
    for (int i = 0; i < texture->width; ++i) {
      const Color pixel = picture->GetPixel(i, j);
      for (float channel : {pixel.r, pixel.g, pixel.b, pixel.a})
        texture->pixels[at++] = ToByte(channel);
    }
  }
  // Stored only once filled, as quads share it as const. Quads still holding the previous texture
  // keep that one alive.
  texture_ = std::move(texture);
  texture_source_ = picture;
  return texture_;
}

void UiImage::Draw(std::vector<UiQuad>& out) {
  const std::optional<UiBox> box = rect().ScreenBox();
  if (!box) return;
  const Color shown = DisplayedColor();
  if (shown.a <= 0) return;
  UiQuad quad;
  quad.box = *box;
  quad.color = shown;
  if (cornerRadius > 0) {
    // Half the shorter side is the largest radius at which opposite corners do not overlap: a 100
    // by 20 box stops at 10 pixels.
    const float limit = std::min(box->width, box->height) * 0.5f;
    quad.corner_radius = std::min(cornerRadius * PixelsPerUnit(*box), limit);
  }
  quad.texture = TextureOfPicture();
  out.push_back(std::move(quad));
}

}  // namespace vork
