#pragma once
// Code tables: officer roles, tax regimes (regime code n is element n + 1), transparency
// kinds and cooperative kinds, texts exactly as stored (trailing blanks included).

#include <string>
#include <vector>

namespace store {

const std::vector<std::string>& A_CARGO();
const std::vector<std::string>& A_REGIM();
const std::vector<std::string>& A_TRANS();
const std::vector<std::string>& A_COOPE();

}  // namespace store
