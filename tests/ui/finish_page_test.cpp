// The Finish page driven as a user drives it: the notes kept in the job (on leaving the
// field, on Quit, and within the job's capacity), "Save" with no meter (the job with a
// note, and numbered fractal pictures), the client-data gate, a cancelled save, the
// report picture, the save dialog, the CSV and the sizing file with their busy boxes, a
// save into a read-only folder, and "Print".
#include "graph_jobs.h"
#include "page_driver.h"

#include "ui/graph_page.h"

#include "files/sizing_file.h"
#include "sizing/prefs.h"
#include "sizing/sizing_state.h"
#include "values/text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <set>

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t { kNotes = 399, kSave = 404, kPrint = 405, kQuit = 403 };

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the save dialog showed, and how the test answered it.
struct DialogSeen {
  bool shown = false;
  QString title, folder, proposed;
  QStringList filters;
};

// Answers the next save dialog: with the file `name` (relative to the folder it shows,
// or absolute), or cancels it when name is empty. A question whether to replace a file
// is answered yes.
void AnswerSaveDialog(QObject* context, DialogSeen& seen, const QString& name) {
  QTimer::singleShot(0, context, [&seen, name] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;  // no dialog: seen.shown stays false
    seen = {true, dialog->windowTitle(), dialog->directory().path(),
            dialog->findChild<QLineEdit*>("fileNameEdit")->text(), dialog->nameFilters()};
    if (name.isEmpty()) {
      dialog->reject();
      return;
    }
    QTimer::singleShot(0, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->button(QMessageBox::Yes)->click();
    });
    dialog->selectFile(name);
    QMetaObject::invokeMethod(dialog, "accept");
  });
}

// The colours of a picture, sampled.
int ColourCount(const QImage& picture) {
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
  return int(colours.size());
}

// The files of a folder, sorted.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

// Runs fn with folder closed to writing. File permissions do not stop root, so a test
// run as root runs fn as an unprivileged user.
void WithReadOnlyFolder(const QString& folder, const std::function<void()>& fn) {
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::ExeOther);
  const bool root = ::geteuid() == 0;
  constexpr uid_t kNobody = 65534;
  QVERIFY(!root || ::seteuid(kNobody) == 0);
  const auto restore = qScopeGuard([&] {
    QVERIFY(!root || ::seteuid(0) == 0);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                      QFile::ExeOther);
  });
  fn();
}

}  // namespace

class FinishPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  FinishPageTest() : PageTestFixture(5) {}

private:
  QTemporaryDir folder_;  // the last-used folder

  Page* Finish() { return OpenPage(); }
  QString Folder() const { return folder_.path(); }
  // A client the job may be saved for.
  static void NameTheClient() {
    Job().strEndUsr = "Acme";
    Job().strlocatn = "Plant";
  }
  QString WindowFolder() const { return QString::fromStdString(window_->windowRecord().lastFolder); }

