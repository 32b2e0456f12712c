/*
 * Keeps one program-wide map from clip name to clip.
 */
#include "platform/audio/clip_library.h"

#include <map>
#include <string>
#include <utility>

namespace vork {
namespace {

// Built on first use; std::less<> lets FindClip search by string_view without making a string.
std::map<std::string, AudioClipPtr, std::less<>>& Library() {
  static std::map<std::string, AudioClipPtr, std::less<>> clips;
  return clips;
}

}  // namespace

void RegisterClip(AudioClipPtr clip) {
  if (!clip) return;
  std::string name = clip->name();
  // A clip whose name is already taken replaces the earlier one.
  Library()[std::move(name)] = std::move(clip);
}

AudioClipPtr FindClip(std::string_view name) {
  const auto found = Library().find(name);
  return found == Library().end() ? nullptr : found->second;
}

}  // namespace vork
