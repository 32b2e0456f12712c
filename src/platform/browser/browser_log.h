#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"

namespace vork {

/// Shows the automation the web addresses that the game asked the browser to open, so that a
/// run without a window can see where a link would have taken the player. A scene that has
/// links carries one on an object of its own.
class BrowserLog : public Component {
  VORK_COMPONENT(BrowserLog)

 public:
  static void Describe(TypeBuilder<BrowserLog>& type);

  /// Every address asked for, oldest first (see OpenedAddresses()).
  std::vector<std::string> opened() const;
  /// Replaces the kept list; an empty one starts it afresh.
  void SetOpened(std::vector<std::string> addresses);
};

}  // namespace vork
