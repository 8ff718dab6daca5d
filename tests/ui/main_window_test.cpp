// The main window: size rule, start-up reading of the preferences, tabs, wizard
// navigation, shut-down; message-box kinds and captions; help by context number;
// the command-line sizing file.
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "ui/main_window.h"
#include "ui/page.h"

#include "sizing/sizing_state.h"
#include "sizing/unit_groups.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <climits>
#include <csignal>
#include <optional>
#include <vector>

using namespace qv4::ui;

namespace {

// A preference store whose answers the test sets.
class FakeStore : public PreferenceStore {
public:
  bool userPrefs = true;
  std::optional<WindowRecord> window;
  std::vector<WindowRecord> saved;
  bool LoadUserPrefs() override { return userPrefs; }
  bool SaveUserPrefs() override { return true; }
  bool LoadWindowFile(WindowRecord& record) override {
    if (window) record = *window;
    return window.has_value();
  }
  void SaveWindowFile(const WindowRecord& record) override { saved.push_back(record); }
  bool LoadSizingFile(const std::string&) override { return false; }
};

constexpr ControlDesc kCountingTable[] = {Push(1, "Button", 10, 10, 50, 20)};

// A page that counts its "shown" events.
class CountingPage : public Page {
public:
  explicit CountingPage(QWidget* parent) : Page("CountingWndProc", kCountingTable, parent) {}
  int shown = 0;

protected:
  void OnShown() override { ++shown; }
  void OnControl(std::uint32_t id, ControlEvent) override {
    if (id != 1) InvalidControl();
  }
};

void Click(Page* page, std::uint32_t id) {
  QTest::mouseClick(static_cast<QAbstractButton*>(page->Control(id)), Qt::LeftButton);
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

private:
  std::vector<MessageRecord> messages_;
  FakeStore store_;
  QPointer<MainWindow> window_;

  MainWindow* Open(const MainWindow::PageFactory& pages = MakeProgramPage) {
    SetAppName("QV4");
    window_ = new MainWindow(QSize(640, 480), store_, pages);
    window_->show();
    return window_;
  }

private slots:
  void initTestCase() {
    qv4::InitSizing();
    SetHelpFolder(QV4_BINARY_DIR "/help");
  }
  void init() {
    messages_.clear();
    store_ = FakeStore();
    SetMessageHook([this](const MessageRecord& m) { messages_.push_back(m); });
    SetSaveQuestionHook([](const QString&) { return SaveChoice::Discard; });
  }
  void cleanup() {
    delete window_.data();
    CloseHelp();
    SetMessageHook({});
    SetSaveQuestionHook({});
  }

  void windowSizeFollowsTheResolution_data() {
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QSize>("size");
    QTest::newRow("96 exactly") << 96 << QSize(640, 480);
    QTest::newRow("72, height from the double above 0.95") << 72 << QSize(528, 342);
    QTest::newRow("70") << 70 << QSize(513, 332);
    QTest::newRow("85") << 85 << QSize(623, 403);
    QTest::newRow("86") << 86 << QSize(590, 430);
    QTest::newRow("95") << 95 << QSize(652, 475);
    QTest::newRow("97") << 97 << QSize(666, 485);
    QTest::newRow("105") << 105 << QSize(721, 525);
    QTest::newRow("106") << 106 << QSize(752, 530);
    QTest::newRow("120, product just below 852") << 120 << QSize(851, 600);
    QTest::newRow("135") << 135 << QSize(958, 675);
    // Beyond the bands, the nearest band's factors: text at 150 % and 200 %, and 60.
    QTest::newRow("144") << 144 << QSize(1022, 720);
    QTest::newRow("192") << 192 << QSize(1363, 960);
    QTest::newRow("60") << 60 << QSize(440, 285);
  }
  void windowSizeFollowsTheResolution() {
    QFETCH(int, dpi);
    QFETCH(QSize, size);
    QCOMPARE(MainWindowSize(dpi, dpi), size);
  }

  void placementOnScreenNeedsAGrippableTitleStrip_data() {
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<bool>("onScreen");
    QTest::newRow("inside the first screen") << QPoint(37, 41) << true;
    QTest::newRow("on the second screen") << QPoint(2000, 100) << true;
    QTest::newRow("frame just off the top-left corner") << QPoint(-8, -4) << true;
    QTest::newRow("where a third screen used to be") << QPoint(-3000, 200) << false;
    QTest::newRow("below every screen") << QPoint(100, 1075) << false;
    QTest::newRow("only a sliver at the right edge") << QPoint(1900, 100) << true;
    QTest::newRow("less than a grip at the right edge") << QPoint(3820, 100) << false;
    // A damaged record: positions whose far edges lie beyond the largest integer.
    QTest::newRow("left near the largest integer") << QPoint(INT_MAX - 100, 100) << false;
    QTest::newRow("top near the largest integer") << QPoint(100, INT_MAX - 10) << false;
    QTest::newRow("both at the largest integer") << QPoint(INT_MAX, INT_MAX) << false;
    QTest::newRow("both at the smallest integer") << QPoint(INT_MIN, INT_MIN) << false;
  }
  void placementOnScreenNeedsAGrippableTitleStrip() {
    QFETCH(QPoint, topLeft);
    QFETCH(bool, onScreen);
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    QCOMPARE(PlacementOnScreen(topLeft, QSize(640, 480), screens), onScreen);
  }

  void windowHasItsTitleTabsAndPages() {
    MainWindow* w = Open();
    QCOMPARE(w->windowTitle(), QString("Qarvel 4"));
    QStringList captions;
    for (int i = 0; i < w->tabs()->count(); ++i) captions << w->tabs()->tabText(i);
    QCOMPARE(captions, QStringList({"Start", "Fluids", "Meter", "Graph", "Details", "Finish", "Prefs", "Units"}));
    for (int n = 1; n <= 6; ++n) QCOMPARE(WizardPage(n), static_cast<QWidget*>(w->PageAt(n - 1)));
    QCOMPARE(WizardPage(0), static_cast<QWidget*>(w));
    // Creating the Units page renames the application.
    QCOMPARE(AppName(), QString("Trevo QV4"));
    // At 96 dpi the 415 x 260 layout area fits every page.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int i = 0; i < kPageCount; ++i) {
      w->tabs()->setCurrentIndex(i);
      QCoreApplication::processEvents();
      Page* page = w->PageAt(i);
      const QSize area = page->units().PageSize();
      QVERIFY2(area.width() <= page->width() && area.height() <= page->height(),
               qPrintable(QString("%1x%2 in %3x%4").arg(area.width()).arg(area.height())
                              .arg(page->width()).arg(page->height())));
    }
    QVERIFY(messages_.empty());
  }

