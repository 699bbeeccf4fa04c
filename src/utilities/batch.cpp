#include "utilities/batch.h"

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "console/keys.h"
#include "core/cp850.h"
#include "output/return/company.h"
#include "output/return/internet_file.h"
#include "review/accounts/deposit.h"
#include "review/check_view.h"
#include "review/internet.h"
#include "review/lines.h"
#include "shell/company_prompt.h"
#include "shell/kit.h"
#include "shell/viewer.h"
#include "store/sections.h"
#include "store/tables.h"
#include "store/working_set.h"
#include "utilities/listings.h"

namespace utilities {

namespace {

using output::ret::Finding;

std::string cp(std::string_view utf8) { return text::cp850(utf8); }

std::string three(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// The open company of the context, kept while the batch opens one company after another.
struct OpenCompany {
  double number, recno;
  std::string name;
  value::Date perini, perfin;
  store::WorkingSet ws;
  explicit OpenCompany(const shell::Context& ctx)
      : number(ctx.MNUMERO), recno(ctx.MREGISLIS), name(ctx.MNOMBRE), perini(ctx.MPERINI), perfin(ctx.MPERFIN),
        ws(ctx.ws) {}
  void restore(shell::Context& ctx) const {
    ctx.MNUMERO = number;
    ctx.MREGISLIS = recno;
    ctx.MNOMBRE = name;
    ctx.MPERINI = perini;
    ctx.MPERFIN = perfin;
    ctx.ws = ws;
  }
};

// A company of the range: its register record and what the register says of it.
struct Candidate {
  RegisterRow row;
  std::uint32_t recno = 0;
};

// Reserves the company as the company prompt does, at one attempt: false when another
// workstation holds it (or its record cannot be locked now).
bool reserve(xbase::Table& empre, std::uint32_t recno) {
  if (auto locked = empre.lock_at(recno); !locked || !*locked) {
    static_cast<void>(empre.unlock());
    return false;
  }
  if (empre.get("CARACTER").text() == "R ") {
    static_cast<void>(empre.unlock());
    return false;
  }
  xbase::Status s = empre.put("CARACTER", value::Value("R "));
  if (s) s = empre.unlock();
  if (!s) static_cast<void>(empre.unlock());
  return static_cast<bool>(s);
}

// The characteristics and data tables and their indexes read whole into memory once, so that
// the companies' sections are read without a system call per record; the register is read
// from the file itself (the batch writes its marks there as it goes). A company is read from
// the copies only while they are still what the folder holds: the tables' files unchanged
// since, and not changed in the moments before they were read (a change within the clock's
// step would not show in the file's time). Anything else, and any failure to read from them,
// reads the company from the tables themselves.
class Snapshot {
 public:
  explicit Snapshot(shell::Context& ctx) : ctx_(ctx) {
    const auto taken = std::chrono::system_clock::now();
    const store::TableDef& register_def = store::table("EMPRE");
    if (!db_.use(register_def.area, ctx.path(std::string(register_def.file) + ".DBF"), register_def.alias) ||
        !db_.alias(register_def.alias)->attach_index(ctx.path(std::string(register_def.file) + ".NDX")))
      return;
    for (std::size_t i = 0; i < kCopied.size(); ++i) {
      const store::TableDef& def = store::table(kCopied[i]);
      const std::string dbf = ctx.path(std::string(def.file) + ".DBF");
      if (!stamp(dbf, stamps_[i]) || !db_.use(def.area, dbf, def.alias, xbase::Share::Snapshot) ||
          !db_.alias(def.alias)->attach_index(ctx.path(std::string(def.file) + ".NDX")))
        return;
      // Settled: last written well before this reading.
      if (taken - stamps_[i] < std::chrono::milliseconds(50)) return;
    }
    usable_ = true;
  }
  // The tables to read the company from: these, or the context's.
  xbase::Workspace& reader() {
    if (usable_)
      for (std::size_t i = 0; i < kCopied.size(); ++i) {
        std::chrono::system_clock::time_point now;
        if (!stamp(ctx_.path(std::string(store::table(kCopied[i]).file) + ".DBF"), now) || now != stamps_[i]) {
          usable_ = false;
          break;
        }
      }
    return usable_ ? db_ : ctx_.db;
  }
  void give_up() { usable_ = false; }

 private:
  static constexpr std::array<const char*, 2> kCopied = {"CARAC", "DATOS"};
  static bool stamp(const std::string& path, std::chrono::system_clock::time_point& when) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) return false;
    when = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    return true;
  }
  shell::Context& ctx_;
  xbase::Workspace db_;
  std::array<std::chrono::system_clock::time_point, 2> stamps_{};
  bool usable_ = false;
};

// Opens the company in the context as the company prompt does, and reads it whole from
// `db`. Throws store::ReadFailed when a read fails.
output::ret::Company read_company(shell::Context& ctx, xbase::Workspace& db, const Candidate& c) {
  xbase::Table& empre = *db.alias("EMPRE");
  ctx.MNUMERO = c.row.number;
  ctx.MREGISLIS = c.recno;
  if (xbase::Status s = empre.go_to(c.recno); !s) throw store::ReadFailed{s};
  ctx.MNOMBRE = text::pad(empre.get("NOMBRE").text(), 35);
  ctx.MPERINI = empre.get("PERINI").date();
  ctx.MPERFIN = empre.get("PERFIN").date();
  store::Sections sections(db, ctx.key_wait());
  store::F_DATOSINI(sections, db, ctx.ws, c.row.number);
  return output::ret::load_company(db, c.recno, ctx.ws);
}

output::ret::Company open_company(shell::Context& ctx, Snapshot& snapshot, const Candidate& c) {
  xbase::Workspace& db = snapshot.reader();
  if (&db != &ctx.db) {
    try {
      return read_company(ctx, db, c);
    } catch (const store::ReadFailed&) {
      snapshot.give_up();
    }
  }
  return read_company(ctx, ctx.db, c);
}

// Whether the check lets the files be written; the reason when it does not.
std::string refusal(const std::vector<Finding>& findings, bool with_warnings) {
  if (output::ret::has_errors(findings)) return cp("CON ERRORES");
  if (!findings.empty() && !with_warnings) return cp("CON AVISOS (NO SE INCLUYEN)");
  return {};
}

// The writing of one company's files: run on the writer's thread, it gives the reason they
// were not written, or nothing. It touches no table and nothing of the context: only the
// bytes and paths it holds.
using Writing = std::function<std::string()>;

// The writers: each company's files, built whole in memory, are written (created exclusively
// beside their target, synced, renamed into place) on threads of their own while the batch
// reads and checks the next companies, so that the waits of the disk overlap with that work
// and with each other. The batch asks for a company's outcome before it marks the company.
class Writers {
 public:
  explicit Writers(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
  }
  ~Writers() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      closing_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Writers(const Writers&) = delete;
  Writers& operator=(const Writers&) = delete;

