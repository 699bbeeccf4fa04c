#include "entry/list_editor.h"

#include <cstdlib>

#include "entry/entry.h"
#include "shell/calculator.h"
#include "console/keys.h"
#include "core/cp850.h"
#include "shell/kit.h"
#include "shell/mask.h"
#include "core/money.h"
#include "store/codes.h"
#include "store/tables.h"

namespace entry {

using shell::Context;
using shell::F_GET;
using shell::Var;
using value::Value;
namespace key = console::key;

namespace {

bool is_number(const ListField& f) {
  return f.kind == ListFieldKind::Number || f.kind == ListFieldKind::Computed;
}

bool blank(const Value& v) { return v.is_text() ? text::trim(v.text()).empty() : v.number() == 0; }

// Whether a number can be written in the field's stored width.
bool fits(const ListField& f, double v) {
  return money::str(v, f.width, f.decimals).find('*') == std::string::npos;
}

constexpr int kTop = 8, kRows = 10;  // the list window: rows 8 to 17

}  // namespace

bool ListEntry::empty() const { return values.empty() || blank(values[0]); }

ListEntry empty_entry(const ListKind& kind) {
  ListEntry e;
  for (const ListField& f : kind.fields)
    e.values.push_back(is_number(f) ? Value(0.0) : Value(std::string(f.width, ' ')));
  e.second = std::string(store::kTextoWidth, ' ');
  return e;
}

std::vector<ListEntry> load_entries(const ListKind& kind, const std::vector<std::string>& records,
                                    const std::vector<bool>& deleted) {
  std::vector<ListEntry> out;
  const std::size_t step = kind.two_records ? 2 : 1;
  for (std::size_t r = 0; r < records.size(); r += step) {
    const std::string line = text::pad(records[r], store::kTextoWidth);
    if (deleted[r] || text::trim(line.substr(0, 78)).empty()) continue;
    ListEntry e;
    for (const ListField& f : kind.fields) {
      std::string part = line.substr(f.from - 1, f.width);
      if (is_number(f)) e.values.emplace_back(money::round_to(std::atof(part.c_str()), f.decimals));
      else e.values.emplace_back(text::pad(part, f.width));
    }
    e.second = text::pad(r + 1 < records.size() && kind.two_records ? records[r + 1] : "", store::kTextoWidth);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::string> entry_records(const ListKind& kind, const ListEntry& e, bool first) {
  std::string line(store::kTextoWidth, ' ');
  for (std::size_t i = 0; i < kind.fields.size(); ++i) {
    const ListField& f = kind.fields[i];
    if (f.footer_row && !first) continue;  // the company's values go with the first entry only
    std::string part;
    if (is_number(f)) {
      double v = e.values[i].number();
      part = v == 0 || !fits(f, v) ? std::string(f.width, ' ') : money::str(v, f.width, f.decimals);
    } else {
      part = text::pad(e.values[i].text(), f.width);
    }
    line.replace(f.from - 1, f.width, part);
  }
  std::vector<std::string> out{line};
  if (kind.two_records) out.push_back(text::pad(e.second, store::kTextoWidth));
  return out;
}

MemberShares member_shares(const ListKind& kind, const std::vector<ListEntry>& entries) {
  MemberShares s;
  if (!kind.members) return s;
  const std::size_t share = kind.fields.size() - 1, residence = 3;
  for (const ListEntry& e : entries) {
    if (e.empty()) continue;
    const std::string& r = e.values[residence].text();
    if (r == "R") s.residents += e.values[share].number();
    if (r == "X") s.non_residents += e.values[share].number();
  }
  s.residents = std::clamp(money::round_to(s.residents, 4), 0.0, 100.0);
  s.non_residents = std::clamp(money::round_to(s.non_residents, 4), 0.0, 100.0);
  if (s.residents + s.non_residents > 100) s.non_residents = money::round_to(100 - s.residents, 4);
  s.unidentified = money::round_to(100 - s.residents - s.non_residents, 4);
  return s;
}

namespace {

// One run of the editor on one list.
class Editor {
 public:
  Editor(Context& ctx, const ListKind& kind) : ctx_(ctx), kind_(kind) {}
  bool run(std::string_view block, bool force_store);

 private:
  int row_of(int index) const { return kTop + index - top_; }
  void clear_row(int row);
  void paint_row(int index);
  void paint_window();
  void paint_members_footer();
  double imputed(double share) const { return money::cents(ctx_.ws.M_BASETRAN * share / 100); }
  double shares_total() const;
  bool edit_entries();   // false on Escape
  bool edit_entry();     // false on Escape
  std::size_t first_refused() const;  // the first field after the key whose check fails; 0 none
  bool footer(bool edit);  // false on Escape
  int first_stored() const;  // the first entry that is not empty; -1 none
  void move();
  void store();
  void add_field(std::size_t i, int row, int col);
  bool acceptable(std::size_t i) const;  // the field's check, without a sound
  bool check(std::size_t i);
  bool role_entered();
  bool role_left(const Var& var);
  void close_windows();
  void capture_movement_keys(bool on);

  Context& ctx_;
  const ListKind& kind_;
  std::vector<ListEntry> entries_;
  std::vector<Value> company_;  // the company's values of the footer (by field index)
  int top_ = 0;      // the entry on the window's first row
  int current_ = 0;  // the entry being edited
  int captured_ = 0;  // the movement key taken in the key field
  std::size_t resume_at_ = 0;  // the field the entry's reading starts from
  console::Region blank_row_;
  std::size_t base_windows_ = 0;
  bool loaded_empty_ = false;  // the section held no entry when the list was opened
};

void Editor::clear_row(int row) {
  console::Region r = blank_row_;
  r.top = r.bottom = row;
  ctx_.con.restore(r);
}

void Editor::paint_row(int index) {
  const int row = row_of(index);
  if (row < kTop || row >= kTop + kRows) return;
  clear_row(row);
  if (index >= static_cast<int>(entries_.size()) || entries_[index].empty()) return;
  ctx_.colour(shell::kTitleColour);
  for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
    const ListField& f = kind_.fields[i];
    if (f.footer_row) continue;
    const Value& v = entries_[index].values[i];
    ctx_.con.say(row, f.col, is_number(f) ? shell::mask::transform(v, f.mask) : text::pad(v.text(), f.width));
  }
  ctx_.colour(shell::kNormalColour);
}

void Editor::paint_window() {
  for (int i = top_; i < top_ + kRows; ++i) paint_row(i);
}

double Editor::shares_total() const {
  double total = 0;
  for (const ListEntry& e : entries_)
    if (!e.empty()) total += e.values.back().number();
  return money::round_to(total, 4);
}

void Editor::paint_members_footer() {
  const double unidentified = money::round_to(100 - shares_total(), 4);
  double amount = 0;
  if (unidentified > 0) {
    amount = ctx_.ws.M_BASETRAN;
    for (const ListEntry& e : entries_)
      if (!e.empty()) amount -= e.values[6].number();
    amount = money::cents(amount);
  }
  ctx_.colour(shell::kTitleColour);
  ctx_.con.say(19, 24, "SOCIOS NO IDENTIFICADOS");
  ctx_.con.say(19, 57, shell::mask::transform(amount, "99999,999.99"));
  ctx_.con.say(19, 70, shell::mask::transform(unidentified, "999.9999"));
  ctx_.colour(shell::kNormalColour);
}

bool Editor::acceptable(std::size_t i) const {
  const ListField& f = kind_.fields[i];
  const Value& v = entries_[current_].values[i];
  if (f.kind == ListFieldKind::Role)
    return v.text().size() == 1 && std::string_view("1234567890 R").find(v.text()) != std::string_view::npos;
  if (f.letters && std::string_view(f.letters).find(v.text()) == std::string_view::npos) return false;
  if (f.inside && std::string_view(f.inside).find(v.text()) == std::string_view::npos) return false;
  if (is_number(f) && !fits(f, v.number())) return false;
  if (kind_.members && i + 1 == kind_.fields.size()) {
    const double share = v.number();
    return share >= 0 && share <= 100 && shares_total() <= 100;
  }
  return true;
}

bool Editor::check(std::size_t i) {
  const bool ok = acceptable(i);
  if (ok && kind_.members && i + 1 == kind_.fields.size()) {
    // The member's imputed amount follows the share.
    entries_[current_].values[6] = imputed(entries_[current_].values[i].number());
    ctx_.colour(shell::kTitleColour);
    ctx_.con.say(row_of(current_), 57, shell::mask::transform(entries_[current_].values[6], "99999,999.99"));
    ctx_.colour(shell::kNormalColour);
    paint_members_footer();
  }
  if (!ok) ctx_.warn();
  return ok;
}

bool Editor::role_entered() {
  shell::clear_message(ctx_);
  ctx_.con.say(23, 4, "Cargo s/ Tabla");
  shell::F_ABRECUAD(ctx_, 5, 62, 22, 79, "TABLA DE CARGOS");
  const char* codes = "1234567890";
  for (int k = 0; k < 10; ++k) {
    ctx_.con.say(8 + k, 63, std::string(1, codes[k]));
    ctx_.con.say(8 + k, 65, store::A_CARGO()[k == 9 ? 9 : k]);
  }
  ctx_.con.say(18, 65, store::A_CARGO()[10]);
  ctx_.con.say(19, 63, "R");
  ctx_.con.say(19, 65, store::A_CARGO()[11]);
  return true;
}

bool Editor::role_left(const Var& var) {
  const std::string code = var.get().text();
  if (code.size() != 1 || std::string_view("1234567890 R").find(code) == std::string_view::npos) {
    ctx_.warn();
    return false;
  }
  shell::F_CIERCUAD(ctx_);
  shell::F_ABRECUAD(ctx_, 7, 48, 22, 79, " DATOS DEL CARGO ");
  std::string& second = entries_[current_].second;
  ctx_.con.say(11, 49, "Cargo   :");
  ctx_.con.say(11, 59, code.size() == 1 ? store::role_text(code[0]) : std::string());
  const char* labels[] = {"Fecha    ", "Duración ", "Notaría  ", "Domicilio", "Provincia"};
  for (int i = 0; i < 5; ++i) ctx_.con.say(12 + i, 49, text::cp850(labels[i]));
  value::Date date = value::Date::parse_dmy(second.substr(0, 8)).value_or(value::Date{});
  std::string duration = second.substr(8, 2), notary = second.substr(10, 15),
              province = second.substr(36, 2), address = second.substr(38, 15);
  bool editable = false;
  const bool confirm = ctx_.form.confirm;
  // Escape closes this window only: it discards what was typed in it and the list goes on.
  ctx_.form.bind(key::kEscape, shell::F_SETVALID);
  for (;;) {
    ctx_.M_ULTIMA_T = 0;
    F_GET(ctx_, 12, 59, Var("MFECHA", date), "");
    F_GET(ctx_, 13, 59, Var("MDURACION", duration), "!!");
    F_GET(ctx_, 14, 59, Var("MNOTARIA", notary), std::string(15, '!'));
    F_GET(ctx_, 15, 59, Var("MDOMICILIO", address), std::string(15, '!'));
    F_GET(ctx_, 16, 59, Var("MPROVINCIA", province), "99");
    if (editable) ctx_.form.read(ctx_);
    else ctx_.form.clear();
    if (ctx_.M_ULTIMA_T == key::kEscape) break;
    ctx_.form.confirm = false;
    ctx_.warn();
    ctx_.con.say(21, 50, text::cp850("¿VALE?  [ ] [+] Rev./[-] No"));
    std::string answer = " ";
    F_GET(ctx_, 21, 59, Var("MVALE", answer), "#", {},
          [this, &answer] { return shell::F_MENU(ctx_, answer, " +-"); });
    ctx_.form.read(ctx_);
    ctx_.form.confirm = confirm;
    if (ctx_.M_ULTIMA_T == key::kEscape || answer == "-") break;
    if (answer == "+") {
      editable = true;
      continue;
    }
    if (editable) {
      // Positions 26 to 36 and 54 to 78 are kept as they were.
      std::string rebuilt = second;
      rebuilt.replace(0, 8, date.dmy());
      rebuilt.replace(8, 2, text::pad(duration, 2));
      rebuilt.replace(10, 15, text::pad(notary, 15));
      rebuilt.replace(36, 2, text::pad(province, 2));
      rebuilt.replace(38, 15, text::pad(address, 15));
      second = rebuilt;
    }
    break;
  }
  ctx_.form.confirm = confirm;
  ctx_.form.bind(key::kEscape, shell::F_ESCAPE);
  shell::F_CIERCUAD(ctx_);
  return true;
}

// While the cursor is in the key field, "-" and the movement keys are taken over: the key is
// remembered and the field is left as with Enter, so that its check still runs. "-" leaves the
// list only as the first key in the field; after other keys it is a hyphen of the text
// ("VENTA - REPARACION").
void Editor::capture_movement_keys(bool on) {
  for (int k : {int{'-'}, key::kDown, key::kUp, key::kPageDown, key::kPageUp}) {
    if (!on) {
      ctx_.form.unbind(k);
      continue;
    }
    ctx_.form.bind(k, [this](Context& c) {
      if (c.con.last_key() == '-' && c.form.keys_before() > 0) {
        c.form.pass_key();
        return;
      }
      // The keys typed ahead are kept: they belong to the entry the cursor goes to.
      captured_ = c.M_ULTIMA_T = c.con.last_key();
      c.form.leave_field();
    });
  }
}

void Editor::add_field(std::size_t i, int row, int col) {
  const ListField& f = kind_.fields[i];
  Value& v = entries_[current_].values[i];
  const std::string name = "A_VAR" + std::to_string(i + 1);
  const std::string mask = is_number(f) ? f.mask : std::string(f.width, '!');
  // When the reading resumes at a refused field, the fields before it are passed over until
  // the cursor has reached it; afterwards the arrows reach them again.
  auto from_resume = [this, i](std::function<bool()> when) -> std::function<bool()> {
    return [this, i, when] {
      if (i < resume_at_) return false;
      resume_at_ = 0;
      return when();
    };
  };
  if (i == 0) {
    F_GET(ctx_, row, col, Var(name, v), mask,
          from_resume([this] {
            ctx_.con.say(21, 4, text::cp850("Movimiento Pantalla : [Flechas : Arr./Aba.] / [Av.Pág.] / [Re.Pág.]"));
            shell::clear_message(ctx_);
            ctx_.con.say(23, 4, "En blanco borra. [-] Salir");
            captured_ = 0;
            capture_movement_keys(true);
            return true;
          }),
          [this, name, &v] {
            capture_movement_keys(false);
            if (kind_.fields[0].nif && !blank(v) && !shell::F_NIF(ctx_, Var(name, v))) {
              captured_ = 0;  // the movement waits for a valid number
              capture_movement_keys(true);
              return false;
            }
            if (blank(v) || captured_) ctx_.form.end_read();
            return true;
          });
    return;
  }
  if (f.kind == ListFieldKind::Role) {
    F_GET(ctx_, row, col, Var(name, v), "!", from_resume([this] { return role_entered(); }),
          [this, name, &v] { return role_left(Var(name, v)); });
    return;
  }
  F_GET(ctx_, row, col, Var(name, v), mask,
        from_resume([this, &f] {
          if (f.calculator) {
            shell::F_WHEN(ctx_, 1, f.converter ? "[+] Calculadora; [/] Conversor Euros" : "[+] Calculadora ");
            ctx_.form.bind('+', shell::F_CALCULA);
            if (f.converter) ctx_.form.bind('/', shell::F_CALCEUR);
          } else {
            shell::F_WHEN(ctx_, f.help ? 1 : 0, f.help ? text::cp850(f.help) : "");
          }
          return true;
        }),
        [this, i] {
          ctx_.form.unbind('+');
          ctx_.form.unbind('/');
          return check(i);
        });
}

void Editor::close_windows() {
  while (ctx_.A_VENTANA.size() > base_windows_) shell::F_CIERCUAD(ctx_);
}

std::size_t Editor::first_refused() const {
  for (std::size_t i = 1; i < kind_.fields.size(); ++i) {
    const ListField& f = kind_.fields[i];
    if (!f.footer_row && f.kind != ListFieldKind::Computed && !acceptable(i)) return i;
  }
  return 0;
}

bool Editor::edit_entry() {
  const int row = row_of(current_);
  resume_at_ = 0;
  for (;;) {
    clear_row(row);
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
      const ListField& f = kind_.fields[i];
      if (f.footer_row) continue;
      if (f.kind == ListFieldKind::Computed) {
        ctx_.con.say(row, f.col, shell::mask::transform(entries_[current_].values[i], f.mask));
        continue;
      }
      add_field(i, row, f.col);
    }
    ctx_.MOPCION = " ";
    ctx_.form.read(ctx_);
    close_windows();
    capture_movement_keys(false);
    ctx_.form.unbind('+');
    ctx_.form.unbind('/');
    if (ctx_.MOPCION == "-") return false;  // Escape
    if (entries_[current_].empty()) break;
    // A movement key in the key field, or Page Down, leaves the entry before its later fields
    // were reached: their checks run now, and a refused one takes the cursor back to it. The
    // key that finally leaves the entry decides where the cursor goes.
    const std::size_t refused = first_refused();
    if (!refused) break;
    ctx_.warn();
    resume_at_ = refused;
    captured_ = 0;
  }
  resume_at_ = 0;
  if (entries_[current_].empty()) {
    entries_[current_] = empty_entry(kind_);
    clear_row(row);
    if (kind_.members) paint_members_footer();
  } else {
    paint_row(current_);
  }
  return true;
}

void Editor::move() {
  const int count = static_cast<int>(entries_.size());
  switch (captured_) {
    case key::kUp:
      if (current_ > 0) --current_;
      break;
    case key::kPageDown:
      top_ = std::min(top_ + kRows - 1, count - 1);
      current_ = top_;
      paint_window();
      return;
    case key::kPageUp:
      top_ = std::max(0, top_ - (kRows - 1));
      current_ = top_;
      paint_window();
      return;
    default:  // Down, or the entry left with Enter
      if (++current_ == count) entries_.push_back(empty_entry(kind_));
      break;
  }
  if (current_ >= top_ + kRows) {
    top_ = current_ - kRows + 1;
    paint_window();
  } else if (current_ < top_) {
    top_ = current_;
    paint_window();
  }
}

bool Editor::edit_entries() {
  for (;;) {
    if (!edit_entry()) return false;
    if (captured_ == '-') return true;
    move();
  }
}

int Editor::first_stored() const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].empty()) return static_cast<int>(i);
  return -1;
}

