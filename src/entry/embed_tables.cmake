# Writes the chart of accounts' line table (data/pgc) into a C++ source file as raw string
# literals. Run by the build: cmake -DACCOUNTS=... -DSLOTS=... -DOUT=... -P embed_tables.cmake
file(READ ${ACCOUNTS} accounts)
file(READ ${SLOTS} slots)
foreach(text accounts slots)
  string(FIND "${${text}}" ")tsv\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${text}: the table holds the literal's closing sequence")
  endif()
endforeach()
file(WRITE ${OUT}.tmp "// Generated from data/pgc by embed_tables.cmake: do not edit.
#include \"entry/pgc_table.h\"

namespace entry::pgc {

const std::string_view kAccountsTsv = R\"tsv(${accounts})tsv\";
const std::string_view kSlotsTsv = R\"tsv(${slots})tsv\";

}  // namespace entry::pgc
")
file(RENAME ${OUT}.tmp ${OUT})
