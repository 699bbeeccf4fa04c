#include "core/taxid.h"

#include <gtest/gtest.h>

namespace {

// Worked by hand:
//  persons: 12345678 = 23 x 536768 + 14, letter 14 of TRWAGMYFPDXBNJZSQVHLCKE is Z;
//  NIE: X stands for 0 (0 mod 23 = 0: T), Y for 1 (10000000 mod 23 = 14: Z),
//       Z for 2 (21234567 = 23 x 923242 + 1: R);
//  entities: the digits in odd places doubled (digit sums), plus those in even places; the check
//       is 10 minus the units of that sum, or its letter in JABCDEFGHI:
//       4815062: 8 + 2 + 0 + 4 = 14, 8 + 5 + 6 = 19, 33: check 7;
//       1234567: 2 + 6 + 1 + 5 = 14, 2 + 4 + 6 = 12, 26: check 4, letter D;
//       2826000: 4 + 4 + 0 + 0 = 8, 8 + 6 + 0 = 14, 22: check 8, letter H;
//  K, L, M: 1234567 = 23 x 53676 + 19: L.
TEST(TaxId, CheckCharacters) {
  struct Case {
    const char* nif;
    bool valid;
  };
  const Case cases[] = {
      {"12345678Z", true},  {"12345678A", false}, {" 12345678Z ", true}, {"1234567Z", false},
      {"X0000000T", true},  {"Y0000000Z", true},  {"Z1234567R", true},   {"Z1234567T", false},
      {"A48150627", true},  {"A48150623", false}, {"B12345674", true},   {"B1234567D", false},
      {"P1234567D", true},  {"P12345674", false}, {"G12345674", true},   {"G1234567D", true},
      {"Q2826000H", true},  {"I12345674", false}, {"", false},           {"12345678z", false},
      {"K1234567L", true},   {"K1234567T", false}, {"A4815062", false},  {"AB1234567", false},
  };
  for (const Case& c : cases) EXPECT_EQ(taxid::valid(c.nif), c.valid) << c.nif;
  EXPECT_EQ(taxid::entity_check("4815062"), 7);
}

}  // namespace
