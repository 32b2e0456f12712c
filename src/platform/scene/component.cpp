/*
 * Carries the parts of a component that need its scene: on/off state, delayed calls and routines,
 * the last two handed to the scene's scheduler.
 */
#include "platform/scene/component.h"

#include "platform/scene/refusal.h"
#include "platform/scene/scene.h"

namespace vork {

Scene& Component::scene() const {
  return object_->scene();
}
Engine& Component::engine() const {
  return object_->scene().engine();
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation or after destruction only the flag changes, with no notice to the component.
  if (created_ && !destroyed_) ActiveChanged();
}

void Component::Invoke(std::string_view operation, float seconds) {
  if (destroyed_) return;
  const OperationInfo* info = Type().FindOperation(operation);
  // The name is checked when the call is scheduled, so a wrong one is refused at once, not after
  // the delay.
  if (!info || !info->parameters.empty()) {
    Refuse(*this, "delayed call refused: no operation \"" + std::string(operation) +
                      "\" without arguments");
    return;
  }
  scene().scheduler().ScheduleCall(*this, std::string(operation), seconds);
}

void Component::CancelInvoke() {
  ++call_generation_;
}

void Component::StartRoutine(Routine routine) {
  scene().scheduler().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  scene().scheduler().StopRoutines(*this);
}

// Lets the operation templates start a routine where Component is only forward-declared.
void StartRoutineOf(Component& owner, Routine routine) {
  owner.StartRoutine(std::move(routine));
}

}  // namespace vork
