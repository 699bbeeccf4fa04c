#include "review/lines.h"

#include <gtest/gtest.h>

#include "console/keys.h"
#include "core/cp850.h"
#include "shell/screen_fixture.h"

namespace {

using review::F_ALFAMIN;
using review::Lines;
using review::Output;

TEST(ReviewText, WindowsCodePageConversion) {
  // Pérdidas: é (130) is 233; Año: ñ (164) is 241; the caret (94) is a blank; the blanks on
  // the right go, those on the left stay.
  EXPECT_EQ(F_ALFAMIN(text::cp850("Pérdidas")), "P\xE9rdidas");
  EXPECT_EQ(F_ALFAMIN(text::cp850("  Año   ")), "  A\xF1o");
  EXPECT_EQ(F_ALFAMIN(text::cp850("ÑÇç áíóú")), "\xD1\xC7\xE7 \xE1\xED\xF3\xFA");
  EXPECT_EQ(F_ALFAMIN("a`b{c|d}e~f[g]h_i\\j"), "a b c d e f[g]h_i\\j");
  // Every accented capital as its Windows byte: Á (cp850 181) 0xC1, É (144) 0xC9, Í (214)
  // 0xCD, Ó (224) 0xD3, Ú (233) 0xDA, Ü (154) 0xDC, À (183) 0xC0, È (212) 0xC8, Ì (222)
  // 0xCC, Ò (227) 0xD2, Ù (235) 0xD9; the ordinal signs º (167) 0xBA and ª (166) 0xAA.
  EXPECT_EQ(F_ALFAMIN(text::cp850("ÁREA^2")), "\xC1REA 2");
  EXPECT_EQ(F_ALFAMIN(text::cp850("ÁÉÍÓÚÜÀÈÌÒÙ")), "\xC1\xC9\xCD\xD3\xDA\xDC\xC0\xC8\xCC\xD2\xD9");
  EXPECT_EQ(F_ALFAMIN(text::cp850("GARCÍA PÉREZ, JOSÉ; Nº 3, 1ª")), "GARC\xCD" "A P\xC9REZ, JOS\xC9; N\xBA 3, 1\xAA");
  // ƒ (159) has its own byte in the Windows code page, 0x83; the dotless ı (213), which it
  // lacks, and the line characters are blanks.
  EXPECT_EQ(F_ALFAMIN(std::string("\x9F\xD5x")), "\x83 x");
  EXPECT_EQ(F_ALFAMIN(text::cp850("║═a")), "  a");
}

// Fixed texts of one block whose lines read "LINEA 1", "LINEA 2", ...
struct Desk : testing_screen::Screen {
  testing_screen::Blocks blocks{"12"};
  Lines lines;
  Desk() {
    ctx.texts = &blocks;
    blocks.seek("12");
  }
};

TEST(ReviewLines, ValuesOverTheTextLines) {
  Desk d;
  d.lines.MLIN = 2;
  // One line down with the result at column 66 (no text: the block's key record stays); the
  // next record, a blank line, with a zero (its column stays blank) and a wide amount, which
  // takes the mask with one thousands separator; the next record, the block's first text
  // line, with a zero that must show.
  review::F_VISSO(d.ctx, d.lines, 0, 1, 66, value::Value(1234.5));
  review::F_VISSO(d.ctx, d.lines, 1, 1, 53, value::Value(0.0));
  review::F_VISSO(d.ctx, d.lines, 0, 0, 66, value::Value(123456789.00));
  review::F_VISSO(d.ctx, d.lines, 1, 1, 66, value::Value("            0"));
  EXPECT_EQ(d.lines.MLIN, 5);
  EXPECT_EQ(d.row(3).substr(66), "     1,234.50");
  EXPECT_EQ(d.row(4).substr(53, 13), std::string(13, ' '));
  EXPECT_EQ(d.row(4).substr(66), "123456,789.00");
  EXPECT_EQ(d.row(5).substr(1, 10), "12 linea 1");
  EXPECT_EQ(d.row(5).substr(66), "            0");
}

TEST(ReviewLines, TheTextFileKeepsValuesWithinColumn66) {
  Desk d;
  d.lines.output = Output::TextFile;
  d.ctx.printer.set_memory();
  // A blank record with -7.25 at 66; then 1.00 asked at 70, written at 66; then the block's
  // first text line, converted, from column 1.
  review::F_VISSO(d.ctx, d.lines, 1, 1, 66, value::Value(-7.25));
  review::F_VISSO(d.ctx, d.lines, 0, 1, 70, value::Value(1.00));
  review::F_VISSO(d.ctx, d.lines, 1, 1, 0, value::Value(0.0));
  review::flush_line(d.ctx, d.lines);
  const std::string file = d.ctx.printer.take();
  EXPECT_EQ(file, "\r\n" + std::string(66, ' ') + "        -7.25" + "\r\n" + std::string(66, ' ') +
                      "         1.00" + "\r\n" + " 12 linea 1");
}

TEST(ReviewLines, PausesBetweenBlocksAndEndStops) {
  Desk d;
  d.lines.MLIN = 10;
  d.con.say(15, 1, "OLD");
  d.type("x").keys({console::key::kEnd});
  EXPECT_FALSE(review::F_CORTAR(d.ctx, d.lines));
  EXPECT_EQ(d.row(15), "") << "the rows below the last one written are cleared";
  EXPECT_EQ(d.lines.MLIN, 2);
  EXPECT_TRUE(review::F_CORTAR(d.ctx, d.lines));
  EXPECT_TRUE(d.lines.ended);
  Lines printing;
  printing.output = Output::Printer;
  EXPECT_FALSE(review::F_CORTAR(d.ctx, printing));
}

}  // namespace
