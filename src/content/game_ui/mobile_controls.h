#pragma once

namespace vork {

class MainScript;
class Scene;

/// The touch controls inside the game flow's "MobileControls" (which the game flow shows for
/// the run), laid out for two thumbs in the 1280×720 layout: the left stick "moveStick" walks
/// the creature, the right stick "lookStick" turns the camera rig and owns the attack button
/// "attackButton" above it, which bites through the creature's "Attack". They sit in the group
/// "touchSticks", which the TouchControls on the object "TouchControls" shows only on a touch
/// screen. The creature's stick fields point at the two sticks.
///
/// Without the creature (a scene of screens alone) the sticks are built all the same, steering
/// nothing; a creature without an "Attack" leaves the button unwired.
void BuildMobileControls(Scene& scene, MainScript& flow);

}  // namespace vork
