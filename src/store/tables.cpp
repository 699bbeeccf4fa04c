#include "store/tables.h"

#include <cstdio>
#include <cstring>

namespace store {
namespace {

xbase::FieldDef C(const char* name, int length) { return {name, 'C', length, 0}; }
xbase::FieldDef N(const char* name, int length, int decimals = 0) { return {name, 'N', length, decimals}; }
xbase::FieldDef D(const char* name) { return {name, 'D', 8, 0}; }

std::vector<xbase::FieldDef> datos_fields() {
  std::vector<xbase::FieldDef> f{N("EMPRESA", 3), C("APARTADO", 2)};
  // Amounts run from -9,999,999.99 to 99,999,999.99; twelve places leave room for totals.
  for (int n = 1; n <= kDatosValues; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "V%02d", n);
    f.push_back(N(name, 12, 2));
  }
  return f;
}

}  // namespace

const std::vector<TableDef>& tables() {
  static const std::vector<TableDef> defs = {
      {1, "TEXTO", "SOCTEXTO", "CLAVE", {C("CLAVE", 2), C("TEXTO", kTextoWidth)}},
      {2, "EMPRE", "SOCEMPRE", "NUMERO",
       {N("NUMERO", 3), C("NOMBRE", 35), C("NIF", 10), C("ESTADO", 2), C("CUENTA", 2),
        C("MEMORIA", 2), C("CARACTER", 2), D("PERINI"), D("PERFIN"), C("PERIODO", 1),
        C("DELEG", 20), C("ADMIN", 20), C("CODIGADM", 5), C("CNAE", 4), C("CODIGVIA", 2),
        C("NOMBRVIA", 30), C("NUMERVIA", 3), C("ESCALVIA", 2), C("PISOVIA", 2), C("PUERTVIA", 2),
        C("TELEFONO", 10), C("MUNIC", 25), C("PROVI", 20), C("CODIGPOS", 5), C("JURIDICA", 1),
        C("TOMO", 6), C("FOLIO", 6), C("HOJA", 8)}},
      {3, "CARAC", "SOCCARAC", "str(EMPRESA)+APARTADO",
       {N("EMPRESA", 3), C("APARTADO", 2), C("TEXTO", kTextoWidth)}},
      {4, "DATOS", "SOCDATOS", "str(EMPRESA)+APARTADO", datos_fields()},
  };
  return defs;
}

const TableDef& table(const char* alias) {
  for (const auto& t : tables())
    if (std::strcmp(t.alias, alias) == 0) return t;
  return tables().front();
}

}  // namespace store
