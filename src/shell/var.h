#pragma once
// A named variable an edit field works on: a screen variable, an array element or a memory
// variable. The field reads and writes it through this handle; the name is what handlers see
// as "the variable being edited".

#include <string>
#include <variant>

#include "core/value.h"

namespace shell {

class Var {
 public:
  Var(std::string name, std::string& s) : name_(std::move(name)), ref_(&s) {}
  Var(std::string name, double& d) : name_(std::move(name)), ref_(&d) {}
  Var(std::string name, value::Date& d) : name_(std::move(name)), ref_(&d) {}
  Var(std::string name, bool& b) : name_(std::move(name)), ref_(&b) {}
  Var(std::string name, value::Value& v) : name_(std::move(name)), ref_(&v) {}

  const std::string& name() const { return name_; }
  value::Type type() const;
  value::Value get() const;
  // Stores v, converted to the variable's type.
  void set(const value::Value& v) const;
  bool is_number() const { return type() == value::Type::Number; }

 private:
  std::string name_;
  std::variant<std::string*, double*, value::Date*, bool*, value::Value*> ref_;
};

}  // namespace shell
