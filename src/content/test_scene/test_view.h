#pragma once

namespace vork {

class Scene;

/// What the test scene shows in a window: a lit floor, a few coloured boxes and a ball, seen by
/// "ViewCamera" from behind and above. Every object's name starts with "View".
void BuildTestView(Scene& scene);

}  // namespace vork
