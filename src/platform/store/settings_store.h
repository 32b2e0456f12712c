#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace vork {

/// The persistent settings store: 32-bit ints and 32-bit floats under string keys, in two
/// separate namespaces (an int and a float may share a key). Reads of absent keys give the
/// fallback. A write has reached the disk when it returns (for the file-backed store).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
};

/// A store that lives in memory only: for tests, and the fallback when no file can be written.
class MemoryStore : public SettingsStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) override;
  void SetInt(std::string_view key, std::int32_t value) override;
  float GetFloat(std::string_view key, float fallback = 0.0f) override;
  void SetFloat(std::string_view key, float value) override;

 private:
  std::map<std::string, std::int32_t, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
};

/// The store file in the per-user preference folder for Vork (SDL's preference path; on Linux
/// under $XDG_DATA_HOME, else ~/.local/share). Empty when no such folder can be had.
std::string DefaultStorePath();

/// Opens (or creates) the SQLite store at `path`, when it is provably the store's own: nothing
/// yet, an empty file, or a database with none but the store's tables (a symbolic link to one
/// is followed). The store's own file that is damaged (an SQLite header, but no sound database)
/// is moved aside (a message on standard error names both paths) and a fresh store takes its
/// place. Anything else (a folder, a device, a FIFO, a socket, another program's database, a
/// text, a link to any of these) is left exactly as it is; like a path where nothing can be
/// written, the game then goes on with values kept in memory and says so in one line on
/// standard error, naming the path. Never returns null.
std::unique_ptr<SettingsStore> OpenSettingsStore(const std::string& path);

}  // namespace vork
