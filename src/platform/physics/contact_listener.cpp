#include <algorithm>

#include "platform/physics/contact.h"
#include "platform/physics/detail/listener_registry.h"

namespace vork {
namespace physics_detail {

std::vector<ContactListener*>& NewListeners() {
  // Per thread: a scene built off the main thread makes its listeners there, and its colliders
  // see them when they register, so only listeners added later need to be found here.
  thread_local std::vector<ContactListener*> listeners;
  return listeners;
}

}  // namespace physics_detail

ContactListener::ContactListener() {
  physics_detail::NewListeners().push_back(this);
}

ContactListener::~ContactListener() {
  std::erase(physics_detail::NewListeners(), this);
}

}  // namespace vork
