// The window keeps the user's work: what counts as a change, the question before a
// changed job is closed, replaced by New or Open or by a dropped file (each answer),
// the title with the job's file and its mark, the keyboard shortcuts, the recent files
// in the state folder, the status line after a save, and sizing files named in any
// letter case.
#include "page_driver.h"

#include "ui/graph_page.h"
#include "ui/job_document.h"
#include "ui/recent_files.h"

#include "files/prefs_files.h"
#include "files/sizing_file.h"
#include "sizing/prefs.h"
#include "sizing/selection.h"
#include "sizing/sizing_state.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QUrl>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t { kNew = 154, kOpen = 155, kRecent = 156, kEndUser = 111, kLocation = 112 };

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A sizing file of a job for the end user `client`, in folder.
QString SavedJob(const QString& folder, const QString& name, const std::string& client, const std::string& notes = "") {
  NewJob();
  Job().strEndUsr = client;
  Job().Notes = notes;
  Job().strlocatn = "Plant";
  const QString path = QDir(folder).filePath(name);
  if (!SaveSizingFile(path.toStdString())) return {};
  NewJob();
  return path;
}

// Answers the next file dialog with path (absolute), or cancels it when path is empty;
// a question whether to replace a file is answered yes. It waits for the dialog (a busy
// box may come first) as long as context lives, and answers it from within the dialog's
// own event loop, typing the path: a file the dialog's folder view has not listed yet
// cannot be selected there.
void AnswerFileDialog(QObject* context, const QString& path, bool* shown = nullptr) {
  auto* poll = new QTimer(context);
  const int level = QThread::currentThread()->loopLevel();
  QObject::connect(poll, &QTimer::timeout, poll, [poll, path, shown, level] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || QThread::currentThread()->loopLevel() <= level) return;
    poll->deleteLater();
    poll->stop();
    if (shown) *shown = true;
    if (path.isEmpty()) {
      dialog->reject();
      return;
    }
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Yes)->click();
    });
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  poll->start(10);
}

// Drags files over target and drops them, as a file manager does; whether the window
// took them.
bool DropFiles(QWidget* target, const QStringList& paths) {
  QMimeData mime;
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  mime.setUrls(urls);
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();  // the file is opened once the drop is over
  return drop.isAccepted();
}

}  // namespace

class JobDocumentTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  JobDocumentTest() : PageTestFixture(0) {}

private:
  QTemporaryDir folder_;
  QString Folder() const { return folder_.path(); }

  // The window opened on the Start page, its job loaded from path as the command line does.
  Page* OpenWith(const QString& path) {
    KeepCommandLineArgument(path.toStdString());
    return OpenPage();
  }

