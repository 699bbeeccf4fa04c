#include "output/accounts/keys.h"

namespace output::accounts {

std::vector<KeyAmount> balance_keys(const std::vector<double>&, const std::vector<double>&) { return {}; }
std::vector<KeyAmount> result_keys(const std::vector<double>&) { return {}; }
std::vector<KeyAmount> distribution_keys(const std::vector<double>&) { return {}; }

}  // namespace output::accounts
