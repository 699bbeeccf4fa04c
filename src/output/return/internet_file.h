#pragma once
// The internet file of the corporate income tax return: one line of tagged page records that
// the tax agency's filing service imports as it stands.
//
//   <T200020220A0000>  <AUX>...</AUX>  (<T200ttttt> s body reserve </T200ttttt>)...  </T200020220A0000>
//
// Each page of the page list that applies to the company is written once per sheet: its
// opening tag, " " on the first sheet and "C" on further ones, the body its generator writes,
// a reserve of blanks and its closing tag. A page generator is a plain function of the
// loaded company; adding a page is adding its entry to the page table.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "output/return/company.h"
#include "output/return/field_writer.h"
#include "store/xbase/result.h"

namespace output::ret {

// The sheets of a page with a list of rows: the sheet being written (1-based) and how many
// the page has. A generator that has rows left for another sheet raises `count`.
struct Sheets {
  int current = 1;
  int count = 1;
};

using PageGenerator = std::function<void(const Company&, Sheets&, FieldWriter&)>;

struct Page {
  std::string code;   // two characters, as the page list holds it
  std::string tag;    // five characters of the page's tags
  int body_length;    // characters of the body, the same for every company
  std::function<bool(const Company&)> applies;
  PageGenerator generate;  // empty while the page is not built
};

// The page lists: without the statement of changes in equity (option "P ") and with it ("E ").
inline constexpr std::string_view kPageList =
    "1 2 2A3 4 5 6 7 8 1213144B155B166B17188B8C19202B2D21222324266263646566D ";
inline constexpr std::string_view kPageListWithEquity =
    "1 2 2A3 4 5 6 7 8 10111213144B155B166B17188B8C19202B2D21222324266263646566D ";

// The developer's tax number and the program version of the auxiliary block (build settings).
std::string_view developer_nif();
std::string_view program_version();

// The table of every page of the file.
const std::vector<Page>& pages();
// The page of a code in a table; nullptr for a code not in it.
const Page* find_page(std::string_view code, const std::vector<Page>& table = pages());

// The file's name for a company: "20022NNN.SOC".
std::string file_name(int company);

// Builds the whole file of a company for a page list into memory, from the page table `table`.
// Fails, naming the page, when a page that applies has no generator yet, when a body is not
// its page's length (a fault of the program), when a value does not fit its field, or when a
// field breaks the agency's record design (design.h: the message names page, box and value);
// and, before any page, for a refund without an account to pay it into.
// `check_design` false leaves out the field check (for page tables other than the
// program's, whose pages the design does not have).
xbase::Result<std::string> F_CREAFICH(const Company& company, std::string_view page_list,
                                      const std::vector<Page>& table = pages(), bool check_design = true);

// Builds the page records of a company for a page list, from the page table `table`, and
// hands each sheet's record ("<T200ttttt>" ... "</T200ttttt>") to `take`, in file order.
// Stops at the first failure of a page (as F_CREAFICH tells it) or of `take`.
xbase::Status for_each_record(const Company& company, std::string_view page_list, const std::vector<Page>& table,
                              const std::function<xbase::Status(std::string_view record)>& take);

// Writes `bytes` as the file `path`: into a temporary file of the same folder under a name of
// this writer's own (created exclusively, no link followed), synced, then renamed over it, so
// that a failure leaves no truncated file and the previous one whole, and two workstations
// writing the same file at once each leave a whole one. Every output file goes through it.
xbase::Status write_whole(const std::string& path, const std::string& bytes);

// The tags and the reserve around a body, as the file frames each sheet of a page.
std::string page_record(const Page& page, int sheet, std::string_view body);

}  // namespace output::ret
