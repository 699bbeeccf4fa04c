#include "utilities/transfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "console/keys.h"
#include "core/cp850.h"
#include "core/money.h"
#include "shell/kit.h"
#include "store/tables.h"
#include "store/xbase/dbf.h"
#include "store/xbase/mem.h"
#include "store/xbase/stream.h"
#include "store/xbase/table.h"
#include "utilities/maintenance.h"
#include "utilities/swap_journal.h"

namespace utilities {

namespace fs = std::filesystem;
using xbase::Status;

bool valid_folder_name(std::string_view name) {
  if (name.empty() || name.size() > 8) return false;
  for (char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

Period rolled_period(value::Date start, value::Date end) {
  Period p{start, end, false};
  if (start.empty() && end.empty()) return p;
  const bool leap = !start.empty() && start <= value::Date::from_ymd(2020, 2, 28);
  if (!start.empty()) p.start = start + (leap ? 366 : 365);
  if (!end.empty()) p.end = end + 365;
  if (p.start == value::Date::from_ymd(2022, 1, 1)) {
    p.end = value::Date::from_ymd(2022, 12, 31);
    p.whole_year = true;
  }
  return p;
}

namespace {

// Positions from..to (1-based) of a text, blanks beyond its end.
std::string at(std::string_view t, int from, int to) {
  std::string out;
  for (int i = from; i <= to; ++i) out += i <= static_cast<int>(t.size()) ? t[static_cast<std::size_t>(i - 1)] : ' ';
  return out;
}

}  // namespace

std::string rolled_first_characteristics(std::string_view old) {
  const char fourth = at(old, 4, 4)[0];
  std::string n;
  n += at(old, 1, 1);
  n += ' ';
  n += at(old, 3, 3);
  n += fourth == '1' || fourth == '2' ? '+' : ' ';
  n += at(old, 5, 5);
  n += ' ';
  n += at(old, 7, 14);
  n += at(old, 15, 20);
  n += at(old, 15, 20);  // positions 21-26
  n += at(old, 27, 32);
  n += at(old, 27, 32);  // positions 33-38
  n += " 8  ";           // positions 39-42
  n += at(old, 43, 46);
  n += ' ';
  n += at(old, 48, 48);
  n += ' ';
  n += at(old, 50, 52);
  n += at(old, 53, 53);
  n += "    ";  // positions 54-57
  n += at(old, 58, 69);
  n += "30-03-23";  // positions 70-77
  n.resize(store::kTextoWidth, ' ');
  return n;
}

std::string rolled_second_characteristics(std::string_view old) {
  std::string n = at(old, 31, 60);
  n.resize(store::kTextoWidth, ' ');
  return n;
}

namespace {

// ---- Table files, record by record ----------------------------------------------------------

// Where field `name` lies in a record (the flag byte first: offsets count it) and how wide it is.
struct Slice {
  std::size_t at = 0, width = 0;
};
Slice slice(const xbase::DbfLayout& l, std::string_view name) {
  const int p = l.position(name);
  return {static_cast<std::size_t>(l.offsets[static_cast<std::size_t>(p - 1)]),
          static_cast<std::size_t>(l.fields[static_cast<std::size_t>(p - 1)].length)};
}
std::string_view field(const std::string& record, Slice s) { return std::string_view(record).substr(s.at, s.width); }
void put(std::string& record, Slice s, std::string_view bytes) { record.replace(s.at, s.width, bytes.substr(0, s.width)); }

// ---- The register ---------------------------------------------------------------------------

// Whether a number field's bytes are a number: blanks, or "[-]digits[.digits]" between blanks.
bool readable_number(std::string_view raw) {
  std::size_t i = raw.find_first_not_of(' ');
  if (i == std::string_view::npos) return true;
  const std::size_t end = raw.find_last_not_of(' ') + 1;
  if (raw[i] == '-') ++i;
  int digits = 0, points = 0;
  for (; i < end; ++i) {
    if (raw[i] == '.') {
      if (++points > 1) return false;
    } else if (raw[i] >= '0' && raw[i] <= '9') {
      ++digits;
    } else {
      return false;
    }
  }
  return digits > 0;
}

// The company number of a record, 0 when its bytes are not one.
int company_of(std::string_view raw) {
  return readable_number(raw) ? static_cast<int>(xbase::decode_number(raw)) : 0;
}

Status transfer_register(const std::string& from, const std::string& out, const std::string& libros, int& companies,
                         std::vector<Unreadable>& unreadable) {
  const store::TableDef& def = store::table("EMPRE");
  auto in = xbase::TableReader::open(from, &def.fields);
  if (!in) return in.status();
  auto w = xbase::TableWriter::create(out, def.fields);
  if (!w) return w.status();
  // The extract of the register: the same fields of the same definitions.
  static const char* const kExtract[] = {"NOMBRE", "NIF", "CODIGVIA", "NOMBRVIA", "NUMERVIA", "CODIGPOS", "MUNIC", "PERFIN", "HOJA"};
  std::vector<xbase::FieldDef> extract_fields;
  for (const char* name : kExtract)
    for (const xbase::FieldDef& f : def.fields)
      if (f.name == name) extract_fields.push_back(f);
  auto extract = xbase::TableWriter::create(libros, extract_fields);
  if (!extract) return extract.status();

  const xbase::DbfLayout& l = (*in)->layout();
  const Slice perini = slice(l, "PERINI"), perfin = slice(l, "PERFIN"), periodo = slice(l, "PERIODO");
  const Slice number = slice(l, "NUMERO");
  std::string r;
  while ((*in)->next(r)) {
    if (r[0] == '*') continue;
    // A date that is no date is carried empty, and listed.
    auto date_of = [&](Slice s, const char* name) {
      const std::string_view raw = field(r, s);
      const std::optional<value::Date> d = value::Date::parse_dtos(raw);
      if (!d) unreadable.push_back({company_of(field(r, number)), "EMPRESAS", "", name, std::string(raw)});
      return d.value_or(value::Date{});
    };
    const xbase::FieldDef date{"PERINI", 'D', 8, 0};
    const Period p = rolled_period(date_of(perini, "PERINI"), date_of(perfin, "PERFIN"));
    std::string bytes(8, ' ');
    if (Status s = xbase::encode(date, value::Value(p.start), bytes.data()); !s) return s;
    put(r, perini, bytes);
    if (Status s = xbase::encode(date, value::Value(p.end), bytes.data()); !s) return s;
    put(r, perfin, bytes);
    if (p.whole_year) put(r, periodo, "1");
    for (const char* status : {"ESTADO", "CUENTA", "MEMORIA", "CARACTER"}) put(r, slice(l, status), "  ");
    if (Status s = (*w)->add(r); !s) return s;
    std::string e = " ";
    for (const char* name : kExtract) e += field(r, slice(l, name));
    if (Status s = (*extract)->add(e); !s) return s;
    ++companies;
  }
  if (!(*in)->status()) return (*in)->status();
  if (Status s = (*w)->finish(); !s) return s;
  return (*extract)->finish();
}

// ---- Characteristics ------------------------------------------------------------------------

// The sections carried: identification, shareholders and holdings, transparency lists.
bool carried_characteristics(std::string_view code) {
  if (code == "IG") return false;
  return !code.empty() && (code[0] == 'I' || code[0] == 'P' || code[0] == 'T');
}

Status transfer_characteristics(const std::string& from, const std::string& out) {
  const store::TableDef& def = store::table("CARAC");
  auto in = xbase::TableReader::open(from, &def.fields);
  if (!in) return in.status();
  auto w = xbase::TableWriter::create(out, def.fields);
  if (!w) return w.status();
  const xbase::DbfLayout& l = (*in)->layout();
  const Slice company = slice(l, "EMPRESA"), section = slice(l, "APARTADO"), text = slice(l, "TEXTO");
  std::map<std::string, int> seen;  // "I3" records of each company so far
  std::string r;
  while ((*in)->next(r)) {
    if (r[0] == '*' || !carried_characteristics(field(r, section))) continue;
    if (field(r, section) == "I3") {
      const int k = ++seen[std::string(field(r, company))];
      const std::string_view old = field(r, text);
      put(r, text, k == 1 ? rolled_first_characteristics(old) : k == 2 ? rolled_second_characteristics(old)
                                                                        : std::string(text.width, ' '));
    }
    if (Status s = (*w)->add(r); !s) return s;
  }
  if (!(*in)->status()) return (*in)->status();
  return (*w)->finish();
}

// ---- Data -----------------------------------------------------------------------------------

// The sections carried: the balance sheet, the changes in equity, the notes tables and the
// profit and loss; the tax computations are not.
bool carried_data(std::string_view code) {
  return !code.empty() && (code[0] == 'B' || code == "EC" || code[0] == 'M' || code == "PE");
}

// Value k (1-based) of a data record: field k + 2, twelve bytes each, one after the other.
class Values {
 public:
  explicit Values(const xbase::DbfLayout& l)
      : first_(static_cast<std::size_t>(l.offsets[2])), count_(static_cast<int>(l.fields.size()) - 2) {
    xbase::FieldDef f = l.fields[2];
    field_ = f;
    zero_.assign(static_cast<std::size_t>(f.length), ' ');
    static_cast<void>(xbase::encode(f, value::Value(0.0), zero_.data()));
    width_ = static_cast<std::size_t>(f.length);
  }
  int count() const { return count_; }
  std::size_t width() const { return width_; }
  std::size_t at(int k) const { return first_ + static_cast<std::size_t>(k - 1) * width_; }
  double number(const std::string& r, int k) const { return xbase::decode_number(std::string_view(r).substr(at(k), width_)); }
  // A sum made by the transfer; one that does not fit the field is left as it is.
  void put_number(std::string& r, int k, double x) const {
    std::string bytes(width_, ' ');
    if (xbase::encode(field_, value::Value(money::cents(x)), bytes.data())) r.replace(at(k), width_, bytes);
  }
  std::size_t span(int from, int to) const { return static_cast<std::size_t>(to - from + 1) * width_; }
  std::string get(const std::string& r, int from, int to) const { return r.substr(at(from), span(from, to)); }
  void set(std::string& r, int from, std::string_view bytes) const { r.replace(at(from), bytes.size(), bytes); }
  void zero(std::string& r, int from, int to) const {
    for (int k = from; k <= to; ++k) r.replace(at(k), width_, zero_);
  }

 private:
  std::size_t first_;
  int count_;
  std::size_t width_ = 12;
  xbase::FieldDef field_;
  std::string zero_;
};

// What a company's section keeps of its earlier records for the later ones, and where its
// first two records stand in the new file.
struct Group {
  int count = 0;
  std::array<std::string, 2> kept;
  std::array<long long, 2> offset{-1, -1};
};

// The notes tables' balances that a year opens with: the slot of the opening balance and the
// last slot of its movements, whose sum is the closing balance. Fixed assets (gross, the
// accumulated depreciation and the impairments of each of the three classes); own shares and
// the two reserves; the grants in the balance sheet.
std::vector<std::pair<int, int>> opening_movements(std::string_view code) {
  if (code == "M1") return {{1, 3}, {4, 7}, {8, 11}, {12, 14}, {15, 18}, {19, 22}, {23, 25}, {26, 29}, {30, 33}};
  if (code == "M3") return {{3, 4}, {5, 6}, {7, 8}};
  if (code == "M4") return {{15, 17}};
  return {};
}

// Rolls record k of a section into the previous year's place. Records 3 and 4 of "EC" go back
// into records 1 and 2, already written: `patch` lays their values there.
Status roll(std::string_view code, Group& g, std::string& r, const Values& v,
            const std::function<Status(long long, std::string_view)>& patch) {
  const int k = g.count;
  if (code == "B ") {
    // Assets (record 1, 21 values) and equity and liabilities (record 2, 33 values) of the
    // current year become the previous year's (records 3 and 4).
    const int n = k == 1 || k == 3 ? 21 : 33;
    if (k <= 2) {
      g.kept[static_cast<std::size_t>(k - 1)] = v.get(r, 1, n);
      v.zero(r, 1, n);
    } else if (k <= 4) {
      v.set(r, 1, g.kept[static_cast<std::size_t>(k - 3)]);
    }
  } else if (code == "EC") {
    // The current year's half (records 3 and 4) becomes the previous year's (1 and 2).
    if (k <= 2) {
      v.zero(r, 1, 60);
    } else if (k <= 4) {
      const long long target = g.offset[static_cast<std::size_t>(k - 3)];
      if (target >= 0)
        if (Status s = patch(target + static_cast<long long>(v.at(1)), v.get(r, 1, 60)); !s) return s;
      v.zero(r, 1, k == 3 ? 60 : 50);
    }
  } else if (code == "M2") {
    // Financial instruments: the year's classes go to the previous year; the maturities of
    // both records move five places down.
    if (k <= 2) {
      const std::string own_a = v.get(r, 24, 29), own_b = v.get(r, 35, 40);
      if (k == 1) {
        g.kept[0] = v.get(r, 1, 18);
        v.zero(r, 1, 18);
      } else {
        v.set(r, 1, g.kept[0]);
      }
      v.set(r, 19, own_a);
      v.zero(r, 25, 29);
      v.set(r, 30, own_b);
      v.zero(r, 36, 61);
    }
  } else if (code == "PE") {
    // Record 1 holds the current year: its profit and loss (values 1-54, fields 3-56) and its
    // distribution (fields 57-69). The previous edition's record 1 is read with its
    // distribution in fields 53 to 65, so old fields 53 to 56 feed both record 2's last four
    // profit and loss values and the first four of its distribution.
    if (k == 1) {
      g.kept[0] = v.get(r, 1, 63);  // old fields 3 to 65
      v.zero(r, 1, 67);             // fields 3 to 69
    } else if (k == 2) {
      v.set(r, 1, g.kept[0].substr(0, v.span(1, 54)));
      v.set(r, 55, g.kept[0].substr(v.span(1, 50), v.span(51, 63)));
    }
  } else if (code == "M1" || code == "M3" || code == "M4" || code == "M5" || code == "M6") {
    // The year's table becomes the previous year's: all of it, or its first values only.
    const int carried = code == "M1" ? 33 : code == "M3" ? 12 : 60;
    if (k == 1) {
      g.kept[0] = v.get(r, 1, carried);
      // The year's opening balances are last year's closing ones, each the sum of its
      // movements as the table shows it.
      std::vector<std::pair<int, double>> opening;
      for (const auto& [first, last] : opening_movements(code))
        opening.emplace_back(first, [&] {
          double sum = 0;
          for (int n = first; n <= last; ++n) sum += v.number(r, n);
          return sum;
        }());
      v.zero(r, 1, 60);
      for (const auto& [slot, amount] : opening) v.put_number(r, slot, amount);
    } else if (k == 2) {
      v.set(r, 1, g.kept[0]);
      if (carried < 60) v.zero(r, carried + 1, 60);
    }
  }
  return {};
}

Status transfer_data(const std::string& from, const std::string& out, const std::function<void(int)>& percent,
                     std::vector<Unreadable>& unreadable) {
  const store::TableDef& def = store::table("DATOS");
  auto in = xbase::TableReader::open(from, &def.fields);
  if (!in) return in.status();
  auto w = xbase::TableWriter::create(out, def.fields);
  if (!w) return w.status();
  const xbase::DbfLayout& l = (*in)->layout();
  const Slice company = slice(l, "EMPRESA"), section = slice(l, "APARTADO");
  const Values v(l);
  // The groups seen so far, by company and section. A group's kept values are dropped once its
  // last record that needs them has passed, so that little more than the counts stays.
  std::map<std::string, Group> groups;
  auto patch = [&w](long long offset, std::string_view bytes) { return (*w)->patch(offset, bytes); };
  const std::uint32_t total = std::max<std::uint32_t>(1, (*in)->count());
  std::uint32_t read = 0;
  std::string r;
  while ((*in)->next(r)) {
    if (++read % 4096 == 0 && percent) percent(static_cast<int>(100ull * read / total));
    if (r[0] == '*') continue;
    const std::string_view code = field(r, section);
    if (!carried_data(code)) continue;
    // An amount that is no number is carried as zero, and listed.
    for (int k = 1; k <= v.count(); ++k) {
      const std::string_view raw = std::string_view(r).substr(v.at(k), v.width());
      if (readable_number(raw)) continue;
      unreadable.push_back({company_of(field(r, company)), "DATOS", std::string(code), "VALOR " + std::to_string(k),
                            std::string(raw)});
      v.zero(r, k, k);
    }
    Group& g = groups[std::string(field(r, company)) + std::string(code)];
    ++g.count;
    if (code == "EC" && g.count <= 2) g.offset[static_cast<std::size_t>(g.count - 1)] = (*w)->next_offset();
    if (Status s = roll(code, g, r, v, patch); !s) return s;
    if (g.count >= 4 || (code != "B " && code != "EC" && g.count >= 2)) g.kept = {};
    if (Status s = (*w)->add(r); !s) return s;
  }
  if (!(*in)->status()) return (*in)->status();
  return (*w)->finish();
}

// ---- The whole transfer ---------------------------------------------------------------------

// The files a transfer replaces, all in the working folder.
constexpr const char* kReplaced[] = {"SOCEMPRE.DBF", "SOCEMPRE.NDX", "SOCCARAC.DBF", "SOCCARAC.NDX",
                                     "SOCDATOS.DBF", "SOCDATOS.NDX", "SOCMEMOR.MEM", "LIBROS.DBF"};

Status injected(std::string_view step) { return Status::fail(text::cp850("fallo provocado en ") + std::string(step)); }

Status fs_failure(const fs::path& p, const std::error_code& ec) {
  return Status::fail(p.string(), xbase::system_reason(ec.value()));
}

// Builds every new file in `fresh` from the previous edition in `previous`.
Status build(const fs::path& previous, const fs::path& fresh, const std::string& name, xbase::Variables& config,
             const TransferHooks& hooks, int& companies, std::vector<Unreadable>& unreadable) {
  auto step = [&hooks](std::string_view name) { return hooks.fail_at && hooks.fail_at(name); };
  auto progress = [&hooks](const std::string& text) {
    if (hooks.progress) hooks.progress(text);
  };
  if (step("register")) return injected("register");
  if (Status s = transfer_register((previous / "SOCEMPRE.DBF").string(), (fresh / "SOCEMPRE.DBF").string(),
                                   (fresh / "LIBROS.DBF").string(), companies, unreadable);
      !s)
    return s;
  progress(std::to_string(companies) + " EMPRESAS");
  if (step("characteristics")) return injected("characteristics");
  if (Status s = transfer_characteristics((previous / "SOCCARAC.DBF").string(), (fresh / "SOCCARAC.DBF").string()); !s)
    return s;
  if (step("data")) return injected("data");
  if (Status s = transfer_data((previous / "SOCDATOS.DBF").string(), (fresh / "SOCDATOS.DBF").string(),
                               [&](int pct) { progress(std::to_string(companies) + " EMPRESAS, DATOS " + std::to_string(pct) + " %"); },
                               unreadable);
      !s)
    return s;
  if (step("indexes")) return injected("indexes");
  for (const char* alias : {"EMPRE", "CARAC", "DATOS"}) {
    const store::TableDef& def = store::table(alias);
    auto t = xbase::Table::open((fresh / (std::string(def.file) + ".DBF")).string(), xbase::Share::Exclusive);
    if (!t) return t.status();
    if (Status s = (*t)->create_index((fresh / (std::string(def.file) + ".NDX")).string(), def.index_key); !s) return s;
    if (Status s = (*t)->commit(); !s) return s;
  }
  if (step("configuration")) return injected("configuration");
  const fs::path old_config = previous / "SOCMEMOR.MEM";
  // The previous edition's configuration replaces the current one where it has a value.
  if (fs::exists(old_config))
    if (Status s = xbase::read_mem(old_config.string(), config); !s) return s;
  config["MMEMDIRANT"] = value::Value(name);
  return xbase::write_mem((fresh / "SOCMEMOR.MEM").string(), config, "MMEM*");
}

// Moves the current files into the backup and the new ones into their place, under a journal
// that start-up follows if the workstation is cut off before the end (see swap_journal.h); on
// a failure everything goes back where it was, and `restored` says whether it could (when it
// could not, the journal stays for start-up to finish the work).
Status swap(const fs::path& work, const fs::path& fresh, const std::vector<std::string>& names, const TransferHooks& hooks,
            bool& restored) {
  const fs::path backup = work / kBackupFolder, older = work / kOlderFolder;
  std::error_code ec;
  // The backup of an earlier transfer is set aside until this one is complete. A set-aside
  // copy left by a transfer cut off after its end goes, unless it is the only backup.
  if (fs::exists(older)) {
    if (fs::exists(backup)) fs::remove_all(older, ec);
    else fs::rename(older, backup, ec);
    if (ec) return fs_failure(older, ec);
  }
  const bool had_backup = fs::exists(backup);
  if (had_backup) {
    fs::rename(backup, older, ec);
    if (ec) return fs_failure(backup, ec);
  }
  auto put_back_backup = [&] {
    std::error_code e;
    fs::remove_all(backup, e);
    if (had_backup) fs::rename(older, backup, e);
    if (e) restored = false;
  };
  if (fs::create_directory(backup, ec); ec) {
    put_back_backup();
    return fs_failure(backup, ec);
  }
  auto journal = SwapJournal::begin(work.string(), names, had_backup);
  if (!journal) {
    put_back_backup();
    return journal.status();
  }
  Status failure;
  std::vector<std::string> saved, placed;
  int step = 0;
  auto fail_here = [&hooks, &failure](const std::string& at) {
    if (!hooks.fail_at || !hooks.fail_at(at)) return false;
    failure = injected(at);
    return true;
  };
  for (const std::string& name : names) {
    const std::string at = "swap " + std::to_string(++step);
    if (fail_here(at)) break;
    if (fs::exists(work / name)) {
      fs::rename(work / name, backup / name, ec);
      if (ec) {
        failure = fs_failure(work / name, ec);
        break;
      }
      saved.push_back(name);
    }
    if (fail_here(at + " new")) break;
    fs::rename(fresh / name, work / name, ec);
    if (ec) {
      failure = fs_failure(work / name, ec);
      break;
    }
    placed.push_back(name);
  }
  if (!failure) {
    // Every step back is tried, whatever happens to the one before it.
    auto back = [&restored](const fs::path& from, const fs::path& to) {
      std::error_code e;
      fs::rename(from, to, e);
      if (e) restored = false;
    };
    for (const std::string& name : placed) back(work / name, fresh / name);
    for (const std::string& name : saved) back(backup / name, work / name);
    if (restored) {
      put_back_backup();
      if (Status s = (*journal)->finish(); !s) restored = false;
    }
    return failure;
  }
  // Every file is in place: a journal that cannot be removed now is finished, with nothing
  // left to move, by the next start-up.
  static_cast<void>((*journal)->finish());
  fs::remove_all(older, ec);
  return {};
}

}  // namespace

std::string Unreadable::line() const {
  std::string company_text = std::to_string(company);
  company_text.insert(0, company_text.size() < 3 ? 3 - company_text.size() : 0, '0');
  std::string where = table == "DATOS" ? "DATOS APARTADO " + section + " " + field : table + " " + field;
  // What the file held, its blanks trimmed and its controls shown as "?".
  std::string shown(text::trim(bytes));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return text::pad("EMPRESA " + company_text + "  " + where + ": \"" + shown + "\"", 76).substr(0, 76);
}

namespace {

// Runs `work` with the working folder's three tables taken for this workstation alone, held
// until it returns: another workstation at work refuses it at once (`in_use`), before
// anything is done. The tables are open shared again afterwards, whatever happened.
void with_tables_alone(shell::Context& ctx, TransferResult& result, const std::function<void()>& work) {
  ctx.db.close_all();
  for (const char* alias : {"EMPRE", "CARAC", "DATOS"}) {
    const store::TableDef& def = store::table(alias);
    Status s = ctx.db.use(def.area, ctx.path(std::string(def.file) + ".DBF"), def.alias, xbase::Share::Exclusive);
    if (!s) {
      result.status = s;
      result.in_use = true;
      break;
    }
  }
  if (result.status) work();
  ctx.db.close_all();
  if (Status shared = open_tables(ctx, xbase::Share::Shared); !shared && result.status) result.status = shared;
  static_cast<void>(ctx.db.select("EMPRE"));
}

// A swap cut off is finished or undone by start-up first: until then TRASPASO.NEW and
// TRASPASO.BAK may hold the only copy of a file.
bool refused_for_journal(const fs::path& work, TransferResult& result) {
  if (!journal_present(work.string())) return false;
  result.status = Status::fail((work / kJournal).string(), text::cp850("hay un traspaso sin terminar"));
  result.unfinished = true;
  return true;
}

}  // namespace

TransferResult transfer(shell::Context& ctx, const std::string& name, const TransferHooks& hooks) {
  TransferResult result;
  if (!valid_folder_name(name)) {
    result.status = Status::fail(name, text::cp850("nombre de carpeta no válido"));
    return result;
  }
  const fs::path previous = fs::path(ctx.drive_root) / name, work = ctx.folder, fresh = work / kNewFolder;
  if (refused_for_journal(work, result)) return result;
  with_tables_alone(ctx, result, [&] {
    std::error_code ec;
    fs::remove_all(fresh, ec);
    fs::create_directory(fresh, ec);
    xbase::Variables config(ctx.mem.all().begin(), ctx.mem.all().end());
    result.status = ec ? fs_failure(fresh, ec) : build(previous, fresh, name, config, hooks, result.companies, result.unreadable);
    if (result.status) {
      result.status = swap(work, fresh, {std::begin(kReplaced), std::end(kReplaced)}, hooks, result.restored);
      result.replaced = result.status.ok();
    }
    // What was built goes; after a failed step back it holds the new files still in it.
    if (result.restored) fs::remove_all(fresh, ec);
    if (result.status)
      for (const auto& [var, v] : config) ctx.mem[var] = v;
  });
  return result;
}

bool backup_present(const std::string& folder) {
  const fs::path backup = fs::path(folder) / kBackupFolder;
  for (const char* table : {"SOCEMPRE.DBF", "SOCCARAC.DBF", "SOCDATOS.DBF"})
    if (!fs::is_regular_file(backup / table)) return false;
  return true;
}

TransferResult restore_backup(shell::Context& ctx, const TransferHooks& hooks) {
  TransferResult result;
  const fs::path work = ctx.folder, fresh = work / kNewFolder, backup = work / kBackupFolder;
  if (refused_for_journal(work, result)) return result;
  if (!backup_present(ctx.folder)) {
    result.status = Status::fail(backup.string(), text::cp850("no hay copia anterior al traspaso"));
    return result;
  }
  with_tables_alone(ctx, result, [&] {
    // The backup is copied, never moved, until the swap is over: the files it holds are put
    // in place from the copy, and the present ones take the backup's place.
    std::error_code ec;
    fs::remove_all(fresh, ec);
    fs::create_directory(fresh, ec);
    std::vector<std::string> names;
    for (const char* name : kReplaced) {
      if (ec) break;
      if (!fs::is_regular_file(backup / name)) continue;
      fs::copy_file(backup / name, fresh / name, ec);
      names.emplace_back(name);
    }
    if (ec) {
      result.status = fs_failure(fresh, ec);
    } else if (hooks.fail_at && hooks.fail_at("copy")) {
      result.status = injected("copy");
    } else {
      result.status = swap(work, fresh, names, hooks, result.restored);
      result.replaced = result.status.ok();
    }
    if (result.restored) fs::remove_all(fresh, ec);
    // The configuration is the one put back; one that cannot be read is told, never kept
    // from the year the copy replaced.
    xbase::Variables config;
    if (result.status && fs::exists(work / "SOCMEMOR.MEM")) {
      if (Status read = xbase::read_mem((work / "SOCMEMOR.MEM").string(), config); !read)
        result.status = read;
      else
        for (const auto& [var, v] : config) ctx.mem[var] = v;
    }
  });
  return result;
}

namespace {

// The previous edition's folder, typed over the configured one; empty when the user leaves.
std::string ask_folder(shell::Context& ctx) {
  std::string folder = text::pad(ctx.mem.text("MMEMDIRANT"), 8).substr(0, 8);
  ctx.warn();
  shell::clear_message(ctx);
  ctx.con.say(23, 4, text::cp850("¿ DIRECTORIO ? [        ]  [        ] Salir"));
  // Escape leaves, as a blank answer does.
  bool escaped = false;
  ctx.form.bind(console::key::kEscape, [&escaped](shell::Context& c) {
    escaped = true;
    c.form.end_read();
  });
  shell::F_GET(ctx, 23, 20, shell::Var("MDIRANT", folder), "!!!!!!!!");
  ctx.form.read(ctx);
  ctx.form.unbind(console::key::kEscape);
  return escaped ? std::string() : std::string(text::trim(folder));
}

// The values the transfer could not read, fourteen to a screen under the title band.
void show_unreadable(shell::Context& ctx, const std::vector<Unreadable>& unreadable) {
  constexpr std::size_t kPerScreen = 14;
  for (std::size_t first = 0; first < unreadable.size(); first += kPerScreen) {
    ctx.con.restore(ctx.MPANTAMENU);
    shell::F_CENTRA(ctx, 3, 1, 78, text::cp850(" VALORES ILEGIBLES DEL TRASPASO "));
    ctx.con.say(5, 2, text::cp850("VALORES DE 2021 ILEGIBLES: " + std::to_string(unreadable.size()) +
                                  " (LAS FECHAS QUEDAN VACÍAS, LOS IMPORTES A CERO)"));
    for (std::size_t i = first; i < std::min(unreadable.size(), first + kPerScreen); ++i)
      ctx.con.say(7 + static_cast<int>(i - first), 2, unreadable[i].line());
    const bool last = first + kPerScreen >= unreadable.size();
    shell::tell(ctx, text::cp850(last ? "REVISE ESAS EMPRESAS  [ ] Pulse [Intro] para seguir"
                                      : "[ ] Pulse [Intro] para ver más"));
  }
}

// What the user is told of a swap that did not end well: refused at once (another swap
// unfinished, a table in use), or failed after the files were in place, in the middle with
// the files left for start-up, or with nothing changed (`failures` in that order, UTF-8).
// True when it ended well and nothing was told.
bool tell_failure(shell::Context& ctx, const TransferResult& r, const std::array<const char*, 3>& failures) {
  const std::string go_on = text::cp850("[ ] Pulse [Intro] para seguir");
  if (r.unfinished) {
    shell::tell(ctx, text::cp850("¡ HAY UN TRASPASO SIN TERMINAR: SALGA Y VUELVA A ENTRAR ! Nada ha cambiado ... "));
  } else if (r.in_use) {
    shell::tell(ctx, text::cp850("¡ FICHERO EN USO EN OTRO PUESTO: ") + shell::shown_path(ctx, r.status.file()) +
                         text::cp850(" ! Nada ha cambiado ... "));
  } else if (!r.status) {
    const char* what = r.replaced ? failures[0] : !r.restored ? failures[1] : failures[2];
    shell::failure_window(ctx, text::cp850(what), r.status.file(), r.status.reason(), go_on, " ");
  } else {
    return true;
  }
  return false;
}

void say_lines(shell::Context& ctx, int row, std::initializer_list<std::string> lines) {
  for (const std::string& l : lines) ctx.con.say(row++, 17, text::cp850(l));
}

}  // namespace

void resume_transfer(shell::Context& ctx) {
  for (;;) {
    const Resumption r = resume_swap(ctx.folder);
    switch (r.outcome) {
      case Resumed::Nothing:
        return;
      case Resumed::Finished:
        shell::tell(ctx, text::cp850("¡ TRASPASO INTERRUMPIDO: SE HA TERMINADO CON LOS FICHEROS NUEVOS ! ... "));
        return;
      case Resumed::PutBack:
        shell::tell(ctx, text::cp850("¡ TRASPASO INTERRUMPIDO: SE HAN REPUESTO LOS FICHEROS ANTERIORES ! ... "));
        return;
      case Resumed::Busy:
        shell::retry_or_quit(ctx, "TRASPASO EN CURSO EN OTRO PUESTO", r.status.file(), r.status);
        break;
      case Resumed::Failed:
        shell::retry_or_quit(ctx, "NO SE PUEDE TERMINAR EL TRASPASO INTERRUMPIDO", r.status.file(), r.status);
        break;
    }
  }
}

void transfer_screen(shell::Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  shell::F_CENTRA(ctx, 3, 1, 78, " 3.4.- RECUPERAR DATOS DE 2021 ");
  say_lines(ctx, 8,
            {"¡ ATENCION ! con esta opción se borrarán", "             todas las Declaraciones ya",
             "             introducidas de 2022 y se", "             añadirán los datos desde el",
             "             ejercicio de 2021."});
  say_lines(ctx, 14,
            {"IMPORTANTE : Indique el directorio donde", "             se encuentren los ficheros",
             "             de \"DORVANE-21\"."});
  const std::string name = ask_folder(ctx);
  if (name.empty()) {
    static_cast<void>(ctx.db.unlock_all());
    shell::clear_message(ctx);
    return;
  }
  if (!valid_folder_name(name)) {
    // Only a folder's own name reaches the path: no separators, no "..".
    shell::tell(ctx, text::cp850("¡ NOMBRE DE DIRECTORIO NO VALIDO: " + name + " ! (A-Z, 0-9, _ y -)"));
    shell::clear_message(ctx);
    return;
  }
  const fs::path previous = fs::path(ctx.drive_root) / name;
  for (const char* file : {"SOCEMPRE.DBF", "SOCDATOS.DBF", "SOCCARAC.DBF"}) {
    if (fs::exists(previous / file)) continue;
    ctx.warn();
    static_cast<void>(ctx.db.unlock_all());
    shell::tell(ctx, text::cp850("¡ NO ESTAN LOS FICHEROS EN EL DIRECTORIO \\" + name + "!"));
    shell::clear_message(ctx);
    return;
  }
  for (int row = 14; row <= 17; ++row) ctx.con.clear(row, 17, row, 78);
  const std::string quoted = "             \"\\" + name;
  say_lines(ctx, 14,
            {"IMPORTANTE : Los datos se recuperarán de", "             los ficheros de 2021 :",
             quoted + "\\SOCEMPRE.DBF\" y", quoted + "\\SOCDATOS.DBF\",", quoted + "\\SOCCARAC.DBF\"."});
  if (shell::ask(ctx, text::cp850("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"), 19, " ", "+-") != "+") {
    static_cast<void>(ctx.db.unlock_all());
    shell::clear_message(ctx);
    return;
  }
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "PROCESANDO . . .");
  ctx.con.present();
  TransferHooks hooks;
  hooks.progress = [&ctx](const std::string& progress) {
    ctx.con.clear(23, 4, 23, 78);
    ctx.con.say(23, 4, "PROCESANDO . . . " + progress);
    ctx.con.present();
  };
  const TransferResult r = transfer(ctx, name, hooks);
  const bool done = tell_failure(ctx, r,
                                 {"TRASPASO HECHO, PERO NO SE PUEDEN ABRIR LAS TABLAS",
                                  "TRASPASO FALLIDO: LOS FICHEROS ANTERIORES ESTÁN EN TRASPASO.BAK",
                                  "NO SE HA HECHO EL TRASPASO: NADA HA CAMBIADO"});
  if (done) {
    // Within the message line (columns 4 to 78) for up to 998 companies.
    shell::tell(ctx, text::cp850("TRASPASO TERMINADO: " + std::to_string(r.companies) +
                                 " EMPRESAS. Copia anterior en TRASPASO.BAK ... "));
    if (!r.unreadable.empty()) show_unreadable(ctx, r.unreadable);
  }
  shell::clear_message(ctx);
}

void restore_backup_screen(shell::Context& ctx) {
  ctx.con.restore(ctx.MPANTAMENU);
  shell::F_CENTRA(ctx, 3, 1, 78, " 3.5.- REPONER LA COPIA ANTERIOR AL TRASPASO ");
  if (!backup_present(ctx.folder)) {
    ctx.warn();
    shell::tell(ctx, text::cp850("¡ NO HAY COPIA ANTERIOR AL TRASPASO EN TRASPASO.BAK ! ... "));
    shell::clear_message(ctx);
    return;
  }
  say_lines(ctx, 8,
            {"¡ ATENCION ! con esta opción se reponen", "             los ficheros que guardó el",
             "             último traspaso en TRASPASO.BAK,", "             y los actuales quedan en su lugar",
             "             (repetirla deshace la reposición)."});
  if (shell::ask(ctx, text::cp850("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"), 19, " ", "+-") != "+") {
    shell::clear_message(ctx);
    return;
  }
  shell::clear_message(ctx);
  ctx.con.say(23, 4, "PROCESANDO . . .");
  ctx.con.present();
  const TransferResult r = restore_backup(ctx);
  const bool done = tell_failure(ctx, r,
                                 {"COPIA REPUESTA, PERO NO SE PUEDE ABRIR: SALGA Y VUELVA A ENTRAR",
                                  "REPOSICIÓN FALLIDA: AL VOLVER A ENTRAR SE TERMINA O SE DESHACE",
                                  "NO SE HA REPUESTO LA COPIA: NADA HA CAMBIADO"});
  if (done) shell::tell(ctx, text::cp850("COPIA REPUESTA. Los ficheros anteriores quedan en TRASPASO.BAK ... "));
  shell::clear_message(ctx);
}

}  // namespace utilities
