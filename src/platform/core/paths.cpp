/*
 * Finds the assets folder by trying places relative to the executable before a path fixed at build
 * time.
 */
#include "platform/core/paths.h"

#include <SDL.h>

#include <filesystem>

namespace vork {

std::string AssetsFolderFrom(const std::string& executable_folder, const std::string& built_in) {
  if (executable_folder.empty()) return built_in;
  const std::filesystem::path folder(executable_folder);
  for (const char* relative : {VORK_INSTALLED_ASSETS_DIR, "assets"}) {
    const std::filesystem::path candidate = (folder / relative).lexically_normal();
    // With an error code, a failed lookup reads as false instead of throwing, and the search goes
    // on.
    std::error_code ignored;
    if (std::filesystem::is_directory(candidate, ignored)) return candidate.string();
  }
  return built_in;
}

std::string AssetsFolder() {
  std::string executable_folder;
  // A null base path leaves the folder empty, which selects the built-in path.
  if (char* base = SDL_GetBasePath()) {
    executable_folder = base;
    SDL_free(base);
  }
  return AssetsFolderFrom(executable_folder, VORK_DEFAULT_ASSETS_DIR);
}

}  // namespace vork
