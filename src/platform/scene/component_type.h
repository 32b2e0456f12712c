#pragma once

#include <array>
#include <concepts>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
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

namespace type_detail {

/// What a lambda registered as an operation takes after the component, and what it returns,
/// as the function type R(A...).
template <class M>
struct LambdaSignature;
template <class R, class L, class Self, class... A>
struct LambdaSignature<R (L::*)(Self&, A...) const> {
  using Owner = std::remove_const_t<Self>;
  using Type = R(A...);
};

}  // namespace type_detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A public member, read and written as it is.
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

  /// A field read through `getter` (a const member function) and written through `setter`
  /// (a member function taking the getter's type; its result is dropped), so that a write by
  /// name passes the setter's checks like any other. Writing the value the getter reads calls
  /// nothing, as writing a plain field to its own value changes nothing.
  template <class Getter, class Setter>
  TypeBuilder& Property(std::string_view name, Getter getter, Setter setter) {
    using F = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    static_assert(std::is_invocable_v<Setter, T&, F>, "the setter takes what the getter reads");
    using Traits = ValueTraits<F>;
    auto get = [getter](const Component& c) {
      return Traits::To(std::invoke(getter, static_cast<const T&>(c)));
    };
    auto set = [getter, setter](Component& c, const Value& v) {
      T& self = static_cast<T&>(c);
      const F held = std::invoke(getter, std::as_const(self));
      F written = held;
      if (!Traits::From(v, written)) return false;
      if constexpr (std::equality_comparable<F>) {
        if (written == held) return true;
      }
      std::invoke(setter, self, std::move(written));
      return true;
    };
    type_.AddField(FieldInfo{std::string(name), Traits::Kind(), get, set});
    return *this;
  }

  /// An operation callable by name; one returning a Routine starts it on the component.
  template <class R, class Owner, class... A>
  TypeBuilder& Operation(std::string_view name, R (Owner::*method)(A...)) {
    return AddOperation<Owner>(name, method, std::type_identity<R(A...)>{});
  }
  /// A query: a const member function.
  template <class R, class Owner, class... A>
  TypeBuilder& Operation(std::string_view name, R (Owner::*method)(A...) const) {
    return AddOperation<Owner>(name, method, std::type_identity<R(A...)>{});
  }
  /// A by-name form written here, as a lambda taking the component first: for a call whose
  /// C++ form has parameters the automation leaves at their defaults. (Member functions take
  /// the two forms above, which are the more specialised.)
  template <class Fn>
  TypeBuilder& Operation(std::string_view name, Fn fn) {
    using Signature = type_detail::LambdaSignature<decltype(&Fn::operator())>;
    return AddOperation<typename Signature::Owner>(name, std::move(fn),
                                                   std::type_identity<typename Signature::Type>{});
  }

 private:
  template <class Owner, class Fn, class R, class... A>
  TypeBuilder& AddOperation(std::string_view name, Fn fn, std::type_identity<R(A...)>) {
    static_assert(std::is_base_of_v<Owner, T>);
    OperationInfo info{std::string(name), {ValueTraits<std::decay_t<A>>::Kind()...}, {}};
    info.invoke = [fn](Component& c, std::span<const Value> args) -> Value {
      return Call<R, A...>(static_cast<T&>(c), fn, args, std::index_sequence_for<A...>{});
    };
    type_.AddOperation(std::move(info));
    return *this;
  }

  template <class R, class... A, class Fn, std::size_t... I>
  static Value Call(T& self, const Fn& fn, [[maybe_unused]] std::span<const Value> args,
                    std::index_sequence<I...>) {
    [[maybe_unused]] std::tuple<std::decay_t<A>...> converted;
    (ValueTraits<std::decay_t<A>>::From(args[I], std::get<I>(converted)), ...);
    if constexpr (std::is_void_v<R>) {
      std::invoke(fn, self, std::get<I>(converted)...);
      return {};
    } else if constexpr (std::is_same_v<R, Routine>) {
      StartRoutineOf(self, std::invoke(fn, self, std::get<I>(converted)...));
      return {};
    } else {
      return ValueTraits<std::remove_cvref_t<R>>::To(
          std::invoke(fn, self, std::get<I>(converted)...));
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
