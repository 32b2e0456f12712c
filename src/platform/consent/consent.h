#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

/// What the player answered for one section of the consent dialog.
enum class ConsentState { kUnknown, kNo, kYes };

/// A consent dialog: sections with a toggle each, and the privacy-policy links under them.
struct ConsentDialog {
  struct Section {
    std::string id;  // the answer is read back by this identifier
    std::string title;
    std::string text;
    bool initially_on = true;
  };
  std::vector<Section> sections;
  std::vector<std::string> privacy_links;  // addresses, in the order shown
};

/// The terms-of-service dialog: one link to the terms and one to the privacy policy.
struct TermsOfServiceDialog {
  std::string terms_link;
  std::string privacy_link;
};

/// Ends when the player has closed a shown dialog; poll it once a frame.
class DialogWait {
 public:
  virtual ~DialogWait() = default;
  virtual bool closed() const = 0;
};

/// The consent-dialog package for the European data-protection rules.
class ConsentPackage {
 public:
  virtual ~ConsentPackage() = default;
  /// Whether the rules apply to this player at all.
  virtual bool RulesApply() = 0;
  /// Shows the dialog; the answers are stored by the package when the player closes it.
  virtual std::shared_ptr<const DialogWait> Show(const ConsentDialog& dialog) = 0;
  virtual ConsentState StateOf(std::string_view section_id) = 0;
  /// Shows the dialog and calls `on_closed` when the player closes it.
  virtual void Show(const TermsOfServiceDialog& dialog, std::function<void()> on_closed) = 0;
};

/// The package the game uses: the stand-in until another is installed.
ConsentPackage& Consent();
/// Installs `package` (null puts the stand-in back) and returns the one it replaces. Install on
/// the main thread, before the game or a test uses the package.
std::unique_ptr<ConsentPackage> InstallConsent(std::unique_ptr<ConsentPackage> package);

}  // namespace vork
