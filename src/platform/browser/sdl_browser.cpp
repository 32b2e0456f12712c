/*
 * Implements Browser through SDL_OpenURL, which returns 0 on success; any other result is logged
 * with SDL's error text and reported as false.
 */
#include <SDL.h>

#include "platform/browser/browser.h"
#include "platform/core/error_log.h"

namespace vork {
namespace {

class SdlBrowser : public Browser {
 public:
  bool Open(const std::string& address) override {
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    LogError("Browser: the system could not open " + address + ": " + SDL_GetError());
    return false;
  }
};

}  // namespace

std::unique_ptr<Browser> MakeSystemBrowser() {
  return std::make_unique<SdlBrowser>();
}

}  // namespace vork
