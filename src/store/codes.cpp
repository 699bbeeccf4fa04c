/*
 * Holds the code tables as function-local statics, built on the first call and returned by
 * reference, so every caller shares one copy. role_text maps a one-character role code to an index
 * into the role table.
 */
#include "store/codes.h"

namespace store {

const std::vector<std::string>& A_CARGO() {
  static const std::vector<std::string> v = {
      "ADMIN.UNICO   ", "ADMIN.SOLIDAR.", "ADMIN.MANCOMU.", "CONSEJ.DELEGA.",
      "PRESID.CONSEJO", "VICEPRES.CONS.", "SECRETAR.CONS.", "VOCAL CONSEJO ",
      "APODERADO     ", "AUDITOR       ", "SOLO SOCIO    ", "REPRESENTANTE "};
  return v;
}

std::string role_text(char code) {
  const std::vector<std::string>& roles = A_CARGO();
  // The digits '1' to '9' map to indices 0 to 8, so '3' gives element 2; '0' follows them at index
  // 9.
  if (code >= '1' && code <= '9') return roles[static_cast<std::size_t>(code - '1')];
  if (code == '0') return roles[9];
  if (code == ' ') return roles[10];
  if (code == 'R') return roles[11];
  // Any other character, lowercase 'r' included, gives an empty string rather than reaching
  // outside the table.
  return {};
}

const std::vector<std::string>& A_REGIM() {
  static const std::vector<std::string> v = {
      "REGIMEN GENERAL",
      "REG.FISCAL TITULO II LEY 49/2002",
      "ENTIDAD PARCIALMENTE EXENTA",
      "AGRUP.I.E./UTE/TRANS.",
      "SOCIEDAD COOPERATIVA",
      "SOC.INVER.MOBIL./FDO.INV.FIN.",
      "SOC.INVER.INMOB./FDO.INV.FIN.(1%)",
      "COMUNIDAD TITULAR MONTES VECINAL.",
      "OTROS REGIMENES ESPECIALES",
      "ESTABLECIMIENTO PERMANENTE"};
  return v;
}

const std::vector<std::string>& A_TRANS() {
  static const std::vector<std::string> v = {
      "SOC.VALORES EXTRA.", "DESACTIVADA", "AGRUP.INT.ECO./UTE",
      "AGRUP.EUROPEA I.E.", "ENTIDAD ZEC NO CON", "ENTIDAD ZEC CONSOL"};
  return v;
}

const std::vector<std::string>& A_COOPE() {
  static const std::vector<std::string> v = {"COOP.PROTEGIDA    ", "COOP.ESPEC.PROTEG.",
                                             "RESTO COOPERATIVAS"};
  return v;
}

}  // namespace store
