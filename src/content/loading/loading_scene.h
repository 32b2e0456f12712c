#pragma once

namespace vork {

class Scene;

/// Scene 0, the loading screen: "Loading" with its component, a canvas with the game's title,
/// a hint line, the progress bar and the consent popup "gdprPopup" (accept, decline, privacy
/// policy), and "Browser", which shows the automation the links that were opened.
void BuildLoadingScene(Scene& scene);

/// "Browser" with the log of opened links, for a scene whose links the automation follows.
void AddBrowserLog(Scene& scene);

}  // namespace vork
