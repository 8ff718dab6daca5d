#include "ui/load_report.h"

#include "ui/dialogs.h"
#include "values/internal_error.h"
#include "values/text.h"

#include <QFile>
#include <QFileInfo>

namespace qv4::ui {

namespace {

// What the loader's false answer means when it gives no detail of its own.
constexpr const char* kRefusedDetail =
    "The file does not begin as a sizing file does, or holds a name or number this version does not know.";

}  // namespace

std::optional<FailedLoad> LoadSizingFile(PreferenceStore& store, const std::string& path) {
  // A folder or a device is there but is no sizing file: the loader says so.
  if (!QFileInfo::exists(QFile::decodeName(path.c_str()))) return FailedLoad{path, true, {}};
  try {
    if (store.LoadSizingFile(path)) return std::nullopt;
    const std::string problem = store.LoadProblem();
    return FailedLoad{path, false, problem.empty() ? kRefusedDetail : problem};
  } catch (const qv4::InternalError& error) {
    return FailedLoad{path, false, InternalErrorText(error).toStdString()};
  }
}

void ReportFailedLoad(const FailedLoad& failure) {
  const QString file = QString::fromStdString(QuotedText(failure.path, kWholeText));
  if (failure.missing) {
    MessageBox(MsgKind::Warning, QStringLiteral("The sizing file %1 was not found, so no job was loaded.").arg(file));
    return;
  }
  MessageBox(MsgKind::Warning,
             QStringLiteral("The sizing file %1 could not be loaded: it is damaged or is not a sizing file. "
                            "The job is unchanged.\n%2")
                 .arg(file, QString::fromStdString(failure.detail)));
}

}  // namespace qv4::ui
