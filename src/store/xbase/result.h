#pragma once
// The engine throws nothing: every operation that can fail returns a Status (or a Result
// holding a value). A failure keeps the file it concerns apart from the reason, so that a
// message window can show each on its own; error() joins them as "file: reason". Reasons
// are Spanish and in code page 850, like all the program's text.

#include <optional>
#include <string>
#include <utility>

namespace xbase {

class [[nodiscard]] Status {
 public:
  Status() = default;
  // A failure that concerns no file in particular.
  static Status fail(std::string reason) { return fail(std::string(), std::move(reason)); }
  static Status fail(std::string file, std::string reason) {
    Status s;
    s.failure_.emplace();
    s.failure_->message = file.empty() ? reason : file + ": " + reason;
    s.failure_->file = std::move(file);
    s.failure_->reason = std::move(reason);
    return s;
  }
  // The same failure told of another file (when this one names none yet).
  Status about(const std::string& file) const {
    if (ok() || !this->file().empty()) return *this;
    return fail(file, reason());
  }

  bool ok() const { return !failure_; }
  explicit operator bool() const { return ok(); }
  // Each empty when the operation succeeded; file() is also empty for a failure of no file.
  const std::string& file() const { return failure_ ? failure_->file : none(); }
  const std::string& reason() const { return failure_ ? failure_->reason : none(); }
  const std::string& error() const { return failure_ ? failure_->message : none(); }

 private:
  struct Failure {
    std::string file, reason, message;
  };
  static const std::string& none() {
    static const std::string empty;
    return empty;
  }
  std::optional<Failure> failure_;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  Result(Status failure) : failure_(std::move(failure)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return failure_.error(); }
  const std::string& file() const { return failure_.file(); }
  const std::string& reason() const { return failure_.reason(); }
  Status status() const { return failure_; }

  T& value() { return *value_; }
  const T& value() const { return *value_; }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }

 private:
  std::optional<T> value_;
  Status failure_;
};

// The reason for a failed system call, in the program's words: a few common causes by name,
// the rest by number.
std::string system_reason(int error_number);

}  // namespace xbase
