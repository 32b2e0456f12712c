#pragma once

#include <string>
#include <vector>

namespace vork::testing {

struct VorkRun {
  int status = -1;
  std::string out;
  std::string err;
};

/// Runs the real `vork` binary with `arguments`, feeding `input` on standard input, with the
/// environment variables named in `unset` removed and the entries of `set` ("NAME=value")
/// added. The locale's variables (LC_ALL, LC_MESSAGES, LANG) are always removed first, so that
/// the machine's language never decides whether the consent rules apply: a test that wants a
/// locale sets it.
VorkRun RunVork(const std::vector<std::string>& arguments, const std::string& input = "",
                const std::vector<std::string>& unset = {},
                const std::vector<std::string>& set = {});

/// A fresh folder for one test's files, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace vork::testing
