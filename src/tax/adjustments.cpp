#include "tax/adjustments.h"

#include <algorithm>

#include "core/money.h"

namespace tax {

using money::cents;

namespace {

// Slot n of a page.
double& at(Slots& s, int n) { return s[n - 1]; }
double at(const Slots& s, int n) { return s[n - 1]; }

// Slots from..to, each rounded to cents, and their sum rounded.
double sum(const Slots& s, int from, int to) {
  double total = 0;
  for (int k = from; k <= to; ++k) total += cents(at(s, k));
  return cents(total);
}

std::vector<AdjustLine> lines(int first, int last, int row_of_first, bool (*increase)(int),
                              bool (*decrease)(int)) {
  std::vector<AdjustLine> out;
  for (int k = first; k <= last; ++k) out.push_back({k, row_of_first + k - first, increase(k), decrease(k)});
  return out;
}

std::vector<AdjustLine> first_page() {
  // Line 2 turns the result into the result before tax on row 7; row 8 shows that subtotal.
  std::vector<AdjustLine> out = {{2, 7, true, true}};
  for (int k = 3; k <= 14; ++k) out.push_back({k, k + 6, true, true});
  return out;
}

double positive(double x) { return x > 0 ? x : 0; }

}  // namespace

const std::vector<AdjustLine>& adjust_lines(int page) {
  static const std::vector<AdjustLine> pages[5] = {
      first_page(),
      lines(2, 16, 6, [](int k) { return k != 8; }, [](int k) { return k <= 8 || k == 13 || k == 16; }),
      lines(2, 16, 6, [](int k) { return k <= 8 || k >= 11; }, [](int) { return true; }),
      lines(2, 16, 6, [](int) { return true; }, [](int k) { return k != 3; }),
      lines(2, 10, 6, [](int k) { return k >= 3; }, [](int) { return true; }),
  };
  return pages[page - 1];
}

double result_before_tax(const Slots& s) { return cents(cents(at(s, 1)) + cents(at(s, 2)) - cents(at(s, 22))); }

void F_AJUST_1(int page, Slots& s) {
  if (page == 1) {
    at(s, 38) = sum(s, 3, 14);
    at(s, 39) = sum(s, 23, 34);
    at(s, 40) = cents(result_before_tax(s) + at(s, 38) - at(s, 39));
  } else {
    at(s, 38) = sum(s, 2, 16);
    at(s, 39) = sum(s, 22, 36);
    at(s, 40) = cents(cents(at(s, 1)) + at(s, 38) - at(s, 39));
  }
}

void carry(Running& run, int page, const Slots& s, bool cooperative) {
  run.M_DIFER1 = cents(run.M_DIFER1 + at(s, 38));
  run.M_DIFER2 = cents(run.M_DIFER2 + at(s, 39));
  run.M_DIFER3 = cents(at(s, 40));
  if (page == 1 && cooperative) {
    run.M_POSISOC = cents(at(s, 2));
    run.M_NEGISOC = cents(at(s, 22));
  }
}

double offset_minimum(int days) { return cents(1000000.00 * days / 365); }

TurnoverBand turnover_band(double turnover) {
  const double t = cents(turnover);
  if (t >= 60000000.00) return TurnoverBand::From60M;
  if (t >= 20000000.00) return TurnoverBand::From20To60M;
  return TurnoverBand::Below20M;
}

TurnoverBand company_band(const store::WorkingSet& ws) { return turnover_band(ws.A_RESU2[0]); }

int offset_percentage(TurnoverBand band) {
  switch (band) {
    case TurnoverBand::From60M: return 25;
    case TurnoverBand::From20To60M: return 50;
    case TurnoverBand::Below20M: break;
  }
  return 70;
}

void prepare_final(Slots& s, const Running& run, double available, const FinalTerms& t) {
  at(s, 1) = run.M_DIFER3;
  // No percentage typed: the one the law sets for the company's turnover band, so that the
  // page is computed with the percentage it will store.
  if (at(s, 6) == 0) at(s, 6) = offset_percentage(t.band);
  if (!t.cooperative) {
    at(s, 21) = cents(available);
    at(s, 19) = at(s, 23) = at(s, 27) = 0;
  } else {
    at(s, 17) = at(s, 21) = at(s, 25) = 0;
    // The cooperative's reduction is half of what it allocates to its compulsory reserve
    // fund; without that allocation nothing is proposed.
    if (at(s, 19) == 0 && t.reserve_allocation > 0) at(s, 19) = cents(t.reserve_allocation / 2);
  }
}

bool F_AJUST_2(Slots& s, char code, const FinalTerms& t, FinalStages* stages) {
  FinalStages shown;
  const double M = offset_minimum(t.days);
  for (double& x : s) x = cents(x);

  // The base after the increases and the decrease of row 6.
  at(s, 38) = cents(at(s, 15) + at(s, 18));
  at(s, 39) = at(s, 16);
  at(s, 40) = cents(at(s, 1) + at(s, 38) - at(s, 39));

  // The decrease limited to the base.
  at(s, 28) = at(s, 20) > 0 && at(s, 40) > 0 ? std::min(at(s, 20), at(s, 40)) : 0;
  at(s, 24) = at(s, 28);
  at(s, 39) = cents(at(s, 39) + at(s, 28));
  at(s, 40) = cents(at(s, 40) - at(s, 28));

  // Cooperatives: the reduction typed or proposed, applied up to half the base.
  if (t.cooperative) {
    const double half = at(s, 40) > 0 ? cents(at(s, 40) / 2) : 0;
    at(s, 27) = std::min(positive(at(s, 19)), half);
    at(s, 23) = at(s, 27);
    at(s, 39) = cents(at(s, 39) + at(s, 27));
    at(s, 40) = cents(at(s, 40) - at(s, 27));
  }
  shown.limited = at(s, 40);

  // The three reductions of rows 11 to 13, jointly at most 10 % of the base.
  at(s, 4) = positive(at(s, 3));
  at(s, 30) = positive(at(s, 29));
  at(s, 42) = positive(at(s, 41));
  if (at(s, 40) > 0) {
    const double C = cents(at(s, 40) * 0.10);
    at(s, 4) = std::min(at(s, 4), C);
    at(s, 30) = std::min(at(s, 30), cents(C - at(s, 4)));
    at(s, 42) = std::min(at(s, 42), cents(C - at(s, 4) - at(s, 30)));
  } else {
    at(s, 4) = at(s, 30) = at(s, 42) = 0;
  }

  // The offset of earlier years' negative bases. The whole amount available is claimed again
  // whenever another field is left; a claim above it is put back to it.
  bool claim_put_back = false;
  if (!t.cooperative) {
    if (code == '7' && at(s, 17) > at(s, 21)) {
      at(s, 17) = at(s, 21);
      claim_put_back = true;
    }
    if (code != '7') at(s, 17) = at(s, 21);
    if (at(s, 17) < 0) at(s, 17) = 0;
    const double B = at(s, 40);
    if (B > 0) {
      // The law's limit: the debt-relief income in full, and of the rest of the base the
      // greater of its percentage and the amount offset in any case.
      const double Q = positive(at(s, 5));
      const double L = cents(Q + std::max(cents((B - Q) * at(s, 6) / 100), M));
      at(s, 17) = std::min({at(s, 17), B, L});
      // The offset takes what the reductions of rows 11 to 13 leave of the base, never more:
      // a positive base does not turn negative through it.
      const double room = positive(cents(B - at(s, 4) - at(s, 30) - at(s, 42)));
      at(s, 25) = std::min(at(s, 17), room);
    } else {
      at(s, 17) = at(s, 25) = 0;
    }
  } else {
    at(s, 25) = 0;
  }
  at(s, 40) = cents(at(s, 40) - cents(at(s, 4) + at(s, 30) + at(s, 42) + at(s, 25)));
  shown.offset = at(s, 40);

  // The four pairs of the last rows: reductions of a positive base, capped together at 10 %
  // of it and at the prorated minimum; additions of a base that is not positive, up to 0.
  static constexpr int kAdd[4] = {7, 31, 43, 47};
  for (int k : kAdd) {
    at(s, k) = positive(at(s, k));
    at(s, k + 1) = positive(at(s, k + 1));
  }
  double taken = 0;
  shown.pairs_reduce = at(s, 40) > 0;
  if (shown.pairs_reduce) {
    const double C = cents(at(s, 40) * 0.10);
    for (int k : kAdd) {
      at(s, k + 2) = 0;
      at(s, k + 3) = std::min({at(s, k + 1), cents(C - taken), cents(M - taken)});
      taken = cents(taken + at(s, k + 3));
    }
  } else {
    const double room = -at(s, 40);
    for (int k : kAdd) {
      at(s, k + 3) = 0;
      at(s, k + 2) = std::min(at(s, k), cents(room - taken));
      taken = cents(taken + at(s, k + 2));
    }
  }
  at(s, 40) = cents(at(s, 40) + cents(at(s, 9) - at(s, 10) + at(s, 33) - at(s, 34) + at(s, 45) - at(s, 46) +
                                      at(s, 49) - at(s, 50)));
  if (stages) *stages = shown;
  return !claim_put_back;
}

}  // namespace tax
