/*
 * Joins the type and object names with the caller's message and logs them; control then returns,
 * so the caller itself must leave the refused action undone, as SceneObject's setters do.
 */
#include "platform/scene/refusal.h"

#include <string>

#include "platform/core/error_log.h"
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"

namespace vork {

void Refuse(const Component& component, std::string_view message) {
  std::string line = component.Type().name();
  line += " on \"";
  line += component.object().name();
  line += "\": ";
  line += message;
  LogError(line);
}

void Refuse(const SceneObject& object, std::string_view message) {
  std::string line = "object \"";
  line += object.name();
  line += "\": ";
  line += message;
  LogError(line);
}

}  // namespace vork
