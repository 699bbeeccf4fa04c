/*
 * Holds the fixed field layouts of the six list kinds in a function-local static vector and looks
 * them up by code, with small builders that fill the ListField aggregate for the common shapes.
 * The order of a kind's fields is the edit order and also the order of ListEntry::values, and the
 * list editor depends on it: for "T1" it reads the residence letter at index 3, the imputed amount
 * at index 6 and the share in the last field.
 */
#include "entry/list_kinds.h"

namespace entry {

namespace {

using K = ListFieldKind;

constexpr const char* kAmount = "99999,999.99";
constexpr const char* kPercent = "999.99";
constexpr const char* kPerson = "Persona : [F]ísica / [J]urídica";
constexpr const char* kPersonOther = "Persona : [F]ísica / [J]urídica / [O]tra";
constexpr const char* kCountry = "Código Provincia/País";
constexpr const char* kRepresentative = "Representante : [X] Si";

// Ten positions at the start of the record, checked as a tax identification number.
ListField key_nif() { return {1, 10, 2, K::Text, 0, nullptr, nullptr, nullptr, nullptr, true}; }
ListField amount(int from, int col) {
  // Ten positions with two decimals; '+' opens the calculator and '/' opens the euro converter.
  return {from, 10, col, K::Number, 2, kAmount, nullptr, nullptr, nullptr, false, true, true};
}
ListField percent(int from, int col) {
  return {from, 6, col, K::Number, 2, kPercent, nullptr, nullptr, nullptr, false, true, false};
}
ListField letters(int from, int col, const char* help, const char* allowed) {
  // One position whose value must be one of the allowed characters; a space among them lets the
  // field stay blank.
  return {from, 1, col, K::Text, 0, nullptr, help, allowed};
}
ListField text(int from, int width, int col, const char* help = nullptr) {
  return {from, width, col, K::Text, 0, nullptr, help};
}
ListField footer(int from, int row, int col) {
  // The value belongs to the first stored entry and is edited on its own screen row, at the given
  // column.
  ListField f{from, 6, col, K::Number, 2, kPercent};
  f.footer_row = row;
  return f;
}

const std::vector<ListKind>& kinds() {
  // The trailing flags are two_records, members and accounts: "I4" stores two records per entry,
  // "T1" holds members' shares, and "I2", "I4" and "P1" also reset the accounts' status when
  // stored.
  static const std::vector<ListKind> all = {
      {"I2", {text(1, 50, 2), text(51, 6, 68)}, false, false, true},
      {"I4",
       {key_nif(), text(11, 35, 13), letters(46, 56, kPerson, "FJ"),
        {47, 1, 60, K::Role},
        letters(48, 64, "Firma I.Sociedades : [+] Sí", "+ "),
        letters(49, 68, "Firma Certificado : [+] Sí", "+ "),
        letters(50, 72, "En Junta : [P]residente / [S]ecretario", "PS "),
        letters(51, 76, "Firma Cuentas Anuales : [+] Sí", "+ "),
        footer(52, 19, 50), footer(58, 19, 62)},
       true, false, true},
      {"P1",
       {key_nif(), text(11, 35, 13), text(46, 2, 53, kCountry), amount(48, 59), percent(58, 72)},
       false, false, true},
      {"P2",
       {key_nif(), letters(59, 14, kRepresentative, "X "), letters(58, 18, kPersonOther, "FJO"),
        text(11, 29, 21), text(40, 2, 55, kCountry), amount(42, 59), percent(52, 72),
        footer(60, 19, 72), footer(66, 20, 72)}},
      {"VI",
       {text(1, 15, 2), letters(54, 19, kPerson, "FJ"), text(16, 26, 22),
        letters(55, 50, "Tipo Vinculación : letras A-L art. 16.3 LIS", "ABCDEFGHIJKL"),
        text(42, 2, 53, "Código Provincial/País"),
        {56, 2, 56, K::Text, 0, nullptr, "Tipo Operación : s/Manual IS de 1 a 13", nullptr,
         "1 2 3 4 5 6 7 8 9 10111213"},
        letters(58, 60, "[I] Ingreso /[P] Pago", "IP"),
        text(59, 2, 63, "Método Valor : Número y letra art. 16.4 LIS"), amount(44, 66)}},
      {"T1",
       {key_nif(), letters(62, 13, kRepresentative, "X "),
        letters(60, 17, kPersonOther, "FJO"),
        letters(61, 21, "Residente : [R] Sí / [X] No", "RX"),
        text(11, 29, 24), text(40, 2, 54, kCountry),
        {42, 10, 57, K::Computed, 2, kAmount},
        {52, 8, 70, K::Number, 4, "999.9999", nullptr, nullptr, nullptr, false, true, false}},
       false, true},
  };
  return all;
}

}  // namespace

const ListKind* list_kind(std::string_view code) {
  for (const ListKind& k : kinds())
    if (k.code == code) return &k;
  return nullptr;
}

}  // namespace entry
