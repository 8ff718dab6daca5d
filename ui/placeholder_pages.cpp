// Placeholder pages: each tab's bottom-row buttons and a note that the page is not
// ready yet. Each page's own source replaces its placeholder here (Start and Fluids
// have).
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "values/internal_error.h"

#include <span>

namespace qv4::ui {

namespace {

enum class Role { Help, Back, Next, Quit, Save, Print, SavePrefs };

struct ButtonRole {
  std::uint32_t id;
  Role role;
};

// What one placeholder page is: its procedure, wizard number (0 for none), help topic,
// neighbours and table.
struct PlaceholderSpec {
  const char* procName;
  int wizardNumber;
  int helpContext;
  int backPage;  // 0 for none
  int nextPage;
  std::span<const ButtonRole> buttons;
  std::span<const ControlDesc> table;
};

constexpr int kNoteX = 10, kNoteY = 110, kNoteW = 395, kNoteH = 12;

constexpr ControlDesc kDetailsTable[] = {
    Label(kNoId, "The Details page is not ready yet.", kNoteX, kNoteY, kNoteW, kNoteH, kAlignCentre),
    Push(836, "Quit", 345, 235, 50, 20),
    Push(704, "Help", 15, 235, 50, 20),
    Push(834, "< Back", 150, 235, 50, 20),
    Push(835, "Next >", 210, 235, 50, 20),
};
constexpr ButtonRole kDetailsButtons[] = {
    {836, Role::Quit}, {704, Role::Help}, {834, Role::Back}, {835, Role::Next}};

constexpr ControlDesc kFinishTable[] = {
    Label(kNoId, "The Finish page is not ready yet.", kNoteX, kNoteY, kNoteW, kNoteH, kAlignCentre),
    Push(404, "Save", 210, 235, 50, 20),
    Push(405, "Print", 270, 235, 50, 20),
    Push(402, "< Back", 150, 235, 50, 20),
    Push(403, "Quit", 345, 235, 50, 20),
    Push(401, "Help", 15, 235, 50, 20),
};
constexpr ButtonRole kFinishButtons[] = {
    {404, Role::Save}, {405, Role::Print}, {402, Role::Back}, {403, Role::Quit}, {401, Role::Help}};

constexpr ControlDesc kPrefsTable[] = {
    Label(kNoId, "The Prefs page is not ready yet.", kNoteX, kNoteY, kNoteW, kNoteH, kAlignCentre),
    Push(200, "Help", 15, 235, 50, 20),
    Push(257, "Save prefs", 210, 235, 50, 20),
};
constexpr ButtonRole kPrefsButtons[] = {{200, Role::Help}, {257, Role::SavePrefs}};

constexpr ControlDesc kUnitsTable[] = {
    Label(kNoId, "The Units page is not ready yet.", kNoteX, kNoteY, kNoteW, kNoteH, kAlignCentre),
    Push(100, "Help", 15, 235, 50, 20),
    Push(116, "Save prefs", 210, 235, 50, 20),
};
constexpr ButtonRole kUnitsButtons[] = {{100, Role::Help}, {116, Role::SavePrefs}};

// Tabs 4 to 7 (Start, Fluids, Meter and Graph have their own pages).
constexpr int kFirstPlaceholder = 4;
constexpr PlaceholderSpec kSpecs[kPageCount - kFirstPlaceholder] = {
    {"QVdetailsWndProc", 5, kHelpDetails, 4, 6, kDetailsButtons, kDetailsTable},
    {"QVfinishWndProc", 6, kHelpFinish, 5, 0, kFinishButtons, kFinishTable},
    {"QVprefsWndProc", 0, kHelpPrefs, 0, 0, kPrefsButtons, kPrefsTable},
    {"QVunitsWndProc", 0, kHelpUnits, 0, 0, kUnitsButtons, kUnitsTable},
};

class PlaceholderPage : public Page {
public:
  PlaceholderPage(const PlaceholderSpec& spec, QWidget* parent)
      : Page(spec.procName, spec.table, parent), spec_(spec) {}

protected:
  void OnCreated() override {
    if (spec_.wizardNumber > 0) RegisterWizardPage(spec_.wizardNumber, this);
    if (spec_.table.data() == kUnitsTable) SetAppName(QStringLiteral("Trevo QV4"));
  }

  void OnControl(std::uint32_t id, ControlEvent event) override {
    for (const ButtonRole& button : spec_.buttons) {
      if (button.id != id) continue;
      if (event == ControlEvent::Clicked) Act(button.role);
      return;
    }
    InvalidControl();
  }

private:
  void Act(Role role) {
    switch (role) {
      case Role::Help: ShowHelpTopic(spec_.helpContext); break;
      case Role::Back: if (spec_.backPage > 0) GoToPage(spec_.backPage); break;
      case Role::Next: if (spec_.nextPage > 0) GoToPage(spec_.nextPage); break;
      case Role::Quit: Quit(); break;
      case Role::Save:
      case Role::Print:
      case Role::SavePrefs: Beep(); break;  // not ready yet
    }
  }

  const PlaceholderSpec& spec_;
};

}  // namespace

Page* MakePlaceholderPage(int index, QWidget* parent) {
  if (index < kFirstPlaceholder || index >= kPageCount)
    throw qv4::InternalError("MakePlaceholderPage() invalid page");
  return new PlaceholderPage(kSpecs[index - kFirstPlaceholder], parent);
}

}  // namespace qv4::ui
