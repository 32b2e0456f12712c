#pragma once

#include <vector>

#include "platform/scene/object_ref.h"

namespace vork {

/// Shows or hides a menu, panel or HUD part (a scene object set active or inactive). One that
/// the scene left unset is logged and skipped.
void SetShown(const ObjectRef& panel, bool shown);
void SetShown(const std::vector<ObjectRef>& panels, bool shown);

}  // namespace vork
