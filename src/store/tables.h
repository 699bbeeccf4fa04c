#pragma once
// The four tables of the working folder: their files, aliases, areas, fields and index keys.
//
//   area 1  TEXTO  SOCTEXTO  fixed texts, blocks of lines under a two-character key ("CLAVE")
//   area 2  EMPRE  SOCEMPRE  company register, one record per company ("NUMERO")
//   area 3  CARAC  SOCCARAC  text section records ("str(EMPRESA)+APARTADO")
//   area 4  DATOS  SOCDATOS  numeric section records ("str(EMPRESA)+APARTADO")
//
// Section values of DATOS are addressed by position: value n of a record is field n + 2.

#include <string>
#include <vector>

#include "store/xbase/dbf.h"

namespace store {

struct TableDef {
  int area;
  const char* alias;
  const char* file;        // without extension: NAME.DBF, NAME.NDX, NAME.RES
  const char* index_key;
  std::vector<xbase::FieldDef> fields;
};

// The four tables in the order start-up opens them.
const std::vector<TableDef>& tables();
const TableDef& table(const char* alias);

// Numeric values a DATOS record holds (fields 3 to 72).
inline constexpr int kDatosValues = 70;
// Width of CARAC's TEXTO and of the fixed-texts lines.
inline constexpr int kTextoWidth = 80;

}  // namespace store
