/*
 * Holds the one installed consent package, created on first use. InstallConsent turns null into a
 * fresh DialogConsent, so the pointer is never null and Consent() dereferences it unchecked.
 */
#include "platform/consent/consent.h"

#include "platform/consent/dialog_consent.h"

namespace vork {
namespace {

std::unique_ptr<ConsentPackage>& Installed() {
  static std::unique_ptr<ConsentPackage> package = std::make_unique<DialogConsent>("");
  return package;
}

}  // namespace

ConsentPackage& Consent() {
  return *Installed();
}

std::unique_ptr<ConsentPackage> InstallConsent(std::unique_ptr<ConsentPackage> package) {
  if (!package) package = std::make_unique<DialogConsent>("");
  std::swap(package, Installed());
  return package;
}

}  // namespace vork
