#pragma once

#include <string>

#include "platform/consent/consent.h"

namespace vork {

/// The consent package: its dialogs drawn on a canvas of the scene over the game, its links
/// opened in the player's browser, its answers kept in the settings store under ConsentKey().
/// Whether the rules apply follows the player's region (see consent_region.h).
class DialogConsent : public ConsentPackage {
 public:
  /// `region`: a country code in capitals, or empty when the player's region is not known.
  explicit DialogConsent(std::string region) : region_(std::move(region)) {}

  const std::string& region() const { return region_; }

  bool RulesApply() override;
  /// A consent dialog that is open already is replaced; its wait stays open. Each toggle starts
  /// as the stored answer for its section, or as the section says while none is stored.
  std::shared_ptr<const DialogWait> Show(Scene& scene, const ConsentDialog& dialog) override;
  ConsentState StateOf(SettingsStore& store, std::string_view section_id) override;
  /// A terms dialog that is open already is replaced; its handler is not called.
  void Show(Scene& scene, const TermsOfServiceDialog& dialog,
            std::function<void()> on_closed) override;

 private:
  std::string region_;
};

}  // namespace vork
