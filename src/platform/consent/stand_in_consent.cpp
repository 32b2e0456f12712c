#include "platform/consent/stand_in_consent.h"

namespace vork {
namespace {

class ClosedAlready : public DialogWait {
 public:
  bool closed() const override { return true; }
};

std::unique_ptr<ConsentPackage>& Installed() {
  static std::unique_ptr<ConsentPackage> package = std::make_unique<StandInConsent>();
  return package;
}

}  // namespace

std::shared_ptr<const DialogWait> StandInConsent::Show(const ConsentDialog&) {
  return std::make_shared<ClosedAlready>();
}

void StandInConsent::Show(const TermsOfServiceDialog&, std::function<void()> on_closed) {
  if (on_closed) on_closed();
}

ConsentPackage& Consent() {
  return *Installed();
}

std::unique_ptr<ConsentPackage> InstallConsent(std::unique_ptr<ConsentPackage> package) {
  if (!package) package = std::make_unique<StandInConsent>();
  // After the swap the caller owns the previous package, so references from earlier Consent()
  // calls last only as long as it does.
  std::swap(package, Installed());
  return package;
}

}  // namespace vork
