#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vork {

/// The outcome of something that can fail for expected reasons (a file that will not load, a
/// shader that will not compile): a value, or an error message naming what and why. The caller
/// must look at it: dropping one is a compile warning.
template <class T>
class [[nodiscard]] Result {
 public:
  static Result Ok(T value) { return Result(std::move(value), {}); }
  static Result Fail(std::string error) { return Result(std::nullopt, std::move(error)); }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const& { return *value_; }
  T& value() & { return *value_; }
  T&& value() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  const std::string& error() const { return error_; }

 private:
  Result(std::optional<T> value, std::string error)
      : value_(std::move(value)), error_(std::move(error)) {}

  std::optional<T> value_;
  std::string error_;
};

/// The outcome of an action that gives nothing back: done, or an error message naming what and
/// why (in place of returning an error text that is empty on success).
template <>
class [[nodiscard]] Result<void> {
 public:
  static Result Ok() { return Result(true, {}); }
  static Result Fail(std::string error) { return Result(false, std::move(error)); }

  bool ok() const { return ok_; }
  explicit operator bool() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  Result(bool ok, std::string error) : ok_(ok), error_(std::move(error)) {}

  bool ok_;
  std::string error_;
};

}  // namespace vork