  // Hands over the writing of the company of entry `id`.
  void start(std::size_t id, Writing writing) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      queue_.emplace_back(id, std::move(writing));
    }
    work_.notify_one();
  }
  // The outcome of the writing of entry `id` (the reason it failed, or empty): waited for
  // when `wait`, else nothing while it is not done.
  std::optional<std::string> outcome(std::size_t id, bool wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wait) done_.wait(lock, [&] { return finished_.count(id) != 0; });
    const auto it = finished_.find(id);
    if (it == finished_.end()) return std::nullopt;
    std::string reason = std::move(it->second);
    finished_.erase(it);
    return reason;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      work_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto [id, writing] = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      std::string reason;
      try {
        reason = writing();
      } catch (const std::exception& e) {
        reason = e.what();
      }
      lock.lock();
      finished_[id] = std::move(reason);
      done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_, done_;
  std::deque<std::pair<std::size_t, Writing>> queue_;
  std::map<std::size_t, std::string> finished_;
  bool closing_ = false;
  std::vector<std::thread> threads_;  // last: started once the rest is ready
};

// How many threads write, and how many companies the batch holds at most while their files
// are written: a few writes at once keep the disk busy; each company held stays reserved
// until its files are in place.
constexpr int kWriterThreads = 4;
constexpr std::size_t kHeldAtMost = 16;

