#pragma once
// The data shipped with the program, built from readable sources in data/:
//
// - the fixed texts (SOCTEXTO.DBF) from a UTF-8 text of blocks. A block starts with a header
//   line "=== XX === N": XX is the two-character key (a key record whose block follows the
//   previous one without a key of its own is written "~~" and stored with a blank key), N the
//   number of records. The lines after the header are the records, the first one the title;
//   a block given fewer lines is completed with blank records, one given more is an error.
//   Lines before the first header starting with "#" are comments.
// - the start configuration (SOCMEMOR.RES) from lines "NAME TYPE VALUE": C text in double
//   quotes (\a stands for the bell character), N number, L T or F, D dd-mm-yy.
// - the empty tables SOCEMPRE.RES, SOCCARAC.RES and SOCDATOS.RES from the table definitions.

#include <string>
#include <utility>
#include <vector>

#include "store/xbase/mem.h"
#include "store/xbase/result.h"

namespace store {

struct TextRecord {
  std::string key;   // two characters, code page 850; blank inside a block
  std::string text;  // code page 850
};

struct TextBlock {
  std::string key;
  std::vector<std::string> lines;
};

// Parses the fixed-texts source; `name` names it in messages.
xbase::Result<std::vector<TextBlock>> parse_texts(const std::string& utf8_source, const std::string& name);
// The records of the table, block after block: the key on each block's first record.
std::vector<TextRecord> text_records(const std::vector<TextBlock>& blocks);
xbase::Status write_texts(const std::vector<TextBlock>& blocks, const std::string& path);

xbase::Result<xbase::Variables> parse_memory(const std::string& source, const std::string& name);

// Writes SOCEMPRE.RES, SOCCARAC.RES and SOCDATOS.RES into `folder`.
xbase::Status write_empty_tables(const std::string& folder);

}  // namespace store
