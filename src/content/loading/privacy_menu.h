#pragma once

namespace vork {

class MainScript;
class Scene;
class SceneObject;

/// The privacy panel of the game's settings, "privacyMenu": a "Privacy" button on `settings`
/// opens it through the scene's "UIManager". It holds the advert settings (back to the loading
/// screen, which asks again) and the consent dialog (`ShowConsentPanel`).
void BuildPrivacyMenu(Scene& scene, SceneObject& settings, MainScript& flow);

}  // namespace vork
