/*
 * Checks web addresses, keeps a list of those asked for and hands them to the installed browser.
 * The list and the browser sit in one function-local state, created on first use and shared by the
 * functions here. OpenInBrowser checks first, then records, then opens.
 */
#include "platform/browser/browser.h"

#include <utility>

#include "platform/core/error_log.h"

namespace vork {
namespace {

constexpr std::size_t kLongestAddress = 2048;  // (characters)

struct BrowserState {
  std::unique_ptr<Browser> browser;
  std::vector<std::string> opened;
};

BrowserState& State() {
  static BrowserState state;
  return state;
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// Printable ASCII, minus what a shell, a command line or an HTML attribute would split on.
bool IsAddressCharacter(char c) {
  // A byte of a multi-byte UTF-8 character fails here whether char is signed (it is negative) or
  // unsigned (it is above 0x7f).
  return c > ' ' && c < 0x7f && c != '"' && c != '\'' && c != '`' && c != '\\' && c != '<' &&
         c != '>';
}

}  // namespace

bool IsWebAddress(std::string_view address) {
  if (address.size() > kLongestAddress) return false;
  std::string_view rest;
  if (StartsWith(address, "https://")) {
    rest = address.substr(8);
  } else if (StartsWith(address, "http://")) {
    rest = address.substr(7);
  } else {
    return false;
  }
  if (rest.empty() || rest.front() == '/') return false;  // no host
  for (char c : address) {
    if (!IsAddressCharacter(c)) return false;
  }
  return true;
}

bool OpenInBrowser(std::string_view address) {
  if (!IsWebAddress(address)) {
    // Only the first 80 characters are logged, so an overlong address cannot flood the log.
    LogError("Browser: \"" + std::string(address.substr(0, 80)) +
             "\" is not a web address; it is not opened");
    return false;
  }
  BrowserState& state = State();
  state.opened.emplace_back(address);
  return state.browser && state.browser->Open(state.opened.back());
}

const std::vector<std::string>& OpenedAddresses() {
  return State().opened;
}

void SetOpenedAddresses(std::vector<std::string> addresses) {
  State().opened = std::move(addresses);
}

std::unique_ptr<Browser> InstallBrowser(std::unique_ptr<Browser> browser) {
  // After the swap the parameter holds the previous browser, which passes to the caller.
  std::swap(browser, State().browser);
  return browser;
}

}  // namespace vork
