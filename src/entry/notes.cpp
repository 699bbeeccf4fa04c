/*
 * Describes the annual-report notes tables as data and drives their screens. Each section from
 * "M1" to "M6" is a list of pages, and each page is a list of rows: a row edits one numbered slot,
 * shows the sum of a slot range, or stores such a sum into a slot. F_CUEMEMOR loads the two years'
 * slot vectors, and F_MEMO1 shows and edits one page at a time on a copy. note_left, note_computed
 * and note_totals keep the derived slots and the painted totals current after each field. Pages
 * are built once by build_tables and reached through tables().
 */
#include "entry/notes.h"

#include <string>

#include "core/cp850.h"
#include "core/money.h"
#include "entry/accounts_data.h"
#include "shell/kit.h"
#include "shell/mask.h"

namespace entry {

namespace {

// Slots are numbered from 1, and an edited row reads and writes its own slot, so first and last
// repeat it.
NoteRow field(int row, int slot) { return {row, RowKind::Field, slot, slot, slot}; }
// A sum row has no slot of its own: note_value adds first to last each time the row is painted,
// and nothing is stored.
NoteRow sum(int row, int first, int last) { return {row, RowKind::Sum, 0, first, last}; }
// note_computed overwrites the slot with the sum of first to last, so the total is kept with the
// data. For example, stored(13, 24, 19, 23) keeps slot 24 equal to slots 19 to 23.
NoteRow stored(int row, int slot, int first, int last) { return {row, RowKind::Shown, slot, first, last}; }

// Fields on rows `from` to `to`, slots from `slot` on.
void fields(std::vector<NoteRow>& rows, int from, int to, int slot) {
  // Consecutive rows take consecutive slots: fields(r, 11, 14, 4) gives rows 11, 12, 13 and 14 the
  // slots 4, 5, 6 and 7.
  for (int r = from; r <= to; ++r) rows.push_back(field(r, slot++));
}

// label_first and label_last bound the rows that note_label numbers and paint_labels writes texts
// on; they can start above the first data row, for headings.
NotesPage page_of(std::vector<NoteRow> rows, int label_first, int label_last) {
  NotesPage p;
  p.rows = std::move(rows);
  p.label_first = label_first;
  p.label_last = label_last;
  return p;
}

// Fixed assets, one class a page: gross value, depreciation and impairment, each with its
// movements and its closing balance.
NotesPage m1_movements(int b) {
  std::vector<NoteRow> r;
  // With b = 11 the second class takes slots 12 to 22, so the three classes fill slots 1 to 33 and
  // the leases page starts at slot 34.
  fields(r, 7, 9, b + 1);
  r.push_back(sum(10, b + 1, b + 3));
  fields(r, 11, 14, b + 4);
  r.push_back(sum(15, b + 4, b + 7));
  fields(r, 16, 19, b + 8);
  r.push_back(sum(20, b + 8, b + 11));
  return page_of(r, 6, 20);
}

NotesPage m1_leases() {
  // Row 8 keeps slot 35 equal to slots 36 and 37, which are edited on rows 9 and 10 below it.
  NotesPage p = page_of({field(7, 34), stored(8, 35, 36, 37), field(9, 36), field(10, 37), field(11, 38),
                         field(12, 39)},
                        6, 12);
  // This page has a single year column, so note_totals and F_MEMO1 skip the previous year for it.
  p.previous_year = false;
  return p;
}

NotesPage m2_classes(int b) {
  std::vector<NoteRow> r;
  // Classes at b = 0, 6 and 12 take slots 1 to 18, which leaves slots 19 to 29 and 30 to 40 to the
  // two maturity pages.
  fields(r, 8, 10, b + 1);
  r.push_back(sum(11, b + 1, b + 3));
  fields(r, 15, 17, b + 4);
  r.push_back(sum(18, b + 4, b + 6));
  return page_of(r, 6, 18);
}

// Debts by maturity: slot b+24, the subtotal of the five yearly slots b+19 to b+23, is
// computed from them (shown and stored, never typed over its parts); slot b+29 totals b+24 to
// b+28. The subtotal comes first: the total takes it.
NotesPage m2_maturities(int b, int label_first) {
  std::vector<NoteRow> r;
  fields(r, 8, 12, b + 19);
  r.push_back(stored(13, b + 24, b + 19, b + 23));
  fields(r, 14, 17, b + 25);
  r.push_back(stored(18, b + 29, b + 24, b + 28));
  return page_of(r, label_first, 18);
}

NotesPage m3_pairs(int b) {
  return page_of({field(8, b + 1), field(9, b + 2), sum(10, b + 1, b + 2), field(14, b + 3), field(15, b + 4),
                  sum(16, b + 3, b + 4)},
                 6, 16);
}

NotesPage m3_reconciliation(int b) {
  std::vector<NoteRow> r;
  fields(r, 7, 11, b + 13);
  // Row 12 totals the two slots edited on rows 13 and 14 just below it, and row 16 totals all
  // eight slots from b+13 to b+20; with b = 8 those are slots 21 to 28.
  r.push_back(sum(12, b + 18, b + 19));
  r.push_back(field(13, b + 18));
  r.push_back(field(14, b + 19));
  r.push_back(field(15, b + 20));
  r.push_back(sum(16, b + 13, b + 20));
  return page_of(r, 5, 16);
}

NotesPage m5_related(int b) {
  return page_of({field(7, b + 1), sum(8, b + 2, b + 3), field(9, b + 2), field(10, b + 3), field(11, b + 4),
                  sum(12, b + 5, b + 6), field(13, b + 5), field(14, b + 6)},
                 6, 14);
}

std::vector<NotesTable> build_tables() {
  std::vector<NotesTable> t;
  t.push_back({"M1", "MP5", {m1_movements(0), m1_movements(11), m1_movements(22), m1_leases()}});
  t.push_back({"M2", "MP6",
               {m2_classes(0), m2_classes(6), m2_classes(12), m2_maturities(0, 5), m2_maturities(11, 6)}});
  t.push_back({"M3", "MP7",
               {m3_pairs(0), m3_pairs(4), m3_pairs(8), m3_reconciliation(0), m3_reconciliation(8),
                m3_reconciliation(16)}});
  {
    // Rows 6 and 7 sum slots 1 to 4 and 1 to 3, above the rows 8 to 11 that edit those slots; rows
    // 12 and 13 do the same for slots 5 to 8.
    std::vector<NoteRow> one = {sum(6, 1, 4), sum(7, 1, 3)};
    fields(one, 8, 11, 1);
    one.push_back(sum(12, 5, 8));
    one.push_back(sum(13, 5, 7));
    fields(one, 14, 17, 5);
    one.push_back(sum(18, 9, 10));
    fields(one, 19, 21, 9);
    NotesPage two = page_of({field(7, 13), field(8, 14), field(11, 15), field(12, 16), field(13, 17),
                             sum(14, 15, 17)},
                            5, 14);
    t.push_back({"M4", "MP10/11", {page_of(one, 6, 21), two}});
  }
  {
    std::vector<NoteRow> three;
    fields(three, 7, 13, 13);
    three.push_back(sum(14, 13, 19));
    t.push_back({"M5", "MP12/13", {m5_related(0), m5_related(6), page_of(three, 5, 14)}});
  }
  {
    NotesPage one = page_of({field(7, 1)}, 6, 11);
    // The skip is counted into note_label's numbering, so this page's first label row 6 gets
    // record 1 + 1 + 0 = 2.
    one.skip = 1;
    t.push_back({"M6", "MP15", {one}});
  }
  return t;
}

const std::vector<NotesTable>& tables() {
  // Built on first use and kept for the life of the program, so the pointers and references that
  // notes_table and notes_page return stay valid.
  static const std::vector<NotesTable> t = build_tables();
  return t;
}

// The totals of one table (F_MEMO11 to F_MEMO16 are this for their section).
void note_totals(shell::Context& ctx, std::string_view section, int page, std::string_view column,
                 NoteSlots& slots) {
  // The column "0" repaints both years, "1" only the current year and "2" only the previous year,
  // which a one-year page never has. Derived slots are recomputed first; only sum and shown rows
  // are painted.
  const NotesPage& p = notes_page(section, page);
  for (int c = 0; c < 2; ++c) {
    if (column != "0" && column != (c == 0 ? "1" : "2")) continue;
    if (c == 1 && !p.previous_year) continue;
    note_computed(section, page, slots[c]);
    for (const NoteRow& r : p.rows)
      if (r.kind != RowKind::Field) paint_computed(ctx, r.row, kYearColumn[c], note_value(slots[c], r));
  }
}

using Totals = void (*)(shell::Context&, int, std::string_view, NoteSlots&);
// Indexed by the section's second character minus '1': "M1" gives F_MEMO11 and "M6" gives
// F_MEMO16.
constexpr Totals kTotals[] = {F_MEMO11, F_MEMO12, F_MEMO13, F_MEMO14, F_MEMO15, F_MEMO16};

void paint_labels(shell::Context& ctx, std::string_view section, int page) {
  shell::FixedTexts* texts = ctx.texts;
  if (!texts || !texts->seek(section)) return;
  const NotesPage& p = notes_page(section, page);
  // Only the first page paints label record 0, the table's heading, on row 5; note_label also maps
  // page 1, row 5 to 0.
  if (page == 1) ctx.con.say(5, 1, text::pad(texts->line(), 78));
  int at = 0;
  for (int row = p.label_first; row <= p.label_last; ++row) {
    const int wanted = note_label(section, page, row);
    // Records are skipped until the count reaches the index note_label gives this row, and the
    // line then read is painted on it.
    for (; at < wanted; ++at) texts->skip();
    ctx.con.say(row, 1, text::pad(texts->line(), 78));
  }
}

void paint_title(shell::Context& ctx, const NotesTable& t, int page) {
  ctx.colour(shell::kTitleColour);
  // Row 3 is filled in the title colour with the first shade character, and the centred title is
  // then written over it.
  ctx.con.say(3, 1, std::string(78, shell::shade()[0]));
  ctx.colour(shell::kNormalColour);
  const std::string title = text::cp850(" 1.6.1.- MEMORIA ANUAL ") + std::string(t.title) + " (Pantalla " +
                            std::to_string(page) + "/" + std::to_string(t.pages.size()) + ") ";
  shell::F_CENTRA(ctx, 3, 1, 78, title);
}

}  // namespace

const NotesTable* notes_table(std::string_view section) {
  for (const NotesTable& t : tables())
    if (t.section == section) return &t;
  return nullptr;
}

const NotesPage& notes_page(std::string_view section, int page) {
  // The section must have a table, because the lookup result is dereferenced directly; a page
  // outside 1 to the page count makes at() throw std::out_of_range.
  return notes_table(section)->pages.at(static_cast<std::size_t>(page - 1));
}

double note_value(const std::vector<double>& slots, const NoteRow& row) {
  if (row.kind == RowKind::Sum) return slot_sum(slots, row.first, row.last);
  // Edited and shown rows read their own slot, rounded by money::cents; only sum rows add up a
  // range.
  return money::cents(slots.at(static_cast<std::size_t>(row.slot - 1)));
}

void note_computed(std::string_view section, int page, std::vector<double>& slots) {
  for (const NoteRow& r : notes_page(section, page).rows)
    if (r.kind == RowKind::Shown) slots.at(static_cast<std::size_t>(r.slot - 1)) = slot_sum(slots, r.first, r.last);
}

void note_left(std::string_view section, int page, int slot, std::vector<double>& slots) {
  for (const NoteCarry& c : notes_page(section, page).carries)
    if (slot >= c.first && slot <= c.last) slots.at(static_cast<std::size_t>(c.target - 1)) = slot_sum(slots, c.first, c.last);
  note_computed(section, page, slots);
}

// Label records are numbered across the whole table: page q starts after 1 plus the skip and the
// label row count of every earlier page. Rows outside the page's label range, and unknown
// sections, give -1.
int note_label(std::string_view section, int page, int row) {
  const NotesTable* t = notes_table(section);
  if (!t) return -1;
  if (page == 1 && row == 5) return 0;
  int base = 1;
  for (int q = 1; q < page; ++q) {
    const NotesPage& p = t->pages.at(static_cast<std::size_t>(q - 1));
    base += p.skip + p.label_last - p.label_first + 1;
  }
  const NotesPage& p = t->pages.at(static_cast<std::size_t>(page - 1));
  if (row < p.label_first || row > p.label_last) return -1;
  return base + p.skip + row - p.label_first;
}

int note_label_records(std::string_view section) {
  const NotesTable* t = notes_table(section);
  if (!t) return 0;
  const int last = static_cast<int>(t->pages.size());
  // The index of the last label on the last page, plus one, is the number of label records, record
  // 0 included. For M6 that is 1 + 1 + 5 + 1 = 8.
  return note_label(section, last, t->pages.back().label_last) + 1;
}

void F_MEMO11(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M1", page, column, slots);
}
void F_MEMO12(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M2", page, column, slots);
}
void F_MEMO13(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M3", page, column, slots);
}
void F_MEMO14(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M4", page, column, slots);
}
void F_MEMO15(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M5", page, column, slots);
}
void F_MEMO16(shell::Context& ctx, int page, std::string_view column, NoteSlots& slots) {
  note_totals(ctx, "M6", page, column, slots);
}

bool F_MEMO1(shell::Context& ctx, std::string_view section, int page, NoteSlots& slots, bool edit_first,
             bool& modified) {
  const NotesTable& t = *notes_table(section);
  const NotesPage& p = notes_page(section, page);
  // The section must be one of "M1" to "M6" for this index to fall inside kTotals.
  const Totals totals = kTotals[section[1] - '1'];
  ctx.con.clear(6, 1, 21, 78);
  paint_title(ctx, t, page);
  paint_labels(ctx, section, page);

  // Edits go to this copy, which replaces the caller's slots only when page_cycle reports the page
  // as edited; a page that was left drops them.
  NoteSlots copy = slots;
  // Both years' derived slots and totals are computed and painted before any field is read.
  totals(ctx, page, "0", copy);
  const int years = p.previous_year ? 2 : 1;
  // A slot another one's field changed is shown again where its own field stands.
  auto show_slot = [&ctx, &p, &copy](int c, int slot) {
    for (const NoteRow& r : p.rows)
      if (r.kind == RowKind::Field && r.slot == slot)
        ctx.con.say(r.row, kYearColumn[c], shell::mask::transform(copy[c][slot - 1], kAmountMask),
                    ctx.con.colours().unselected);
  };
  auto groups = [&] {
    for (const NoteRow& r : p.rows) {
      if (r.kind != RowKind::Field) continue;
      for (int c = 0; c < years; ++c) {
        // Each edited slot gets one field per year column, named after the year and the slot; for
        // example, A_MEMO2[5] is slot 5 of the previous year.
        std::string name = std::string(c == 0 ? "A_MEMO1" : "A_MEMO2") + "[" + std::to_string(r.slot) + "]";
        const int slot = r.slot;
        shell::F_GET(ctx, r.row, kYearColumn[c], shell::Var(name, copy[c][slot - 1]), std::string(kAmountMask),
                     {}, [&ctx, &p, &copy, section, page, c, slot, totals, show_slot] {
                       note_left(section, page, slot, copy[c]);
                       for (const NoteCarry& k : p.carries)
                         if (slot >= k.first && slot <= k.last) show_slot(c, k.target);
                       totals(ctx, page, c == 0 ? "1" : "2", copy);
                       return true;
                     });
      }
    }
    read_or_show(ctx);
  };

  switch (page_cycle(ctx, groups, edit_first)) {
    case PageEnd::Left: return false;
    case PageEnd::Viewed: return true;
    case PageEnd::Edited: break;
  }
  slots = copy;
  // modified is only ever set, never cleared, so a single edited page is enough for F_CUEMEMOR to
  // store the slots of every page.
  modified = true;
  return true;
}

void F_CUEMEMOR(shell::Context& ctx, std::string_view section) {
  const NotesTable* t = notes_table(section);
  if (!t) return;
  bool found = false;
  // Two records are read, the current year's and the previous year's, and each is padded with
  // zeros to kNoteSlots. When the section had no stored data, F_MEMO1 is asked to start the first
  // page in edit.
  std::vector<store::Values> records = ctx.sections().read_data(company(ctx), section, 2, kNoteSlots, &found);
  NoteSlots slots = {records.at(0), records.at(1)};
  for (auto& s : slots) s.resize(kNoteSlots, 0.0);
  bool modified = false;
  const int pages = static_cast<int>(t->pages.size());
  // Pages accepted before one that was left keep their values: they are stored too.
  for (int page = 1; page <= pages; ++page)
    if (!F_MEMO1(ctx, section, page, slots, page == 1 && !found, modified)) break;
  if (modified) store_data(ctx, section, {slots[0], slots[1]});
}

}  // namespace entry
