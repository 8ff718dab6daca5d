// The page framework: layout units, table order as tab order, the control events
// (commit on lost focus, a combo's choice copied before "selection changed"), and
// the internal-error trap that shows the error and lets the program go on.
#include "ui/application.h"
#include "ui/dialogs.h"
#include "ui/page.h"
#include "values/internal_error.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

using namespace qv4::ui;

namespace {

constexpr ControlDesc kClient[] = {
    Label(kNoId, "End user", 5, 0, 75, 12, kAlignRight),
    Edit(111, 85, 0, 165, 12, 50),
    Label(kNoId, "Location", 5, 15, 75, 12, kAlignRight),
    Edit(112, 85, 15, 165, 12, 5),
    Label(kNoId, "End connections", 5, 30, 75, 12, kAlignRight),
    EditCombo(105, 85, 30, 165, 60, 30),
};

constexpr ControlDesc kTable[] = {
    Push(155, "Open...", 345, 5, 60, 18),
    Group(241, " Client ", 10, 2, 260, 115, kClient),
    DropList(108, 95, 125, 135, 150).Tip("Device type"),
    CheckBox(132, "Hydrostatic test", 280, 30, 90, 12),
    Radio(133, "Option", 280, 45, 90, 12),
    Toggle(134, "Toggle", 280, 60, 50, 14),
    NumericEdit(135, 280, 80, 50, 12, 99),
    ListView(115, 280, 100, 125, 60),
    Edit(399, 10, 170, 200, 40, 20, kMultiLine),
    Push(999, "Unknown", 345, 235, 50, 20),  // the handler does not know this one
    Push(151, "Next >", 210, 235, 50, 20).Disabled(),
};

struct Heard {
  std::uint32_t id;
  ControlEvent event;
  QString text;  // the control's text when the event arrived
};

class TestPage : public Page {
public:
  TestPage() : Page("TestWndProc", kTable) {}
  std::vector<Heard> heard;
  int created = 0;
  int shown = 0;

protected:
  void OnCreated() override {
    ++created;
    SetItems(108, {"Turbine meter", "Ultrasonic meter"});
    SetItems(105, {"Raised Face", "Ring-Type Joint", "Pipe thread (turbine only)", "Other (specify)"});
    SetColumns(115, {"Unit", "Description"});
    AddRow(115, {"psi", "pounds per square inch"});
    AddRow(115, {"kpa", "kilopascal"});
  }
  void OnShown() override { ++shown; }
  void OnControl(std::uint32_t id, ControlEvent event) override {
    switch (id) {
      case 111: case 112: case 105: case 108: case 132: case 133: case 134: case 135: case 115:
      case 155: case 399: case 151: {
        const QString text = KindOf(id) == ControlKind::CheckBox || KindOf(id) == ControlKind::ListView
                                 ? QString() : Text(id);
        heard.push_back({id, event, text});
        break;
      }
      default: InvalidControl();
    }
  }
};

int Count(const std::vector<Heard>& heard, std::uint32_t id, ControlEvent event) {
  int n = 0;
  for (const Heard& h : heard) n += h.id == id && h.event == event;
  return n;
}

}  // namespace

class PageTest : public QObject {
  Q_OBJECT

private:
  std::vector<MessageRecord> messages_;
  std::unique_ptr<TestPage> page_;

private slots:
  void init() {
    messages_.clear();
    SetMessageHook([this](const MessageRecord& m) { messages_.push_back(m); });
    page_ = std::make_unique<TestPage>();
    page_->resize(page_->units().PageSize());
    page_->Create();
    page_->show();
    page_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    page_->heard.clear();
  }
  void cleanup() {
    page_.reset();
    SetMessageHook({});
  }

  void layoutUnitsConvertBothWays_data() {
    QTest::addColumn<int>("baseX");
    QTest::addColumn<int>("baseY");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("pixelsX");
    QTest::addColumn<int>("pixelsY");
    QTest::newRow("classic font, page width") << 6 << 13 << 415 << 623 << 674;
    QTest::newRow("classic font, page height") << 6 << 13 << 260 << 390 << 423;
    QTest::newRow("one unit") << 6 << 13 << 1 << 2 << 2;
    QTest::newRow("a character is 4 x 8") << 7 << 14 << 8 << 14 << 14;
    QTest::newRow("zero") << 6 << 13 << 0 << 0 << 0;
  }
  void layoutUnitsConvertBothWays() {
    QFETCH(int, baseX);
    QFETCH(int, baseY);
    QFETCH(int, units);
    QFETCH(int, pixelsX);
    QFETCH(int, pixelsY);
    const LayoutUnits u(baseX, baseY);
    QCOMPARE(u.ToPixelsX(units), pixelsX);
    QCOMPARE(u.ToPixelsY(units), pixelsY);
    QCOMPARE(u.ToUnitsX(pixelsX), units);
    QCOMPARE(u.ToUnitsY(pixelsY), units);
  }

