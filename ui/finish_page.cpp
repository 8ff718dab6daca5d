// The Finish page (wizard page 6, QVfinishWndProc): the job's notes and the two closing
// actions. "Save" writes the graph's report picture, the CSV report and the sizing file
// (with no meter chosen, only the fractal picture); "Print" prints the report with its
// picture; "Save data sheet (PDF)…" writes the data sheet a customer reads.
#include "ui/dialogs.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/job_files.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/print_report.h"
#include "ui/verdict_label.h"

#include "files/sizing_file.h"
#include "sheet/data_sheet_pdf.h"
#include "sheet/paper.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>

#include <string>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kNotes = 399, kSave = 404, kPrint = 405, kBack = 402, kQuit = 403, kHelp = 401, kVerdictLabel = 406, kVerdict = 407,
  kDataSheet = 408,
};

constexpr ControlDesc kFinishTable[] = {
    Edit(kNotes, 5, 5, 406, 204, int(kNotesLen), kMultiLine),
    // The verdict the report prints, before it is saved or printed.
    Label(kVerdictLabel, "Range check", 5, 214, 52, 12),
    Label(kVerdict, "", 60, 214, 246, 12).Tip("The check of the job's ranges against its meter, as the report prints it"),
    Push(kSave, "Save", 210, 235, 50, 20),
    Push(kPrint, "Print", 270, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
    // Beside the verdict it begins with: the document for the customer.
    Push(kDataSheet, "Save data sheet (PDF)…", 311, 211, 100, 20)
        .Tip("The sizing as a PDF for the customer: the verdict, the results, the gas, the meter and its envelope"),
};

constexpr WizardButtons kButtons{kHelp, kBack, kNoId, kQuit, kHelpFinish, 5, 0};

const QString kPictureExtension = QStringLiteral(".bmp");
const QString kCsvExtension = QStringLiteral(".csv");

// The job keeps its notes with CR LF line breaks; the edit has plain line feeds.
QString NotesForEdit(const std::string& notes) {
  return FromJobText(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string NotesForJob(QString text) {
  return ToJobText(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")), kNotesLen);
}

bool SameFolder(const QString& a, const QString& b) {
  return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

QString ProposedName(bool withDate) {
  std::string name;
  GenerateFileName(withDate, name);
  return FromJobText(name);
}

class FinishPage : public Page {
public:
  explicit FinishPage(QWidget* parent) : Page("QVfinishWndProc", kFinishTable, parent) {}

protected:
  void OnCreated() override {
    RegisterWizardPage(6, this);
    static_cast<QPlainTextEdit*>(Control(kNotes))
        ->setPlaceholderText(QStringLiteral("Notes on this job: they are saved with the job and printed in the report."));
  }

  void OnShown() override {
    SetText(kNotes, NotesForEdit(Job().Notes));
    ShowVerdict(static_cast<QLabel*>(Control(kVerdict)), JobVerdict());
  }

  bool OnClose() override {
    StoreNotes();
    return true;
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    switch (id) {
      case kNotes:
        if (event == ControlEvent::LostFocus) StoreNotes();
        break;
      case kSave:
        if (event == ControlEvent::Clicked) SaveClicked();
        break;
      case kPrint:
        if (event == ControlEvent::Clicked) PrintReport(this, size(), RenderReportPicture);
        break;
      case kDataSheet:
        if (event == ControlEvent::Clicked) SaveDataSheetClicked();
        break;
      default:
        InvalidControl();
    }
  }

private:
  void StoreNotes() { SetNotes(NotesForJob(Text(kNotes))); }

  // The folder the file dialogs start in (the home folder before one was ever chosen).
  static QString LastFolder() {
    MainWindow* main = TheMainWindow();
    const QString folder = main ? QFile::decodeName(main->windowRecord().lastFolder.c_str()) : QString();
    return folder.isEmpty() ? QDir::homePath() : QDir::cleanPath(folder);
  }

  void SaveClicked() {
    StoreNotes();
    const cMeter meter = Job().meter;
    if (meter == kNoMeter || meter == kNoSonic) {
      SaveFractalPicture();
    } else if (!ClientDataOkay()) {
      ShowHelpTopic(kHelpBeforeSaving);
    } else {
      SaveJob();
    }
  }

  // With no meter chosen the Graph page shows a fractal: "Save" keeps that picture as
  // Mandel_<n>.bmp, n counting the pictures of this run.
  void SaveFractalPicture() {
    const QString path = QDir(LastFolder()).filePath(QStringLiteral("Mandel_%1.bmp").arg(pictures_));
    const WriteOutcome written = WritePictureFile(path, GraphFractalPicture());
    if (!written) {
      ReportWriteFailure(path, written);
      return;
    }
    ++pictures_;
  }

  // The report picture first, in the last-used folder; then the sizing file where the
  // user chooses, with the CSV beside it. The picture always ends up beside the CSV that
  // names it: when another folder is chosen it moves there.
  void SaveJob() {
    SizingState& s = Job();
    ++s.Revision;
    const QString name = ProposedName(true);  // names the picture and the CSV alike
    const QString pictureName = name + kPictureExtension;
    const QImage picture = GraphReportPicture();
    const QString firstFolder = LastFolder();
    const QString firstPicture = QDir(firstFolder).filePath(pictureName);
    const bool pictureWritten = bool(WritePictureFile(firstPicture, picture));

    const FileDialogSpec spec{"Sizing file", "Sizing file", "*.QV4size", "QV4size", firstFolder,
                              ProposedName(false) + QString::fromUtf8(kSizingFileExtension)};
    const std::optional<QString> chosen = AskSaveFile(this, spec);
    if (!chosen) return;
    const QString folder = QFileInfo(*chosen).absolutePath();
    if (MainWindow* main = TheMainWindow()) main->windowRecord().lastFolder = QFile::encodeName(folder).toStdString();

    // A file that cannot be written does not keep the others from being written: above
    // all the sizing file, which holds the job. The failures are reported together.
    std::vector<FailedWrite> failed;
    if (!pictureWritten || !SameFolder(folder, firstFolder)) {
      const QString path = QDir(folder).filePath(pictureName);
      if (const WriteOutcome moved = WritePictureFile(path, picture); !moved) {
        failed.push_back({path, moved});
      } else if (pictureWritten) {
        QFile::remove(firstPicture);
      }
    }
    WriteWithBusyBox(QStringLiteral("Saving CSV file..."), QDir(folder).filePath(name + kCsvExtension),
                     [&](const QString& path) { return WriteCsvFile(path, pictureName); }, failed);
    WriteWithBusyBox(QStringLiteral("Saving QV4 file..."), *chosen, WriteJobFile, failed);
    ReportWriteFailures(failed);
  }

  // The data sheet where the user chooses, on the paper of the preferences, its envelope
  // at the temperature the Graph page shows.
  void SaveDataSheetClicked() {
    StoreNotes();
    const FileDialogSpec spec{"Data sheet", "PDF file", "*.pdf", "pdf", LastFolder(), ProposedName(false) + ".pdf"};
    const std::optional<QString> chosen = AskSaveFile(this, spec);
    if (!chosen) return;
    sheet::SheetOptions options;
    options.paper = sheet::PaperOf(UPrefs().paper);
    options.documentName = ToJobText(ProposedName(false), kNotesLen) + std::string(kSizingFileExtension);
    if (const GraphPage* graph = TheGraphPage()) options.temperature = graph->selector();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const WriteResult written = sheet::SaveDataSheet(QFile::encodeName(*chosen).toStdString(), options);
    QGuiApplication::restoreOverrideCursor();
    if (!written) ReportWriteFailure(*chosen, WriteOutcome{false, FromJobText(written.reason)});
  }

  template <typename Writer>
  static void WriteWithBusyBox(const QString& text, const QString& path, const Writer& write,
                               std::vector<FailedWrite>& failed) {
    std::optional<BusyBox> busy(std::in_place, text);
    const WriteOutcome written = write(path);
    if (!written) {
      busy.reset();
      failed.push_back({path, written});
      return;
    }
    busy->Linger();
  }

  unsigned pictures_ = 0;  // fractal pictures saved in this run
};

}  // namespace

Page* MakeFinishPage(QWidget* parent) { return new FinishPage(parent); }

}  // namespace qv4::ui
