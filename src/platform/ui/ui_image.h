#pragma once

#include "platform/scene/value.h"
#include "platform/ui/graphic.h"

namespace vork {

/// A filled rectangle of the user interface: plain or with rounded corners, in a colour, or a
/// picture stretched over it and tinted by the colour. (UiImage, since vork::Image is the
/// renderer's picture for the graphics card.)
class UiImage : public Graphic {
  VORK_COMPONENT(UiImage)

 public:
  float cornerRadius = 0;  // (canvas units) 0 draws sharp corners
  PictureRef picture;      // null: the plain colour

  static void Describe(TypeBuilder<UiImage>& t);

  void Draw(std::vector<UiQuad>& out) override;

 private:
  UiTextureRef TextureOfPicture();

  UiTextureRef texture_;
  PictureRef texture_source_;
};

}  // namespace vork
