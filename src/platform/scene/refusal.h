#pragma once

#include <string_view>

namespace vork {

class Component;
class SceneObject;

/// Logs a misuse that a component refused (it did nothing about it) as one line naming who
/// refused it: `Type on "object": message`, e.g. `AudioSource on "Guard": Play without a clip`.
void Refuse(const Component& component, std::string_view message);

/// The same for a scene object's own state (its transform, layer or parent):
/// `object "name": message`.
void Refuse(const SceneObject& object, std::string_view message);

}  // namespace vork