  void pixelsToUnitsRoundsToNearest() {
    const LayoutUnits u(6, 13);
    QCOMPARE(u.ToUnitsX(7), 5);   // 4.67
    QCOMPARE(u.ToUnitsX(8), 5);   // 5.33
    QCOMPARE(u.ToUnitsX(9), 6);   // 6.0
    QCOMPARE(u.ToUnitsY(19), 12);  // 11.69
    QCOMPARE(u.ToUnitsY(22), 14);  // 13.54
  }

  void unitsAreMeasuredFromThePageFont() {
    const QFontMetrics metrics(PageFont());
    const LayoutUnits& u = page_->units();
    QCOMPARE(u.baseY(), metrics.height());
    const double average = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    QVERIFY(std::abs(u.baseX() - average) <= 0.5);
  }

  void controlsArePlacedInLayoutUnits() {
    const LayoutUnits& u = page_->units();
    QCOMPARE(page_->Control(155)->geometry(), u.ToPixels(345, 5, 60, 18));
    // A group's children are placed relative to its interior.
    QWidget* endUser = page_->Control(111);
    QCOMPARE(endUser->parentWidget(), page_->Control(241));
    QCOMPARE(endUser->geometry(),
             u.ToPixels(85, 0, 165, 12).translated(u.ToPixelsX(kGroupInteriorX), u.ToPixelsY(kGroupInteriorY)));
    // Children stay inside their group.
    for (std::uint32_t id : {111u, 112u, 105u})
      QVERIFY(page_->Control(241)->rect().contains(page_->Control(id)->geometry()));
  }

  void descriptorFlagsAreApplied() {
    QVERIFY(!page_->IsEnabled(151));
    QCOMPARE(page_->Control(108)->toolTip(), QString("Device type"));
    // An edit limits what is typed or pasted, not the text the page writes.
    auto* edit = static_cast<QLineEdit*>(page_->Control(112));
    page_->SetText(112, "Corpus Christi");
    QCOMPARE(page_->Text(112), QString("Corpus Christi"));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    edit->selectAll();
    QApplication::clipboard()->setText("Houston");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(page_->Text(112), QString("Houst"));
    // An editable combo limits what is typed, not the items it shows.
    auto* combo = static_cast<QComboBox*>(page_->Control(105));
    combo->setFocus();
    QTRY_VERIFY(combo->hasFocus());
    QTest::keyClicks(combo->lineEdit(), QString(40, 'x'));
    QCOMPARE(page_->Text(105), QString(30, 'x'));
    page_->SetItems(105, {QString(45, 'i')});
    page_->SetSelection(105, 0);
    QCOMPARE(page_->Text(105), QString(45, 'i'));
    QCOMPARE(page_->created, 1);
  }

