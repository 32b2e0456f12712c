#pragma once

#include "platform/consent/consent.h"

namespace vork {

/// Stands in for the consent package on the desktop: the rules never apply, so the game never
/// asks. Should a dialog be shown anyway it closes at once with every answer unknown.
class StandInConsent : public ConsentPackage {
 public:
  bool RulesApply() override { return false; }
  std::shared_ptr<const DialogWait> Show(const ConsentDialog& dialog) override;
  ConsentState StateOf(std::string_view) override { return ConsentState::kUnknown; }
  void Show(const TermsOfServiceDialog& dialog, std::function<void()> on_closed) override;
};

}  // namespace vork