// The internet file of the open company, built as "P " builds it; its writing as "P "
// writes it. A file that cannot be built gives the reason instead.
std::string internet_file(shell::Context& ctx, output::ret::Company& company, Writing& writing) {
  const int number = company.number;
  company.today = ctx.MFECHA;
  company.page_list = std::string(output::ret::kPageList);
  company.reference = ctx.mem.text("MMEMREFER") == "+";
  company.logical_path = review::logical_path(number);
  xbase::Result<std::string> file = output::ret::F_CREAFICH(company, output::ret::kPageList);
  if (!file) return file.error();
  writing = [path = review::internet_folder(ctx) + "/" + output::ret::file_name(number),
             bytes = std::move(file.value())]() -> std::string {
    if (const xbase::Status written = output::ret::write_whole(path, bytes); !written) return written.reason();
    return {};
  };
  return {};
}

// The three files of the deposit of the open company, built as the deposit step builds them;
// their writing as it writes them. The viewer is not opened on them.
Writing deposit_files(shell::Context& ctx, int number, char kind) {
  review::accounts::DepositFiles files = review::accounts::deposit_files(ctx, kind);
  struct Target {
    std::string path, shown, bytes;
  };
  std::vector<Target> targets;
  for (auto [path, bytes] : {std::pair{review::accounts::deposit_xml_path(ctx, number), &files.xml},
                             std::pair{review::accounts::notes_path(ctx, number), &files.notes},
                             std::pair{review::accounts::certificate_path(ctx, number), &files.certificate}})
    targets.push_back({path, shell::shown_path(ctx, path), std::move(*bytes)});
  return [targets = std::move(targets)]() -> std::string {
    for (const Target& t : targets) {
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(t.path).parent_path(), ignored);
      if (const xbase::Status written = output::ret::write_whole(t.path, t.bytes); !written)
        return t.shown + ": " + written.reason();
    }
    return {};
  };
}

// A company this workstation holds while its files are written: its entry in the report, its
// register record, and the writing of its files (empty when nothing is written).
struct Held {
  std::size_t entry;
  std::uint32_t recno;
  Writing writing;
  bool handed = false;  // the writing is with the writer
};

// One company of the request; the entry says what became of it. A company whose files are
// to be written is reserved, read, checked and its files built; it is then given back as
// `held`, still reserved, its files not yet written.
BatchEntry do_company(shell::Context& ctx, Snapshot& snapshot, const BatchRequest& request, const Candidate& c,
                      std::optional<Held>& held) {
  BatchEntry e{c.row.number, c.row.name, {}, false, {}};
  const bool finished_return = c.row.estado == "- " || c.row.estado == "+ ";
  const bool finished_accounts = c.row.cuenta != "  " && c.row.memoria != "  ";
  if (request.work == '2' && !finished_return) {
    e.skipped = cp("DECLARACIÓN NO ACABADA");
    return e;
  }
  if (request.work == '3' && !finished_accounts) {
    e.skipped = cp("CUENTAS NO ACABADAS");
    return e;
  }
  const std::string xml_path = review::accounts::deposit_xml_path(ctx, c.row.number);
  if (request.work == '3' && !review::accounts::deposit_present(xml_path)) {
    e.skipped = "SIN \\D2_2022\\" + three(c.row.number) + "\\DEPOSITO.XML";
    return e;
  }
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  // Files are written only of a company this workstation holds meanwhile.
  const bool writes = request.work != '1';
  if (writes && !reserve(empre, c.recno)) {
    e.skipped = cp("EMPRESA RESERVADA EN OTRO PUESTO");
    return e;
  }
  Writing writing;
  try {
    output::ret::Company company = open_company(ctx, snapshot, c);
    if (request.work == '3')
      e.findings = output::ret::check_deposit(company, review::accounts::deposit_xml_head(xml_path));
    else
      e.findings = output::ret::check_company(company);
    if (writes) {
      e.skipped = refusal(e.findings, request.with_warnings);
      if (e.skipped.empty()) {
        if (request.work == '2') e.skipped = internet_file(ctx, company, writing);
        else writing = deposit_files(ctx, c.row.number, request.deposit_kind);
      }
    }
  } catch (const store::ReadFailed& failed) {
    e.skipped = cp("NO SE PUEDE LEER: ") + failed.status.reason();
  }
  if (writes) held = Held{0, c.recno, std::move(writing), false};
  return e;
}