  void tableOrderIsTabOrder() {
    // Focusable controls in table order, group children where their group stands.
    const std::vector<QString> expected = {"155", "111", "112", "105", "108", "132", "133",
                                           "134", "135", "115", "399", "999"};
    page_->Control(155)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page_->Control(155));
    std::vector<QString> visited = {"155"};
    for (std::size_t i = 1; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      while (now && now->objectName().isEmpty()) now = now->parentWidget();  // inner parts of a control
      QVERIFY(now);
      visited.push_back(now->objectName());
    }
    QCOMPARE(visited, expected);
  }

  void editsCommitWhenTheyLoseFocus() {
    page_->Control(111)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page_->Control(111));
    QTest::keyClicks(page_->Control(111), "Acme Gas");
    QCOMPARE(Count(page_->heard, 111, ControlEvent::LostFocus), 0);
    QCOMPARE(Count(page_->heard, 111, ControlEvent::Changed), 0);  // "changed" is never delivered
    QTest::keyClick(page_->Control(111), Qt::Key_Tab);
    QCOMPARE(Count(page_->heard, 111, ControlEvent::LostFocus), 1);
    const auto lost = std::find_if(page_->heard.begin(), page_->heard.end(),
                                   [](const Heard& h) { return h.event == ControlEvent::LostFocus; });
    QCOMPARE(lost->text, QString("Acme Gas"));
    QCOMPARE(Count(page_->heard, 112, ControlEvent::GotFocus), 1);
    // The edit's length limit holds for typed text.
    QTest::keyClicks(page_->Control(112), "Houston");
    QCOMPARE(page_->Text(112), QString("Houst"));
  }

  void editableComboCommitsOnLostFocus() {
    auto* combo = static_cast<QComboBox*>(page_->Control(105));
    combo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), combo);
    QTest::keyClicks(combo, "Monel");
    QTest::keyClick(combo, Qt::Key_Tab);
    QCOMPARE(Count(page_->heard, 105, ControlEvent::LostFocus), 1);
    const auto lost = std::find_if(page_->heard.begin(), page_->heard.end(),
                                   [](const Heard& h) { return h.event == ControlEvent::LostFocus; });
    QCOMPARE(lost->text, QString("Monel"));
  }

  void comboChoiceIsCopiedBeforeSelectionChanged() {
    auto* combo = static_cast<QComboBox*>(page_->Control(105));
    page_->SetText(105, "typed text");
    combo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), combo);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QTRY_COMPARE(Count(page_->heard, 105, ControlEvent::SelectionChanged), 1);
    const auto changed = std::find_if(page_->heard.begin(), page_->heard.end(), [](const Heard& h) {
      return h.event == ControlEvent::SelectionChanged;
    });
    QCOMPARE(changed->text, QString("Pipe thread (turbine only)"));
    QCOMPARE(page_->Selection(105), 2);
    // Opening the list is no loss of focus.
    QCOMPARE(Count(page_->heard, 105, ControlEvent::LostFocus), 0);
  }

  void arrowDownOpensADropList() {
    auto* combo = static_cast<QComboBox*>(page_->Control(108));
    combo->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), combo);
    QTest::keyClick(combo, Qt::Key_Down);
    QTRY_VERIFY(combo->view()->isVisible());
    combo->hidePopup();
    QCOMPARE(page_->Selection(108), -1);  // opening does not choose
  }

  void userActionsRaiseEventsAndPageChangesDoNot() {
    page_->SetText(111, "x");
    page_->SetChecked(132, true);
    page_->SetSelection(108, 1);
    page_->SetSelection(115, 0);
    page_->SetSelection(105, 0);
    QVERIFY(page_->heard.empty());
    QCOMPARE(page_->Text(108), QString("Ultrasonic meter"));
    QCOMPARE(page_->Selection(115), 0);

    QTest::mouseClick(static_cast<QAbstractButton*>(page_->Control(132)), Qt::LeftButton);
    QCOMPARE(Count(page_->heard, 132, ControlEvent::Clicked), 1);
    QVERIFY(!page_->Checked(132));
    QTest::mouseClick(static_cast<QAbstractButton*>(page_->Control(134)), Qt::LeftButton);
    QVERIFY(page_->Checked(134));  // a toggle stays down
    auto* list = static_cast<QTableWidget*>(page_->Control(115));
    const QRect cell = list->visualItemRect(list->item(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(Count(page_->heard, 115, ControlEvent::SelectionChanged), 1);
    QCOMPARE(page_->Selection(115), 1);
  }

  void multiLineEditKeepsItsLimit() {
    page_->SetText(399, "");
    page_->Control(399)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page_->Control(399));
    QTest::keyClicks(page_->Control(399), "0123456789012345678901234");
    QCOMPARE(page_->Text(399), QString("01234567890123456789"));
  }

  void unknownIdentifierIsAnInternalErrorAndTheProgramGoesOn() {
    QTest::mouseClick(static_cast<QAbstractButton*>(page_->Control(999)), Qt::LeftButton);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::InternalError);
    QCOMPARE(messages_[0].text, QString("Internal Error\nTestWndProc() invalid ctrlId\n(in TestWndProc)"));
    // The next event is handled as usual.
    QTest::mouseClick(static_cast<QAbstractButton*>(page_->Control(155)), Qt::LeftButton);
    QCOMPARE(Count(page_->heard, 155, ControlEvent::Clicked), 1);
    QCOMPARE(messages_.size(), std::size_t(1));
    // Asking for a control the page does not have is the same error.
    QVERIFY_THROWS_EXCEPTION(qv4::InternalError, page_->Control(4242));
  }

  void errorRaisedInAHandlerAbandonsTheRestOfTheEvent() {
    bool reachedEnd = false;
    page_->Deliver([&] {
      throw qv4::InternalError("Numerics", 1, "Pow() domain");
      reachedEnd = true;
    });
    QVERIFY(!reachedEnd);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].text, QString("Internal Error\nNumerics error 1: Pow() domain\n(in TestWndProc)"));
  }

  void applicationTrapsErrorsOutsideThePages() {
    class Thrower : public QObject {
    public:
      bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw qv4::InternalError("Thrower.event() test");
        return QObject::event(e);
      }
    } thrower;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(messages_.size(), std::size_t(1));
    QVERIFY(messages_[0].text.startsWith("Internal Error\nThrower.event() test"));
    QTest::mouseClick(static_cast<QAbstractButton*>(page_->Control(155)), Qt::LeftButton);
    QCOMPARE(Count(page_->heard, 155, ControlEvent::Clicked), 1);
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  PageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "page_test.moc"
