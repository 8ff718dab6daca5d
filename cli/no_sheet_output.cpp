// qv4cli built without Qt: no data sheet and no envelope picture, so no options for them.
#include "cli/job_files.h"

namespace qv4::cli {

void AddSheetOptions(CLI::App&, FileOptions&) {}
void CheckSheetOptions(const FileOptions&) {}
std::string WriteSheetFiles(const FileOptions&, std::string&) { return {}; }
batch::SheetWriter BatchSheetWriter(const std::optional<std::string>&) { return {}; }

}  // namespace qv4::cli
