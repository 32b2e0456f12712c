#pragma once

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/value_traits.h"

namespace vork {

class Component;

struct FieldInfo {
  std::string name;
  ValueKind kind;
  std::function<Value(const Component&)> get;
  /// False when the value is of the wrong kind; nothing is changed then.
  std::function<bool(Component&, const Value&)> set;
};

struct OperationInfo {
  std::string name;
  std::vector<ValueKind> parameters;
  /// Arguments must already match `parameters` (see Accepts); the result is kNone for void.
  std::function<Value(Component&, std::span<const Value>)> invoke;

  bool Accepts(std::span<const Value> arguments) const;
};

/// The fields and operations that a component class shows by name. Built once per class from
/// its static Describe(TypeBuilder<Class>&).
class ComponentType {
 public:
  explicit ComponentType(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
  const std::vector<FieldInfo>& fields() const { return fields_; }
  const std::vector<OperationInfo>& operations() const { return operations_; }

  void AddField(FieldInfo field) { fields_.push_back(std::move(field)); }
  void AddOperation(OperationInfo operation) { operations_.push_back(std::move(operation)); }

 private:
  std::string name_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

class Routine;
void StartRoutineOf(Component& owner, Routine routine);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class F, class Owner>
  TypeBuilder& Field(std::string_view name, F Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    using Traits = ValueTraits<F>;
    type_.AddField(FieldInfo{
        std::string(name), Traits::Kind(),
        [member](const Component& c) { return Traits::To(static_cast<const T&>(c).*member); },
        [member](Component& c, const Value& v) {
          return Traits::From(v, static_cast<T&>(c).*member);
        }});
    return *this;
  }

  /// An operation callable by name; one returning a Routine starts it on the component.
  template <class R, class Owner, class... A>
  TypeBuilder& Operation(std::string_view name, R (Owner::*method)(A...)) {
    static_assert(std::is_base_of_v<Owner, T>);
    OperationInfo info{std::string(name), {ValueTraits<std::decay_t<A>>::Kind()...}, {}};
    info.invoke = [method](Component& c, std::span<const Value> args) -> Value {
      return Call(static_cast<T&>(c), method, args, std::index_sequence_for<A...>{});
    };
    type_.AddOperation(std::move(info));
    return *this;
  }

 private:
  template <class R, class Owner, class... A, std::size_t... I>
  static Value Call(T& self, R (Owner::*method)(A...), [[maybe_unused]] std::span<const Value> args,
                    std::index_sequence<I...>) {
    [[maybe_unused]] std::tuple<std::decay_t<A>...> converted;
    (ValueTraits<std::decay_t<A>>::From(args[I], std::get<I>(converted)), ...);
    if constexpr (std::is_void_v<R>) {
      (self.*method)(std::get<I>(converted)...);
      return {};
    } else if constexpr (std::is_same_v<R, Routine>) {
      StartRoutineOf(self, (self.*method)(std::get<I>(converted)...));
      return {};
    } else {
      return ValueTraits<R>::To((self.*method)(std::get<I>(converted)...));
    }
  }

  ComponentType& type_;
};

void AddCommonFields(ComponentType& type);

template <class T>
ComponentType BuildComponentType(const char* name) {
  ComponentType type(name);
  AddCommonFields(type);
  TypeBuilder<T> builder(type);
  T::Describe(builder);
  return type;
}

}  // namespace vork

/// Declares the by-name description of a component class; the class defines
/// `static void Describe(vork::TypeBuilder<Class>&)` listing its fields and operations.
#define VORK_COMPONENT(Class)                                                            \
 public:                                                                                 \
  static const ::vork::ComponentType& StaticType() {                                     \
    static const ::vork::ComponentType type = ::vork::BuildComponentType<Class>(#Class); \
    return type;                                                                         \
  }                                                                                      \
  const ::vork::ComponentType& Type() const override {                                   \
    return StaticType();                                                                 \
  }                                                                                      \
                                                                                         \
 private:
