#pragma once
// Code tables: officer roles, tax regimes (regime code n is element n + 1), transparency
// kinds and cooperative kinds, texts exactly as stored (trailing blanks included).

#include <string>
#include <vector>

namespace store {

const std::vector<std::string>& A_CARGO();
// The role text of an administrator's role code: "1" to "9" and "0" are roles 1 to 10, a blank
// 11, "R" 12; empty for a code the table does not know.
std::string role_text(char code);
const std::vector<std::string>& A_REGIM();
const std::vector<std::string>& A_TRANS();
const std::vector<std::string>& A_COOPE();

}  // namespace store