// The company held, its files written (or not): marked as "P " and the deposit step mark the
// written ones, then given back.
void give_back(shell::Context& ctx, const BatchRequest& request, const Held& held, BatchEntry& e) {
  const char* mark = request.mark_printed ? "+ " : "- ";
  shell::retry_until_done(ctx, "NO SE PUEDE GRABAR LA EMPRESA EN", "SOCEMPRE.DBF", [&] {
    xbase::Status s;
    if (e.written) {
      store::Sections sections = ctx.sections();
      s = request.work == '2' ? sections.set_status(held.recno, {mark, nullptr, nullptr})
                              : sections.set_status(held.recno, {nullptr, mark, mark});
      if (s) s = sections.commit();
    }
    return s ? shell::clear_reservation_of(ctx, held.recno) : s;
  });
}

// A company held: the outcome of its files taken from the writers (waited for when `wait`;
// false when it is not done yet), then the company marked and given back.
bool settle(shell::Context& ctx, const BatchRequest& request, Writers& writers, const Held& held,
            std::vector<BatchEntry>& entries, bool wait) {
  BatchEntry& e = entries[held.entry];
  if (held.handed) {
    std::optional<std::string> reason = writers.outcome(held.entry, wait);
    if (!reason) return false;
    e.skipped = std::move(*reason);
    e.written = e.skipped.empty();
  }
  give_back(ctx, request, held, e);
  return true;
}

std::string count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

BatchReport run_batch(shell::Context& ctx, const BatchRequest& request, const std::function<bool(int, int, int)>& go_on) {
  BatchReport report;
  std::vector<RegisterRow> rows;
  if (const xbase::Status s = register_rows(ctx, rows); !s) {
    report.failure = cp("NO SE PUEDE LEER EL REGISTRO DE EMPRESAS: ") + s.reason();
    return report;
  }
  if (request.work == '2') {
    std::error_code missing;
    if (!std::filesystem::is_directory(review::internet_folder(ctx), missing)) {
      report.failure = cp("NO EXISTE LA CARPETA \\AEAT\\200 EN LA RAÍZ DE LA UNIDAD");
      return report;
    }
  }
  std::vector<Candidate> range;
  xbase::Table& empre = *ctx.db.alias("EMPRE");
  for (const RegisterRow& row : rows) {
    if (row.number < request.first || row.number > request.last) continue;
    if (!empre.seek(static_cast<double>(row.number)) || !empre.found()) continue;
    range.push_back({row, empre.recno()});
  }
  report.total = static_cast<int>(range.size());
  const OpenCompany open(ctx);
  Snapshot snapshot(ctx);
  // Each company's files are written while the next ones are read, checked and built: a
  // company stays held until its files are in place, then it is marked and given back, in
  // the order of the range.
  std::optional<Writers> writers;
  if (request.work != '1') writers.emplace(kWriterThreads);
  std::deque<Held> held;
  for (std::size_t i = 0; i < range.size(); ++i) {
    if (!go_on(static_cast<int>(i) + 1, report.total, range[i].row.number)) {
      report.stopped = true;
      break;
    }
    std::optional<Held> company;
    report.entries.push_back(do_company(ctx, snapshot, request, range[i], company));
    if (company) {
      company->entry = report.entries.size() - 1;
      if (company->writing) {
        writers->start(company->entry, std::move(company->writing));
        company->handed = true;
      }
      held.push_back(std::move(*company));
    }
    while (!held.empty() && settle(ctx, request, *writers, held.front(), report.entries, held.size() > kHeldAtMost))
      held.pop_front();
  }
  for (; !held.empty(); held.pop_front()) settle(ctx, request, *writers, held.front(), report.entries, true);
  open.restore(ctx);
  return report;
}