private slots:
  void initTestCase() {
    InitSizing();
    SetHelpFolder(QV4_BINARY_DIR "/help");
    QVERIFY(folder_.isValid());
    // Every user may look into the folder (a test runs as another user when run as root).
    QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther |
                                              QFile::ReadOther);
  }
  void init() {
    BeginCase();
    SetBusyPauseMs(0);
    for (const QString& name : FilesIn(Folder())) QFile::remove(QDir(Folder()).filePath(name));
    store_.window = WindowRecord{0, 0, 640, 480, 0, (Folder() + "/").toStdString()};
    UPrefs().UserName = "Pat Doe";
  }
  void cleanup() {
    EndCase();
    UPrefs().UserName = "your name here";
    SetBusyPauseMs(1000);
  }

  // With no meter chosen the job is saved all the same (its file holds the placeholder
  // meter), with a note; the fractal shown instead of a graph goes beside it, numbered.
  void withoutAMeterSaveKeepsTheJobWithANote() {
    NameTheClient();
    SetMeterFamily(false);
    Page* page = Finish();
    for (int k = 0; k < 3; ++k) {
      DialogSeen seen;
      AnswerSaveDialog(this, seen, "job.QV4size");
      Click(page, kSave);
      QVERIFY(seen.shown);
    }
    const QStringList files = FilesIn(Folder());
    QCOMPARE(files.filter("Mandel_"), QStringList({"Mandel_0.bmp", "Mandel_1.bmp", "Mandel_2.bmp"}));
    QVERIFY(files.contains("job.QV4size"));
    QVERIFY(!files.filter(".csv").isEmpty());
    for (const QString& name : files.filter("Mandel_")) {
      const QImage picture(QDir(Folder()).filePath(name), "BMP");
      QCOMPARE(picture, GraphFractalPicture().convertToFormat(picture.format()));
      QVERIFY(ColourCount(picture) > 10);  // the fractal, not a blank page
    }
    // The CSV names no picture: there is no graph.
    QVERIFY(!Contents(QDir(Folder()).filePath(files.filter(".csv").value(0))).contains(".bmp"));
    QCOMPARE(messages_.size(), std::size_t(3));
    for (const MessageRecord& m : messages_) {
      QCOMPARE(m.kind, MsgKind::Information);
      QVERIFY2(m.text.startsWith("No meter is selected: the job was saved without one"), qPrintable(m.text));
    }
    NewJob();
    QVERIFY(LoadQV4file(QDir(Folder()).filePath("job.QV4size").toStdString()));
    QCOMPARE(Job().meter, kNoMeter);
    QCOMPARE(Job().strEndUsr, std::string("Acme"));
  }

  void clientDataMustBeFilledInBeforeSaving_data() {
    QTest::addColumn<QString>("endUser");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("preparer");
    QTest::addColumn<bool>("saving");
    QTest::newRow("two-letter end user") << "AB" << "Plant" << "Pat Doe" << false;
    QTest::newRow("three letters between blanks") << "A B C" << "Plant" << "Pat Doe" << true;
    QTest::newRow("two letters between blanks and a tab") << " A\tB " << "Plant" << "Pat Doe" << false;
    QTest::newRow("two accented letters") << "\u00c5\u00e9" << "Plant" << "Pat Doe" << false;
    QTest::newRow("location at its default") << "Acme" << "where the device will be installed" << "Pat Doe" << false;
    QTest::newRow("preparer at the default") << "Acme" << "Plant" << "your name here" << false;
    QTest::newRow("no preparer") << "Acme" << "Plant" << "" << false;
  }
  // When saving may go ahead the save dialog asks where; cancelled, it writes nothing
  // and leaves the revision as it was.
  void clientDataMustBeFilledInBeforeSaving() {
    QFETCH(QString, endUser);
    QFETCH(QString, location);
    QFETCH(QString, preparer);
    QFETCH(bool, saving);
    Job().strEndUsr = endUser.toStdString();
    Job().strlocatn = location.toStdString();
    UPrefs().UserName = preparer.toStdString();
    Page* page = Finish();
    DialogSeen seen;
    AnswerSaveDialog(this, seen, "");
    Click(page, kSave);
    QCOMPARE(seen.shown, saving);
    QCOMPARE(Job().Revision, 0u);
    QCOMPARE(CurrentHelpTopic(), saving ? 0 : kHelpBeforeSaving);
    QCOMPARE(FilesIn(Folder()), QStringList());
    QVERIFY(messages_.empty());
  }

  void saveWritesThePictureTheCsvAndTheSizingFile() {
    NameTheClient();
    Job().Notes = "First line\r\nsecond line";
    Page* page = Finish();
    DialogSeen seen;
    AnswerSaveDialog(this, seen, "TM_Acme_Plant_.QV4size");
    Click(page, kSave);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString("Sizing file"));
    QCOMPARE(seen.folder, Folder());
    QCOMPARE(seen.proposed, QString("TM_Acme_Plant_.QV4size"));
    QCOMPARE(seen.filters, QStringList{"Sizing file (*.QV4size)"});
    QVERIFY(messages_.empty());

    // The picture and the CSV share one dated name; the CSV names the picture beside it.
    const QStringList files = FilesIn(Folder());
    QCOMPARE(files.size(), 3);
    const QString csv = files.filter(".csv").value(0), bmp = files.filter(".bmp").value(0);
    QVERIFY2(csv.startsWith("TM_Acme_Plant__") && QString(csv).replace(".csv", ".bmp") == bmp, qPrintable(files.join(" ")));
    QVERIFY(files.contains("TM_Acme_Plant_.QV4size"));
    const QByteArray csvText = Contents(QDir(Folder()).filePath(csv));
    QVERIFY2(csvText.contains(",Operating envelope - see:," + bmp.toUtf8() + "\r\n"), csvText.constData());
    QVERIFY(csvText.contains("Rev. 1"));
    const QImage picture(QDir(Folder()).filePath(bmp), "BMP");
    QCOMPARE(picture, GraphReportPicture().convertToFormat(picture.format()));

    // The sizing file holds the revision the CSV shows; the job goes on from the next one.
    const QString job = QDir(Folder()).filePath("TM_Acme_Plant_.QV4size");
    QVERIFY(Contents(job).contains("\r\nRevision,1\r\n"));
    QVERIFY(Contents(job).contains("\r\nFirst line\\nsecond line\r\n"));
    QCOMPARE(Job().Revision, 2u);
    QCOMPARE(WindowFolder(), Folder());
    NewJob();
    QVERIFY(LoadQV4file(job.toStdString()));
    QCOMPARE(Job().strEndUsr, std::string("Acme"));
    QCOMPARE(Job().Notes, std::string("First line\r\nsecond line"));
  }

  void anotherFolderTakesThePictureBesideTheCsvAndIsRemembered() {
    NameTheClient();
    QTemporaryDir other;
    Page* page = Finish();
    DialogSeen seen;
    AnswerSaveDialog(this, seen, QDir(other.path()).filePath("job.QV4size"));
    Click(page, kSave);
    QVERIFY(messages_.empty());
    QCOMPARE(FilesIn(Folder()), QStringList());
    const QStringList files = FilesIn(other.path());
    QCOMPARE(files.size(), 3);
    QCOMPARE(files.filter(".bmp").size(), 1);
    QVERIFY(Contents(QDir(other.path()).filePath(files.filter(".csv").value(0))).contains(files.filter(".bmp").value(0).toUtf8()));
    QCOMPARE(WindowFolder(), other.path());
    // The next save starts there.
    AnswerSaveDialog(this, seen, "");
    Click(page, kSave);
    QCOMPARE(seen.folder, other.path());
  }

  // The busy boxes wait with the event loop running: the window goes on painting all
  // the while (a page asked every 20 ms to repaint does, many times per box).
  void busyBoxesShowWhileTheWindowKeepsPainting() {
    NameTheClient();
    SetBusyPauseMs(500);
    Page* page = Finish();
    QStringList boxes;
    int paintsWhileBusy = 0;
    QTimer watch;
    watch.callOnTimeout([&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "BusyBox" && w->isVisible()) {
          const QString text = w->findChild<QLabel*>()->text();
          if (boxes.isEmpty() || boxes.last() != text) boxes << text;
          page->update();
        }
    });
    struct PaintCounter : QObject {
      int* count;
      bool eventFilter(QObject*, QEvent* e) override {
        for (QWidget* w : QApplication::topLevelWidgets())
          if (e->type() == QEvent::Paint && w->objectName() == "BusyBox" && w->isVisible()) ++*count;
        return false;
      }
    } counter;
    counter.count = &paintsWhileBusy;
    page->installEventFilter(&counter);
    watch.start(20);
    DialogSeen seen;
    AnswerSaveDialog(this, seen, "job.QV4size");
    Click(page, kSave);
    watch.stop();
    QCOMPARE(boxes, QStringList({"Saving CSV file...", "Saving QV4 file..."}));
    QVERIFY2(paintsWhileBusy >= 6, qPrintable(QString::number(paintsWhileBusy)));
    QCOMPARE(FilesIn(Folder()).size(), 3);
    QVERIFY(messages_.empty());
  }

  void saveIntoAReadOnlyFolderReportsTheErrorAndKeepsTheOldFile() {
    NameTheClient();
    Job().Notes = "keep me";
    const QString old = QDir(Folder()).filePath("job.QV4size");
    {
      QFile file(old);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("an earlier job\r\n");
    }
    Page* page = Finish();
    DialogSeen seen;
    WithReadOnlyFolder(Folder(), [&] {
      AnswerSaveDialog(this, seen, "job.QV4size");
      Click(page, kSave);
    });
    QVERIFY(seen.shown);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Error);
    // Each file was tried and is named with its reason, in one box.
    QVERIFY2(messages_[0].text.contains("\"" + Folder() + "/TM_Acme_Plant__") &&
                 messages_[0].text.contains(".bmp\" could not be written: Permission denied.") &&
                 messages_[0].text.contains(".csv\" could not be written: Permission denied.") &&
                 messages_[0].text.contains("/job.QV4size\" could not be written: Permission denied."),
             qPrintable(messages_[0].text));
    QCOMPARE(FilesIn(Folder()), QStringList{"job.QV4size"});
    QCOMPARE(Contents(old), QByteArray("an earlier job\r\n"));
    // The job is still there, and saves once the folder can be written.
    QCOMPARE(Job().Notes, std::string("keep me"));
    messages_.clear();
    AnswerSaveDialog(this, seen, "job.QV4size");
    Click(page, kSave);
    QVERIFY(messages_.empty());
    QVERIFY(Contents(old).contains("\r\nkeep me\r\n"));
  }

  // A CSV that cannot be written (its name is taken by a folder, made while the save
  // dialog is open) is reported, and the sizing file is still written. The CSV's name
  // holds the time of the save to the second: the names of this second and the next
  // two are taken.
  void aFileThatCannotBeWrittenDoesNotStopTheOthers() {
    NameTheClient();
    Page* page = Finish();
    QStringList blockers;
    QTimer::singleShot(0, this, [&] {
      std::string name;
      GenerateFileName(false, name);
      const QDateTime now = QDateTime::currentDateTime();
      for (int later = 0; later < 3; ++later) {
        const QDateTime t = now.addSecs(later);
        const DateTime stamp{t.date().year(), t.date().month(), t.date().day(),
                             t.time().hour(), t.time().minute(), t.time().second()};
        blockers << QDir(Folder()).filePath(QString::fromStdString(name + "_" + NowStamp(stamp)) + ".csv");
        QVERIFY(QDir().mkdir(blockers.last()));
      }
    });
    DialogSeen seen;
    AnswerSaveDialog(this, seen, "job.QV4size");
    Click(page, kSave);
    QVERIFY(seen.shown);
    QCOMPARE(messages_.size(), std::size_t(1));
    const auto blocked = std::find_if(blockers.begin(), blockers.end(), [&](const QString& blocker) {
      return messages_[0].text == "Error\nThe file \"" + blocker +
                                      "\" could not be written: is a folder, not a file.\n"
                                      "The job is still open, and an earlier file of that name is unchanged.";
    });
    QVERIFY2(blocked != blockers.end(), qPrintable(messages_[0].text));
    QVERIFY(Contents(QDir(Folder()).filePath("job.QV4size")).contains("\r\nstrEndUsr,Acme\r\n"));
    QCOMPARE(FilesIn(Folder()).filter(".bmp").size(), 1);
    for (const QString& blocker : blockers) QVERIFY(QDir(blocker).removeRecursively());
  }

  void notesAreKeptWhenTheWindowCloses_data() {
    QTest::addColumn<bool>("quitButton");
    QTest::newRow("Quit") << true;
    QTest::newRow("the window's close box") << false;
  }
  void notesAreKeptWhenTheWindowCloses() {
    QFETCH(bool, quitButton);
    Page* page = Finish();
    auto* notes = static_cast<QPlainTextEdit*>(page->Control(kNotes));
    Focus(notes);
    QTest::keyClicks(notes, "Two lines");
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, "of notes");
    QVERIFY(notes->hasFocus());
    if (quitButton)
      Click(page, kQuit);
    else
      window_->close();
    QTRY_VERIFY(window_.isNull());
    QCOMPARE(Job().Notes, std::string("Two lines\r\nof notes"));
    QVERIFY(FilesIn(Folder()).isEmpty());  // kept in the job, not saved
  }

  // The job keeps a line break as CR LF: the edit holds no more than the job can, so the
  // notes in the job are always the notes shown.
  void notesHoldWhatTheJobCanKeep() {
    Page* page = Finish();
    auto* notes = static_cast<QPlainTextEdit*>(page->Control(kNotes));
    Focus(notes);
    notes->insertPlainText(QString(4990, 'a') + QString(10, '\n') + "bbbb");
    QCOMPARE(notes->toPlainText(), QString(4990, 'a') + QString(5, '\n'));
    QTest::keyClick(notes, Qt::Key_Tab);
    QCOMPARE(Job().Notes, std::string(4990, 'a') + "\r\n\r\n\r\n\r\n\r\n");
    Reshow();
    QCOMPARE(notes->toPlainText(), QString(4990, 'a') + QString(5, '\n'));
  }

  void printOpensThePrinting() {
    NameTheClient();
    Page* page = Finish();
    bool asked = false;
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      asked = dialog != nullptr;
      if (dialog) dialog->reject();
    });
    Click(page, kPrint);  // no Papyrant beside this program: printed directly, after the print dialog
    QVERIFY(asked);
    QVERIFY(messages_.empty());
    QVERIFY(FilesIn(Folder()).isEmpty());
  }
};

QTEST_MAIN(FinishPageTest)
#include "finish_page_test.moc"
