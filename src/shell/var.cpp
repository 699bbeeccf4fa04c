#include "shell/var.h"

namespace shell {

value::Type Var::type() const {
  switch (ref_.index()) {
    case 0: return value::Type::Text;
    case 1: return value::Type::Number;
    case 2: return value::Type::Date;
    case 3: return value::Type::Flag;
    default: return std::get<value::Value*>(ref_)->type();
  }
}

value::Value Var::get() const {
  switch (ref_.index()) {
    case 0: return *std::get<std::string*>(ref_);
    case 1: return *std::get<double*>(ref_);
    case 2: return *std::get<value::Date*>(ref_);
    case 3: return *std::get<bool*>(ref_);
    default: return *std::get<value::Value*>(ref_);
  }
}

void Var::set(const value::Value& v) const {
  switch (ref_.index()) {
    case 0: *std::get<std::string*>(ref_) = v.text(); break;
    case 1: *std::get<double*>(ref_) = v.number(); break;
    case 2: *std::get<value::Date*>(ref_) = v.date(); break;
    case 3: *std::get<bool*>(ref_) = v.flag(); break;
    default: {
      auto* target = std::get<value::Value*>(ref_);
      switch (target->type()) {
        case value::Type::Text: *target = v.text(); break;
        case value::Type::Number: *target = v.number(); break;
        case value::Type::Date: *target = v.date(); break;
        case value::Type::Flag: *target = v.flag(); break;
      }
    }
  }
}

}  // namespace shell
