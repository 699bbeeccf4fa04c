#pragma once
// A trial balance of some sixty accounts, taken before the closing entry, with every section of
// the balance sheet, 551 and 5523 subaccounts on both sides, contra accounts, groups 6 and 7, a
// total line for 572 beside its subaccounts, a title, a header and a total line; written out in
// the number styles and code pages the accounting programs use. The expected slots are worked
// by hand in trial_balance_test.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "core/cp850.h"
#include "shell/viewer.h"

namespace testing_trial {

struct Line {
  const char* code;
  const char* name;            // UTF-8
  std::int64_t debit, credit;  // cents
};

// Σ debit = Σ credit over the subaccounts (the 572 line is their total and is not summed).
inline const std::vector<Line>& accounts() {
  static const std::vector<Line> lines = {
      {"2030001", "Propiedad industrial", 500000, 0},
      {"2060001", "Aplicaciones informáticas", 300000, 0},
      {"2800001", "Amortización acumulada inmovilizado intangible", 0, 200000},
      {"2110001", "Construcciones", 12000000, 0},
      {"2130001", "Maquinaria", 4500000, 0},
      {"2170001", "Equipos para procesos de información", 850050, 0},
      {"2810001", "Amortización acumulada inmovilizado material", 0, 3025025},
      {"2200001", "Inversiones en terrenos y bienes naturales", 6000000, 0},
      {"2403001", "Participaciones a l/p en empresas del grupo", 1500000, 0},
      {"2424001", "Créditos a l/p a empresas asociadas", 400000, 0},
      {"2500001", "Inversiones financieras a l/p en patrimonio", 700000, 0},
      {"2600001", "Fianzas constituidas a largo plazo", 120000, 0},
      {"4740001", "Activos por diferencias temporarias deducibles", 90000, 0},
      {"3000001", "Mercaderías", 2500000, 0},
      {"3900001", "Deterioro de valor de las mercaderías", 0, 150000},
      {"4300001", "Clientes, Ruiz y Compañía", 11800000, 10000000},
      {"4300002", "Clientes, anticipo de Peña", 0, 50000},
      {"4900001", "Deterioro de valor de créditos comerciales", 0, 120000},
      {"4700001", "Hacienda Pública, deudora por IVA", 230000, 0},
      {"4730001", "Hacienda Pública, retenciones y pagos a cuenta", 110000, 0},
      {"4600001", "Anticipos de remuneraciones", 40000, 0},
      {"5523001", "Cuenta corriente con empresa del grupo, Núñez", 300000, 0},
      {"5523002", "Cuenta corriente con empresa del grupo, Ibáñez", 0, 180000},
      {"5400001", "Inversiones financieras a c/p en patrimonio", 250000, 0},
      {"5510001", "Cuenta corriente con socio, Muñoz", 70000, 0},
      {"5510002", "Cuenta corriente con socio, Gómez", 0, 220000},
      {"5420001", "Créditos a corto plazo", 100000, 0},
      {"4800001", "Gastos anticipados", 60000, 0},
      {"5700001", "Caja, euros", 123456, 0},
      {"572", "Bancos e instituciones de crédito", 26000000, 22000000},
      {"5720001", "Banco de Castilla, cuenta nº 1", 25000000, 22000000},
      {"5720002", "Caja Rural, cuenta nº 2", 1000000, 0},
      {"1000001", "Capital social", 0, 6000000},
      {"1030001", "Socios por desembolsos no exigidos", 1500000, 0},
      {"1120001", "Reserva legal", 0, 1200000},
      {"1130001", "Reservas voluntarias", 0, 4000000},
      {"1080001", "Acciones o participaciones propias", 300000, 0},
      {"1200001", "Remanente", 0, 1000000},
      {"1210001", "Resultados negativos de ejercicios anteriores", 400000, 0},
      {"1300001", "Subvenciones oficiales de capital", 0, 900000},
      {"1700001", "Deudas a l/p con entidades de crédito", 2000000, 13713525},
      {"1740001", "Acreedores por arrendamiento financiero a l/p", 0, 1200000},
      {"4790001", "Pasivos por diferencias temporarias imponibles", 0, 150000},
      {"5200001", "Deudas a c/p con entidades de crédito", 0, 2000000},
      {"4000001", "Proveedores, Pérez e hijos", 8000000, 10200000},
      {"4000002", "Proveedores, pago anticipado a Martín", 30000, 0},
      {"4750001", "Hacienda Pública, acreedora por IVA", 0, 310000},
      {"4760001", "Organismos de la Seguridad Social, acreedores", 0, 190000},
      {"5570001", "Dividendo activo a cuenta", 200000, 0},
      {"4850001", "Ingresos anticipados", 0, 45000},
      {"7000001", "Ventas de mercaderías", 0, 30000000},
      {"7060001", "Descuentos sobre ventas por pronto pago", 200000, 0},
      {"6000001", "Compras de mercaderías", 15000000, 0},
      {"6100001", "Variación de existencias de mercaderías", 0, 500000},
      {"6400001", "Sueldos y salarios", 6000000, 0},
      {"6420001", "Seguridad Social a cargo de la empresa", 1800000, 0},
      {"6230001", "Servicios de profesionales independientes", 450000, 0},
      {"6210001", "Arrendamientos y cánones", 1200000, 0},
      {"6280001", "Suministros", 360044, 0},
      {"6310001", "Otros tributos", 120000, 0},
      {"6800001", "Amortización del inmovilizado intangible", 100000, 0},
      {"6810001", "Amortización del inmovilizado material", 900000, 0},
      {"7520001", "Ingresos por arrendamientos", 0, 600000},
      {"7690001", "Otros ingresos financieros", 0, 30000},
      {"6623001", "Intereses de deudas con entidades de crédito", 480000, 0},
      {"6300001", "Impuesto corriente", 500000, 0},
      {"7460001", "Subvenciones de capital transferidas al resultado", 0, 100000},
  };
  return lines;
}

// How a file writes its amounts: the decimal mark, the thousands separator (0: none) and
// negative figures in brackets instead of with a minus.
struct Style {
  char separator;  // ';', '\t', ','; 0 for fixed columns
  char decimal;
  char thousands;
  bool brackets;
};

inline std::string amount(std::int64_t cents, const Style& s) {
  const bool negative = cents < 0;
  const std::int64_t a = negative ? -cents : cents;
  std::string whole = std::to_string(a / 100);
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (s.thousands && i > 0 && (whole.size() - i) % 3 == 0) grouped += s.thousands;
    grouped += whole[i];
  }
  const int f = static_cast<int>(a % 100);
  std::string t = grouped + s.decimal + (f < 10 ? "0" : "") + std::to_string(f);
  if (negative) t = s.brackets ? "(" + t + ")" : "-" + t;
  return t;
}

