#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/color.h"
#include "platform/ui/ui_geometry.h"

namespace vork {

/// A picture the user interface owns (the glyph atlas, an image's picture), handed to the
/// renderer with the quads that use it. RGBA8, rows from the top. The renderer keeps its own
/// copy on the graphics card and uploads again when `version` differs from what it holds.
struct UiTexture {
  std::uint64_t id = 0;       // unique for the whole run, never reused
  std::uint64_t version = 0;  // raised whenever `pixels` change
  int width = 0;              // (pixels)
  int height = 0;             // (pixels)
  std::vector<std::uint8_t> pixels;
};
using UiTextureRef = std::shared_ptr<const UiTexture>;

/// A fresh texture id.
std::uint64_t NextUiTextureId();

/// One upright rectangle to draw: filled with `color`, or with `texture` (its texels multiplied
/// by `color`) when it has one.
struct UiQuad {
  UiBox box;                // (pixels) from the bottom-left corner of the screen
  Color color;              // straight (not premultiplied) alpha
  float corner_radius = 0;  // (pixels) rounds the four corners; 0 draws sharp corners
  UiTextureRef texture;     // null: plain colour
  float u0 = 0, v0 = 0;     // texture coordinates (0..1) at the box's top-left corner
  float u1 = 1, v1 = 1;     // and at its bottom-right corner; v counts from the top row
};

/// What the user interface shows in one frame: quads in drawing order, back to front, over
/// the 3D view, for a screen of the given size.
struct UiDrawList {
  int screen_width = 0;   // (pixels)
  int screen_height = 0;  // (pixels)
  std::vector<UiQuad> quads;
};

}  // namespace vork