  void firstRunOpensHelpTopic800() {
    store_.userPrefs = false;
    Open();
    QCOMPARE(CurrentHelpTopic(), kHelpFirstRun);
    QVERIFY(HelpWindow()->isVisible());
    QVERIFY(messages_.empty());
  }

  void lowStoredWindowRevertsAndStillRestoresThePosition_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("reverting");
    QTest::newRow("299") << 299 << true;
    QTest::newRow("300") << 300 << false;
  }
  void lowStoredWindowRevertsAndStillRestoresThePosition() {
    QFETCH(int, height);
    QFETCH(bool, reverting);
    store_.window = WindowRecord{37, 41, 700, height, 0, "/tmp"};
    MainWindow* w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    if (reverting) {
      QCOMPARE(messages_.size(), std::size_t(1));
      QCOMPARE(messages_[0].kind, MsgKind::Information);
      QCOMPARE(messages_[0].caption, QString("QV4"));  // shown before the Units page exists
      QCOMPARE(messages_[0].text, QString("Reverting to default settings."));
    } else {
      QVERIFY(messages_.empty());
    }
    QCOMPARE(w->pos(), QPoint(37, 41));
    QCOMPARE(w->size(), QSize(640, 480));  // a stored size is never applied
    QVERIFY(!HelpWindow());
  }

  void storedPositionOnNoScreenIsNotApplied() {
    store_.window = WindowRecord{-5000, 9000, 640, 480, 0, "/tmp"};
    MainWindow* w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->screen()->geometry().intersects(w->frameGeometry()));
    QVERIFY(messages_.empty());
  }

  void windowShowsTheWholePageAndCentresItWhenLarger() {
    MainWindow* w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    Page* start = w->PageAt(0);
    const QSize area = start->units().PageSize();
    w->resize(135, 37);
    QTRY_VERIFY(start->width() >= area.width() && start->height() >= area.height());
    QVERIFY(w->width() > 135 && w->height() > 37);
    // "Open..." sits at 345, 5 of the layout area, which is centred in a larger page.
    const QPoint open = start->units().ToPixels(345, 5, 60, 18).topLeft();
    QCOMPARE(start->Control(155)->pos(), start->origin() + open);
    Page* fluids = w->PageAt(1);
    const QPoint fluidList = fluids->Control(301)->mapTo(fluids, QPoint(0, 0)) - fluids->origin();
    w->resize(780, 580);
    QTRY_VERIFY(start->width() > area.width() + 100);
    const QPoint centred((start->width() - area.width()) / 2, (start->height() - area.height()) / 2);
    QCOMPARE(start->origin(), centred);
    QCOMPARE(start->Control(155)->pos(), centred + open);
    // Every page with controls follows, controls inside groups too.
    w->tabs()->setCurrentIndex(1);
    QTRY_COMPARE(fluids->origin(), centred);
    QCOMPARE(fluids->Control(301)->mapTo(fluids, QPoint(0, 0)), centred + fluidList);
    w->resize(640, 480);
    QTRY_COMPARE(start->Control(155)->pos(), start->origin() + open);
  }

  // Every control lies inside the frame of its group, below its caption.
  void everyControlLiesInsideItsGroup() {
    MainWindow* w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    for (int i = 0; i < kPageCount; ++i) {
      w->tabs()->setCurrentIndex(i);
      for (const QGroupBox* group : w->PageAt(i)->findChildren<QGroupBox*>()) {
        const QRect inside = group->rect().adjusted(1, group->fontMetrics().height() / 2 + 1, -1, -1);
        for (const QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          QVERIFY2(inside.contains(child->geometry()),
                   qPrintable(QString("%1: control %2 in \"%3\"").arg(kTabCaptions[std::size_t(i)], child->objectName(),
                                                                     group->title())));
      }
    }
  }

  // Every control of the Meter and Details pages says what it is, and where it shows a
  // value, its unit; the units follow the Units page.
  void controlsOfTheMeterAndDetailsPagesHaveTips() {
    MainWindow* w = Open();
    for (const int tab : {2, 4}) {
      w->tabs()->setCurrentIndex(tab);
      for (const QWidget* control : w->PageAt(tab)->findChildren<QWidget*>()) {
        bool numbered = false;
        control->objectName().toUInt(&numbered);
        if (!numbered || qobject_cast<const QGroupBox*>(control)) continue;  // Qt's own parts; group frames
        QVERIFY2(!control->toolTip().isEmpty(),
                 qPrintable(QString("%1: control %2").arg(kTabCaptions[std::size_t(tab)], control->objectName())));
      }
    }
    for (const int system : {0, 2}) {
      QVERIFY(qv4::ApplyUnitSystem(system));
      w->tabs()->setCurrentIndex(2);
      const QString flow = QString::fromStdString(qv4::uDVgetUnits(qv4::Job().DV_Qbmin));
      QCOMPARE(w->PageAt(2)->Control(501)->toolTip(),
               "Least standard flow rate, in " + flow + "; a number, or a number and a unit");
      w->tabs()->setCurrentIndex(4);
      const QString pressure = QString::fromStdString(qv4::uDVgetUnits(qv4::Job().DV_Pf));
      QCOMPARE(w->PageAt(4)->Control(702)->toolTip(),
               "Absolute pressure at the crosshair, in " + pressure + "; a number, or a number and a unit");
      QCOMPARE(w->PageAt(4)->Control(706)->toolTip(), "Unit of the absolute pressure, in " + pressure);
    }
    QVERIFY(qv4::ApplyUnitSystem(0));
  }

  void navigationButtons_data() {
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("help");
    QTest::addColumn<uint>("helpId");
    QTest::addColumn<uint>("backId");
    QTest::addColumn<int>("backTab");
    QTest::addColumn<uint>("nextId");
    QTest::addColumn<int>("nextTab");
    QTest::newRow("Start") << 0 << 100 << 100u << 0u << -1 << 151u << 1;
    QTest::newRow("Fluids") << 1 << 200 << 361u << 363u << 0 << 362u << 2;
    QTest::newRow("Meter") << 2 << 300 << 535u << 536u << 1 << 537u << 3;
    QTest::newRow("Details") << 4 << 500 << 704u << 834u << 3 << 835u << 5;
    QTest::newRow("Finish") << 5 << 600 << 401u << 402u << 4 << 0u << -1;
    QTest::newRow("Prefs") << 6 << 700 << 200u << 0u << -1 << 0u << -1;
    QTest::newRow("Units") << 7 << 1000 << 100u << 0u << -1 << 0u << -1;
  }
  void navigationButtons() {
    QFETCH(int, tab);
    QFETCH(int, help);
    QFETCH(uint, helpId);
    QFETCH(uint, backId);
    QFETCH(int, backTab);
    QFETCH(uint, nextId);
    QFETCH(int, nextTab);
    MainWindow* w = Open();
    w->tabs()->setCurrentIndex(tab);
    Page* page = w->PageAt(tab);
    Click(page, helpId);
    QCOMPARE(CurrentHelpTopic(), help);
    if (backId) {
      Click(page, backId);
      QCOMPARE(w->tabs()->currentIndex(), backTab);
      w->tabs()->setCurrentIndex(tab);
    }
    if (nextId) {
      Click(page, nextId);
      QCOMPARE(w->tabs()->currentIndex(), nextTab);
    }
    QVERIFY(messages_.empty());  // no internal error on the way
  }

  void startBackIsDisabledAndFinishHasNoNext() {
    MainWindow* w = Open();
    QVERIFY(!w->PageAt(0)->IsEnabled(152));
    QVERIFY(!w->PageAt(5)->Has(151) && !w->PageAt(5)->Has(362));
    QVERIFY(w->PageAt(6)->Has(257) && !w->PageAt(6)->Has(153));
  }

  void everySelectionOfATabDeliversShown() {
    std::vector<CountingPage*> pages;
    MainWindow* w = Open([&](int, QWidget* parent) {
      pages.push_back(new CountingPage(parent));
      return pages.back();
    });
    QTRY_COMPARE(pages[0]->shown, 1);  // the first showing of the window
    w->tabs()->setCurrentIndex(3);
    w->tabs()->setCurrentIndex(0);
    w->tabs()->setCurrentIndex(3);
    QCOMPARE(pages[3]->shown, 2);
    QCOMPARE(pages[0]->shown, 2);
    QCOMPARE(pages[1]->shown, 0);
  }

  void quitClosesTheWindowAndWritesTheWindowFile() {
    MainWindow* w = Open();
    w->move(12, 34);
    w->tabs()->setCurrentIndex(4);
    Click(w->PageAt(4), 836);
    QTRY_VERIFY(window_.isNull());  // closed and destroyed
    QCOMPARE(store_.saved.size(), std::size_t(1));
    QCOMPARE(QPoint(store_.saved[0].left, store_.saved[0].top), QPoint(12, 34));
    QVERIFY(store_.saved[0].height >= 480);
  }

  // A termination signal closes the window as its close box does, asking about unsaved
  // changes; a second one ends the program without asking.
  void terminationSignalAsksOnceThenEnds() {
    int asked = 0;
    SetSaveQuestionHook([&](const QString&) {
      ++asked;
      return SaveChoice::Cancel;
    });
    MainWindow* w = Open();
    CloseOnTerminationSignal(w);
    qv4::Job().strEndUsr = "Changed Co";  // a change the saved form holds
    ::raise(SIGTERM);
    QTRY_COMPARE(asked, 1);
    QTest::qWait(50);
    QVERIFY(!window_.isNull());
    ::raise(SIGTERM);
    QTRY_VERIFY(window_.isNull());
    QCOMPARE(asked, 1);
    QCOMPARE(store_.saved.size(), std::size_t(1));
    qv4::NewJob();
  }

  void screenshotsArePngsNamedByCaption() {
    QTemporaryDir dir;
    MainWindow* w = Open();
    QVERIFY(w->SaveScreenshots(dir.path()));
    for (const char* caption : kTabCaptions) {
      QImage picture(QDir(dir.path()).filePath(QString(caption) + ".png"));
      QCOMPARE(picture.size(), w->size());
    }
  }

  void messageKindsHaveTheirHeadings_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("information") << int(MsgKind::Information) << "text";
    QTest::newRow("question") << int(MsgKind::Question) << "text";
    QTest::newRow("warning") << int(MsgKind::Warning) << "Warning\ntext";
    QTest::newRow("error") << int(MsgKind::Error) << "Error\ntext";
    QTest::newRow("internal error") << int(MsgKind::InternalError) << "Internal Error\ntext";
  }
  void messageKindsHaveTheirHeadings() {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    SetAppName("QV4");
    MessageBox(MsgKind(kind), "text");
    SetAppName("Trevo QV4");
    MessageBox(MsgKind(kind), "text");
    QCOMPARE(messages_.size(), std::size_t(2));
    QCOMPARE(messages_[0].text, shown);
    QCOMPARE(messages_[0].caption, QString("QV4"));
    QCOMPARE(messages_[1].caption, QString("Trevo QV4"));
  }

  void messageBoxIsModalWithOneOkButton_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("topmost");
    QTest::newRow("warning") << int(MsgKind::Warning) << false;
    QTest::newRow("internal error") << int(MsgKind::InternalError) << true;
  }
  void messageBoxIsModalWithOneOkButton() {
    QFETCH(int, kind);
    QFETCH(bool, topmost);
    SetMessageHook({});
    SetAppName("Trevo QV4");
    bool seen = false;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      seen = true;
      QCOMPARE(box->windowTitle(), QString("Trevo QV4"));
      QCOMPARE(box->text(), QString("%1\nRange check").arg(MsgHeading(MsgKind(kind))));
      QCOMPARE(box->buttons().size(), 1);
      QCOMPARE(box->standardButtons(), QMessageBox::Ok);
      QCOMPARE(box->windowModality(), Qt::ApplicationModal);
      QCOMPARE(bool(box->windowFlags() & Qt::WindowStaysOnTopHint), topmost);
      box->button(QMessageBox::Ok)->click();
    });
    MessageBox(MsgKind(kind), "Range check");
    QVERIFY(seen);
  }

  void helpOpensByContextNumber() {
    for (int context : {100, 200, 300, 400, 500, 600, 650, 700, 800, 1000}) {
      ShowHelpTopic(context);
      QCOMPARE(CurrentHelpTopic(), context);
      QVERIFY2(!HelpBrowser()->documentTitle().isEmpty(), qPrintable(QString::number(context)));
      QVERIFY(HelpWindow()->windowTitle().startsWith("QV4 Help - "));
    }
    ShowHelpTopic(12345);  // not installed: a note, no crash
    QCOMPARE(CurrentHelpTopic(), 0);
    QVERIFY(HelpBrowser()->toPlainText().contains("12345"));
  }

  void helpLinksLeadToInstalledTopics() {
    const QDir folder(HelpFolder());
    const QRegularExpression link(R"(href="([^"#:]+)(#[^"]*)?")");
    const QStringList topics = folder.entryList({"*.html"});
    QCOMPARE(topics.size(), 10);
    for (const QString& name : topics) {
      QFile file(folder.filePath(name));
      QVERIFY(file.open(QIODevice::ReadOnly));
      const QString html = QString::fromUtf8(file.readAll());
      for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        QVERIFY2(folder.exists(target), qPrintable(name + " links to " + target));
      }
    }
    // Following a link shows the topic it names.
    ShowHelpTopic(kHelpFirstRun);
    HelpBrowser()->setSource(QUrl("300.html"));
    QCOMPARE(CurrentHelpTopic(), kHelpMeter);
  }

  void fileDialogsReturnTheChoiceOrNothing() {
    QTemporaryDir dir;
    const FileDialogSpec spec{"Sizing file", "Sizing file", "*.QV4size", "QV4size", dir.path(), "job 1"};
    auto answer = [](bool accept) {
      QTimer::singleShot(0, [accept] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QString("FileDialog"));
        QCOMPARE(dialog->nameFilters(), QStringList{"Sizing file (*.QV4size)"});
        if (accept) QMetaObject::invokeMethod(dialog, "accept"); else dialog->reject();
      });
    };
    answer(true);
    QCOMPARE(AskSaveFile(nullptr, spec), std::optional<QString>(QDir(dir.path()).filePath("job 1.QV4size")));
    answer(false);
    QCOMPARE(AskSaveFile(nullptr, spec), std::nullopt);
  }

  void startupSizingFile_data() {
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("file");  // empty: nothing to load
    QTest::newRow("plain") << "/jobs/a.QV4size" << "/jobs/a.QV4size";
    QTest::newRow("quoted") << "\"/my jobs/a.QV4size\"" << "/my jobs/a.QV4size";
    QTest::newRow("other letter case") << "/jobs/a.qv4size" << "/jobs/a.qv4size";
    QTest::newRow("mixed letter case") << "/jobs/a.Qv4SiZe" << "/jobs/a.Qv4SiZe";
    QTest::newRow("another extension") << "/jobs/a.qv4sizes" << "";
    QTest::newRow("no extension") << "/jobs.QV4size/a" << "";
    QTest::newRow("four characters") << "a.QV" << "";
    QTest::newRow("five characters, wrong extension") << "a.QV4" << "";
    QTest::newRow("empty") << "" << "";
  }
  void startupSizingFile() {
    QFETCH(QString, argument);
    QFETCH(QString, file);
    KeepCommandLineArgument(argument.toStdString());
    const auto taken = TakeStartupSizingFile();
    QCOMPARE(taken.has_value(), !file.isEmpty());
    if (taken) QCOMPARE(QString::fromStdString(*taken), file);
    QVERIFY(!TakeStartupSizingFile());  // the first showing only
  }

  void overlongArgumentIsCut() {
    KeepCommandLineArgument(std::string(300, 'x') + ".QV4size");
    QVERIFY(!TakeStartupSizingFile());
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  MainWindowTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "main_window_test.moc"
