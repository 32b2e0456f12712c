#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>

#include "map/gen_map.h"

namespace vork {

/// What a map piece is, which says how the generator chooses it and how it is built.
enum class PieceKind {
  kStraightWall,   // an inner wall running straight through its cell
  kJunction,       // an inner wall's post with an arm towards each wall it joins
  kOuterBlock,     // a solid block of the outer wall; it looks at no neighbours
  kDoor,           // a door that opens, set in an inner wall
  kBreakableDoor,  // the alternative to the door beside it in the table: one that only breaks
};

/// The cell edges a piece reaches. An inner wall is chosen by exactly these inner-wall
/// neighbours; a door sits between inner walls on these two sides.
struct PieceJoins {
  bool pos_x = false;
  bool neg_x = false;
  bool pos_z = false;
  bool neg_z = false;

  friend constexpr bool operator==(const PieceJoins&, const PieceJoins&) = default;
};

/// One of the generator's pieces: its template field, the name of that field (which is also
/// the template's name), what it is and the neighbours it joins.
struct MapPiece {
  std::string_view name;
  TemplateRef GenMap::*field;
  PieceKind kind;
  PieceJoins joins;
};

inline constexpr PieceJoins kAlongX{true, true, false, false};
inline constexpr PieceJoins kAlongZ{false, false, true, true};
inline constexpr PieceJoins kAllSides{true, true, true, true};

/// The sixteen pieces, in the order of GenMap's template fields. The generator, the facility's
/// designs of the pieces and `vork map-info` all read this one table.
inline constexpr MapPiece kMapPieces[] = {
    {"walls1", &GenMap::walls1, PieceKind::kStraightWall, kAlongX},
    {"walls2", &GenMap::walls2, PieceKind::kStraightWall, kAlongZ},
    {"blocks3", &GenMap::blocks3, PieceKind::kOuterBlock, kAllSides},
    {"wallAllSides", &GenMap::wallAllSides, PieceKind::kJunction, kAllSides},
    {"wall3posx", &GenMap::wall3posx, PieceKind::kJunction, {true, false, true, true}},
    {"wall3negx", &GenMap::wall3negx, PieceKind::kJunction, {false, true, true, true}},
    {"wall3posz", &GenMap::wall3posz, PieceKind::kJunction, {true, true, true, false}},
    {"wall3negz", &GenMap::wall3negz, PieceKind::kJunction, {true, true, false, true}},
    {"wall2posxz", &GenMap::wall2posxz, PieceKind::kJunction, {true, false, true, false}},
    {"wall2posx", &GenMap::wall2posx, PieceKind::kJunction, {true, false, false, true}},
    {"wall2posz", &GenMap::wall2posz, PieceKind::kJunction, {false, true, true, false}},
    {"wall2pos", &GenMap::wall2pos, PieceKind::kJunction, {false, true, false, true}},
    {"doorx", &GenMap::doorx, PieceKind::kDoor, kAlongX},
    {"doorx2", &GenMap::doorx2, PieceKind::kBreakableDoor, kAlongX},
    {"doorz", &GenMap::doorz, PieceKind::kDoor, kAlongZ},
    {"doorz2", &GenMap::doorz2, PieceKind::kBreakableDoor, kAlongZ},
};

inline constexpr std::size_t kMapPieceCount = std::size(kMapPieces);

/// The row of the piece named `name`, or null.
constexpr const MapPiece* FindMapPiece(std::string_view name) {
  for (const MapPiece& piece : kMapPieces) {
    if (piece.name == name) return &piece;
  }
  return nullptr;
}

/// The breakable door that is the alternative to `door`: the one with the same joins.
constexpr const MapPiece& BreakableTwin(const MapPiece& door) {
  for (const MapPiece& piece : kMapPieces) {
    if (piece.kind == PieceKind::kBreakableDoor && piece.joins == door.joins) return piece;
  }
  return door;
}

static_assert(
    [] {
      for (const MapPiece& piece : kMapPieces) {
        if (piece.kind == PieceKind::kDoor && &BreakableTwin(piece) == &piece) return false;
      }
      return true;
    }(),
    "every door that opens has its breakable alternative");

}  // namespace vork
