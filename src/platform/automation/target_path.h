#pragma once

#include <string>
#include <string_view>

#include "platform/core/result.h"
#include "platform/scene/value.h"

namespace vork {

class Scene;
class SceneObject;
class Component;
struct FieldInfo;

/// Reading the scene through the names a script uses: OBJECT is an object's name (the first in
/// creation order, active or not) or a path "Top/Child"; a target adds ".ComponentType",
/// ".field", "[i]" steps, e.g. GameData.MainScript.npcs[0].VorkScript.hp.

/// The object named by a name or path.
Result<ObjectRef> ResolveObject(Scene& scene, std::string_view name);
/// The value of a whole expression: an object, a component, or a field's value.
Result<Value> Evaluate(Scene& scene, std::string_view expression);
/// The object an expression stands for (a component stands for its object).
Result<ObjectRef> EvaluateObject(Scene& scene, std::string_view expression);

/// An expression split before its last ".name" step: the component that owns the member, and
/// the member's name with its index (-1 when it has none).
struct MemberPath {
  ComponentRef<Component> owner;
  std::string member;
  long long index = -1;
};
Result<MemberPath> ResolveMember(Scene& scene, std::string_view expression);

/// Reads a script word as a value of the given kind (objects through the scene).
Result<Value> ParseValue(Scene& scene, const ValueKind& kind, const std::string& text);

}  // namespace vork
