// The main window "Qarvel 4": a tab control with the eight pages, its size rule by
// the screen's logical resolution, start-up reading of the preferences, and wizard
// navigation.
#pragma once

#include "ui/page.h"
#include "ui/window_prefs.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QTabWidget;
class QTimer;

namespace qv4::ui {

class Page;

// Tab captions in tab order.
inline constexpr std::array<const char*, 8> kTabCaptions = {
    "Start", "Fluids", "Meter", "Graph", "Details", "Finish", "Prefs", "Units"};
inline constexpr int kPageCount = int(kTabCaptions.size());

// The main window's size in device-independent pixels for a screen of dx by dy
// logical dots per inch (96 at 100 %, 144 with 150 % text). Below 70 and above 135 the
// nearest band's factors hold.
QSize MainWindowSize(int dx, int dy);
// Whether a window of this size with its frame's top-left corner at topLeft shows enough
// of its title strip on one of the screens to be seen and dragged.
bool PlacementOnScreen(QPoint topLeft, QSize size, const QList<QRect>& screens);

// Wizard navigation. The wizard pages are numbered 1 to 6 and the main window 0; a
// page registers its number when it is created.
void RegisterWizardPage(int number, QWidget* window);
QWidget* WizardPage(int number);  // null when not registered
// Selects the tab of wizard page number; the page then receives "shown".
void GoToPage(int number);
// Asks the main window to close, as its close box does.
void Quit();

// The buttons at the foot of a wizard page: Help shows the page's help topic, "< Back"
// and "Next >" select the neighbouring wizard pages (page 0: the button does nothing),
// Quit closes the main window.
struct WizardButtons {
  std::uint32_t help = kNoId;
  std::uint32_t back = kNoId;
  std::uint32_t next = kNoId;
  std::uint32_t quit = kNoId;
  int helpTopic = 0;
  int backPage = 0;
  int nextPage = 0;
};
// Acts on a click of one of the buttons; false when id is none of them.
bool WizardButtonEvent(const WizardButtons& buttons, std::uint32_t id, ControlEvent event);

class MainWindow;
// The main window (wizard number 0); null before it is made and after it is gone.
MainWindow* TheMainWindow();

class MainWindow : public QWidget {
public:
  // Makes the page of tab index (0 to 7), parented to parent.
  using PageFactory = std::function<Page*(int index, QWidget* parent)>;

  // Creates the window at the given size (its client area; within the screen, but
  // never smaller than the pages' layout area), reads the preferences through prefs,
  // then creates the pages in tab order.
  MainWindow(QSize size, PreferenceStore& prefs, const PageFactory& pages);
  ~MainWindow() override;

  QTabWidget* tabs() const { return tabs_; }
  Page* PageAt(int index) const;
  // The files the window reads and writes, and the window record read at start-up
  // (its last-used folder is where the file dialogs start).
  PreferenceStore& prefs() const { return prefs_; }
  WindowRecord& windowRecord() { return record_; }
  void SelectPage(QWidget* page);

  // Saves a picture of every page as "<dir>/<caption>.png" (the Graph page also as
  // Graph-title.png and Graph-fractal.png); false when one could not be written.
  bool SaveScreenshots(const QString& dir);

  // The title names the job's file and marks unsaved changes: "Qarvel 4 - site.QV4size *".
  void UpdateTitle();
  // A short note beside the tabs (a save that succeeded), gone after a few seconds.
  void ShowStatus(const QString& text);
  QString StatusText() const;
  // The page shown receives "shown" again, so that it shows the job anew.
  void RefreshCurrentPage();

protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void OnCreated();
  void MakeShortcuts();
  void RunAction(const std::function<void()>& action);

  PreferenceStore& prefs_;
  QTabWidget* tabs_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* statusTimer_ = nullptr;
  WindowRecord record_;
  bool shownOnce_ = false;
  int jobListener_ = 0;
};

// The window title for a job kept in path (empty: in no file yet), changed or not.
QString WindowTitleFor(const QString& path, bool changed);
// The help topic of the tab at index (0 to 7).
int HelpTopicOfTab(int index);

// The pages of the program, one per tab (index 0 to 7): Start, Fluids, Meter, Graph,
// Details, Finish, Prefs and Units.
Page* MakeProgramPage(int index, QWidget* parent);
// The Start page (wizard page 1) and the Fluids page (wizard page 2).
Page* MakeStartPage(QWidget* parent);
Page* MakeFluidsPage(QWidget* parent);
// The Prefs and Units pages (tabs 6 and 7, no wizard number).
Page* MakePrefsPage(QWidget* parent);
Page* MakeUnitsPage(QWidget* parent);
// "Save prefs" of the Prefs and Units pages: the reference values are copied into UPrefs
// (kelvin and pascal), then the main window's store writes the preferences file; a file
// that cannot be written is reported.
void SaveUserPreferences();
// The bottom row of the Prefs and Units pages: "Help" shows the page's topic, "Save prefs"
// saves the preferences. Acts on a click; false when id is neither button.
struct PrefsButtons {
  std::uint32_t help = kNoId;
  std::uint32_t savePrefs = kNoId;
  int helpTopic = 0;
};
bool PrefsButtonEvent(const PrefsButtons& buttons, std::uint32_t id, ControlEvent event);
// The Meter page (wizard page 3); the Graph page is made by MakeGraphPage (graph_page.h).
Page* MakeMeterPage(QWidget* parent);
// The Details page (wizard page 5) and the Finish page (wizard page 6).
Page* MakeDetailsPage(QWidget* parent);
Page* MakeFinishPage(QWidget* parent);

}  // namespace qv4::ui
