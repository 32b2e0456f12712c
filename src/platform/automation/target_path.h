#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/result.h"
#include "platform/scene/value.h"

namespace vork {

class Scene;
class SceneObject;
class Component;

/// An expression split before its last ".name" step: the component that owns the member, and
/// the member's name with its index (-1 when it has none).
struct MemberPath {
  ComponentRef<Component> owner;
  std::string member;
  long long index = -1;
};

/// Reading the scene through the names a script uses: OBJECT is an object's name (the first in
/// creation order, active or not) or a path "Top/Child"; a target adds ".ComponentType",
/// ".field", "[i]" steps, e.g. GameData.MainScript.npcs[0].VorkScript.hp.
///
/// An object's name may hold dots, so the object is the shortest dotted prefix that names one;
/// no prefix longer than the longest path of the scene is tried, which keeps the work linear in
/// the expression's length. Made for one script line: what it learns of the scene is kept.
class ScenePaths {
 public:
  explicit ScenePaths(Scene& scene) : scene_(scene) {}

  Scene& scene() const { return scene_; }

  /// The object named by a name or path.
  Result<ObjectRef> ResolveObject(std::string_view name);
  /// The value of a whole expression: an object, a component, or a field's value.
  Result<Value> Evaluate(std::string_view expression);
  /// The object an expression stands for (a component stands for its object).
  Result<ObjectRef> EvaluateObject(std::string_view expression);
  Result<MemberPath> ResolveMember(std::string_view expression);

  /// Reads a script word as a value of the given kind (objects through the scene).
  Result<Value> ParseValue(const ValueKind& kind, const std::string& text);

 private:
  // The object an expression starts from, and where its first step starts (npos: none).
  struct Root {
    ObjectRef object;
    std::size_t end = 0;
  };
  Result<Root> FindRoot(std::string_view expression);
  Result<Value> ParseList(const ValueKind& kind, const std::string& text);
  const std::vector<SceneObject*>& Objects();
  /// The live objects of a name, in creation order.
  const std::vector<SceneObject*>& Named(std::string_view name);
  std::size_t LongestPath();

  Scene& scene_;
  std::optional<std::vector<SceneObject*>> objects_;
  std::optional<std::unordered_map<std::string, std::vector<SceneObject*>>> by_name_;
  std::optional<std::size_t> longest_path_;
};

}  // namespace vork
