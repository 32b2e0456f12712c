/*
 * Looks up a component's fields and operations by name and checks arguments before a call. Names
 * are searched in the order of registration, so the first of two equal ones wins.
 */
#include "platform/scene/component_type.h"

#include "platform/scene/component.h"

namespace vork {

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo& field : fields_) {
    // The pointer leads into the vector, so adding another field can leave it dangling.
    if (field.name == name) return &field;
  }
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view name) const {
  for (const OperationInfo& operation : operations_) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

namespace {

bool Matches(const ValueKind& kind, const Value& value) {
  const ValueType type = value.type();
  if (type == kind.type) return true;
  // An int passes for a float parameter, but a float is not taken for an int.
  if (kind.type == ValueType::kFloat && type == ValueType::kInt) return true;
  // An empty reference stands for "no object".
  const bool reference = kind.type == ValueType::kObject || kind.type == ValueType::kComponent ||
                         kind.type == ValueType::kTemplate || kind.type == ValueType::kPicture;
  return reference && type == ValueType::kNone;
}

}  // namespace

bool OperationInfo::Accepts(std::span<const Value> arguments) const {
  // There are no default arguments: the count must be exact.
  if (arguments.size() != parameters.size()) return false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (!Matches(parameters[i], arguments[i])) return false;
  }
  return true;
}

void AddCommonFields(ComponentType& type) {
  // Added before the class's own Describe runs, so this entry is found first. Writing goes through
  // SetEnabled, which lets the component react to the change.
  type.AddField(FieldInfo{"enabled",
                          {ValueType::kBool},
                          [](const Component& c) { return Value(c.enabled()); },
                          [](Component& c, const Value& v) {
                            const bool* enabled = v.as<bool>();
                            if (!enabled) return false;
                            c.SetEnabled(*enabled);
                            return true;
                          }});
}

}  // namespace vork
