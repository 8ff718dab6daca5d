// Printing the report from QV4: the hand-off to a stand-in print program (its argument
// vector, the files it finds while it runs, their deletion and the messages when that
// fails or it cannot start), and the direct path without it, printed to PDF files.
#include "ui/dialogs.h"
#include "ui/print_report.h"

#include "sizing/selection.h"
#include "sizing/sizing_state.h"
#include "tests/printer/pdf_tools.h"
#include "values/filenames.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace qv4;
using namespace qv4::ui;
using qv4::testing::PdfPageTexts;
using qv4::testing::TrimmedLines;

namespace {

// The report picture's size on the Graph page, as the stand-in renderer takes it.
constexpr QSize kPagePicture(641, 414);
const QColor kPictureColour(51, 204, 51);

}  // namespace

class PrintReportTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString temp_;    // the temporary folder given to the printing
  QString record_;  // what the stand-in print program saw
  std::vector<MessageRecord> messages_;
  std::vector<QSize> requested_;  // the sizes the picture was drawn at

  ReportPictureRenderer Picture() {
    return [this](QSize pixels) {
      requested_.push_back(pixels);
      QImage picture(pixels, QImage::Format_RGB32);
      picture.fill(kPictureColour);
      return picture;
    };
  }

  // A stand-in for Papyrant that records its folder and arguments, whether both files
  // exist while it runs and their permissions, keeps copies, then runs extra.
  QString StandIn(const QString& extra = {}) {
    const QString program = root_.filePath("stand in/Papyrant");
    QDir().mkpath(QFileInfo(program).path());
    QFile file(program);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("#!/bin/sh\n"
                              "rec='%1'\n"
                              "sleep 0.2\n"  // QV4 must still be waiting when the files are looked at
                              "t=\"${1#/f-}\"; p=\"${2#/f-}\"\n"
                              "pwd > \"$rec/cwd\"\n"
                              "printf '%s\\n' \"$@\" > \"$rec/args\"\n"
                              "if [ -f \"$t\" ] && [ -f \"$p\" ]; then echo yes > \"$rec/exist\"; fi\n"
                              "stat -c %a \"$t\" \"$p\" > \"$rec/modes\"\n"
                              "cp \"$t\" \"$rec/text\"; cp \"$p\" \"$rec/picture.bmp\"\n")
                   .arg(record_)
                   .toUtf8() +
               extra.toUtf8() + "\n");
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
  }

  QString Recorded(const QString& name) {
    QFile file(record_ + "/" + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  PrintSetup Setup(const QString& program) {
    PrintSetup setup = DefaultPrintSetup();
    setup.program = program;
    setup.tempFolder = temp_;
    return setup;
  }

  QStringList TempFiles() { return QDir(temp_).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }

  // The direct path's print dialog, answered with a PDF printer writing pdf.
  static std::function<bool(QPrinter&, QWidget*)> PdfPrinter(const QString& pdf) {
    return [pdf](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setPageSize(QPageSize(QPageSize::Letter));
      return true;
    };
  }

private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    InitSizing();
  }
  void init() {
    NewJob(Job());
    AutoSize(Job());
    // Blanks, quotes and a command substitution in every path handed over: all data.
    temp_ = root_.filePath(QStringLiteral("it's a \"tmp\" $(touch pwned) folder"));
    record_ = root_.filePath(QStringLiteral("record"));
    QDir(temp_).removeRecursively();
    QDir(record_).removeRecursively();
    QVERIFY(QDir().mkpath(temp_) && QDir().mkpath(record_));
    messages_.clear();
    requested_.clear();
    SetMessageHook([this](const MessageRecord& m) { messages_.push_back(m); });
  }
  void cleanup() { SetMessageHook({}); }

  void picturesAreDrawnForThePrintedPageAt200DotsPerInch() {
    // Papyrant's picture area is 7.5 by 9.7 inches.
    QCOMPARE(PrintPictureSize(kPagePicture), QSize(1500, 969));  // fills the width
    QCOMPARE(PrintPictureSize(QSize(100, 400)), QSize(485, 1940));  // fills the height
    QCOMPARE(PrintPictureSize(QSize()), QSize(1500, 1940));
  }

  void handsTheFilesToPapyrantAndDeletesThemAfterwards_data() {
    QTest::addColumn<int>("meter");
    QTest::addColumn<QString>("header");
    QTest::newRow("turbine") << -1 << "Turbine meter ";
    QTest::newRow("ultrasonic placeholder") << int(kNoSonic) << "Sonic meter ";
  }
  void handsTheFilesToPapyrantAndDeletesThemAfterwards() {
    QFETCH(int, meter);
    QFETCH(QString, header);
    if (meter >= 0) SetMeter(Job(), cMeter(meter));
    QCOMPARE(PrintReport(nullptr, kPagePicture, Picture(), Setup(StandIn())), PrintOutcome::Papyrant);

    const QStringList args = Recorded("args").split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(args.size(), 3);
    QVERIFY2(args[0].startsWith("/f-" + temp_ + "/~") && args[0].endsWith("-0.TMP"), qPrintable(args[0]));
    QCOMPARE(args[1], QString(args[0]).replace("-0.TMP", "-1.bmp").replace(0, 3, "/f-"));
    // The header keeps its trailing blank: Papyrant trims it.
    QCOMPARE(Recorded("args").section(u'\n', 2, 2), "/h-" + header);
    QCOMPARE(Recorded("exist"), "yes\n");
    QCOMPARE(Recorded("modes"), "600\n600\n");
    QCOMPARE(Recorded("cwd").trimmed() + "/", QString::fromStdString(ProgramFolder()));
    QVERIFY(Recorded("text").contains("Operating envelope - see next page"));
    const QImage picture(record_ + "/picture.bmp");
    QCOMPARE(picture.size(), QSize(1500, 969));
    QCOMPARE(picture.pixelColor(10, 10), kPictureColour);

    QVERIFY(TempFiles().isEmpty());
    QVERIFY(messages_.empty());
    QVERIFY(!QFile::exists(root_.filePath("pwned")) && !QFile::exists(QDir::current().filePath("pwned")));
  }

  void aFileThatCannotBeDeletedIsNamed_data() {
    QTest::addColumn<int>("argument");  // 1 the text file, 2 the picture file
    QTest::newRow("text file") << 1;
    QTest::newRow("picture file") << 2;
  }
  void aFileThatCannotBeDeletedIsNamed() {
    QFETCH(int, argument);
    // The stand-in puts a folder with a file in place of one of the files.
    const QString stuck = QStringLiteral("f=\"${%1#/f-}\"; rm -f \"$f\"; mkdir \"$f\"; : > \"$f/x\"").arg(argument);
    QCOMPARE(PrintReport(nullptr, kPagePicture, Picture(), Setup(StandIn(stuck))), PrintOutcome::Papyrant);
    const QString path = Recorded("args").section(u'\n', argument - 1, argument - 1).mid(3);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::InternalError);
    QVERIFY2(messages_[0].text.endsWith("Unable to delete " + path), qPrintable(messages_[0].text));
    QCOMPARE(TempFiles().size(), 1);  // the other file went
  }

  void aPrintProgramThatCannotStartIsReported() {
    const QString program = StandIn();
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // not executable
    QCOMPARE(PrintReport(nullptr, kPagePicture, Picture(), Setup(program)), PrintOutcome::Failed);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::InternalError);
    QVERIFY2(messages_[0].text.endsWith("Papyrant error 13"), qPrintable(messages_[0].text));  // EACCES
    QVERIFY(TempFiles().isEmpty());
  }

  void withoutPapyrantTheReportIsPrintedDirectly() {
    const QString pdf = root_.filePath("direct.pdf");
    PrintSetup setup = Setup(root_.filePath("no such program"));
    setup.askPrinter = PdfPrinter(pdf);
    QCOMPARE(PrintReport(nullptr, kPagePicture, Picture(), setup), PrintOutcome::Direct);
    QVERIFY(requested_.empty());  // no picture on this path
    QVERIFY(messages_.empty());
    QVERIFY(TempFiles().isEmpty());

    // Two pages at the report's form feed, each under the temporary file's name and
    // date; the report's lines whole.
    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages) {
      const QString header = TrimmedLines(page).value(0);
      QVERIFY2(header.contains(QRegularExpression("^~\\d+-0\\.TMP ")), qPrintable(header));
    }
    QVERIFY(TrimmedLines(pages[0]).contains(QString(100, u'_')));
    QVERIFY(TrimmedLines(pages[0]).contains("                  Speed at 50.0 actual ft3/min,2791.7 Hz, 27916.7 R.P.M."));
    QVERIFY(pages[1].contains("Detailed operation"));
  }

  void cancellingTheDirectPrintDialogPrintsAndWritesNothing() {
    const QString pdf = root_.filePath("cancelled.pdf");
    PrintSetup setup = Setup(root_.filePath("no such program"));
    bool asked = false;
    setup.askPrinter = [&](QPrinter& printer, QWidget*) {
      asked = true;
      PdfPrinter(pdf)(printer, nullptr);
      return false;
    };
    QCOMPARE(PrintReport(nullptr, kPagePicture, Picture(), setup), PrintOutcome::Cancelled);
    QVERIFY(asked);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(TempFiles().isEmpty());
    QVERIFY(messages_.empty());
  }

  void directPrintingBreaksPagesAtFormFeedsAndCutsLongLines() {
    const QString text = root_.filePath("form feeds.txt");
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("first\r\n\tindented\r\n" + QByteArray(300, 'x') + "\r\n\fsecond page\r\n");
    file.close();
    const QString pdf = root_.filePath("text.pdf");
    QPrinter printer(QPrinter::HighResolution);
    PdfPrinter(pdf)(printer, nullptr);
    QCOMPARE(PrintTextFile(printer, text), QString());

    const QStringList pages = PdfPageTexts(pdf);
    QCOMPARE(pages.size(), 2);
    QStringList first = TrimmedLines(pages[0]);
    first.removeAll(QString());
    QVERIFY2(first.value(0).startsWith("form feeds.txt "), qPrintable(first.value(0)));
    QCOMPARE(first.value(1), "first");
    QCOMPARE(first.value(2), "    indented");
    // The long line continues on further lines, no character lost.
    const QStringList cut = first.mid(3);
    QVERIFY(cut.size() >= 3);
    QCOMPARE(cut.join(QString()), QString(300, u'x'));
    QVERIFY(TrimmedLines(pages[1]).value(0).startsWith("form feeds.txt "));
    QVERIFY(pages[1].contains("second page"));

    QCOMPARE(PrintTextFile(printer, root_.filePath("missing.txt")), "Could not open file to print");
  }
};

QTEST_MAIN(PrintReportTest)
#include "print_report_test.moc"