std::vector<std::string> batch_lines(const BatchReport& report, const BatchRequest& request) {
  static const char* const titles[] = {"COMPROBACIÓN DE DECLARACIONES", "FICHEROS INTERNET DE LAS DECLARACIONES",
                                       "DEPÓSITOS DIGITALES DE LAS CUENTAS"};
  const int work = request.work >= '1' && request.work <= '3' ? request.work - '1' : 0;
  std::vector<std::string> out;
  out.push_back(cp("PRESENTACIÓN EN BLOQUE: ") + cp(titles[work]));
  out.push_back("EMPRESAS " + three(request.first) + " A " + three(request.last));
  if (!report.failure.empty()) {
    out.push_back("");
    out.push_back(report.failure);
    return out;
  }
  int with_errors = 0, with_warnings = 0, written = 0, skipped = 0;
  for (const BatchEntry& e : report.entries) {
    int errors = 0, warnings = 0;
    for (const Finding& f : e.findings) (f.error() ? errors : warnings)++;
    if (errors) ++with_errors;
    else if (warnings) ++with_warnings;
    if (e.written) ++written;
    if (!e.skipped.empty()) ++skipped;
    if (e.findings.empty() && e.skipped.empty()) continue;
    std::string head = three(e.number) + " " + text::pad(text::rtrim(e.name), 35);
    if (!e.findings.empty()) head += " " + count(errors, "ERROR", "ERRORES") + ", " + count(warnings, "AVISO", "AVISOS");
    out.push_back("");
    out.push_back(std::string(text::rtrim(head)));
    if (!e.skipped.empty())
      for (const std::string& part : shell::wrap(cp("NO SE GRABA: ") + e.skipped, 74)) out.push_back("    " + part);
    else if (e.written)
      out.push_back("    GRABADO");
    // Each finding under its company, broken between words beside its kind and code.
    for (const Finding& f : e.findings) {
      const std::string line = "    " + f.line();
      const std::size_t indent = line.size() - f.text.size();
      const std::vector<std::string> parts = shell::wrap(f.text, 78 - indent);
      for (std::size_t k = 0; k < parts.size(); ++k)
        out.push_back((k == 0 ? line.substr(0, indent) : std::string(indent, ' ')) + parts[k]);
    }
  }
  out.push_back("");
  if (report.stopped) {
    const int done = static_cast<int>(report.entries.size());
    out.push_back("INTERRUMPIDO POR EL USUARIO: " + std::to_string(done) + " DE " + std::to_string(report.total) +
                  " EMPRESAS HECHAS");
  }
  const int done = static_cast<int>(report.entries.size());
  if (request.work == '1') {
    out.push_back(cp("EMPRESAS COMPROBADAS: ") + std::to_string(done) + "  CON ERRORES: " + std::to_string(with_errors) +
                  "  SOLO CON AVISOS: " + std::to_string(with_warnings) + "  CORRECTAS: " +
                  std::to_string(done - with_errors - with_warnings));
  } else {
    out.push_back(cp("EMPRESAS: ") + std::to_string(done) + "  " + (request.work == '2' ? "FICHEROS" : cp("DEPÓSITOS")) +
                  " GRABADOS: " + std::to_string(written) + "  NO GRABADOS: " + std::to_string(skipped));
  }
  return out;
}

