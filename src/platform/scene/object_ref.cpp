/*
 * Refers to scene objects weakly: a reference keeps none alive and reads as null once its object
 * is destroyed.
 */
#include "platform/scene/object_ref.h"

#include "platform/scene/scene_object.h"

namespace vork {

ObjectRef::ObjectRef(SceneObject* object) {
  if (object) object_ = object->weak_from_this();
}

SceneObject* ObjectRef::get() const {
  std::shared_ptr<SceneObject> held = object_.lock();
  if (!held || held->IsDestroyed()) return nullptr;
  return held.get();
}

}  // namespace vork
