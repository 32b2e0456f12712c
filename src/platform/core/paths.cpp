#include "platform/core/paths.h"

#include <SDL.h>

#include <filesystem>

namespace vork {

std::string AssetsFolder() {
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path beside = std::filesystem::path(base) / "assets";
    SDL_free(base);
    std::error_code ignored;
    if (std::filesystem::is_directory(beside, ignored)) return beside.string();
  }
  return VORK_DEFAULT_ASSETS_DIR;
}

}  // namespace vork
