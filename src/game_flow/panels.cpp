/*
 * Both forms switch scene objects through one null check, as the list form calls the single one
 * per entry.
 */
#include "game_flow/panels.h"

#include "platform/core/error_log.h"
#include "platform/scene/scene_object.h"

namespace vork {

void SetShown(const ObjectRef& panel, bool shown) {
  SceneObject* object = panel.get();
  if (!object) {
    LogError(shown ? "MainScript: a panel to show is not set"
                   : "MainScript: a panel to hide is not set");
    return;
  }
  object->SetActive(shown);
}

void SetShown(const std::vector<ObjectRef>& panels, bool shown) {
  // An unset entry logs once and the later panels still switch; an empty list does nothing.
  for (const ObjectRef& panel : panels) SetShown(panel, shown);
}

}  // namespace vork
