#pragma once

#include <optional>
#include <string_view>

#include "platform/scene/object_ref.h"
#include "platform/scene/scene_object.h"

namespace vork {

/// The three kinds of staff, in the order the counters and the kills feed list them.
enum class StaffKind { kDClass, kScientist, kGuard };

/// A staff member's kind is told by the start of its scene object's name alone; the spawn
/// names each copy after its template, whose name begins so.
inline constexpr std::string_view kStaffPrefixes[] = {"D-C", "sci", "vork"};

/// The kind of the member, or nothing for a name with none of the prefixes (or no object).
inline std::optional<StaffKind> KindOf(const ObjectRef& member) {
  const SceneObject* object = member.get();
  if (!object) return std::nullopt;
  for (std::size_t i = 0; i < std::size(kStaffPrefixes); ++i) {
    if (object->name().starts_with(kStaffPrefixes[i])) return static_cast<StaffKind>(i);
  }
  return std::nullopt;
}

}  // namespace vork
