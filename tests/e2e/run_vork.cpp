/*
 * Runs the game as a child process whose three standard streams are files in a temporary folder,
 * then returns its exit status and what it printed. Files rather than pipes let the parent simply
 * wait first and read afterwards, since no full pipe can stall the child. The folder goes when the
 * call returns, so the output is read into strings before that.
 */
#include "e2e/run_vork.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vork::testing {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vork-test-XXXXXX").string();
  // mkdtemp replaces the X's inside `pattern` itself, so it needs a writable buffer.
  path_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

VorkRun RunVork(const std::vector<std::string>& arguments, const std::string& input,
                const std::vector<std::string>& unset, const std::vector<std::string>& set) {
  TempFolder files;
  const std::string in_path = files.File("in"), out_path = files.File("out"),
                    err_path = files.File("err");
  // The unnamed stream closes at the end of this statement, so the input is written out before the
  // child opens it.
  std::ofstream(in_path) << input;
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(in_path.c_str(), O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
    for (const std::string& name : unset) unsetenv(name.c_str());
    for (const std::string& entry : set) {
      // Splits at the first '=', so "A=b=c" sets A to "b=c".
      const std::size_t equals = entry.find('=');
      setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    std::vector<char*> argv;
    std::string binary = VORK_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    // Reached only when execv fails; _exit keeps the child from running the test process's exit
    // handlers.
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  VorkRun run;
  // A death by signal 11 is reported as 139.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(out_path);
  run.err = ReadAll(err_path);
  return run;
}

}  // namespace vork::testing
