/*
 * Checks a binding when it is made and carries it out when the control runs. RunBinding looks the
 * operation up by name again on each call and silently does nothing if it is missing or rejects
 * the arguments.
 */
#include "platform/ui/ui_action.h"

#include "platform/scene/refusal.h"
#include "platform/scene/scene_object.h"

namespace vork::ui_detail {
namespace {

bool Fits(const ValueKind& parameter, const ValueKind& given) {
  if (parameter.type == given.type) return true;
  // Widening goes one way: an int may feed a float parameter, but a float may not feed an int one.
  return parameter.type == ValueType::kFloat && given.type == ValueType::kInt;
}

}  // namespace

bool CheckBinding(const Component& target, std::string_view operation,
                  const std::optional<ValueKind>& passed, const std::optional<Value>& constant) {
  const OperationInfo* info = target.Type().FindOperation(operation);
  if (!info) {
    Refuse(target, "control binding refused: no operation \"" + std::string(operation) + "\"");
    return false;
  }
  if (info->parameters.empty()) return true;
  if (info->parameters.size() == 1) {
    // A constant is tested by its actual value; the control's value is not known yet, so only its
    // kind can be compared.
    if (constant && info->Accepts(std::span(&*constant, 1))) return true;
    if (passed && Fits(info->parameters[0], *passed)) return true;
  }
  Refuse(target, "control binding refused: " + std::string(operation) +
                     " takes arguments the control cannot give");
  return false;
}

void RunBinding(Component& target, const std::string& operation, std::span<const Value> offered) {
  const OperationInfo* info = target.Type().FindOperation(operation);
  if (!info) return;
  if (info->parameters.empty()) {
    info->invoke(target, {});
    return;
  }
  if (info->Accepts(offered)) info->invoke(target, offered);
}

}  // namespace vork::ui_detail
