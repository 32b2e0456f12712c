#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vork {

class Scene;
class SettingsStore;

/// What the player answered for one section of the consent dialog.
enum class ConsentState { kUnknown, kNo, kYes };

/// A link of a dialog: the words shown and the web address it opens.
struct DialogLink {
  std::string caption;
  std::string address;
};

/// A consent dialog: sections with a toggle each, and the privacy-policy links under them.
struct ConsentDialog {
  struct Section {
    std::string id;  // the answer is stored and read back by this identifier
    std::string title;
    std::string text;
    bool initially_on = true;  // the toggle's state while no answer is stored for `id`
  };
  std::vector<Section> sections;
  std::vector<DialogLink> privacy_links;  // in the order shown
};

/// The terms-of-service dialog: one link to the terms and one to the privacy policy.
struct TermsOfServiceDialog {
  DialogLink terms_link;
  DialogLink privacy_link;
};

/// Ends when the player has closed a shown dialog; poll it once a frame. A dialog that goes
/// without being closed (its scene is replaced, something destroys it) leaves the wait open:
/// nothing was answered.
class DialogWait {
 public:
  virtual ~DialogWait() = default;
  virtual bool closed() const = 0;
};

/// The consent-dialog package for the European data-protection rules. Dialogs are drawn on a
/// canvas of the scene they are shown in, over the game's own screens; links open in the
/// player's browser. The package keeps each section's answer in the settings store under a key
/// of its own (see ConsentKey), so answers outlive the scene and the app.
class ConsentPackage {
 public:
  virtual ~ConsentPackage() = default;
  /// Whether the rules apply to this player at all.
  virtual bool RulesApply() = 0;
  /// Shows the dialog in `scene`; the answers are stored when the player closes it.
  virtual std::shared_ptr<const DialogWait> Show(Scene& scene, const ConsentDialog& dialog) = 0;
  /// The stored answer for a section.
  virtual ConsentState StateOf(SettingsStore& store, std::string_view section_id) = 0;
  /// Shows the dialog in `scene` and calls `on_closed` when the player closes it.
  virtual void Show(Scene& scene, const TermsOfServiceDialog& dialog,
                    std::function<void()> on_closed) = 0;
};

/// The store key under which the package keeps a section's answer: 1 yes, 0 no, absent unknown.
std::string ConsentKey(std::string_view section_id);

/// The package the game uses. Until the app installs one for the player's region it is the
/// dialog package for a region it does not know, where the rules do not apply.
ConsentPackage& Consent();
/// Installs `package` (null puts the default back) and returns the one it replaces. Install on
/// the main thread, before the game or a test uses the package.
std::unique_ptr<ConsentPackage> InstallConsent(std::unique_ptr<ConsentPackage> package);

}  // namespace vork
