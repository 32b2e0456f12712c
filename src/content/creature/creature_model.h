#pragma once

namespace vork {

class SceneObject;

/// The creature's low-poly model under `model` (the object named "T-Pose"): a hunched, heavy body
/// on four legs, a tail curled under and a head on a rising neck, built from boxes around a
/// skeleton of empty bone objects that the clips and the controller turn. In every pose it stays
/// within kCreatureReach of the upright line through the root. The bones are named as
/// creature_bones lists them; "vorkshootpos" (where the staff aim, at the chest) hangs from
/// "BodyCentre", the middle of the body that their sight lines look at.
void BuildCreatureModel(SceneObject& model);

}  // namespace vork
