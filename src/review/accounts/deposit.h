#pragma once
// The files of the digital deposit of the open company: the accounts XML for the registry's
// deposit program, and the notes and the meeting's certificate as text files that can be
// attached to the deposit. Each is built whole in memory before anything is written.

#include <string>

#include "output/accounts/xml.h"
#include "shell/context.h"

namespace review::accounts {

using output::accounts::Presenter;

// The company number as the deposit's names carry it: three digits, leading zeros.
std::string three_digits(int company);

// Where the files of a company go: the deposit's XML under the drive root's D2_2022 folder
// (made by the registry's program, never by this one), the notes and the certificate in
// sub-folders of the working folder.
std::string deposit_xml_path(const shell::Context& ctx, int company);
// Whether the registry's program has made the company's DEPOSITO.XML (a plain file), and its
// start as far as the header goes (empty when it cannot be read), for the check before the
// deposit.
bool deposit_present(const std::string& xml_path);
std::string deposit_xml_head(const std::string& xml_path);
std::string notes_path(const shell::Context& ctx, int company);
std::string certificate_path(const shell::Context& ctx, int company);

// The presenter as the configuration keeps it.
Presenter presenter(const shell::Context& ctx);

// The three files' contents for the open company: the XML, and the notes and certificate
// views written as the review's text file writes them (`presentation` the certificate's
// presentation kind).
struct DepositFiles {
  std::string xml, notes, certificate;
};
DepositFiles deposit_files(shell::Context& ctx, char presentation);

}  // namespace review::accounts
