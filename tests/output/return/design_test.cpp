// The field check of the internet file against the agency's record design: every kind of
// fault a byte can make in a field, found and named with its page and box; and a file with
// such a value is refused whole.

#include "output/return/design.h"

#include <gtest/gtest.h>

#include <string>

#include "core/cp850.h"
#include "output/return/adjustment_companies.h"
#include "output/return/companies.h"
#include "output/return/credit_companies.h"
#include "output/return/internet_file.h"

namespace {

using namespace testing_return;
using output::ret::check_file;
using output::ret::F_CREAFICH;

std::string utf8(const std::string& cp850) { return text::utf8(cp850); }

// The small company's file, which holds pages "1 ", "2 ", "2A", "3 " ... "20", "D ".
std::string small_file() {
  const auto built = F_CREAFICH(small_company(), output::ret::kPageList);
  EXPECT_TRUE(built) << built.error();
  return built.value();
}

// The offset in `file` of position `pos` (1-based, from "<T") of the first record of page `tag`.
std::size_t at(const std::string& file, const std::string& tag, int pos) {
  const std::size_t start = file.find("<T200" + tag + ">");
  EXPECT_NE(start, std::string::npos) << tag;
  return start + static_cast<std::size_t>(pos - 1);
}

TEST(DesignCheck, TheDesignTableHoldsEveryPageTheFileCarries) {
  for (const output::ret::Page& p : output::ret::pages()) {
    const output::ret::DesignPage* d = output::ret::design_page(p.tag);
    ASSERT_NE(d, nullptr) << p.tag;
    // The design's length of a page record: tag 11, indicator 1, body, reserve, closing tag 12.
    EXPECT_EQ(d->total, 11 + 1 + p.body_length + (p.code == "14" ? 166 : 200) + 12) << p.tag;
  }
  // Box [00755] of page 16000 is an amount without a sign; [00552] of DID00 may carry one.
  const auto* p16 = output::ret::design_page("16000");
  bool found = false;
  for (std::size_t i = 0; i < p16->count; ++i)
    if (std::string(p16->fields[i].box) == "00755") found = p16->fields[i].type == 'U';
  EXPECT_TRUE(found);
}

TEST(DesignCheck, OneAlteredBytePerKindOfFieldIsNamedWithPageAndBox) {
  const std::string good = small_file();
  ASSERT_FALSE(check_file(good)) << utf8(check_file(good)->message());

  struct Case {
    const char* what;
    const char* tag;
    int pos;
    std::string bytes;
    std::string message;  // UTF-8
  };
  const Case cases[] = {
      // Page 20000 position 98, box [01245]: an amount without a sign ("Num").
      {"a sign in a box without one", "20000", 98, "N0000000000010000",
       "PÁGINA 20000 CASILLA [01245]: IMPORTE NEGATIVO EN CASILLA SIN SIGNO (N0000000000010000)"},
      // Page 03000 position 13: the first amount of the balance sheet, [00101], 50,000.00 as
      // 00000000005000000; its eighth character made a letter.
      {"a letter in an amount", "03000", 20, "A",
       "PÁGINA 03000 CASILLA [00101]: CARACTERES NO NUMÉRICOS EN CAMPO NUMÉRICO (0000000A005000000)"},
      // Page 01000 position 13: the kind of return, one of I, U, N, D, R, G, V, X.
      {"a kind of return the design does not list", "01000", 13, "Z",
       "PÁGINA 01000 POSICIÓN 13 (Tipo de declaración (Ver Nota*)): VALOR NO ADMITIDO (Z)"},
      {"a blank kind of return", "01000", 13, " ",
       "PÁGINA 01000 POSICIÓN 13 (Tipo de declaración (Ver Nota*)): VALOR NO ADMITIDO ()"},
      // Page 01000 position 232: the balance sheet model, 0 to 3.
      {"a model outside 0-3", "01000", 232, "5",
       "PÁGINA 01000 POSICIÓN 232 (Balance 0.No consta 1.Mod.normal 2.Mod.a...): VALOR NO ADMITIDO (5)"},
      // Page 02B00 position 2296: the date of the first signatory's powers, yyyymmdd.
      {"a day that does not exist", "02B00", 2296, "20230229",
       "PÁGINA 02B00 POSICIÓN 2296 (Declaración representantes legales entid...): FECHA QUE NO EXISTE (20230229)"},
      // Page 01000 position 14: the tax number, text in the agency's character set.
      {"a small letter in a text", "01000", 14, "b",
       "PÁGINA 01000 POSICIÓN 14 (Identificación - NIF): CARACTERES NO ADMITIDOS EN TEXTO (b12345678)"},
      // Page 02000 position 22: the first administrator's person type, F or J.
      {"a person type the design does not list", "02000", 22, "O",
       "PÁGINA 02000 POSICIÓN 22 (A. Relación de administradores. 1 - F/J): VALOR NO ADMITIDO (O)"},
      // Page 01000 position 163, box [00001]: a flag, one digit.
      {"a sign in a one-digit flag", "01000", 163, "N",
       "PÁGINA 01000 CASILLA [00001]: CARACTERES NO NUMÉRICOS EN CAMPO NUMÉRICO (N)"},
      // Page 01000 position 350: reserved for the agency, blank.
      {"something in a reserved field", "01000", 355, "X",
       "PÁGINA 01000 POSICIÓN 350 (RESERVADO PARA LA A.E.A.T. (Dejar en bla...): CAMPO RESERVADO NO VACÍO (     X)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = good;
    file.replace(at(file, c.tag, c.pos), c.bytes.size(), c.bytes);
    const auto fault = check_file(file);
    ASSERT_TRUE(fault);
    EXPECT_EQ(utf8(fault->message()), c.message);
  }
}

TEST(DesignCheck, AFileWithANegativeAmountInABoxWithoutASignIsNotBuilt) {
  // The credit company's pending credit line of "D1" value 4 stored negative (-100.00), as
  // older tables may hold it: the line reaches box [00755] of page 16000 (pending at the
  // start), which has no sign in the design. Typed as 100.00, the file is built.
  Company c = credit_company();
  ASSERT_EQ(c.data["D1"][0][3], -100.00);
  const auto built = F_CREAFICH(c, output::ret::kPageList);
  ASSERT_FALSE(built);
  EXPECT_EQ(utf8(built.error()),
            "PÁGINA 16000 CASILLA [00755]: IMPORTE NEGATIVO EN CASILLA SIN SIGNO (N0000000000010000)");
  c.data["D1"][0][3] = 100.00;
  EXPECT_TRUE(F_CREAFICH(c, output::ret::kPageList));
}

TEST(DesignCheck, KindOfReturnAndPaymentModeFollowResultAndBankData) {
  // Page 01000 position 13 and page DID00: the refund's kind (position 190), the payment's
  // mode (position 254).
  struct Case {
    double result;
    bool bank, cash, renounce;
    char kind, refund, payment;
  };
  const Case cases[] = {
      {1234.56, false, false, false, 'I', ' ', 'I'},  // to pay, no account: paid in
      {1234.56, true, false, false, 'U', ' ', 'U'},   // to pay from the account
      {1234.56, true, true, false, 'I', ' ', 'I'},    // to pay in cash though an account is given
      {0.00, true, false, false, 'N', ' ', ' '},      // nothing to pay or refund
      {-500.00, true, false, false, 'D', 'D', ' '},   // refund into the account
      {-500.00, true, false, true, 'R', 'R', ' '},    // refund renounced
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.result);
    Company c = small_company();
    with_payment(c, k.result, k.bank, k.cash, k.renounce);
    const auto built = F_CREAFICH(c, output::ret::kPageList);
    ASSERT_TRUE(built) << utf8(built.error());
    const std::string& f = built.value();
    EXPECT_EQ(f[at(f, "01000", 13)], k.kind);
    EXPECT_EQ(f[at(f, "DID00", 190)], k.refund);
    EXPECT_EQ(f[at(f, "DID00", 254)], k.payment);
  }
  // A refund with no account to pay it into cannot be filed.
  Company c = small_company();
  with_payment(c, -500.00, false);
  const auto built = F_CREAFICH(c, output::ret::kPageList);
  ASSERT_FALSE(built);
  EXPECT_NE(utf8(built.error()).find("DEVOLUCIÓN SIN CUENTA BANCARIA"), std::string::npos);
}

}  // namespace