bool Editor::footer(bool edit) {
  if (kind_.members) paint_members_footer();
  // The company's values are stored with the first entry that is stored. While the list has
  // no entry they would not be stored: they are shown as zero and not read.
  const bool kept = first_stored() >= 0;
  Value zero(0.0);
  bool any = false;
  for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
    const ListField& f = kind_.fields[i];
    if (!f.footer_row) continue;
    any = true;
    Value& v = kept ? company_[i] : zero;
    F_GET(ctx_, f.footer_row, f.col, Var("A_VAR" + std::to_string(i + 1), v), f.mask, {},
          [this, &f, &v] {
            if (fits(f, v.number())) return true;
            ctx_.warn();
            return false;
          });
  }
  if (!any) return true;
  if (!edit || !kept) {
    ctx_.form.clear();
    return true;
  }
  // The entries' movement hint and key help do not apply to the footer.
  ctx_.con.clear(21, 1, 21, 78);
  shell::clear_message(ctx_);
  const int saved = current_;
  current_ = 0;
  ctx_.MOPCION = " ";
  ctx_.form.read(ctx_);
  current_ = saved;
  return ctx_.MOPCION != "-";
}

void Editor::store() {
  if (kind_.members) {
    MemberShares s = member_shares(kind_, entries_);
    ctx_.ws.M_RESITRAN = s.residents;
    ctx_.ws.M_NORETRAN = s.non_residents;
    ctx_.ws.M_NOIDTRAN = s.unidentified;
  }
  std::vector<std::string> lines;
  const int first = first_stored();
  for (int i = first; i >= 0 && i < static_cast<int>(entries_.size()); ++i) {
    if (entries_[i].empty()) continue;
    ListEntry e = entries_[i];
    if (i == first)
      for (std::size_t k = 0; k < kind_.fields.size(); ++k)
        if (kind_.fields[k].footer_row) e.values[k] = company_[k];
    for (auto& line : entry_records(kind_, e, i == first)) lines.push_back(std::move(line));
  }
  // A list that had no entry and still has none changes nothing: storing it would only reset
  // the status codes of a finished return or finished accounts.
  if (lines.empty() && loaded_empty_) return;
  shell::clear_message(ctx_);
  ctx_.con.say(23, 4, "GUARDANDO ... ");
  ctx_.con.present();
  shell::retry_until_done(ctx_, "NO SE PUEDE GRABAR LA LISTA EN", "SOCCARAC.DBF", [&] {
    store::Sections sections = ctx_.sections();
    xbase::Status s = sections.write_list(company(ctx_), kind_.code, lines, kind_.two_records);
    return s ? sections.stored(register_record(ctx_), kind_.code) : s;
  });
}

