/*
 * Turns GLSL bodies into a linked program: puts the version line and defines in front, inserts the
 * skinning code into the vertex part, compiles both parts and links them. Each failing step
 * deletes the GL objects made so far and returns the driver's log folded into one line. A
 * successful link hands the program's id to a Program, which deletes it.
 */
#include "platform/render/gl/shader.h"

#include <epoxy/gl.h>

#include <vector>

#include "platform/render/gl/shader_sources.h"

namespace vork::gl {
namespace {

// The driver's log on one line: its own line breaks become "; ".
std::string OneLine(std::string log) {
  while (!log.empty() &&
         (log.back() == '\n' || log.back() == '\r' || log.back() == ' ' || log.back() == '\0')) {
    log.pop_back();
  }
  std::string line;
  for (char c : log) {
    if (c == '\r') continue;
    if (c == '\n') {
      line += "; ";
      continue;
    }
    line += c;
  }
  return line.empty() ? "no message from the driver" : line;
}

// GL's length counts the closing zero and is 0 when there is no log. The buffer holds at least one
// zero, so an empty log still reads as an empty string, which OneLine replaces with a fixed
// message.
std::string ShaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return OneLine(text.data());
}

std::string ProgramLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
  return OneLine(text.data());
}

// A body without the marker, such as the overlay's, passes through unchanged. The marker must come
// after the attribute declarations, because the inserted Skin() reads them.
std::string WithSkinning(std::string body) {
  const std::string marker = "//@skinning";
  const std::size_t at = body.find(marker);
  if (at != std::string::npos) body.replace(at, marker.size(), kSkinning);
  return body;
}

// On success the caller owns the shader and must delete it; on failure it is already deleted.
Result<GLuint> CompileStage(const std::string& name, GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return Result<GLuint>::Ok(shader);
  const std::string log = ShaderLog(shader);
  glDeleteShader(shader);
  const char* part = stage == GL_VERTEX_SHADER ? "vertex" : "fragment";
  return Result<GLuint>::Fail("shader \"" + name + "\" (" + part +
                              " part) does not compile: " + log);
}

}  // namespace

// Id 0 means empty or moved from; such an object makes no GL call when it goes.
Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

Program& Program::operator=(Program&& other) noexcept {
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = other.id_;
    other.id_ = 0;
  }
  return *this;
}

int Program::Uniform(const char* name) const {
  return glGetUniformLocation(id_, name);
}

// GLSL requires the version line before any other code, so this text must come first. GLSL ES has
// no default float precision in fragment shaders, hence the precision lines there. The choice asks
// the current context, so one must exist.
std::string ShaderPreamble() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
         "precision highp sampler2D;\n";
}

Result<Program> CompileProgram(const std::string& name, const std::string& vertex,
                               const std::string& fragment, const std::string& defines) {
  const std::string head = ShaderPreamble() + defines + (defines.empty() ? "" : "\n");
  auto vertex_stage = CompileStage(name, GL_VERTEX_SHADER, head + WithSkinning(vertex));
  if (!vertex_stage) return Result<Program>::Fail(vertex_stage.error());
  auto fragment_stage = CompileStage(name, GL_FRAGMENT_SHADER, head + fragment);
  if (!fragment_stage) {
    glDeleteShader(vertex_stage.value());
    return Result<Program>::Fail(fragment_stage.error());
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex_stage.value());
  glAttachShader(program, fragment_stage.value());
  glLinkProgram(program);
  // GL keeps an attached shader alive until its program is deleted, so both can be released here
  // whether or not the link succeeded.
  glDeleteShader(vertex_stage.value());
  glDeleteShader(fragment_stage.value());
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return Result<Program>::Ok(Program(program));
  const std::string log = ProgramLog(program);
  glDeleteProgram(program);
  return Result<Program>::Fail("shader \"" + name + "\" does not link: " + log);
}

}  // namespace vork::gl
