#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/scene/object_ref.h"

namespace vork {

class Template;
class Picture;
using TemplateRef = std::shared_ptr<const Template>;
using PictureRef = std::shared_ptr<const Picture>;

/// The kinds of value a component can show by name to the automation and debug views.
enum class ValueType {
  kNone,
  kBool,
  kInt,
  kFloat,
  kString,
  kPosition,
  kColor,
  kObject,
  kComponent,
  kTemplate,
  kPicture,
  kList,
};

struct Value;
using ValueList = std::vector<Value>;

/// One field value or operation argument, type-erased.
struct Value {
  using Storage =
      std::variant<std::monostate, bool, std::int32_t, float, std::string, Vector3, Color,
                   ObjectRef, ComponentRef<Component>, TemplateRef, PictureRef, ValueList>;
  Storage data;

  Value() = default;
  template <class T>
  Value(T&& value) : data(std::forward<T>(value)) {}  // NOLINT: values convert freely

  ValueType type() const { return static_cast<ValueType>(data.index()); }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&data);
  }
};

/// What a field or parameter holds: a type, and for lists the type of their entries.
struct ValueKind {
  ValueType type = ValueType::kNone;
  ValueType element = ValueType::kNone;
  int fixed_size = -1;  // arrays: the number of entries; lists: -1
};

const char* ValueTypeName(ValueType type);

/// The value as the automation prints it: true/false, integers, shortest floats, strings as
/// they are, (x, y, z), (r, g, b, a), objects by name or null, lists as [a, b, c].
std::string FormatValue(const Value& value);

}  // namespace vork
