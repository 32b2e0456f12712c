#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/image.h"

namespace vork {

/// How a surface looks: a colour that multiplies the texture, an optional texture, and light of
/// its own. Renderers share materials by reference, so every object drawn with one material
/// (all the wall pieces, all the guards' uniforms) is drawn together, and changing its colour
/// changes all of them.
struct Material {
  Color color = Color::White();     // alpha below 1 draws the surface see-through
  ImageRef texture;                 // optional; read with the mesh's first texture coordinates
  Color emissive = Color::Black();  // added after lighting (alpha unused)
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(Color color, Color emissive = Color::Black(),
                                ImageRef texture = nullptr) {
  return std::make_shared<Material>(Material{color, std::move(texture), emissive});
}

}  // namespace vork
