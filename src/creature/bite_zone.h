#pragma once

#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/object_ref.h"

namespace vork {

class Scene;

/// What one bite struck, in the order the sweep met it: for every body object tagged
/// "VorkEnemy", its position and its parent, the staff member. A member struck through two
/// tagged body objects is there twice.
struct BiteStrike {
  std::vector<Vector3> struckPositions;
  std::vector<ObjectRef> victims;
};

/// Sweeps a ball of `radius` from `centre` straight up without end, against the layers that
/// ray queries hit by default, colliders it touches at the start included: the bite zone is
/// the ball and the column above it.
BiteStrike SweepBiteZone(Scene& scene, Vector3 centre, float radius);

/// How many struck positions lie on each side of the bite.
struct BiteSides {
  int left = 0;
  int right = 0;
  int middle = 0;
};

/// A position nearer `left` than `middle` is on the left; else one nearer `right` than
/// `middle` is on the right; else it is in the middle. A tie with the middle counts for the
/// next test, so an exact tie both ways is in the middle.
BiteSides CountSides(const std::vector<Vector3>& struck, Vector3 left, Vector3 right,
                     Vector3 middle);

enum class BiteMove { kAll, kLeft, kRight, kMiddle };

/// Victims on two or three sides take the bite at all of them; one side takes its own; only
/// the middle, or nobody at all, takes the middle bite.
BiteMove ChooseBite(const BiteSides& sides);

}  // namespace vork
