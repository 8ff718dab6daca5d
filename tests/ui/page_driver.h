// Driving the program's pages as a user does, for the page tests: a main window with
// the program's pages over a preference store the test controls, typing into a field
// and leaving it, picking a list item, clicking a button.
#pragma once

#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "files/prefs_files.h"
#include "sizing/sizing_state.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv4::ui::testing {

// A preference store whose answers the test sets and whose calls it counts.
class FakeStore : public PreferenceStore {
public:
  bool userPrefs = true;
  std::optional<WindowRecord> window;
  std::function<bool(const std::string&)> loader = [](const std::string&) { return false; };
  bool userPrefsWritable = true;
  std::string userPrefsFile;  // when set, SaveUserPrefs writes the real file here
  std::string saveProblem;  // what SaveProblem answers
  int userPrefsReads = 0;
  int userPrefsWrites = 0;
  int windowReads = 0;
  int windowWrites = 0;
  std::vector<std::string> loaded;  // the paths given to LoadSizingFile

  bool LoadUserPrefs() override {
    ++userPrefsReads;
    return userPrefs;
  }
  bool SaveUserPrefs() override {
    ++userPrefsWrites;
    if (!userPrefsWritable) return false;
    if (userPrefsFile.empty()) return true;
    const WriteResult saved = SaveUserPrefsFile(userPrefsFile);
    saveProblem = saved ? std::string() : userPrefsFile + ": " + saved.reason;
    return saved.ok;
  }
  std::string SaveProblem() const override { return saveProblem; }
  bool LoadWindowFile(WindowRecord& record) override {
    ++windowReads;
    if (window) record = *window;
    return window.has_value();
  }
  void SaveWindowFile(const WindowRecord&) override { ++windowWrites; }
  bool LoadSizingFile(const std::string& path) override {
    loaded.push_back(path);
    return loader(path);
  }
};

// The main window with the program's pages, shown and active, on tab `tab`.
inline MainWindow* OpenMainWindow(PreferenceStore& store, int tab) {
  auto* window = new MainWindow(QSize(640, 480), store, MakeProgramPage);
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return window;
  window->tabs()->setCurrentIndex(tab);
  QCoreApplication::processEvents();
  return window;
}

// What a test of one wizard page keeps from case to case: the preference store, the
// main window opened on the page's tab and the messages the program showed. The test
// class derives from QObject and this, and calls BeginCase() from its init() slot and
// EndCase() from its cleanup() slot.
class PageTestFixture {
protected:
  explicit PageTestFixture(int tab) : tab_(tab) {}

  // Opens the main window on the page's tab and returns the page.
  Page* OpenPage() {
    window_ = OpenMainWindow(store_, tab_);
    return window_->PageAt(tab_);
  }
  // Shows another tab and comes back: a full refresh from the job.
  void Reshow() {
    window_->tabs()->setCurrentIndex(tab_ == 0 ? 1 : 0);
    window_->tabs()->setCurrentIndex(tab_);
  }
  // A new job, no file named on the command line, a fresh store, messages recorded,
  // and the question about unsaved changes recorded and answered with saveAnswer_.
  void BeginCase() {
    KeepCommandLineArgument("");
    NewJob();
    store_ = FakeStore();
    messages_.clear();
    questions_.clear();
    saveAnswer_ = SaveChoice::Discard;
    SetMessageHook([this](const MessageRecord& m) { messages_.push_back(m); });
    SetSaveQuestionHook([this](const QString& text) {
      questions_.push_back(text);
      return saveAnswer_;
    });
  }
  void EndCase() {
    delete window_.data();
    CloseHelp();
    SetMessageHook({});
    SetSaveQuestionHook({});
  }

  FakeStore store_;
  QPointer<MainWindow> window_;
  std::vector<MessageRecord> messages_;
  std::vector<QString> questions_;
  SaveChoice saveAnswer_ = SaveChoice::Discard;

private:
  int tab_;
};

inline void Focus(QWidget* w) {
  if (!w->window()->isActiveWindow()) {  // a dialog that has closed may leave no window active
    w->window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w->window()));
  }
  w->setFocus(Qt::TabFocusReason);
  QTRY_VERIFY(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget()));
}

// Replaces the text of an edit or editable combo as typed, then moves the focus on.
inline void TypeAndLeave(Page* page, std::uint32_t id, const QString& text) {
  QWidget* w = page->Control(id);
  QLineEdit* line = qobject_cast<QLineEdit*>(w);
  if (auto* combo = qobject_cast<QComboBox*>(w)) line = combo->lineEdit();
  QVERIFY(line);
  Focus(w);
  line->selectAll();
  QTest::keyClick(line, Qt::Key_Delete);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 0x80) {
      QTest::keyClick(line, c.toLatin1());
    } else {  // a character no key of the test keyboard has: sent as typed text, a pair whole
      const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
      QTest::sendKeyEvent(QTest::Click, line, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
      i += n - 1;
    }
  }
  QTest::keyClick(line, Qt::Key_Tab);
}

// Opens a list and chooses item `index` with the keyboard.
inline void Pick(Page* page, std::uint32_t id, int index) {
  auto* combo = qobject_cast<QComboBox*>(page->Control(id));
  QVERIFY(combo);
  Focus(combo);
  combo->showPopup();
  QTRY_VERIFY(combo->view()->isVisible());
  combo->view()->setCurrentIndex(combo->model()->index(index, 0));
  QTest::keyClick(combo->view(), Qt::Key_Return);
  QTRY_VERIFY(!combo->view()->isVisible());
}

inline void Click(Page* page, std::uint32_t id) {
  auto* button = qobject_cast<QAbstractButton*>(page->Control(id));
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace qv4::ui::testing
