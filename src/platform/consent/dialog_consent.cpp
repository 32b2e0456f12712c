/*
 * Shows the consent and terms-of-service dialogs on a canvas over the scene and keeps the consent
 * answers in the settings store. Each Show first removes an open dialog of its own kind, has the
 * view built, then hooks handlers to its link and close buttons. Closing the consent dialog writes
 * the toggles under the keys that StateOf reads, then marks the wait closed. The terms dialog
 * stores nothing and reports through its callback.
 */
#include "platform/consent/dialog_consent.h"

#include <utility>
#include <vector>

#include "platform/browser/browser.h"
#include "platform/consent/consent_region.h"
#include "platform/consent/detail/consent_view.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "platform/ui/check_box.h"

namespace vork {
namespace {

using consent_detail::PackageCanvas;

constexpr std::int32_t kUnanswered = -1;  // read back when no answer is stored

// Shared by the caller, who can only poll it, and the close handler, which flips it.
class ClosableWait : public DialogWait {
 public:
  bool closed() const override { return closed_; }
  void Close() { closed_ = true; }

 private:
  bool closed_ = false;
};

// A dialog of that name still on the canvas goes; the new one takes its place.
void Replace(SceneObject& canvas, const std::string& dialog) {
  for (SceneObject* child : canvas.children()) {
    // The active check skips a dialog already dismissed this frame, which stays among the children
    // until the frame ends.
    if (child->name() == dialog && child->activeSelf()) {
      child->SetActive(false);
      canvas.scene().Destroy(*child);
    }
  }
}

// Gone at once for the player, and from the scene at the end of the frame.
void Dismiss(const ObjectRef& dialog) {
  SceneObject* object = dialog.get();
  if (!object) return;
  object->SetActive(false);
  object->scene().Destroy(*object);
}

// The listener owns its copy of the address, so the link works after the dialog description is
// gone.
void WireLink(const ComponentRef<Button>& link, std::string address) {
  if (Button* button = link.get()) {
    button->onClick.AddListener([address = std::move(address)] { OpenInBrowser(address); });
  }
}

}  // namespace

std::string ConsentKey(std::string_view section_id) {
  return "GDPRConsent." + std::string(section_id);
}

bool DialogConsent::RulesApply() {
  return ConsentRulesApplyIn(region_);
}

ConsentState DialogConsent::StateOf(SettingsStore& store, std::string_view section_id) {
  // Any stored number other than 0 or 1 counts as unknown, just like kUnanswered.
  switch (store.GetInt(ConsentKey(section_id), kUnanswered)) {
    case 0:
      return ConsentState::kNo;
    case 1:
      return ConsentState::kYes;
    default:
      return ConsentState::kUnknown;
  }
}

std::shared_ptr<const DialogWait> DialogConsent::Show(Scene& scene, const ConsentDialog& dialog) {
  SettingsStore& store = scene.engine().store();
  std::vector<bool> on;
  std::vector<std::string> ids;
  for (const ConsentDialog::Section& section : dialog.sections) {
    const ConsentState stored = StateOf(store, section.id);
    // A stored no wins over a section that starts on; initially_on counts only while the state is
    // unknown.
    on.push_back(stored == ConsentState::kUnknown ? section.initially_on
                                                  : stored == ConsentState::kYes);
    ids.push_back(section.id);
  }
  SceneObject& canvas = PackageCanvas(scene);
  Replace(canvas, "consentDialog");
  consent_detail::ConsentView view = consent_detail::BuildConsentView(canvas, dialog, on);
  // Links pair with privacy_links by index, so the view must keep their order and hold no more of
  // them.
  for (std::size_t i = 0; i < view.links.size(); ++i) {
    WireLink(view.links[i], dialog.privacy_links[i].address);
  }
  auto wait = std::make_shared<ClosableWait>();
  if (Button* close = view.close.get()) {
    // Only the store is captured by reference, so it must outlive the dialog.
    close->onClick.AddListener([&store, wait, ids, toggles = view.toggles, shown = view.dialog] {
      if (!shown || !shown->activeSelf()) return;  // a second press in the same frame
      for (std::size_t i = 0; i < ids.size(); ++i) {
        // A toggle that no longer exists leaves its stored answer untouched.
        if (const CheckBox* toggle = toggles[i].get()) {
          store.SetInt(ConsentKey(ids[i]), toggle->isOn ? 1 : 0);
        }
      }
      // Closing comes after the writes, so whoever sees closed() turn true can already read the
      // new answers.
      wait->Close();
      Dismiss(shown);
    });
  }
  return wait;
}

void DialogConsent::Show(Scene& scene, const TermsOfServiceDialog& dialog,
                         std::function<void()> on_closed) {
  SceneObject& canvas = PackageCanvas(scene);
  Replace(canvas, "termsDialog");
  consent_detail::TermsView view = consent_detail::BuildTermsView(canvas, dialog);
  WireLink(view.terms, dialog.terms_link.address);
  WireLink(view.privacy, dialog.privacy_link.address);
  if (Button* close = view.close.get()) {
    close->onClick.AddListener([on_closed = std::move(on_closed), shown = view.dialog] {
      if (!shown || !shown->activeSelf()) return;  // a second press in the same frame
      // Dismissing first lets on_closed show another terms dialog without meeting this one still
      // active.
      Dismiss(shown);
      if (on_closed) on_closed();
    });
  }
}

}  // namespace vork
