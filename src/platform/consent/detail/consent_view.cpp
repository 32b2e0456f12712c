/*
 * Builds the object trees of the two consent dialogs on a canvas that is found or spawned in the
 * scene. Each build function lays out a shade, a box on it and then rows from the top down, and
 * returns references to the parts that a caller has to wire. Nothing here stores answers or opens
 * links; the one listener added keeps the On/Off word beside a toggle in step with it. The box
 * height is computed before the rows are placed, so the two sums must agree.
 */
#include "platform/consent/detail/consent_view.h"

#include <string>

#include "platform/consent/detail/dialog_widgets.h"
#include "platform/scene/scene.h"
#include "platform/scene/template.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/check_box.h"
#include "platform/ui/label.h"

namespace vork::consent_detail {
namespace {

constexpr const char* kCanvasTemplate = "GDPRConsentCanvas";
constexpr int kOverTheGame = 100;  // sorting order: over the game's canvases
constexpr float kWidth = 820;      // (canvas units) of the consent dialog's box
constexpr float kMargin = 30;      // (canvas units) inside the box
constexpr float kInner = kWidth - 2 * kMargin;
constexpr float kLinkHeight = 40;      // (canvas units)
constexpr float kSectionHeight = 118;  // (canvas units)
constexpr float kSectionStep = kSectionHeight + 16;
constexpr float kLinkStep = 48;    // (canvas units) from one link to the next
constexpr UiVector kTop{0.5f, 1};  // anchor and pivot: centred, hanging from the top

// Made on the first call and kept for the rest of the run, so later canvases are spawned from the
// same template.
const TemplateRef& CanvasTemplate() {
  static const TemplateRef made = Template::Make(kCanvasTemplate, [](SceneObject& root) {
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = kOverTheGame;
  });
  return made;
}

// Something `height` high whose top is `top` below the top of its parent.
Place Row(float top, float height, float width = kInner) {
  return {kTop, kTop, {0, -top}, {width, height}};
}

// The section's title with its toggle at the right and the toggle's state beside it, the
// explanation under them.
ComponentRef<CheckBox> AddSection(SceneObject& box, const ConsentDialog::Section& section,
                                  std::size_t index, bool on, float top) {
  // The index keeps object names distinct between sections. The section's id is not used here, so
  // a caller pairs toggles with sections by position.
  const std::string n = std::to_string(index);
  SceneObject& group = Box(box, "consentSection" + n, Row(top, kSectionHeight), look::kLinkFill, 8);
  // The three parts share one line of the 760 wide group: the title spans 18 to 608, the state
  // word 610 to 690 and the toggle 702 to 742. Widening one means moving the others.
  Text(group, "consentTitle" + n, {{0, 1}, {0, 1}, {18, -14}, {kInner - 170, 34}}, section.title,
       {.size = 24, .bold = true, .alignment = TextAnchor::kMiddleLeft});
  SceneObject& state =
      Text(group, "consentToggleState" + n, {{1, 1}, {1, 1}, {-70, -14}, {80, 34}},
           on ? "On" : "Off", {.size = 20, .bold = true, .alignment = TextAnchor::kMiddleRight});
  CheckBox& toggle = Toggle(group, "consentToggle" + n, {{1, 1}, {1, 1}, {-18, -11}, {40, 40}}, on);
  // Holds a reference to the word's object, not a pointer, and skips the update when it no longer
  // resolves. The first word was already chosen from `on` above, as the listener hears later
  // changes only.
  toggle.onValueChanged.AddListener([words = ObjectRef(state)](bool now_on) {
    if (SceneObject* shown = words.get())
      shown->GetComponent<Label>()->text = now_on ? "On" : "Off";
  });
  Text(group, "consentText" + n, {{0, 1}, {0, 1}, {18, -56}, {kInner - 36, 52}}, section.text,
       {.size = 18, .color = look::kDim});
  return &toggle;
}

Button& AddLink(SceneObject& box, const std::string& name, const DialogLink& link, float top,
                float width) {
  return PressButton(box, name, Row(top, kLinkHeight, width), link.caption, look::kLinkFill,
                     look::kLink, TextAnchor::kMiddleLeft);
}

}  // namespace

SceneObject& PackageCanvas(Scene& scene) {
  // The suffix has to match the name Spawn gives its copies; otherwise the search would miss the
  // canvas and each call would add another.
  const std::string name = std::string(kCanvasTemplate) + "(Clone)";
  if (SceneObject* canvas = scene.Find(name)) return *canvas;
  return scene.Spawn(*CanvasTemplate());
}

ConsentView BuildConsentView(SceneObject& canvas, const ConsentDialog& dialog,
                             const std::vector<bool>& toggles_on) {
  ConsentView view;
  SceneObject& shade = Shade(canvas, "consentDialog");
  view.dialog = &shade;
  const float links = kLinkStep * static_cast<float>(dialog.privacy_links.size());
  // Adds up the rows placed below: 150 for the heading and intro, the sections, 44 for the links'
  // caption, the links, and 86 for the close button. Two sections and two links give 150 + 268 +
  // 44 + 96 + 86 = 644. Change a row's size or step and this sum must follow.
  const float height =
      150 + kSectionStep * static_cast<float>(dialog.sections.size()) + 44 + links + 86;
  SceneObject& box =
      Box(shade, "consentBox", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kWidth, height}}, look::kBox, 14);
  Text(box, "consentHeading", Row(26, 44), "Privacy settings",
       {.size = 32, .bold = true, .alignment = TextAnchor::kMiddleLeft});
  Text(box, "consentIntro", Row(78, 60),
       "Choose what Vork may do with your data. You can change your choice at any time in "
       "Settings, under Privacy.",
       {.size = 18, .color = look::kDim});
  float top = 150;
  for (std::size_t i = 0; i < dialog.sections.size(); ++i, top += kSectionStep) {
    // A list shorter than the sections is allowed; those beyond its end start from their own
    // default.
    const bool on = i < toggles_on.size() ? toggles_on[i] : dialog.sections[i].initially_on;
    view.toggles.push_back(AddSection(box, dialog.sections[i], i, on, top));
  }
  Text(box, "privacyLinksCaption", Row(top, 34), "Privacy policies",
       {.size = 20, .bold = true, .alignment = TextAnchor::kMiddleLeft});
  top += 44;
  for (std::size_t i = 0; i < dialog.privacy_links.size(); ++i, top += kLinkStep) {
    view.links.push_back(
        &AddLink(box, "privacyLink" + std::to_string(i), dialog.privacy_links[i], top, kInner));
  }
  // Hangs from the bottom edge, unlike the rows: it takes up 24 to 78 from the bottom, within the
  // 86 reserved in the height.
  view.close = &PressButton(box, "consentCloseButton", {{0.5f, 0}, {0.5f, 0}, {0, 24}, {260, 54}},
                            "Close", look::kAction);
  return view;
}

