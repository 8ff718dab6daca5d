// The Start page (wizard page 1, QVadminWndProc): client and job identification, the
// device type, the piping and the testing requirements of the job, and the buttons
// that start a new job or open a saved one. Everything it shows lives in the job.
#include "ui/application.h"
#include "ui/batch_view.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/job_document.h"
#include "ui/load_report.h"
#include "ui/main_window.h"
#include "ui/page.h"
#include "ui/recent_files.h"

#include "sizing/catalogue.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <array>

namespace qv4::ui {

namespace {

enum : std::uint32_t {
  kOpen = 155, kNew = 154, kRecent = 156, kBatch = kBatchButtonId,
  kClientGroup = 241, kEndUser = 111, kLocation = 112, kContractor = 113, kJobRef = 114,
  kTagNumber = 115, kContact = 118, kQuotation = 117,
  kDeviceType = 108,
  kPipingGroup = 244, kEndConnections = 105, kPipeMaterial = 101, kPipeSchedule = 107,
  kFlangeClass = 104,
  kTestingGroup = 242, kHydro = 132, kXray = 133, kNace = 135, kHardness = 140, kPwht = 139,
  kFlowCal = 142, kPmi = 143, kCrn = 141,
  kQuit = 153, kHelp = 100, kBack = 152, kNext = 151,
};

// Labels of the client and piping groups: right-aligned at x 5, 75 wide.
constexpr ControlDesc RowLabel(const char* text, int y) { return Label(kNoId, text, 5, y, 75, 12, kAlignRight); }

constexpr ControlDesc kClientControls[] = {
    RowLabel("End user", 0),             Edit(kEndUser, 85, 0, 165, 12, 50),
    RowLabel("Location", 15),            Edit(kLocation, 85, 15, 165, 12, 50),
    RowLabel("Contractor or EPC", 30),   Edit(kContractor, 85, 30, 165, 12, 50),
    RowLabel("Job reference number", 45), Edit(kJobRef, 85, 45, 165, 12, 50),
    RowLabel("Tag number", 60),          Edit(kTagNumber, 85, 60, 165, 12, 20),
    RowLabel("Contact", 75),             Edit(kContact, 85, 75, 165, 12, 200),
    RowLabel("Quotation number", 90),    Edit(kQuotation, 85, 90, 165, 12, 20),
};

constexpr ControlDesc kPipingControls[] = {
    RowLabel("End connections", 0), EditCombo(kEndConnections, 85, 0, 165, 60, 30),
    RowLabel("Pipe material", 15),  EditCombo(kPipeMaterial, 85, 15, 165, 100, 30),
    RowLabel("Pipe schedule", 30),  DropList(kPipeSchedule, 85, 30, 165, 110),
    RowLabel("Flange class", 45),   DropList(kFlangeClass, 85, 45, 165, 70),
};

constexpr ControlDesc kTestingControls[] = {
    CheckBox(kHydro, "Hydrostatic test", 5, 0, 90, 12),
    CheckBox(kXray, "X-ray inspection", 5, 11, 90, 12),
    CheckBox(kNace, "NACE compliant materials", 5, 22, 95, 12),
    CheckBox(kHardness, "Hardness test", 5, 33, 95, 12),
    CheckBox(kPwht, "Post-weld heat treat", 5, 44, 95, 12),
    CheckBox(kFlowCal, "Flow lab calibration", 5, 55, 110, 12),
    CheckBox(kPmi, "Positive material identification", 5, 66, 110, 12),
    Label(kNoId, "CRN/PED", 5, 82, 43, 12),
    DropList(kCrn, 50, 81, 65, 110),
};

constexpr ControlDesc kStartTable[] = {
    Push(kOpen, "Open...", 345, 5, 60, 18),
    Push(kNew, "New", 280, 5, 60, 18),
    Push(kRecent, "Recent files", 280, 26, 125, 16).Tip("The sizing files opened or saved last"),
    Group(kClientGroup, " Client ", 10, 2, 260, 115, kClientControls),
    Label(kNoId, "Device type", 45, 125, 48, 12),
    DropList(kDeviceType, 95, 125, 135, 150),
    Group(kPipingGroup, " Piping ", 10, 142, 260, 70, kPipingControls),
    Push(kBatch, "Size a request\u2026", 280, 45, 125, 16)
        .Tip("Size every row of a request for quotation (a CSV file) into a folder"),
    Group(kTestingGroup, " Testing ", 280, 66, 125, 146, kTestingControls),
    Push(kQuit, "Quit", 345, 235, 50, 20),
    Push(kHelp, "Help", 15, 235, 50, 20),
    Push(kBack, "< Back", 150, 235, 50, 20).Disabled(),
    Push(kNext, "Next >", 210, 235, 50, 20),
};

// The fixed lists.
const QStringList kEndConnectionItems = {"Raised Face", "Ring-Type Joint", "Pipe thread (turbine only)",
                                         "Other (specify)"};
const QStringList kPipeMaterialItems = {"Carbon steel (ultrasonic only)",
                                        "Low temp carbon steel (ultrasonic only)", "316 stainless steel",
                                        "Duplex stainless steel", "Other (specify)"};
const QStringList kDeviceTypeItems = {"Turbine meter", "Ultrasonic meter"};
const QStringList kScheduleItems = {"Sch 40/40s", "Sch STD", "Sch 60", "Sch 80/80s", "Sch XS",
                                    "Sch 100", "Sch 120", "Sch 140", "Sch 160", "Sch XXS"};
const QStringList kCrnItems = {"None", "ANSI B31.3"};

// Pipe schedule item n stands for cPipeSchedule n + 5; the last item ("Sch XXS") stores nothing.
constexpr int kScheduleOffset = 5;
constexpr int kScheduleStoredItems = 9;

// What the pipe-material items store: the material and its text.
struct MaterialItem {
  cPipeMaterial material;
  const char* text;
};
constexpr std::array<MaterialItem, 5> kMaterialItems = {{
    {cPipeMaterial::CbSteel, "Carbon steel"},
    {cPipeMaterial::CSlowTemp, "Low temp carbon steel"},
    {cPipeMaterial::SS316US, "316 stainless steel"},
    {cPipeMaterial::SSduplex, "Duplex stainless steel"},
    {cPipeMaterial::Othr1, "Other (specify)"},
}};

// The client edits and the job text each one holds.
struct ClientField {
  std::uint32_t id;
  std::string SizingState::*text;
};
constexpr std::array<ClientField, 7> kClientFields = {{
    {kEndUser, &SizingState::strEndUsr},
    {kLocation, &SizingState::strlocatn},
    {kContractor, &SizingState::strEPC},
    {kJobRef, &SizingState::strJobRef},
    {kTagNumber, &SizingState::strTagNum},
    {kContact, &SizingState::strContact},
    {kQuotation, &SizingState::strQuote},
}};

// The testing check boxes and their flags.
struct TestFlag {
  std::uint32_t id;
  bool SizingState::*flag;
};
constexpr std::array<TestFlag, 7> kTestFlags = {{
    {kHydro, &SizingState::Hydro},
    {kXray, &SizingState::Xray},
    {kNace, &SizingState::NACE},
    {kHardness, &SizingState::HardTest},
    {kPwht, &SizingState::PWHT},
    {kFlowCal, &SizingState::Fcal},
    {kPmi, &SizingState::Mcerts},
}};

// The first page: "< Back" is never enabled and does nothing.
constexpr WizardButtons kButtons{kHelp, kBack, kNext, kQuit, kHelpStart, kMainWindowNumber, kFluidsPage};

class StartPage : public Page {
public:
  explicit StartPage(QWidget* parent) : Page("QVadminWndProc", kStartTable, parent) {}

protected:
  void OnCreated() override {
    RegisterWizardPage(kStartPage, this);
    SetItems(kEndConnections, kEndConnectionItems);
    SetItems(kPipeMaterial, kPipeMaterialItems);
    SetItems(kDeviceType, kDeviceTypeItems);
    SetItems(kPipeSchedule, kScheduleItems);
    QStringList flanges;
    for (std::string_view text : kFlangeRatingTexts) flanges << FromJobText(text);
    SetItems(kFlangeClass, flanges);
    SetItems(kCrn, kCrnItems);
    SetSelection(kEndConnections, 0);
    SetSelection(kCrn, 0);
    SetSelection(kDeviceType, MeterIsSonic(Job()) ? 1 : 0);
    SetSelection(kPipeSchedule, int(GetSchedule(Job())) - kScheduleOffset);
    SetSelection(kFlangeClass, int(GetFlange(Job())));
    SetSelection(kPipeMaterial, 0);  // on screen only; the job keeps its own material
    MakeRecentMenu();
  }

