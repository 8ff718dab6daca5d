// Placeholder pages: each tab's bottom-row buttons and a note that the page is not
// ready yet. Each page's own source replaces its placeholder here (Start, Fluids,
// Prefs and Units have).
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "values/internal_error.h"

#include <span>

namespace qv4::ui {

namespace {

enum class Role { Help, Back, Next, Quit, Save, Print };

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

// Tabs 4 and 5 (the other tabs have their own pages).
constexpr int kFirstPlaceholder = 4;
constexpr int kLastPlaceholder = 5;
constexpr PlaceholderSpec kSpecs[kLastPlaceholder - kFirstPlaceholder + 1] = {
    {"QVdetailsWndProc", 5, kHelpDetails, 4, 6, kDetailsButtons, kDetailsTable},
    {"QVfinishWndProc", 6, kHelpFinish, 5, 0, kFinishButtons, kFinishTable},
};

class PlaceholderPage : public Page {
public:
  PlaceholderPage(const PlaceholderSpec& spec, QWidget* parent)
      : Page(spec.procName, spec.table, parent), spec_(spec) {}

protected:
  void OnCreated() override {
    if (spec_.wizardNumber > 0) RegisterWizardPage(spec_.wizardNumber, this);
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
      case Role::Print: Beep(); break;  // not ready yet
    }
  }

  const PlaceholderSpec& spec_;
};

}  // namespace

Page* MakePlaceholderPage(int index, QWidget* parent) {
  if (index < kFirstPlaceholder || index > kLastPlaceholder)
    throw qv4::InternalError("MakePlaceholderPage() invalid page");
  return new PlaceholderPage(kSpecs[index - kFirstPlaceholder], parent);
}

}  // namespace qv4::ui
