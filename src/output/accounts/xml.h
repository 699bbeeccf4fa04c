#pragma once
// The accounts XML of the digital deposit (DEPOSITO.XML): the company's identification, staff,
// period, distribution of the result, balance sheet, profit and loss, signatories and presenter
// as the companies registry's deposit program keys them. Built in memory from a loaded company;
// lines end in CR LF, the last one without; every text passes the XML text rule, so the file is
// plain ASCII and so valid UTF-8.

#include <string>
#include <string_view>

#include "output/return/company.h"

namespace output::accounts {

// The person who presents the accounts at the registry, as the configuration keeps them
// (MMEMPRENOM, MMEMPRENIF, MMEMPREDIR, MMEMPRENUM, MMEMPRECOD, MMEMPREMUN, MMEMPRETEL,
// MMEMPRECOR), code page 850.
struct Presenter {
  std::string name, nif, street, number, postcode, municipality, phone, email;
};

// The XML text rule for code page 850 text, trailing blanks removed first: the printable ASCII
// characters from the blank to "]", "_" and a-z kept; á é í ó ú ñ Ñ ç Ç as a e i o u n N c C;
// anything else (^ ` { | } ~, other accented letters, control bytes) a blank; & < > as the
// entity references &amp; &lt; &gt;.
std::string F_ALFAXML(std::string_view cp850);

// A key's line: <Clave><Codigo>code</Codigo><Valor>value</Valor></Clave>.
std::string F_XMLCOD(long long code, std::string_view value);

// An amount as the keys carry it: two decimals, a point, a leading minus, nothing else.
std::string xml_amount(double amount);

// The whole file for a company.
std::string CUEN_XML(const output::ret::Company& c, const Presenter& presenter);

}  // namespace output::accounts