private slots:
  void initTestCase() {
    InitSizing();
    SetHelpFolder(QV4_BINARY_DIR "/help");
    QVERIFY(folder_.isValid());
  }
  void init() {
    BeginCase();
    SetBusyPauseMs(0);
    store_.loader = [](const std::string& path) { return bool(LoadQV4file(path)); };
    store_.window = WindowRecord{0, 0, 640, 480, 0, Folder().toStdString()};
    UPrefs().UserName = "Pat Doe";
    for (const QString& name : QDir(Folder()).entryList(QDir::Files)) QFile::remove(QDir(Folder()).filePath(name));
    ClearRecentFiles();
  }
  void cleanup() {
    EndCase();
    UPrefs().UserName = "your name here";
    SetBusyPauseMs(1000);
  }

  // A change is what the saved file would hold: an edit, not a look at the pages; an
  // edit undone by hand is none. The title names the file and marks a change.
  void aChangeIsWhatTheSavedFileWouldHold() {
    const QString path = SavedJob(Folder(), "site 1.QV4size", "Acme");
    Page* start = OpenWith(path);
    QCOMPARE(JobFilePath(), path);
    QVERIFY(!JobHasUnsavedChanges());
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 1.QV4size"));
    // Every page shown and drawn: no change.
    for (int tab = 0; tab < kPageCount; ++tab) {
      window_->tabs()->setCurrentIndex(tab);
      window_->PageAt(tab)->grab();
    }
    QVERIFY(!JobHasUnsavedChanges());
    window_->tabs()->setCurrentIndex(0);
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 1.QV4size"));
    TypeAndLeave(start, kEndUser, "Changed Co");
    QVERIFY(JobHasUnsavedChanges());
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 1.QV4size *"));
    TypeAndLeave(start, kEndUser, "Acme");
    QVERIFY(!JobHasUnsavedChanges());
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 1.QV4size"));
    // A crosshair moved on the graph is a change: the file holds the operating point.
    window_->tabs()->setCurrentIndex(3);
    window_->PageAt(3)->grab();
    QTest::mouseClick(window_->PageAt(3), Qt::LeftButton, {}, QPoint(200, 150));
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 1.QV4size *"));
    QVERIFY(questions_.empty());
  }

  // The values the pages work out when shown (the results at the operating point, the
  // meter's rating) are no change: also after preferences that move the reference
  // conditions were applied to the new job, at start-up and on New.
  void showingAPageIsNoChangeAfterThePreferences() {
    QTemporaryDir config;
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    const UPrefsRecord prefs = UPrefs();
    const auto restore = qScopeGuard([&] {
      qputenv("XDG_CONFIG_HOME", before);
      UPrefs() = prefs;
      NewJob();
    });
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QVERIFY(uDVsetValStrTempUnits("K", "278.15", Job().DV_Tbase));
    QVERIFY(uDVsetValStrTempUnits("kpa", "95", Job().DV_Patm));
    CopyReferenceValuesToPrefs();
    QVERIFY(SaveUserPrefs());
    NewJob();
    FilePreferenceStore files;
    window_ = OpenMainWindow(files, 4);  // the Details page works out the results
    QCOMPARE(uDVgetMKS(Job().DV_Tbase), 278.15);
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4"));
    QTest::keySequence(window_->PageAt(4), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4"));
    for (int tab = 0; tab < kPageCount; ++tab) {
      window_->tabs()->setCurrentIndex(tab);
      window_->PageAt(tab)->grab();
    }
    QVERIFY(!JobHasUnsavedChanges());
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4"));
  }

  void titleOfANewJob() {
    Page* start = OpenPage();
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4"));
    TypeAndLeave(start, kEndUser, "Acme");
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 *"));
    QCOMPARE(WindowTitleFor(QDir(Folder()).filePath("b.qv4size"), false), QString("Qarvel 4 - b.qv4size"));
  }

  // Closing the window, New, Open and a dropped file: with unsaved changes the question
  // comes first; Save saves into the job's file and goes on, Discard goes on, Cancel
  // leaves everything as it was. Without changes nothing is asked.
  void aChangedJobIsNotLostWithoutAQuestion_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    for (const char* action : {"close", "Quit", "New", "Open", "drop"}) {
      QTest::addRow("%s, unchanged", action) << action << false << int(SaveChoice::Cancel);
      QTest::addRow("%s, Save", action) << action << true << int(SaveChoice::Save);
      QTest::addRow("%s, Discard", action) << action << true << int(SaveChoice::Discard);
      QTest::addRow("%s, Cancel", action) << action << true << int(SaveChoice::Cancel);
    }
  }
  void aChangedJobIsNotLostWithoutAQuestion() {
    QFETCH(QString, action);
    QFETCH(bool, changed);
    QFETCH(int, answer);
    const QString first = SavedJob(Folder(), "first.QV4size", "First Utility");
    const QString other = SavedJob(Folder(), "other.QV4size", "Other Utility");
    Page* start = OpenWith(first);
    if (changed) TypeAndLeave(start, kEndUser, "Changed Co");
    saveAnswer_ = SaveChoice(answer);
    bool dialogShown = false;
    QObject answering;  // answers the open dialog while the case runs
    if (action == "close") {
      window_->close();
    } else if (action == "Quit") {
      Click(start, 153);
    } else if (action == "New") {
      Click(start, kNew);
    } else if (action == "Open") {
      AnswerFileDialog(&answering, other, &dialogShown);
      Click(start, kOpen);
    } else {
      QVERIFY(DropFiles(start->Control(kEndUser), {other}));
    }
    const bool goesOn = !changed || SaveChoice(answer) != SaveChoice::Cancel;
    QCOMPARE(questions_, changed ? std::vector<QString>{"Save changes to \"first.QV4size\"?"} : std::vector<QString>{});
    QCOMPARE(Contents(first).contains("strEndUsr,Changed Co\r\n"), changed && SaveChoice(answer) == SaveChoice::Save);
    if (action == "close" || action == "Quit") {
      QTRY_COMPARE(window_.isNull(), goesOn);
      QCOMPARE(store_.windowWrites, goesOn ? 1 : 0);
    } else {
      const std::string expected = !goesOn ? "Changed Co" : action == "New" ? "name of company" : "Other Utility";
      QCOMPARE(Job().strEndUsr, expected);
      QCOMPARE(start->Text(kEndUser), QString::fromStdString(expected));
      QCOMPARE(JobFilePath(), !goesOn ? first : action == "New" ? QString() : other);
      QCOMPARE(dialogShown, action == "Open" && goesOn);
    }
    if (!goesOn) QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - first.QV4size *"));
    QVERIFY(messages_.empty());
  }

  // Closing never carries the notes of one job into another: the Finish page's edit,
  // last shown with the first job's notes, is stored only when typed in.
  void notesOfAnotherJobAreNotStoredOnClosing() {
    const QString first = SavedJob(Folder(), "first.QV4size", "First Utility", "Notes of the first job");
    const QString second = SavedJob(Folder(), "second.QV4size", "Second Utility", "Notes of the second job");
    OpenWith(first);
    window_->tabs()->setCurrentIndex(5);
    window_->tabs()->setCurrentIndex(0);
    QVERIFY(OpenJobFileAction(window_, second));
    window_->close();
    QTRY_VERIFY(window_.isNull());
    QVERIFY(questions_.empty());
    QCOMPARE(Job().Notes, std::string("Notes of the second job"));
  }

  // A job without a file: Save asks where, and a cancelled save dialog keeps the window.
  void saveAnswerForANewJobAsksWhere() {
    Page* start = OpenPage();
    TypeAndLeave(start, kEndUser, "Acme");
    TypeAndLeave(start, kLocation, "Plant");
    saveAnswer_ = SaveChoice::Save;
    bool shown = false;
    QObject answering;
    AnswerFileDialog(&answering, "", &shown);
    window_->close();
    QVERIFY(shown);
    QCOMPARE(questions_, std::vector<QString>{"Save changes to the new job?"});
    QVERIFY(!window_.isNull());
    QVERIFY(QDir(Folder()).entryList(QDir::Files).isEmpty());  // a cancelled save writes nothing
    const QString path = QDir(Folder()).filePath("acme.QV4size");
    shown = false;
    AnswerFileDialog(&answering, path, &shown);
    window_->close();
    QVERIFY(shown);
    QTRY_VERIFY(window_.isNull());
    QVERIFY(Contents(path).contains("strEndUsr,Acme\r\n"));
  }

  // A save says so in the status line and makes the job unchanged; a failed one keeps
  // the mark (its error box says why).
  void statusLineAndMarkAfterASave() {
    const QString path = SavedJob(Folder(), "site 2.QV4size", "Acme");
    Page* start = OpenWith(path);
    TypeAndLeave(start, kEndUser, "Acme Two");
    QVERIFY(SaveJobAction(window_));
    QCOMPARE(window_->StatusText(), QString("Saved site 2.QV4size"));
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 2.QV4size"));
    QVERIFY(Contents(path).contains("strEndUsr,Acme Two\r\n"));
    // A CSV and the report picture went beside it.
    QCOMPARE(QDir(Folder()).entryList({"*.csv"}).size(), 1);
    QCOMPARE(QDir(Folder()).entryList({"*.bmp"}).size(), 1);
    TypeAndLeave(start, kEndUser, "Acme Three");
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));  // the file's name is taken by a folder: it cannot be written
    QVERIFY(!SaveJobAction(window_));
    QVERIFY(QDir(path).removeRecursively());
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Error);
    QCOMPARE(window_->windowTitle(), QString("Qarvel 4 - site 2.QV4size *"));
  }

  void shortcuts_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("effect");
    for (int tab = 0; tab < kPageCount; ++tab)
      QTest::addRow("F1 on tab %d", tab) << tab << QKeySequence(Qt::Key_F1) << QString("help %1").arg(HelpTopicOfTab(tab));
    QTest::newRow("Ctrl+PgDn") << 2 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "tab 3";
    QTest::newRow("Ctrl+PgUp") << 2 << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << "tab 1";
    QTest::newRow("Ctrl+PgDn from the last tab") << 7 << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "tab 0";
    QTest::newRow("Ctrl+PgUp from the first tab") << 0 << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << "tab 7";
    QTest::newRow("Ctrl+N") << 4 << QKeySequence(Qt::CTRL | Qt::Key_N) << "new";
    QTest::newRow("Ctrl+O") << 1 << QKeySequence(Qt::CTRL | Qt::Key_O) << "open dialog";
    QTest::newRow("Ctrl+S") << 5 << QKeySequence(Qt::CTRL | Qt::Key_S) << "saved";
    QTest::newRow("Ctrl+Shift+S") << 5 << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "save dialog";
    QTest::newRow("Ctrl+P") << 2 << QKeySequence(Qt::CTRL | Qt::Key_P) << "print dialog";
    QTest::newRow("Ctrl+Q") << 6 << QKeySequence(Qt::CTRL | Qt::Key_Q) << "closed";
  }
  void shortcuts() {
    QFETCH(int, tab);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, effect);
    const QString path = SavedJob(Folder(), "keys.QV4size", "Acme");
    OpenWith(path);
    window_->tabs()->setCurrentIndex(tab);
    Page* page = window_->PageAt(tab);
    page->setFocus();
    bool dialog = false;
    QString dialogKind;
    QTimer::singleShot(0, this, [&] {
      auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      dialog = modal != nullptr;
      if (auto* files = qobject_cast<QFileDialog*>(modal))
        dialogKind = files->acceptMode() == QFileDialog::AcceptSave ? "save dialog" : "open dialog";
      if (qobject_cast<QPrintDialog*>(modal)) dialogKind = "print dialog";
      if (modal) modal->reject();
    });
    QTest::keySequence(page, keys);
    QCoreApplication::processEvents();
    if (effect.startsWith("help ")) {
      QCOMPARE(CurrentHelpTopic(), effect.mid(5).toInt());
      QVERIFY(HelpWindow()->isVisible());
      QTRY_VERIFY(HelpWindow()->isActiveWindow());
      QTest::keyClick(HelpBrowser(), Qt::Key_Escape);  // Escape closes the help window
      QVERIFY(!HelpWindow()->isVisible());
    } else if (effect.startsWith("tab ")) {
      QCOMPARE(window_->tabs()->currentIndex(), effect.mid(4).toInt());
    } else if (effect == "new") {
      QCOMPARE(Job().strEndUsr, std::string("name of company"));
      QCOMPARE(JobFilePath(), QString());
      QCOMPARE(window_->tabs()->currentIndex(), tab);
    } else if (effect == "saved") {
      QVERIFY(!dialog);
      QCOMPARE(window_->StatusText(), QString("Saved keys.QV4size"));
    } else if (effect == "closed") {
      QTRY_VERIFY(window_.isNull());
    } else {
      QCOMPARE(dialogKind, effect);
    }
    QVERIFY(messages_.empty());
  }

  // A key that saves or closes takes the entry being typed with it, as leaving its
  // field does.
  void aShortcutCommitsTheEntryBeingTyped() {
    const QString path = SavedJob(Folder(), "typed.QV4size", "Acme");
    Page* start = OpenWith(path);
    auto* edit = static_cast<QLineEdit*>(start->Control(kEndUser));
    Focus(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "Typed Co");
    QTest::keySequence(edit, QKeySequence(Qt::CTRL | Qt::Key_S));
    QVERIFY(Contents(path).contains("strEndUsr,Typed Co\r\n"));
    Focus(edit);  // the busy boxes of the save took it
    edit->end(false);
    QTest::keyClicks(edit, " again");
    QTest::keySequence(edit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(questions_, std::vector<QString>{"Save changes to \"typed.QV4size\"?"});
    QTRY_VERIFY(window_.isNull());
  }

  // A dropped sizing file opens, whatever the letter case of its extension; other files
  // are not taken.
  void droppedFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("opens");
    QTest::newRow("sizing file") << "dropped.QV4size" << true;
    QTest::newRow("lower-case extension") << "dropped.qv4size" << true;
    QTest::newRow("a text file") << "dropped.txt" << false;
    QTest::newRow("no extension") << "QV4size" << false;
  }
  void droppedFiles() {
    QFETCH(QString, name);
    QFETCH(bool, opens);
    const QString path = SavedJob(Folder(), name, "Dropped Utility");
    Page* start = OpenPage();
    window_->tabs()->setCurrentIndex(2);
    QCOMPARE(DropFiles(window_->PageAt(2), {path}), opens);
    QCOMPARE(Job().strEndUsr, std::string(opens ? "Dropped Utility" : "name of company"));
    window_->tabs()->setCurrentIndex(0);
    QCOMPARE(start->Text(kEndUser), QString(opens ? "Dropped Utility" : "name of company"));
    QCOMPARE(JobFilePath(), opens ? path : QString());
  }

  // The open dialog lists sizing files whatever the letter case of their extension.
  void openDialogListsEveryLetterCase() {
    SavedJob(Folder(), "upper.QV4size", "A");
    SavedJob(Folder(), "lower.qv4size", "B");
    QFile(QDir(Folder()).filePath("notes.txt")).open(QIODevice::WriteOnly);
    Page* start = OpenPage();
    QStringList listed;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      QVERIFY(dialog);
      auto* model = dialog->findChild<QFileSystemModel*>();
      QVERIFY(model);
      QTRY_VERIFY(model->rowCount(model->index(Folder())) >= 2);
      QTest::qWait(200);  // the folder is read in the background
      const QModelIndex root = model->index(Folder());
      for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex item = model->index(row, 0, root);
        if (model->flags(item) & Qt::ItemIsEnabled) listed << item.data().toString();
      }
      dialog->reject();
    });
    Click(start, kOpen);
    listed.sort();
    QCOMPARE(listed, QStringList({"lower.qv4size", "upper.QV4size"}));
  }

  // The recent files: the last eight opened or saved, most recent first, in the state
  // folder; the Start page's menu opens them, and a file gone is said and dropped.
  void recentFiles() {
    QTemporaryDir state;
    const QByteArray before = qgetenv("XDG_STATE_HOME");
    const auto restore = qScopeGuard([&] { qputenv("XDG_STATE_HOME", before); });
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QCOMPARE(RecentFilesPath(), QDir(state.path()).filePath("QV4/recent-files"));
    QStringList paths;
    for (int k = 0; k < 10; ++k) paths << SavedJob(Folder(), QString("job %1.QV4size").arg(k), "Utility " + std::to_string(k));
    Page* start = OpenPage();
    for (const QString& path : paths) QVERIFY(OpenJobFileAction(window_, path));
    QStringList expected;
    for (int k = 9; k >= 2; --k) expected << paths[k];
    QCOMPARE(RecentFiles(), expected);
    QVERIFY(QFile::exists(QDir(state.path()).filePath("QV4/recent-files")));
    // Opened again, a file moves to the head; saved under a new name, that name does.
    QVERIFY(OpenJobFileAction(window_, paths[4]));
    QCOMPARE(RecentFiles().value(0), paths[4]);
    // The menu lists them, numbered; choosing one opens it.
    auto* menu = static_cast<QPushButton*>(start->Control(kRecent))->menu();
    QVERIFY(menu);
    emit menu->aboutToShow();
    QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), kRecentFileCount + 2);  // the files, a separator, "Clear the list"
    QCOMPARE(actions[0]->text(), "&1  job 4.QV4size   (" + QDir::toNativeSeparators(Folder()) + ")");
    actions[2]->trigger();
    QCOMPARE(Job().strEndUsr, std::string("Utility 8"));
    QCOMPARE(start->Text(kEndUser), QString("Utility 8"));
    // A file that is gone: the warning, and it leaves the list.
    QVERIFY(QFile::remove(paths[7]));
    QVERIFY(!OpenJobFileAction(window_, paths[7]));
    QCOMPARE(messages_.size(), std::size_t(1));
    QVERIFY(messages_[0].text.contains("was not found"));
    QVERIFY(!RecentFiles().contains(paths[7]));
    QVERIFY(QFile::remove(QDir(state.path()).filePath("QV4/recent-files")));
    QVERIFY(RecentFiles().isEmpty());
  }
};

QTEST_MAIN(JobDocumentTest)
#include "job_document_test.moc"
