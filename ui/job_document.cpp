#include "ui/job_document.h"

#include "ui/dialogs.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/job_files.h"
#include "ui/load_report.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/recent_files.h"

#include "files/sizing_file.h"
#include "sheet/data_sheet_pdf.h"
#include "sheet/paper.h"
#include "sizing/prefs.h"
#include "sizing/catalogue.h"
#include "sizing/operating_point.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "values/internal_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <optional>
#include <sstream>
#include <vector>

namespace qv4::ui {

namespace {

struct Document {
  QString path;          // the job's file, empty when it has none
  std::string baseline;  // the saved form when the job was last opened, saved or started
  unsigned pictures = 0;  // fractal pictures saved in this run
};

Document& TheDocument() {
  static Document document;
  return document;
}

const QString kPictureExtension = QStringLiteral(".bmp");
const QString kCsvExtension = QStringLiteral(".csv");
const QString kSizingPattern = QStringLiteral("*") + QString::fromUtf8(kSizingFileExtension);
const QString kSizingSuffix = QString::fromUtf8(kSizingFileExtension).mid(1);

QString ProposedName(bool withDate) {
  std::string name;
  GenerateFileName(Job(), withDate, name);
  return FromJobText(name);
}

void ShowStatus(const QString& text) {
  if (MainWindow* main = TheMainWindow()) main->ShowStatus(text);
}

// After a new or opened job: the page shown shows it.
void RefreshShownPage() {
  if (MainWindow* main = TheMainWindow()) main->RefreshCurrentPage();
}

template <typename Writer>
void WriteWithBusyBox(const QString& text, const QString& path, const Writer& write, std::vector<FailedWrite>& failed) {
  std::optional<BusyBox> busy(std::in_place, text);
  const WriteOutcome written = write(path);
  if (!written) {
    busy.reset();
    failed.push_back({path, written});
    return;
  }
  busy->Linger();
}

// Writes a picture file; a failure joins the others.
bool WritePicture(const QString& path, const QImage& picture, std::vector<FailedWrite>& failed) {
  const WriteOutcome written = WritePictureFile(path, picture);
  if (!written) failed.push_back({path, written});
  return bool(written);
}

// Writes the job into the sizing file at path with the CSV report beside it, and the
// picture: the report picture that the CSV names, or with no meter chosen the fractal
// picture, numbered. A file that cannot be written does not keep the others from being
// written, above all the sizing file; the failures are reported together. True when the
// sizing file was written.
bool WriteJobInto(const QString& path) {
  SizingState& s = Job();
  const unsigned revision = s.Revision;
  ++s.Revision;
  const QDir folder = QFileInfo(path).absoluteDir();
  const QString name = ProposedName(true);  // names the picture and the CSV alike
  const bool meter = !IsPlaceholder(s.meter);
  std::vector<FailedWrite> failed;
  QString pictureName;
  if (meter) {
    pictureName = name + kPictureExtension;
    WritePicture(folder.filePath(pictureName), GraphReportPicture(), failed);
  } else {
    const QString fractal = QStringLiteral("Mandel_%1.bmp").arg(TheDocument().pictures);
    if (WritePicture(folder.filePath(fractal), GraphFractalPicture(), failed)) ++TheDocument().pictures;
  }
  WriteWithBusyBox(QStringLiteral("Saving CSV file..."), folder.filePath(name + kCsvExtension),
                   [&](const QString& p) { return WriteCsvFile(p, pictureName); }, failed);
  const std::size_t before = failed.size();
  WriteWithBusyBox(QStringLiteral("Saving QV4 file..."), path, WriteJobFile, failed);
  const bool saved = failed.size() == before;
  ReportWriteFailures(failed);
  if (!saved) {
    s.Revision = revision;  // the job was not saved: it is as it was
    return false;
  }
  MarkJobUnchanged(path);
  AddRecentFile(path);
  ShowStatus(QStringLiteral("Saved %1").arg(QFileInfo(path).fileName()));
  if (!meter)
    MessageBox(MsgKind::Information,
               QStringLiteral("No meter is selected: the job was saved without one, and its report has no graph.\n"
                              "Choose a meter on the Meter page (\"Auto select\") to complete the sizing."));
  return true;
}

// Saving needs the client's and the preparer's names; without them the help topic says
// what to fill in.
bool ClientDataReady() {
  if (ClientDataOkay(Job())) return true;
  ShowHelpTopic(kHelpBeforeSaving);
  return false;
}

// Loads path into the job; a file that fails is reported and leaves the job as it was.
bool Load(const QString& path) {
  MainWindow* main = TheMainWindow();
  if (!main) return false;
  const std::optional<FailedLoad> failed = LoadSizingFile(main->prefs(), QFile::encodeName(path).toStdString());
  if (failed) {
    RefreshShownPage();
    if (failed->missing) RemoveRecentFile(path);
    ReportFailedLoad(*failed);
    return false;
  }
  MarkJobUnchanged(path);
  AddRecentFile(path);
  RefreshShownPage();
  ShowStatus(QStringLiteral("Opened %1").arg(QFileInfo(path).fileName()));
  return true;
}

}  // namespace

// The folder the file dialogs start in (the home folder before one was ever chosen).
QString LastFolder() {
  MainWindow* main = TheMainWindow();
  const QString folder = main ? QFile::decodeName(main->windowRecord().lastFolder.c_str()) : QString();
  return folder.isEmpty() ? QDir::homePath() : QDir::cleanPath(folder);
}

void SetLastFolder(const QString& folder) {
  if (MainWindow* main = TheMainWindow()) main->windowRecord().lastFolder = QFile::encodeName(folder).toStdString();
}

std::string JobSavedForm() {
  std::ostringstream out;
  WriteSizingFile(Job(), out);
  return std::move(out).str();
}

QString JobFilePath() { return TheDocument().path; }

// A job the writer cannot write counts as changed: the question comes, and the save
// says what is wrong.
bool JobHasUnsavedChanges() {
  try {
    return JobSavedForm() != TheDocument().baseline;
  } catch (const InternalError&) {
    return true;
  }
}

void MarkJobUnchanged(const QString& path) {
  TheDocument().path = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  try {
    // What the pages work out from the job when they are shown (the meter's rating, the
    // results at the operating point) is brought up to date first, so that showing a
    // page never counts as a change: preferences applied to a new job leave them stale.
    if (!IsPlaceholder(Job().meter)) MeterFollowUp(Job());
    PointCalc(Job());
    TheDocument().baseline = JobSavedForm();
  } catch (const InternalError&) {
    TheDocument().baseline.clear();
  }
  if (MainWindow* main = TheMainWindow()) main->UpdateTitle();
}

bool IsSizingFileName(const QString& path) {
  return QFileInfo(path).suffix().compare(kSizingSuffix, Qt::CaseInsensitive) == 0;
}

bool SettleUnsavedChanges(QWidget* parent) {
  if (!JobHasUnsavedChanges()) return true;
  const QString path = JobFilePath();
  const QString job = path.isEmpty() ? QStringLiteral("the new job") : "\"" + QFileInfo(path).fileName() + "\"";
  switch (AskSaveChanges(parent, QStringLiteral("Save changes to %1?").arg(job))) {
    case SaveChoice::Save: return SaveJobAction(parent);
    case SaveChoice::Discard: return true;
    case SaveChoice::Cancel: return false;
  }
  return false;
}

bool NewJobAction(QWidget* parent) {
  CommitFocusedEntry();
  if (!SettleUnsavedChanges(parent)) return false;
  NewJob(Job());
  if (MainWindow* main = TheMainWindow(); main && main->prefs().LoadUserPrefs())
    main->prefs().LoadWindowFile(main->windowRecord());
  MarkJobUnchanged({});
  RefreshShownPage();
  return true;
}

bool OpenJobAction(QWidget* parent) {
  CommitFocusedEntry();
  if (!SettleUnsavedChanges(parent)) return false;
  const FileDialogSpec spec{"Sizing file", "", kSizingPattern, kSizingSuffix, LastFolder(), ""};
  const std::optional<QString> path = AskOpenFile(parent, spec);
  return path && Load(*path);
}

bool OpenJobFileAction(QWidget* parent, const QString& path) {
  CommitFocusedEntry();
  return SettleUnsavedChanges(parent) && Load(path);
}

bool SaveJobAction(QWidget* parent) {
  CommitFocusedEntry();
  if (JobFilePath().isEmpty()) return SaveJobAsAction(parent);
  return ClientDataReady() && WriteJobInto(JobFilePath());
}

bool SaveJobAsAction(QWidget* parent) {
  CommitFocusedEntry();
  if (!ClientDataReady()) return false;
  const QString current = JobFilePath();
  const QString folder = current.isEmpty() ? LastFolder() : QFileInfo(current).absolutePath();
  const QString proposed = current.isEmpty() ? ProposedName(false) + kSizingPattern.mid(1) : QFileInfo(current).fileName();
  const FileDialogSpec spec{"Sizing file", "Sizing file", kSizingPattern, kSizingSuffix, folder, proposed};
  const std::optional<QString> chosen = AskSaveFile(parent, spec);
  if (!chosen) return false;  // a cancelled save writes nothing
  SetLastFolder(QFileInfo(*chosen).absolutePath());
  return WriteJobInto(*chosen);
}

bool SaveDataSheetAction(QWidget* parent) {
  CommitFocusedEntry();
  const QString current = JobFilePath();
  const QString documentName =
      current.isEmpty() ? ProposedName(false) + kSizingPattern.mid(1) : QFileInfo(current).fileName();
  const QString folder = current.isEmpty() ? LastFolder() : QFileInfo(current).absolutePath();
  const FileDialogSpec spec{"Data sheet", "PDF file", "*.pdf", "pdf", folder,
                            QFileInfo(documentName).completeBaseName() + QStringLiteral(".pdf")};
  const std::optional<QString> chosen = AskSaveFile(parent, spec);
  if (!chosen) return false;
  sheet::SheetOptions options;
  options.paper = sheet::PaperOf(UPrefs().paper);
  options.documentName = ToJobText(documentName, kNotesLen);
  if (const GraphPage* graph = TheGraphPage()) options.temperature = graph->selector();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const WriteResult written = sheet::SaveDataSheet(Job(), QFile::encodeName(*chosen).toStdString(), options);
  QGuiApplication::restoreOverrideCursor();
  if (!written) {
    ReportWriteFailure(*chosen, WriteOutcome{false, FromJobText(written.reason)});
    return false;
  }
  ShowStatus(QStringLiteral("Saved %1").arg(QFileInfo(*chosen).fileName()));
  return true;
}

}  // namespace qv4::ui