inline std::string field(const std::string& text, char sep) {
  if (sep == ',' && text.find(',') != std::string::npos) return "\"" + text + "\"";
  return text;
}

// The file in UTF-8: a title, the header, the accounts with debit, credit and balance, the
// total line.
inline std::string file_utf8(const Style& s, const std::vector<Line>& lines = accounts()) {
  std::string out = "BALANCE DE SUMAS Y SALDOS 2022 - COMERCIAL PRUEBA, S.L.\r\n\r\n";
  std::int64_t debits = 0, credits = 0;
  auto pad_left = [](const std::string& t, std::size_t n) {
    return std::string(n > t.size() ? n - t.size() : 0, ' ') + t;
  };
  auto pad_right = [](const std::string& t, std::size_t n) {
    // Padded by characters, not bytes: the names hold accents.
    std::size_t chars = 0;
    for (unsigned char c : t) chars += (c & 0xC0) != 0x80;
    return t + std::string(n > chars ? n - chars : 0, ' ');
  };
  if (s.separator) {
    const std::string sep(1, s.separator);
    out += "Cuenta" + sep + "Título" + sep + "Debe" + sep + "Haber" + sep + "Saldo\r\n";
  } else {
    out += pad_right("Cuenta", 13) + pad_right("Título", 50) + pad_left("Debe", 16) +
           pad_left("Haber", 16) + pad_left("Saldo", 16) + "\r\n";
  }
  for (const Line& l : lines) {
    if (std::string(l.code).size() > 3) {
      debits += l.debit;
      credits += l.credit;
    }
    const std::string d = amount(l.debit, s), c = amount(l.credit, s),
                      b = amount(l.debit - l.credit, s);
    if (s.separator) {
      const std::string sep(1, s.separator);
      out += std::string(l.code) + sep + field(l.name, s.separator) + sep + field(d, s.separator) +
             sep + field(c, s.separator) + sep + field(b, s.separator) + "\r\n";
    } else {
      // Right-aligned figures; a bracketed negative stands one place further right.
      const bool neg = l.debit - l.credit < 0 && s.brackets;
      out += pad_right(l.code, 13) + pad_right(l.name, 50) + pad_left(d, 16) + " " +
             pad_left(c, 15) + " " + pad_left(b, neg ? 16 : 15) + (neg ? "" : " ") + "\r\n";
    }
  }
  const std::string sep = s.separator ? std::string(1, s.separator) : std::string("   ");
  out += "TOTALES" + sep + sep + field(amount(debits, s), s.separator) + sep +
         field(amount(credits, s), s.separator) + sep +
         field(amount(debits - credits, s), s.separator) + "\r\n";
  return out;
}

// The same text in the Windows code page and in code page 850.
inline std::string to_windows(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += utf8[i++];
      continue;
    }
    // Two-byte sequences only (Latin-1 letters, º and ª).
    const unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
    out += static_cast<char>(cp);
    i += 2;
  }
  return out;
}
inline std::string to_dos(const std::string& utf8) {
  return text::cp850(utf8);
}

}  // namespace testing_trial
