// The Finish page (wizard page 6, QVfinishWndProc): the job's notes and the two closing
// actions. "Save" asks where and writes the sizing file, the CSV report and the graph's
// report picture (with no meter chosen, the fractal picture); "Print" prints the report
// with its picture.
#include "ui/dialogs.h"
#include "ui/graph_page.h"
#include "ui/help.h"
#include "ui/job_document.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/print_report.h"
#include "ui/verdict_label.h"

#include "sizing/range_check.h"
#include "sizing/sizing_state.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <string>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kNotes = 399, kSave = 404, kPrint = 405, kBack = 402, kQuit = 403, kHelp = 401, kVerdictLabel = 406, kVerdict = 407,
};

constexpr ControlDesc kFinishTable[] = {
    Edit(kNotes, 5, 5, 406, 204, int(kNotesLen), kMultiLine),
    // The verdict the report prints, before it is saved or printed.
    Label(kVerdictLabel, "Range check", 5, 214, 52, 12),
    Label(kVerdict, "", 60, 214, 351, 12).Tip("The check of the job's ranges against its meter, as the report prints it"),
    Push(kSave, "Save", 210, 235, 50, 20),
    Push(kPrint, "Print", 270, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
};

constexpr WizardButtons kButtons{kHelp, kBack, kNoId, kQuit, kHelpFinish, 5, 0};

// The job keeps its notes with CR LF line breaks; the edit has plain line feeds.
QString NotesForEdit(const std::string& notes) {
  return FromJobText(notes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
std::string NotesForJob(QString text) {
  return ToJobText(text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")), kNotesLen);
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
    Notes()->document()->setModified(false);
    ShowVerdict(static_cast<QLabel*>(Control(kVerdict)), JobVerdict());
  }

  // Only notes typed since the edit last showed the job's are stored: the edit of a
  // page not shown since another job was opened holds that job's notes.
  bool OnClose() override {
    if (Notes()->document()->isModified()) StoreNotes();
    return true;
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    switch (id) {
      case kNotes:
        if (event == ControlEvent::LostFocus) StoreNotes();
        break;
      case kSave:  // asks where the job goes, proposing its file
        if (event == ControlEvent::Clicked) SaveJobAsAction(this);
        break;
      case kPrint:
        if (event == ControlEvent::Clicked) PrintReport(this, size(), RenderReportPicture);
        break;
      default:
        InvalidControl();
    }
  }

private:
  QPlainTextEdit* Notes() const { return static_cast<QPlainTextEdit*>(Control(kNotes)); }

  void StoreNotes() {
    SetNotes(NotesForJob(Text(kNotes)));
    Notes()->document()->setModified(false);
  }
};

}  // namespace

Page* MakeFinishPage(QWidget* parent) { return new FinishPage(parent); }

}  // namespace qv4::ui
