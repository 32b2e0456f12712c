/*
 * Finds whom a bite strikes and picks the matching bite move. SweepBiteZone collects positions and
 * victims, CountSides sorts such positions by side, and ChooseBite turns the counts into a move.
 * No state is kept between calls.
 */
#include "creature/bite_zone.h"

#include "platform/core/error_log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/scene/scene_object.h"

namespace vork {

BiteStrike SweepBiteZone(Scene& scene, Vector3 centre, float radius) {
  BiteStrike strike;
  for (const RaycastHit& hit : SphereCastAll(scene, centre, radius, Vector3::Up())) {
    SceneObject& body = hit.bodyObject();
    if (!body.CompareTag("VorkEnemy")) continue;
    if (!body.parent()) {
      LogError("bite: \"" + body.name() + "\" is tagged VorkEnemy but belongs to no one");
      continue;
    }
    // Both lists grow together, so one index means the same hit in each; the parent check above
    // must stay ahead of them.
    strike.struckPositions.push_back(body.position());
    strike.victims.emplace_back(body.parent());
  }
  return strike;
}

BiteSides CountSides(const std::vector<Vector3>& struck, Vector3 left, Vector3 right,
                     Vector3 middle) {
  BiteSides sides;
  for (const Vector3& p : struck) {
    // With left, middle and right at x = -1, 0 and 1, a position at -0.6 is 0.4 from left and 0.6
    // from middle, so it counts as left.
    const float to_middle = Vector3::Distance(p, middle);
    if (Vector3::Distance(p, left) < to_middle) {
      ++sides.left;
    } else if (Vector3::Distance(p, right) < to_middle) {
      ++sides.right;
    } else {
      ++sides.middle;
    }
  }
  return sides;
}

BiteMove ChooseBite(const BiteSides& sides) {
  // Counts sides, not victims: three on the left alone give kLeft, but one left and one middle
  // give kAll.
  const int sides_struck = (sides.left != 0) + (sides.right != 0) + (sides.middle != 0);
  if (sides_struck >= 2) return BiteMove::kAll;
  if (sides.left != 0) return BiteMove::kLeft;
  if (sides.right != 0) return BiteMove::kRight;
  return BiteMove::kMiddle;
}

}  // namespace vork
