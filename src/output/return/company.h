#pragma once
// What the pages of the internet file read of a company, loaded once before the file is
// built: the working set, the register fields, and every section of the company in DATOS
// (values) and CARAC (text records), in record order. The pages are then plain functions of
// it: they never touch a table, and a test builds one by hand.
//
// A section that does not exist reads as zeros (values) or blanks (text positions).

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"
#include "store/sections.h"
#include "store/working_set.h"

namespace output::ret {

struct Company {
  int number = 0;
  store::WorkingSet ws;
  // The register record's fields (NIF, NOMBRE, PERIODO, CNAE, TELEFONO, ..., the status codes
  // ESTADO, CUENTA and MEMORIA), as stored.
  std::map<std::string, std::string, std::less<>> fields;
  value::Date perini, perfin;
  value::Date today;  // the day's date the program started with
  // Looked up by a code or a name as it is given, without a copy of it (the pages read
  // thousands of values).
  std::map<std::string, std::vector<store::Values>, std::less<>> data;  // DATOS sections
  std::map<std::string, std::vector<std::string>, std::less<>> texts;   // CARAC sections
  // The page list being written (MMENUCONT), whether the configuration asks for the file's
  // reference on page "1 " (MMEMREFER "+"), and the file's logical path ("\AEAT\200\...").
  std::string page_list;
  bool reference = false;
  std::string logical_path;

  // Value n of section `code` in record `record` (both 1-based); 0 when missing.
  double value(std::string_view code, int n, int record = 1) const;
  // Whether a section exists in DATOS or in CARAC.
  bool has_data(std::string_view code) const { return data.find(code) != data.end(); }
  bool has_text(std::string_view code) const { return texts.find(code) != texts.end(); }
  // Positions from..to (1-based) of record `record` of a CARAC section; blanks when missing.
  std::string text(std::string_view code, int from, int to, int record = 1) const;
  // The records of a CARAC section (a list section), in order; empty when missing.
  const std::vector<std::string>& records(std::string_view code) const;
  // A register field; empty when missing.
  std::string field(std::string_view name) const;
};

// Loads a company from the tables: the register record `register_recno`, every section of
// the company in DATOS and CARAC (deleted records left out), and the working set given.
// Throws store::ReadFailed when a read fails and is not tried again.
Company load_company(xbase::Workspace& db, std::uint32_t register_recno, const store::WorkingSet& ws);

}  // namespace output::ret
