#pragma once

namespace vork {

class SceneObject;

/// The creature's low-poly model under `model` (the object named "T-Pose"): a heavy body on four
/// legs, a long tail and a head on a neck, built from boxes around a skeleton of empty bone
/// objects that the clips and the controller turn. The bones are named as creature_bones lists
/// them; "vorkshootpos" sits on the body bone, where the staff aim.
void BuildCreatureModel(SceneObject& model);

}  // namespace vork