bool Editor::run(std::string_view block, bool force_store) {
  // Load, with deleted records visible so that they can be passed over and later reused.
  xbase::Table& carac = *ctx_.db.alias("CARAC");
  const bool hidden = carac.hide_deleted();
  carac.set_hide_deleted(false);
  std::vector<std::string> records;
  std::vector<bool> deleted;
  for (auto& r : ctx_.sections().read_list_records(company(ctx_), kind_.code)) {
    records.push_back(r.text);
    deleted.push_back(r.deleted);
  }
  entries_ = load_entries(kind_, records, deleted);
  loaded_empty_ = entries_.empty();
  bool edit = loaded_empty_;
  if (edit) entries_.push_back(empty_entry(kind_));
  company_ = entries_[0].values;  // the company's values came with the first stored entry
  if (kind_.members)
    for (ListEntry& e : entries_) e.values[6] = imputed(e.values.back().number());

  shell::F_TITULO(ctx_, block);
  blank_row_ = ctx_.con.save(kTop, 0, kTop, 79);
  base_windows_ = ctx_.A_VENTANA.size();
  paint_window();
  if (kind_.members) paint_members_footer();  // shown from the start, also in an edit pass
  ctx_.form.bind(key::kEscape, shell::F_ESCAPE);

  bool edited = false, accepted = false;
  for (;;) {
    if (edit) {
      edited = true;
      if (!edit_entries() || !footer(true)) break;
    } else {
      footer(false);
    }
    ctx_.con.clear(21, 1, 21, 78);
    ctx_.MOPCION = " ";
    if (!shell::F_CORRECTO(ctx_, " +-")) break;
    if (ctx_.MOPCION == "+") {
      top_ = current_ = 0;
      paint_window();
      edit = true;
      continue;
    }
    if (edited || force_store) store();
    accepted = true;
    break;
  }
  ctx_.form.unbind(key::kEscape);
  carac.set_hide_deleted(hidden);
  return accepted;
}

}  // namespace

bool F_ENTRA(Context& ctx, std::string_view kind, std::string_view block, bool force_store) {
  const ListKind* k = list_kind(kind);
  if (!k) return false;
  return Editor(ctx, *k).run(block, force_store);
}

}  // namespace entry
