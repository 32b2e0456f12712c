#pragma once

// Contact listeners made on this thread since a physics world last looked. A listener added to
// an object after that object's colliders were registered is found here, so the world knows
// to report that object's contacts. Inside the physics facility only.

#include <vector>

namespace vork {
class ContactListener;
}

namespace vork::physics_detail {

std::vector<ContactListener*>& NewListeners();

}  // namespace vork::physics_detail
