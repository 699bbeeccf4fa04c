#pragma once
// Spanish tax identification numbers (NIF): whether a number's check character is right.
//
//   persons      8 digits and a letter (12345678Z); K, L or M, 7 digits and a letter
//   foreigners   X, Y or Z, 7 digits and a letter (NIE; X0000000T)
//   entities     a letter of the entity's kind, 7 digits and a check digit or letter
//                (A, B, E, H: a digit; N, P, Q, R, S, W: a letter; the others: either)

#include <string_view>

namespace taxid {

// Whether `nif` (9 characters, upper case, blanks around it ignored) is a well-formed tax
// identification number whose check character is right.
bool valid(std::string_view nif);

// The check digit (0 to 9) of an entity's 7 digits.
int entity_check(std::string_view seven_digits);

}  // namespace taxid
