#pragma once

#include <string>

#include "platform/core/result.h"

namespace vork::gl {

/// A linked GLSL program; deleted with the object. Needs the GL context it was made in.
class Program {
 public:
  Program() = default;
  explicit Program(unsigned id) : id_(id) {}
  ~Program();
  Program(Program&& other) noexcept : id_(other.id_) { other.id_ = 0; }
  Program& operator=(Program&& other) noexcept;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  unsigned id() const { return id_; }
  /// -1 for a uniform the program does not use.
  int Uniform(const char* name) const;

 private:
  unsigned id_ = 0;
};

/// The version line and precision settings for the current context: GLSL 3.30 core on the
/// desktop, GLSL ES 3.00 on phones.
std::string ShaderPreamble();

/// Compiles and links a program from GLSL bodies without a version line; `defines` go right
/// after it (lines such as "#define SKINNED"). The error names the shader `name`, the part that
/// failed and the driver's message, on one line.
Result<Program> CompileProgram(const std::string& name, const std::string& vertex,
                               const std::string& fragment, const std::string& defines = "");

}  // namespace vork::gl
