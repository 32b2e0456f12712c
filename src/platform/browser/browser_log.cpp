/*
 * Exposes the shared list of opened addresses as a readable and writable property; the component
 * stores nothing itself, so its instances all show one list.
 */
#include "platform/browser/browser_log.h"

#include <utility>

#include "platform/browser/browser.h"

namespace vork {

void BrowserLog::Describe(TypeBuilder<BrowserLog>& type) {
  type.Property("opened", &BrowserLog::opened, &BrowserLog::SetOpened);
}

std::vector<std::string> BrowserLog::opened() const {
  return OpenedAddresses();
}

void BrowserLog::SetOpened(std::vector<std::string> addresses) {
  SetOpenedAddresses(std::move(addresses));
}

}  // namespace vork
