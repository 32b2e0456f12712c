#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

/// Opens a web address in the player's own web browser.
class Browser {
 public:
  virtual ~Browser() = default;
  /// Hands `address` (already checked to be a web address) to the browser; false when the
  /// system has no way to open it.
  virtual bool Open(const std::string& address) = 0;
};

/// Whether `address` is one the game may hand to a browser: "http://" or "https://" and a host,
/// at most 2048 characters of printable ASCII without spaces or quotes, so that nothing that
/// passes the address on can read it as an option or a command.
bool IsWebAddress(std::string_view address);

/// Opens `address` in the installed browser. Every address asked for is kept, in order, in
/// OpenedAddresses(), whether or not a browser opened it; one that is not a web address is
/// logged and neither kept nor opened. False when nothing opened it (always without a
/// browser installed: headless runs and scripted runs only keep the list).
bool OpenInBrowser(std::string_view address);

/// Every web address asked for since the start, oldest first.
const std::vector<std::string>& OpenedAddresses();
/// Replaces the kept list (an empty one starts it afresh: tests, the automation).
void SetOpenedAddresses(std::vector<std::string> addresses);

/// Installs the browser that OpenInBrowser hands addresses to (null: none, the start) and
/// returns the one it replaces. Main thread only.
std::unique_ptr<Browser> InstallBrowser(std::unique_ptr<Browser> browser);

/// The system's browser, through SDL (on Linux, xdg-open without a shell).
std::unique_ptr<Browser> MakeSystemBrowser();

}  // namespace vork
