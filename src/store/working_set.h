#pragma once
// The declaration working set: the open company's balance sheet, profit and loss,
// distribution and credits summary (slot n of an array is element n - 1 here), and the regime
// variables and page-presence flags derived from its sections.

#include <string>
#include <vector>

#include "store/xbase/workspace.h"

namespace store {

struct WorkingSet {
  std::vector<double> A_ACTI1, A_PASI1, A_ACTI2, A_PASI2;  // balance sheet, current and previous year
  std::vector<double> A_RESU1, A_DIST1, A_RESU2, A_DIST2;  // profit and loss and distribution
  std::vector<double> A_DEDUC;                             // credits summary

  std::string M_REGTRIBU = "0";
  std::string M_REGDEDU[9] = {" ", " ", " ", " ", " ", " ", " ", " ", " "};  // M_REGDEDU1 .. 9
  std::string M_REGDEDUB = " ";
  std::string M_REGCONJU = " ";
  double M_TIPOCOOP = 0;
  std::string M_TIPOTRAN = "1";
  std::string M_REDUDIME = "0";
  double M_BASETRAN = 0, M_RESITRAN = 0, M_NORETRAN = 0, M_NOIDTRAN = 0;
  std::string M_REGFUSIO = " ", M_REGGRUPO = " ", M_RESERCAN = " ";

  // Empty arrays of their sizes and every flag at its start value.
  void reset() { *this = WorkingSet(); }

  WorkingSet()
      : A_ACTI1(21), A_PASI1(33), A_ACTI2(21), A_PASI2(33), A_RESU1(54), A_DIST1(13),
        A_RESU2(54), A_DIST2(13), A_DEDUC(33) {}
};

}  // namespace store

namespace store {

class Sections;

// Fills the working set from the company's sections; the register (EMPRE) is the current
// table afterwards. Locks nothing and writes nothing.
bool F_DATOSINI(Sections& sections, xbase::Workspace& db, WorkingSet& ws, int company);

}  // namespace store
