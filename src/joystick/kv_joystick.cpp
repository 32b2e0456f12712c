#include "joystick/kv_joystick.h"

namespace vork {

void kv_Joystick::Describe(TypeBuilder<kv_Joystick>& type) {
  type.Operation("IsOpen", &kv_Joystick::IsOpen).Operation("IsClosed", &kv_Joystick::IsClosed);
}

// Both wait for the sticks' touch handling, which they will switch on and off.
void kv_Joystick::IsOpen() {}
void kv_Joystick::IsClosed() {}

}  // namespace vork
