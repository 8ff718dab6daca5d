// Papyrant's window with the print dialog: cancelling prints nothing, and a file that
// cannot be loaded is named in an error box while the window stays open.
#include "printer/print_window.h"
#include "tests/printer/qstring_print.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

namespace papyrant {
namespace {

class PrintWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "printer_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = new QApplication(argc, argv);
  }
  // The application goes with its fonts, which the leak checker would otherwise report.
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    request_ = {dir_.filePath("report.TMP"), dir_.filePath("picture.bmp"), "Sonic meter"};
    QFile text(request_.textFile);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("report line\r\n");
    text.close();
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(request_.pictureFile, "BMP"));
  }

  // Answers the first modal box of type T that opens with answer.
  template <typename T>
  static void WhenShown(std::function<void(T*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
      if (auto* box = qobject_cast<T*>(QApplication::activeModalWidget())) {
        poll->deleteLater();
        poll->stop();
        answer(box);
      }
    });
    poll->start(20);
  }

  static inline QApplication* app_ = nullptr;
  QTemporaryDir dir_;
  PrintRequest request_;
};

TEST_F(PrintWindowTest, CancellingThePrintDialogPrintsNothing) {
  const QString pdf = dir_.filePath("out.pdf");
  WhenShown<QPrintDialog>([pdf](QPrintDialog* dialog) {
    dialog->printer()->setOutputFileName(pdf);
    dialog->reject();
  });
  PrintWindow window;
  window.show();
  EXPECT_EQ(window.Print(request_), PrintResult::Cancelled);
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintWindowTest, AFileThatCannotBeLoadedIsNamedAndTheWindowStays) {
  QString shown;
  WhenShown<QMessageBox>([&shown](QMessageBox* box) {
    shown = box->text();
    box->accept();
  });
  request_.pictureFile = dir_.filePath("no picture.bmp");
  PrintWindow window;
  window.show();
  EXPECT_EQ(window.Print(request_), PrintResult::NotLoaded);
  EXPECT_TRUE(shown.contains("\"" + request_.pictureFile + "\"")) << shown.toStdString();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.statusBar()->currentMessage(), "Nothing was printed.");
}

// A damaged picture is named in a warning box, and the print dialog opens for the text.
TEST_F(PrintWindowTest, ADamagedPictureIsNamedAndTheTextGoesOnToTheDialog) {
  QFile picture(request_.pictureFile);
  ASSERT_TRUE(picture.open(QIODevice::ReadWrite) && picture.resize(picture.size() - 100));
  picture.close();
  // Boxes are answered in whatever order they come: the warning, then the dialog.
  QString shown;
  bool dialog = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->accept();
    } else if (auto* printDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      dialog = true;
      printDialog->reject();
    }
  });
  poll.start(20);
  PrintWindow window;
  window.show();
  EXPECT_EQ(window.Print(request_), PrintResult::Cancelled);
  EXPECT_TRUE(dialog);
  EXPECT_TRUE(shown.contains("The picture file \"" + request_.pictureFile + "\" is damaged")) << shown.toStdString();
}

}  // namespace
}  // namespace papyrant
