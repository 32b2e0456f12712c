#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/value_traits.h"

namespace vork {
namespace ui_detail {

/// Whether `target` has an operation that a binding can call: one without parameters, one
/// taking `passed` (the action's value), or one taking `constant`. Logs why not.
bool CheckBinding(const Component& target, std::string_view operation,
                  const std::optional<ValueKind>& passed, const std::optional<Value>& constant);
/// Calls the operation with the arguments it takes; a target that is gone is skipped.
void RunBinding(Component& target, const std::string& operation, std::span<const Value> offered);

}  // namespace ui_detail

/// What a control does when it is used (a button pressed, a slider moved): bindings to the
/// registered operations of components, which is how authored content wires its controls, and
/// plain listeners for code. Bindings run first, in the order they were made, then listeners.
template <class... Args>
class UiAction {
  static_assert(sizeof...(Args) <= 1, "a control passes at most one value");

 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  /// Binds the operation `operation` of `target`: one without parameters, or one whose single
  /// parameter takes the control's value. Refused with one error-log line otherwise.
  bool Bind(Component& target, std::string_view operation) {
    if (!ui_detail::CheckBinding(target, operation, PassedKind(), std::nullopt)) return false;
    bindings_.push_back({&target, std::string(operation), std::nullopt});
    return true;
  }
  /// Binds an operation that takes one fixed argument.
  bool Bind(Component& target, std::string_view operation, Value argument) {
    if (!ui_detail::CheckBinding(target, operation, std::nullopt, argument)) return false;
    bindings_.push_back({&target, std::string(operation), std::move(argument)});
    return true;
  }

  void Clear() {
    listeners_.clear();
    bindings_.clear();
  }
  std::size_t size() const { return listeners_.size() + bindings_.size(); }

  void Run(Args... args) const {
    // Copies: a bound operation may rewire the control or destroy it.
    const std::vector<Binding> bindings = bindings_;
    const std::vector<Listener> listeners = listeners_;
    const std::vector<Value> offered = {ValueTraits<std::decay_t<Args>>::To(args)...};
    for (const Binding& binding : bindings) {
      Component* target = binding.target.get();
      if (!target) continue;
      if (binding.constant) {
        ui_detail::RunBinding(*target, binding.operation, std::span(&*binding.constant, 1));
      } else {
        ui_detail::RunBinding(*target, binding.operation, offered);
      }
    }
    for (const Listener& listener : listeners) listener(args...);
  }

 private:
  struct Binding {
    ComponentRef<Component> target;
    std::string operation;
    std::optional<Value> constant;
  };

  static std::optional<ValueKind> PassedKind() {
    if constexpr (sizeof...(Args) == 0) {
      return std::nullopt;
    } else {
      return (ValueTraits<std::decay_t<Args>>::Kind(), ...);
    }
  }

  std::vector<Binding> bindings_;
  std::vector<Listener> listeners_;
};

}  // namespace vork
