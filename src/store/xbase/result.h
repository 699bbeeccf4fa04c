#pragma once
// The engine throws nothing: every operation that can fail returns a Status (or a Result
// holding a value), whose message names the file and says what went wrong.

#include <optional>
#include <string>
#include <utility>

namespace xbase {

class [[nodiscard]] Status {
 public:
  Status() = default;
  static Status fail(std::string message) { Status s; s.error_ = std::move(message); return s; }

  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Empty when the operation succeeded.
  const std::string& error() const {
    static const std::string none;
    return error_ ? *error_ : none;
  }

 private:
  std::optional<std::string> error_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : error_(failure.error()) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }
  Status status() const { return ok() ? Status() : Status::fail(error_); }

  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }

 private:
  std::optional<T> value_;
  std::string error_;
};

}  // namespace xbase
