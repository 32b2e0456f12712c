#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/value.h"

namespace vork {

/// How a C++ field or parameter type converts to and from a Value. From() leaves `out`
/// untouched and returns false when the value is of the wrong kind.
template <class T, class Enable = void>
struct ValueTraits;

template <class T, ValueType kType>
struct PlainTraits {
  static ValueKind Kind() { return {kType}; }
  static Value To(const T& value) { return Value(value); }
  static bool From(const Value& value, T& out) {
    const T* held = value.as<T>();
    if (!held) return false;
    out = *held;
    return true;
  }
};

/// A handle that scripts see by its name and cannot change (a sound clip, an advert): the
/// handle's type says how to read its name. Writing back the name that was read is taken and
/// changes nothing, as for any other field; any other text is refused. `kNameOf` is the member
/// function of the handled type that gives its name.
template <class Handle, auto kNameOf>
struct NamedHandleTraits {
  static ValueKind Kind() { return {ValueType::kString}; }
  static std::string NameOf(const Handle& handle) {
    return handle ? std::string(((*handle).*kNameOf)()) : std::string();
  }
  static Value To(const Handle& handle) { return Value(NameOf(handle)); }
  static bool From(const Value& value, Handle& held) {
    const std::string* name = value.as<std::string>();
    return name && *name == NameOf(held);
  }
};

template <>
struct ValueTraits<bool> : PlainTraits<bool, ValueType::kBool> {};
template <>
struct ValueTraits<std::string> : PlainTraits<std::string, ValueType::kString> {};
template <>
struct ValueTraits<Vector3> : PlainTraits<Vector3, ValueType::kPosition> {};
template <>
struct ValueTraits<Color> : PlainTraits<Color, ValueType::kColor> {};
template <>
struct ValueTraits<ObjectRef> : PlainTraits<ObjectRef, ValueType::kObject> {};
template <>
struct ValueTraits<TemplateRef> : PlainTraits<TemplateRef, ValueType::kTemplate> {};
template <>
struct ValueTraits<PictureRef> : PlainTraits<PictureRef, ValueType::kPicture> {};

/// Operations may take a view of a text (it points into the argument while the call runs) and
/// return one (copied into the result).
template <>
struct ValueTraits<std::string_view> {
  static ValueKind Kind() { return {ValueType::kString}; }
  static Value To(std::string_view value) { return Value(std::string(value)); }
  static bool From(const Value& value, std::string_view& out) {
    const std::string* held = value.as<std::string>();
    if (!held) return false;
    out = *held;
    return true;
  }
};

template <>
struct ValueTraits<std::int32_t> {
  static ValueKind Kind() { return {ValueType::kInt}; }
  static Value To(std::int32_t value) { return Value(value); }
  static bool From(const Value& value, std::int32_t& out) {
    const std::int32_t* held = value.as<std::int32_t>();
    if (!held) return false;
    out = *held;
    return true;
  }
};

template <>
struct ValueTraits<float> {
  static ValueKind Kind() { return {ValueType::kFloat}; }
  static Value To(float value) { return Value(value); }
  // An integer stands for a float, as "5" does in a script.
  static bool From(const Value& value, float& out) {
    if (const float* held = value.as<float>()) {
      out = *held;
      return true;
    }
    if (const std::int32_t* whole = value.as<std::int32_t>()) {
      out = static_cast<float>(*whole);
      return true;
    }
    return false;
  }
};

/// Operations may take the object itself; it arrives as null when the reference is empty.
template <>
struct ValueTraits<SceneObject*> {
  static ValueKind Kind() { return {ValueType::kObject}; }
  static Value To(SceneObject* value) { return Value(ObjectRef(value)); }
  static bool From(const Value& value, SceneObject*& out) {
    if (value.type() == ValueType::kNone) {
      out = nullptr;
      return true;
    }
    const ObjectRef* held = value.as<ObjectRef>();
    if (!held) return false;
    out = held->get();
    return true;
  }
};

template <class T>
struct ValueTraits<ComponentRef<T>> {
  static ValueKind Kind() { return {ValueType::kComponent}; }
  static Value To(const ComponentRef<T>& value) { return Value(ComponentRef<Component>(value)); }
  static bool From(const Value& value, ComponentRef<T>& out);  // defined in component.h
};

template <class T>
struct ValueTraits<std::vector<T>> {
  static ValueKind Kind() { return {ValueType::kList, ValueTraits<T>::Kind().type}; }
  static Value To(const std::vector<T>& list) {
    ValueList values;
    values.reserve(list.size());
    for (const T& entry : list) values.push_back(ValueTraits<T>::To(entry));
    return Value(std::move(values));
  }
  static bool From(const Value& value, std::vector<T>& out) {
    const ValueList* values = value.as<ValueList>();
    if (!values) return false;
    std::vector<T> converted(values->size());
    for (std::size_t i = 0; i < values->size(); ++i) {
      if (!ValueTraits<T>::From((*values)[i], converted[i])) return false;
    }
    out = std::move(converted);
    return true;
  }
};

template <class T, std::size_t N>
struct ValueTraits<std::array<T, N>> {
  static ValueKind Kind() {
    return {ValueType::kList, ValueTraits<T>::Kind().type, static_cast<int>(N)};
  }
  static Value To(const std::array<T, N>& list) {
    ValueList values;
    for (const T& entry : list) values.push_back(ValueTraits<T>::To(entry));
    return Value(std::move(values));
  }
  static bool From(const Value& value, std::array<T, N>& out) {
    const ValueList* values = value.as<ValueList>();
    if (!values || values->size() != N) return false;
    std::array<T, N> converted = out;
    for (std::size_t i = 0; i < N; ++i) {
      if (!ValueTraits<T>::From((*values)[i], converted[i])) return false;
    }
    out = std::move(converted);
    return true;
  }
};

/// A list shared with another component (the generator's spawn positions are the very list
/// the game flow holds).
template <class T>
struct ValueTraits<std::shared_ptr<std::vector<T>>> {
  static ValueKind Kind() { return ValueTraits<std::vector<T>>::Kind(); }
  static Value To(const std::shared_ptr<std::vector<T>>& list) {
    return list ? ValueTraits<std::vector<T>>::To(*list) : Value(ValueList{});
  }
  static bool From(const Value& value, std::shared_ptr<std::vector<T>>& out) {
    std::vector<T> converted;
    if (!ValueTraits<std::vector<T>>::From(value, converted)) return false;
    if (!out) out = std::make_shared<std::vector<T>>();
    *out = std::move(converted);
    return true;
  }
};

}  // namespace vork