  // The first showing loads the file named on the command line. The page shows the job
  // in memory whether or not that worked; what went wrong is said once the window is up.
  void OnShown() override {
    std::optional<FailedLoad> failed;
    if (const auto file = TakeStartupSizingFile()) {
      if (MainWindow* main = TheMainWindow()) failed = LoadSizingFile(main->prefs(), *file);
      if (!failed) {
        const QString path = QFile::decodeName(file->c_str());
        MarkJobUnchanged(path);
        AddRecentFile(path);
      }
    }
    Refresh();
    if (failed) QTimer::singleShot(0, this, [failure = *failed] { ReportFailedLoad(failure); });
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    if (WizardButtonEvent(kButtons, id, event)) return;
    switch (id) {
      case kEndUser: case kLocation: case kContractor: case kJobRef: case kTagNumber: case kContact:
      case kQuotation:
        if (event == ControlEvent::LostFocus) StoreClientText(id);
        break;
      case kHydro: case kXray: case kNace: case kHardness: case kPwht: case kFlowCal: case kPmi:
        if (event == ControlEvent::Clicked) StoreTestFlag(id);
        break;
      case kCrn:
        if (event == ControlEvent::SelectionChanged)
          Job().crn = Selection(kCrn) == 1 ? CRN::ASMEb313 : CRN::ASMEnone;
        break;
      case kDeviceType:
        if (event != ControlEvent::SelectionChanged) break;
        SetMeterFamily(Job(), Selection(kDeviceType) == 1);
        ApplyEnablingRules();
        break;
      case kPipeSchedule:
        if (event != ControlEvent::SelectionChanged) break;
        if (const int item = Selection(kPipeSchedule); item >= 0 && item < kScheduleStoredItems)
          SetSchedule(Job(), cPipeSchedule(item + kScheduleOffset));
        Refresh();
        break;
      case kFlangeClass:
        if (event != ControlEvent::SelectionChanged) break;
        if (const int item = Selection(kFlangeClass); item >= 0) SetFlange(Job(), FlangeRating(item));
        Refresh();
        break;
      // A choice from the list commits as leaving the field does, so that the page
      // follows it at once.
      case kEndConnections:
        if (event == ControlEvent::LostFocus || event == ControlEvent::SelectionChanged) StoreEndConnection();
        break;
      case kPipeMaterial:
        if (event == ControlEvent::LostFocus || event == ControlEvent::SelectionChanged) StoreMaterial();
        break;
      case kNew:
        if (event == ControlEvent::Clicked) NewJobAction(this);
        break;
      case kOpen:
        if (event == ControlEvent::Clicked) OpenJobAction(this);
        break;
      case kRecent:  // its menu does the work
        break;
      case kBatch:
        if (event == ControlEvent::Clicked) OpenBatchView(this);
        break;
      default:
        InvalidControl();
    }
    // The meter's inside diameter and working pressure follow its end connection, class,
    // material, schedule and approval.
    const bool rating = id == kCrn || id == kPipeSchedule || id == kFlangeClass || id == kEndConnections ||
                        id == kPipeMaterial;
    if (rating && !IsPlaceholder(Job().meter)) MeterFollowUp(Job());
  }

private:
  void ApplyEnablingRules() {
    Enable(kPipeSchedule, MeterIsSonic(Job()));
    Enable(kFlangeClass, Job().endConnection != cEndConnections::pipeThread);
  }