namespace {

// One line of the report through the review's line writer; on the screen a full screen waits
// for a key first. False when the user ended the list.
bool write(shell::Context& ctx, review::Lines& lines, const std::string& text) {
  if (lines.output == review::Output::Screen && lines.MLIN >= 21 && review::F_CORTAR(ctx, lines)) return false;
  review::F_VISSO(ctx, lines, 0, 1, 1, value::Value(text.empty() ? std::string(" ") : text));
  return true;
}

void show(shell::Context& ctx, const std::vector<std::string>& report) {
  review::Lines lines;
  lines.MLIN = 2;
  for (const std::string& l : report)
    if (!write(ctx, lines, l)) return;
  review::F_CORTAR(ctx, lines);
}

std::string file_bytes(shell::Context& ctx, const std::vector<std::string>& report) {
  review::Lines lines;
  lines.output = review::Output::TextFile;
  ctx.printer.set_memory();
  for (const std::string& l : report) write(ctx, lines, l);
  review::flush_line(ctx, lines);
  return ctx.printer.take();
}

// A question of the message line whose answer goes between its brackets.
std::string ask_in_brackets(shell::Context& ctx, const char* question_utf8, std::string_view proposed,
                            std::string_view valid) {
  const std::string q = text::cp850(question_utf8);
  return shell::ask(ctx, q, 4 + static_cast<int>(q.find("[ ]")) + 1, proposed, valid);
}

bool yes(shell::Context& ctx, const char* question_utf8) { return ask_in_brackets(ctx, question_utf8, "-", "+-") == "+"; }

}  // namespace

void ENTRABLO(shell::Context& ctx) {
  BatchRequest request;
  request.work = ctx.MOPCION.empty() ? '1' : ctx.MOPCION[0];
  static const char* const titles[] = {" 4.1.- COMPROBAR DECLARACIONES ", " 4.2.- FICHEROS INTERNET EN BLOQUE ",
                                       " 4.3.- DEPÓSITOS DIGITALES EN BLOQUE "};
  shell::F_CENTRA(ctx, 3, 1, 78, text::cp850(titles[request.work >= '1' && request.work <= '3' ? request.work - '1' : 0]));
  shell::clear_message(ctx);
  static_cast<void>(ctx.db.select("EMPRE"));

  if (!confirm_range(ctx, "¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir", request.first, request.last)) return;
  if (request.work != '1') {
    if (request.work == '3')
      request.deposit_kind = ask_in_brackets(ctx, "¿ DEPÓSITO ?  [ ]  [1] Soporte / [2] Telemático", "1", "12")[0];
    request.with_warnings = yes(ctx, "¿ GRABAR TAMBIÉN LAS QUE SOLO TIENEN AVISOS ? [ ] [+] Sí / [-] No");
    request.mark_printed = yes(ctx, "¿ MARCAR COMO IMPRESAS LAS GRABADAS ? [ ] [+] Sí / [-] No");
  }

  shell::clear_message(ctx);
  const BatchReport report = run_batch(ctx, request, [&ctx](int i, int n, int) {
    // Between two companies a key is taken if there is one: Escape stops.
    if (i > 1 && ctx.con.wait_key(0.0) == console::key::kEscape) return false;
    ctx.con.clear(23, 1, 23, 78);
    ctx.con.say(23, 4, "EMPRESA " + std::to_string(i) + " DE " + std::to_string(n) + "  / [Esc] DETIENE");
    ctx.con.present();
    return true;
  });
  const std::vector<std::string> lines = batch_lines(report, request);

  const std::string path = ctx.path(kBatchFile);
  const xbase::Status written = output::ret::write_whole(path, file_bytes(ctx, lines));
  shell::clear_message(ctx);
  ctx.con.say(23, 4, written ? "LISTA EN " + std::string(kBatchFile) + "  / [Fin] FINALIZA"
                             : shell::shown_path(ctx, path) + ": " + written.reason());
  const console::Region below = ctx.con.save(3, 1, 21, 78);
  ctx.con.clear(3, 1, 21, 78);
  show(ctx, lines);
  ctx.con.restore(below);
  shell::clear_message(ctx);
}

}  // namespace utilities
