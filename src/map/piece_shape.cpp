/*
 * Registers the box of a piece's part and its two flags under their field names.
 */
#include "map/piece_shape.h"

namespace vork {

void PieceShape::Describe(TypeBuilder<PieceShape>& type) {
  type.Field("centre", &PieceShape::centre)
      .Field("size", &PieceShape::size)
      .Field("breakable", &PieceShape::breakable)
      .Field("walkable", &PieceShape::walkable);
}

}  // namespace vork
