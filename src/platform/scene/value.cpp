/*
 * Turns type-erased values and their types into text. FormatValue visits the variant with
 * Formatter, which has an overload for each alternative and calls back into FormatValue for the
 * entries of a list. Empty values and empty references come out as "null".
 */
#include "platform/scene/value.h"

#include "platform/core/format.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/template.h"

namespace vork {

// Value::type() casts the variant's index to ValueType, so these names are right only while the
// enumerators and the alternatives of Value::Storage keep the same order. A number outside the
// enum gives "?".
const char* ValueTypeName(ValueType type) {
  switch (type) {
    case ValueType::kNone:
      return "nothing";
    case ValueType::kBool:
      return "bool";
    case ValueType::kInt:
      return "int";
    case ValueType::kFloat:
      return "float";
    case ValueType::kString:
      return "string";
    case ValueType::kPosition:
      return "position";
    case ValueType::kColor:
      return "colour";
    case ValueType::kObject:
      return "object";
    case ValueType::kComponent:
      return "component";
    case ValueType::kTemplate:
      return "template";
    case ValueType::kPicture:
      return "picture";
    case ValueType::kList:
      return "list";
  }
  return "?";
}

namespace {

struct Formatter {
  std::string operator()(std::monostate) const { return "null"; }
  // Without this overload a bool would be promoted to an integer and print as 1 or 0.
  std::string operator()(bool value) const { return value ? "true" : "false"; }
  std::string operator()(std::int32_t value) const { return std::to_string(value); }
  std::string operator()(float value) const { return FormatFloat(value); }
  // Strings get no quotes or escapes, so inside a list the text "a, b" looks like two entries.
  std::string operator()(const std::string& value) const { return value; }
  std::string operator()(Vector3 v) const {
    return "(" + FormatFloat(v.x) + ", " + FormatFloat(v.y) + ", " + FormatFloat(v.z) + ")";
  }
  std::string operator()(Color c) const {
    return "(" + FormatFloat(c.r) + ", " + FormatFloat(c.g) + ", " + FormatFloat(c.b) + ", " +
           FormatFloat(c.a) + ")";
  }
  std::string operator()(const ObjectRef& ref) const {
    SceneObject* object = ref.get();
    return object ? object->name() : "null";
  }
  // Gives the name of the object that holds the component, so two components on one object print
  // alike.
  std::string operator()(const ComponentRef<Component>& ref) const {
    Component* component = ref.get();
    return component ? component->object().name() : "null";
  }
  std::string operator()(const TemplateRef& ref) const { return ref ? ref->name() : "null"; }
  std::string operator()(const PictureRef& ref) const { return ref ? "picture" : "null"; }
  std::string operator()(const ValueList& list) const {
    std::string text = "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) text += ", ";
      // Recursion handles nested lists: the integer 1 followed by a list of true and an empty
      // value prints as [1, [true, null]]. An empty list prints as [].
      text += FormatValue(list[i]);
    }
    return text + "]";
  }
};

}  // namespace

std::string FormatValue(const Value& value) {
  return std::visit(Formatter{}, value.data);
}

}  // namespace vork
