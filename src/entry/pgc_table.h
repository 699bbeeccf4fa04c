#pragma once
// The chart of accounts' line table, built into the program from data/pgc (cuentas.tsv: account
// prefix, side, slot, note; partidas.tsv: slot and its short text), both UTF-8. The build writes
// them into a source file of its own, so that the program never reads them from the source tree.

#include <string_view>

namespace entry::pgc {

extern const std::string_view kAccountsTsv;
extern const std::string_view kSlotsTsv;

}  // namespace entry::pgc