TermsView BuildTermsView(SceneObject& canvas, const TermsOfServiceDialog& dialog) {
  TermsView view;
  SceneObject& shade = Shade(canvas, "termsDialog");
  view.dialog = &shade;
  constexpr float kTermsWidth = 700;
  constexpr float kTermsInner = kTermsWidth - 2 * kMargin;
  // The height is fixed because there are always two links: the second ends at 218 + 40 = 258, and
  // the button's top edge is at 380 - 78 = 302.
  SceneObject& box =
      Box(shade, "termsBox", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kTermsWidth, 380}}, look::kBox, 14);
  Text(box, "termsHeading", Row(26, 44, kTermsInner), "Terms of Service",
       {.size = 32, .bold = true, .alignment = TextAnchor::kMiddleLeft});
  Text(box, "termsText", Row(80, 80, kTermsInner),
       "Please read the terms of service and the privacy policy. By playing you agree to the "
       "terms.",
       {.size = 19, .color = look::kDim});
  view.terms = &AddLink(box, "termsLink", dialog.terms_link, 170, kTermsInner);
  view.privacy =
      &AddLink(box, "termsPrivacyLink", dialog.privacy_link, 170 + kLinkStep, kTermsInner);
  view.close = &PressButton(box, "termsCloseButton", {{0.5f, 0}, {0.5f, 0}, {0, 24}, {260, 54}},
                            "OK", look::kAction);
  return view;
}

}  // namespace vork::consent_detail
