#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/result.h"
#include "platform/render/frame_plan.h"
#include "platform/render/gl/shader.h"

namespace vork::gl {

/// What every lit mesh program is told once a frame.
struct FrameLighting {
  const FramePlan* plan = nullptr;
  Vector3 ambient;
  std::uint64_t frame = 0;  // a new number every frame
};

/// How a mesh's vertices are placed: by the copy's transform, by one bone each, or by a blend
/// of up to four bones.
enum class Skinning { kNone, kOneBone, kBlended };

/// One compiled variant of the lit mesh shader.
struct MeshProgram {
  explicit MeshProgram(Program linked);

  Program program;
  int view_projection, bones, color, emissive, texture, ambient, sun_direction, sun_color,
      light_position, light_color, light_direction;
  std::uint64_t frame = 0;  // the last frame its frame uniforms were set for
};

struct OutlineProgram {
  explicit OutlineProgram(Program linked);

  Program program;
  int view_projection, bones, viewport;
};

/// The lit mesh shader in every variant a frame can ask for (by its skinning, 0 to 4 lights,
/// with or without spot lights, textured or plain), each compiled the first time it is used;
/// and the outline programs for each skinning.
class MeshPrograms {
 public:
  /// Compiles the variants without lights and the outline programs; fails naming the shader.
  static Result<std::unique_ptr<MeshPrograms>> Create();

  /// The variant, ready for this frame's draws (its frame uniforms set and in use). Null, after
  /// one error line, for a variant the driver cannot compile.
  /// `faceted`: the mesh has one normal per triangle (ignored for a textured one).
  const MeshProgram* Use(Skinning skinning, LightVariant lights, bool textured, bool faceted,
                         const FrameLighting& frame);
  const OutlineProgram& outline(Skinning skinning) const {
    return *outlines_[static_cast<int>(skinning)];
  }

 private:
  static constexpr int kVariants = 3 * (ObjectLights::kMax + 1) * 2 * 3;
  // The surface: 0 plain, 1 faceted, 2 textured.
  static int Slot(Skinning skinning, LightVariant lights, int surface);
  static std::string Defines(Skinning skinning, LightVariant lights, int surface);

  void SetFrameUniforms(MeshProgram& program, const FrameLighting& frame) const;

  std::array<std::unique_ptr<MeshProgram>, kVariants> variants_;
  std::array<bool, kVariants> failed_{};
  std::array<std::unique_ptr<OutlineProgram>, 3> outlines_;
};

}  // namespace vork::gl
