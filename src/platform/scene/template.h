#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/value.h"

namespace vork {

class SceneObject;

/// A spawn template: a name and the steps that build a copy's object tree under its root. The
/// scene names the copy's root after the template with "(Clone)" and places it.
class Template {
 public:
  using Builder = std::function<void(SceneObject& root)>;

  Template(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

  static TemplateRef Make(std::string name, Builder build) {
    return std::make_shared<const Template>(std::move(name), std::move(build));
  }

  const std::string& name() const { return name_; }
  void Build(SceneObject& root) const {
    if (build_) build_(root);
  }

 private:
  std::string name_;
  Builder build_;
};

}  // namespace vork
