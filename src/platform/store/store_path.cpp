#include <SDL_filesystem.h>
#include <SDL_stdinc.h>

#include <string>

#include "platform/store/settings_store.h"

namespace vork {

std::string DefaultStorePath() {
  // SDL_GetPrefPath needs no SDL_Init. With an empty organisation it gives
  // $XDG_DATA_HOME/Vork/ (else ~/.local/share/Vork/) on Linux, creating the folder, and always
  // ends in the path separator.
  char* folder = SDL_GetPrefPath("", "Vork");
  if (folder == nullptr) return {};
  std::string path(folder);
  SDL_free(folder);
  if (path.empty()) return {};
  return path + "settings.db";
}

}  // namespace vork
