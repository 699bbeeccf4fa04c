#pragma once
// The import of the balance sheet and the profit and loss from a trial balance file, from the
// declaration menu of the open company: the file is chosen among those of the IMPORTAR folder
// under the drive root (or its name typed, refused when it leaves that folder), the preview
// shows what will be written and the checks, and "¿ GRABAR ?" stores both sections as the
// balance and profit and loss screens store them, all or nothing.

#include <optional>
#include <string>
#include <vector>

#include "shell/context.h"

namespace entry {

// The folder of the files to import, and the office's map inside it.
std::string import_folder(const shell::Context& ctx);
inline constexpr const char* kOfficeMapName = "CUENTAS.TXT";

// The files one may import from `folder`, by name: regular files inside it (a link is followed
// only when it stays inside), the office's map and hidden files left out.
std::vector<std::string> import_files(const std::string& folder);
// The path of the file `typed` names inside `folder`; nothing when the name leaves the folder
// (a separator, "..", a link that points out) or names no regular file. `why` tells which.
std::optional<std::string> import_path(const std::string& folder, const std::string& typed,
                                       std::string* why = nullptr);

void IMPORBAL(shell::Context& ctx);

}  // namespace entry