  // The full refresh. It applies the enabling rules too, so that a new or loaded job
  // never shows the schedule or flange class in the state of the previous job.
  void Refresh() {
    ApplyEnablingRules();
    const SizingState& job = Job();
    for (const ClientField& field : kClientFields) SetText(field.id, FromJobText(job.*field.text));
    for (const TestFlag& flag : kTestFlags) SetChecked(flag.id, job.*flag.flag);
    SetSelection(kCrn, job.crn == CRN::ASMEb313 ? 1 : job.crn == CRN::ASMEnone ? 0 : -1);
    SetSelection(kDeviceType, MeterIsSonic(Job()) ? 1 : 0);
    SetSelection(kFlangeClass, int(job.flange));
    SetSelection(kPipeSchedule, int(job.schedule) - kScheduleOffset);
    if (job.endConnection == cEndConnections::other) {
      SetSelection(kEndConnections, -1);
      SetText(kEndConnections, FromJobText(job.cEndConnectionStr));
    } else {
      SetSelection(kEndConnections, int(job.endConnection) - 1);
    }
    RefreshMaterial();
  }

  void RefreshMaterial() {
    const cPipeMaterial material = Job().material;
    for (int item = 0; item < 4; ++item) {
      if (kMaterialItems[std::size_t(item)].material == material) {
        SetSelection(kPipeMaterial, item);
        return;
      }
    }
    SetSelection(kPipeMaterial, -1);
    SetText(kPipeMaterial, FromJobText(MaterialText(Job(), false)));
    if (material != cPipeMaterial::Othr1 && material != cPipeMaterial::Othr2) SetSelection(kPipeMaterial, 4);
  }

  // The edit then shows what the job kept, so that a cut is seen at once.
  void StoreClientText(std::uint32_t id) {
    for (const ClientField& field : kClientFields) {
      if (field.id != id) continue;
      SetClientText(Job().*field.text, ToJobText(Text(id), kClientTextLen));
      SetText(id, FromJobText(Job().*field.text));
    }
  }

  void StoreTestFlag(std::uint32_t id) {
    for (const TestFlag& flag : kTestFlags)
      if (flag.id == id) Job().*flag.flag = Checked(id);
  }

  void StoreEndConnection() {
    const QString text = Text(kEndConnections);
    const int item = int(kEndConnectionItems.indexOf(text));
    const auto code = item >= 0 && item < 3 ? cEndConnections(item + 1) : cEndConnections::other;
    SetEndConnection(Job(), code, ToJobText(text, kFreeTextLen));
    ApplyEnablingRules();
  }

  void StoreMaterial() {
    const QString text = Text(kPipeMaterial);
    const int item = int(kPipeMaterialItems.indexOf(text));
    if (item >= 0)
      SetMaterial(Job(), kMaterialItems[std::size_t(item)].material, kMaterialItems[std::size_t(item)].text);
    else
      SetMaterial(Job(), cPipeMaterial::Othr1, ToJobText(text, kFreeTextLen));
    Refresh();
  }

  // "Recent files" opens a menu of the files opened or saved last, read when it opens.
  void MakeRecentMenu() {
    auto* button = static_cast<QPushButton*>(Control(kRecent));
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("RecentMenu"));
    button->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillRecentMenu(menu); });
  }

  void FillRecentMenu(QMenu* menu) {
    menu->clear();
    const QStringList files = RecentFiles();
    // A "&" of a name is shown, not taken for the key of its entry.
    const auto shown = [](QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    for (qsizetype i = 0; i < files.size(); ++i) {
      const QFileInfo file(files[i]);
      QAction* action = menu->addAction(QStringLiteral("&%1  %2   (%3)")
                                            .arg(i + 1)
                                            .arg(shown(file.fileName()), shown(QDir::toNativeSeparators(file.absolutePath()))));
      action->setToolTip(files[i]);
      connect(action, &QAction::triggered, this, [this, path = files[i]] {
        RunJobEvent([&] { Deliver([&] { OpenJobFileAction(this, path); }); });
      });
    }
    if (files.isEmpty()) menu->addAction(QStringLiteral("No recent files"))->setEnabled(false);
    menu->addSeparator();
    QAction* clear = menu->addAction(QStringLiteral("Clear the list"));
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [] { ClearRecentFiles(); });
  }
};

}  // namespace

Page* MakeStartPage(QWidget* parent) { return new StartPage(parent); }

}  // namespace qv4::ui
