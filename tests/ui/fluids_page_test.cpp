// The Fluids page driven as a user drives it: the fluid kind and its enabling rules,
// gravity, CO2 and N2 with their warnings and the composition they derive, component
// entries that are never normalised, the generic gas's critical properties, typed
// entries that are refused rather than read as another number, the description that
// stays with its gas and job, and an internal error met in an event.
#include "page_driver.h"

#include "ui/application.h"
#include "ui/help.h"

#include "gas/components.h"
#include "gas/mixture.h"
#include "sizing/sizing_state.h"

using namespace qv4;
using namespace qv4::ui;
using namespace qv4::ui::testing;

namespace {

enum : std::uint32_t {
  kFluidList = 301, kDescription = 302, kGravity = 311, kCo2 = 312, kN2 = 313,
  kCriticalT = 322, kCriticalP = 323, kAcentric = 324, kMolarMass = 325,
  kCriticalTUnit = 326, kCriticalPUnit = 327, kMethane = 331, kEthane = 334, kSum = 352,
};

// The identifiers of the component edits the page has (18 of the 21 components).
std::vector<std::uint32_t> ComponentEdits() {
  std::vector<std::uint32_t> ids;
  for (std::uint32_t id = 331; id <= 351; ++id)
    if (id != 337 && id != 348 && id != 349) ids.push_back(id);
  return ids;
}

double Fraction(Component c) { return MixGetComponent(c, FractionKind::raw, Job().GasMix); }

// Everything the page can enter, as text.
QString FluidInputs() {
  const SizingState& s = Job();
  QStringList values;
  for (RVal rv : {s.RV_Gr, s.RV_pCO2, s.RV_pN2, s.RV_W}) values << QString::number(RVgetLReal(rv), 'g', 17);
  for (DVal dv : {s.DV_Tc, s.DV_Pc, s.DV_Mr}) values << QString::number(uDVgetMKS(dv), 'g', 17);
  for (int k = 0; k < kComponentCount; ++k) values << QString::number(Fraction(Component(k)), 'g', 17);
  return values.join(' ');
}

// Puts raw fractions (not summing to one) into the job's mixture, every other one zero.
void SetRawComposition(std::initializer_list<std::pair<Component, double>> fractions) {
  for (int k = 0; k < kSpeciesCount; ++k) MixSetComponent(0.0, Component(k), Job().GasMix);
  for (const auto& [component, x] : fractions) MixSetComponent(x, component, Job().GasMix);
}

}  // namespace

class FluidsPageTest : public QObject, private PageTestFixture {
  Q_OBJECT

public:
  FluidsPageTest() : PageTestFixture(1) {}

private:
  Page* Fluids() { return OpenPage(); }

private slots:
  void initTestCase() { InitSizing(); }
  void init() { BeginCase(); }
  void cleanup() { EndCase(); }

  void fluidKindRulesWhichInputsAreEnabled_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("gcn");
    QTest::addColumn<bool>("generic");
    QTest::addColumn<bool>("components");
    QTest::newRow("gravity-CO2-N2") << 0 << true << false << false;
    QTest::newRow("mole fractions") << 1 << false << false << true;
    QTest::newRow("air: nothing") << 2 << false << false << false;
    QTest::newRow("critical properties") << 3 << false << true << false;
  }
  void fluidKindRulesWhichInputsAreEnabled() {
    QFETCH(int, item);
    QFETCH(bool, gcn);
    QFETCH(bool, generic);
    QFETCH(bool, components);
    Page* page = Fluids();
    QCOMPARE(page->Selection(kFluidList), 1);  // a new job is GasMF
    Pick(page, kFluidList, item == 0 ? 3 : 0);  // come from another kind
    Pick(page, kFluidList, item);
    QCOMPARE(int(GetFluid()), item);
    for (std::uint32_t id : {kGravity, kCo2, kN2}) QCOMPARE(page->IsEnabled(id), gcn);
    for (std::uint32_t id = kCriticalT; id <= kCriticalPUnit; ++id) QCOMPARE(page->IsEnabled(id), generic);
    for (std::uint32_t id : ComponentEdits()) QCOMPARE(page->IsEnabled(id), components);
    QCOMPARE(page->IsEnabled(kSum), components);
    Reshow();
    QCOMPARE(page->Selection(kFluidList), item);
    QCOMPARE(page->IsEnabled(kGravity), gcn);
  }

  void choosingAnotherKindMarksTheGraphStale() {
    Page* page = Fluids();
    Job().GraphStale = false;
    Pick(page, kFluidList, 1);  // the kind it has
    QVERIFY(!Job().GraphStale);
    Pick(page, kFluidList, 2);
    QVERIFY(Job().GraphStale);
  }

  void refusedGcnEntryWarnsAndReturnsToTheStoredValue_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("gravity 1.2") << uint(kGravity) << "1.2" << "Gas gravity must be between 0.55 and 1.1";
    QTest::newRow("gravity 0.5") << uint(kGravity) << "0.5" << "Gas gravity must be between 0.55 and 1.1";
    QTest::newRow("gravity far out") << uint(kGravity) << "1e6" << "Gas gravity must be between 0.55 and 1.1";
    QTest::newRow("CO2 35 %") << uint(kCo2) << "35" << "%CO2 must be between 0 and 30";
    QTest::newRow("N2 60 %") << uint(kN2) << "60" << "%N2 must be between 0 and 50";
    QTest::newRow("N2 negative") << uint(kN2) << "-1" << "%N2 must be between 0 and 50";
  }
  void refusedGcnEntryWarnsAndReturnsToTheStoredValue() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    SetFluid(cFluid::GasGCN);
    Page* page = Fluids();
    const QString before = page->Text(id);
    const double methane = Fraction(Component::C1);
    TypeAndLeave(page, id, typed);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    QCOMPARE(messages_[0].text, "Warning\n" + warning);
    QCOMPARE(page->Text(id), before);
    QCOMPARE(Fraction(Component::C1), methane);
  }

  void acceptedGcnEntryDerivesTheComposition_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("stored");
    QTest::newRow("gravity 0.7") << uint(kGravity) << "0.7" << 0.7;
    QTest::newRow("CO2 2 %") << uint(kCo2) << "2" << 0.02;
    QTest::newRow("N2 5 %") << uint(kN2) << "5" << 0.05;
  }
  void acceptedGcnEntryDerivesTheComposition() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(double, stored);
    SetFluid(cFluid::GasGCN);
    Page* page = Fluids();
    const double methane = Fraction(Component::C1);
    TypeAndLeave(page, id, typed);
    QVERIFY(messages_.empty());
    const RVal value = id == kGravity ? Job().RV_Gr : id == kCo2 ? Job().RV_pCO2 : Job().RV_pN2;
    QCOMPARE(RVgetLReal(value), stored);
    QCOMPARE(page->Text(id), QString::fromStdString(RVgetValStr(value)));
    QVERIFY(Fraction(Component::C1) != methane);
    // The component edits follow at once.
    QCOMPARE(page->Text(kMethane), QString::fromStdString(ComponentPercentageText(0).value));
    QCOMPARE(page->Text(kSum), QString::fromStdString(ComponentPercentageText(0).sum));
  }

  void componentEntryIsNeverNormalised() {
    SetRawComposition({{Component::C1, 0.4}, {Component::C2, 0.6}});
    Page* page = Fluids();
    QCOMPARE(page->Text(kSum).toDouble(), 100.0);
    Job().GraphStale = false;
    TypeAndLeave(page, kMethane, "50");
    QCOMPARE(Fraction(Component::C1), 0.5);
    QCOMPARE(Fraction(Component::C2), 0.6);
    QCOMPARE(page->Text(kSum).toDouble(), 110.0);
    QCOMPARE(page->Text(kSum), QString::fromStdString(ComponentPercentageText(0).sum));
    QCOMPARE(page->Text(kMethane).toDouble(), 50.0);
    QVERIFY(Job().GraphStale);
  }

  // Setting the last component above 0 to 0 would leave no gas: the entry is refused with
  // a warning naming the field, and the composition stays.
  void emptyingTheCompositionIsRefused() {
    SetRawComposition({{Component::C1, 0.4}});
    Page* page = Fluids();
    TypeAndLeave(page, kMethane, "0");
    QCOMPARE(Fraction(Component::C1), 0.4);
    QCOMPARE(page->Text(kMethane).toDouble(), 40.0);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].text, QString("Warning\nMethane C1: ") + kAllZeroSlateProblem);
  }

  // An entry that is not a well-formed number, or a value no gas can have, is refused
  // with a warning naming the field; nothing changes and the field shows the value in use.
  void refusedEntryNamesTheFieldAndKeepsTheValue_data() {
    QTest::addColumn<int>("fluid");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");
    const int gcn = int(cFluid::GasGCN), mf = int(cFluid::GasMF), generic = int(cFluid::GasTcPc);
    const QString comma = "is not a number. Enter a number such as 1.5; a comma is not a decimal mark"
                          " (use it only to group thousands, as in 12,500).";
    const QString number = "is not a number. Enter a number such as 1.5 or 2.5e3.";
    const QString empty = "the field is empty. Enter a number such as 1.5.";
    const QString fraction = "the value must be between 0 and 100 %.";
    QTest::newRow("%CO2 2*3") << gcn << uint(kCo2) << "2*3" << "%CO2: \"2*3\" " + number;
    QTest::newRow("%CO2 1,5") << gcn << uint(kCo2) << "1,5" << "%CO2: \"1,5\" " + comma;
    QTest::newRow("%CO2 2.5.1") << gcn << uint(kCo2) << "2.5.1" << "%CO2: \"2.5.1\" " + number;
    QTest::newRow("%CO2 4abc") << gcn << uint(kCo2) << "4abc" << "%CO2: \"4abc\" " + number;
    QTest::newRow("%CO2 abc4") << gcn << uint(kCo2) << "abc4" << "%CO2: \"abc4\" " + number;
    QTest::newRow("%N2 abc") << gcn << uint(kN2) << "abc" << "%N2: \"abc\" " + number;
    QTest::newRow("%N2 emptied") << gcn << uint(kN2) << "" << "%N2: " + empty;
    QTest::newRow("gravity not a number") << gcn << uint(kGravity) << "heavy" << "Gravity: \"heavy\" " + number;
    QTest::newRow("methane 1,5") << mf << uint(kMethane) << "1,5" << "Methane C1: \"1,5\" " + comma;
    QTest::newRow("ethane abc") << mf << uint(kEthane) << "abc" << "Ethane C2: \"abc\" " + number;
    QTest::newRow("ethane emptied") << mf << uint(kEthane) << "" << "Ethane C2: " + empty;
    QTest::newRow("methane -5") << mf << uint(kMethane) << "-5" << "Methane C1: " + fraction;
    QTest::newRow("methane 1e6") << mf << uint(kMethane) << "1e6" << "Methane C1: " + fraction;
    QTest::newRow("Tc 305,3") << generic << uint(kCriticalT) << "305,3" << "Critical temperature: \"305,3\" " + comma;
    QTest::newRow("Pc 48,8 bar") << generic << uint(kCriticalP) << "48,8 bar"
                                 << "Critical pressure: \"48,8 bar\" " + comma;
    QTest::newRow("Tc in psi") << generic << uint(kCriticalT) << "300 psi"
                               << "Critical temperature: \"psi\" is not a unit of temperature. "
                                  "Enter a number, optionally followed by a unit of temperature such as K.";
    QTest::newRow("Tc 1e9 K") << generic << uint(kCriticalT) << "1e9"
                              << "Critical temperature: the value must be between 4.215 and 5000 K.";
    QTest::newRow("Tc -50") << generic << uint(kCriticalT) << "-50"
                            << "Critical temperature: the value must be between 4.215 and 5000 K.";
    QTest::newRow("Pc 0") << generic << uint(kCriticalP) << "0"
                          << "Critical pressure: the value must be between 1 and 100E+6 pa.";
    QTest::newRow("molar mass 0") << generic << uint(kMolarMass) << "0"
                                  << "Molar mass: the value must be above 0 and at most 1000 lbm/lbmole.";
    QTest::newRow("molar mass -4") << generic << uint(kMolarMass) << "-4"
                                   << "Molar mass: the value must be above 0 and at most 1000 lbm/lbmole.";
    QTest::newRow("acentric factor abc") << generic << uint(kAcentric) << "abc"
                                         << "Acentric factor: \"abc\" " + number;
  }
  void refusedEntryNamesTheFieldAndKeepsTheValue() {
    QFETCH(int, fluid);
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    SetFluid(cFluid(fluid));
    SetRawComposition({{Component::C1, 0.4}, {Component::C2, 0.6}});
    Page* page = Fluids();
    const QString inputs = FluidInputs();
    const QString shown = page->Text(id);
    const QString sum = page->Text(kSum);
    TypeAndLeave(page, id, typed);
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::Warning);
    QCOMPARE(messages_[0].text, "Warning\n" + warning);
    QCOMPARE(page->Text(id), shown);
    QCOMPARE(page->Text(kSum), sum);
    QCOMPARE(FluidInputs(), inputs);
  }

  void componentsWithoutAnEditCountInTheSum() {
    SetRawComposition({{Component::C1, 0.9}, {Component::H2S, 0.05}, {Component::nC9, 0.02},
                       {Component::nC10, 0.03}});
    Page* page = Fluids();
    QCOMPARE(page->Text(kSum).toDouble(), 100.0);
    QCOMPARE(page->Text(kMethane).toDouble(), 90.0);
  }

  void genericGasEntriesTakeUnitsAndAreRewritten_data() {
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("si");
    QTest::newRow("critical temperature in its unit") << uint(kCriticalT) << "250" << 250.0;
    QTest::newRow("critical temperature in C") << uint(kCriticalT) << "-100 C" << 173.15;
    QTest::newRow("critical pressure in bar") << uint(kCriticalP) << "45 bar" << 4.5e6;
    QTest::newRow("molar mass") << uint(kMolarMass) << "20" << 20.0;
  }
  void genericGasEntriesTakeUnitsAndAreRewritten() {
    QFETCH(uint, id);
    QFETCH(QString, typed);
    QFETCH(double, si);
    SetFluid(cFluid::GasTcPc);
    Page* page = Fluids();
    TypeAndLeave(page, id, typed);
    const DVal value = id == kCriticalT ? Job().DV_Tc : id == kCriticalP ? Job().DV_Pc : Job().DV_Mr;
    QVERIFY2(std::abs(uDVgetMKS(value) - si) <= 1e-9 * si, qPrintable(QString::number(uDVgetMKS(value))));
    QCOMPARE(page->Text(id), QString::fromStdString(uDVgetValStr(value)));
    if (id != kMolarMass)
      QCOMPARE(page->Text(id == kCriticalT ? kCriticalTUnit : kCriticalPUnit),
               QString::fromStdString(uDVgetUnits(value)));
    QVERIFY(messages_.empty());
  }

  void acentricFactorIsStoredAndRewritten() {
    SetFluid(cFluid::GasTcPc);
    Page* page = Fluids();
    TypeAndLeave(page, kAcentric, "0.2");
    QCOMPARE(RVgetLReal(Job().RV_W), 0.2);
    QCOMPARE(page->Text(kAcentric), QString::fromStdString(RVgetValStr(Job().RV_W)));
  }

  void descriptionStaysWithItsGasAndItsJob() {
    Page* page = Fluids();
    QCOMPARE(page->Text(kDescription), QString());
    TypeAndLeave(page, kDescription, "Pipeline gas");
    QCOMPARE(GasName(), std::string("Pipeline gas"));
    Pick(page, kFluidList, 2);
    QCOMPARE(page->Text(kDescription), QString());  // air has a description of its own
    TypeAndLeave(page, kDescription, QString(40, 'a'));  // the field takes 31
    QCOMPARE(page->Text(kDescription), QString(31, 'a'));
    Reshow();  // Back and Next
    QCOMPARE(page->Text(kDescription), QString(31, 'a'));
    Pick(page, kFluidList, 1);
    QCOMPARE(page->Text(kDescription), QString("Pipeline gas"));
    Reshow();
    QCOMPARE(page->Text(kDescription), QString("Pipeline gas"));
    QCOMPARE(MixGetName(Job().AirMix), std::string(31, 'a'));
    // The gas record keeps 32 bytes: of 31 two-byte letters, the first 16 fit.
    TypeAndLeave(page, kDescription, QString(31, QChar(0xe9)));
    QCOMPARE(page->Text(kDescription), QString(16, QChar(0xe9)));  // at once, what was kept
    // A new job starts without the descriptions of the last one.
    window_->tabs()->setCurrentIndex(0);
    Click(window_->PageAt(0), 154);  // "New"
    window_->tabs()->setCurrentIndex(1);
    QCOMPARE(page->Text(kDescription), QString());
    Pick(page, kFluidList, 2);
    QCOMPARE(page->Text(kDescription), QString());
  }

  void internalErrorInAnEventShowsItsBoxAndThePageGoesOn() {
    // A kind no list item stands for reaches the page only through a programming error.
    SetFluid(cFluid::StmDry);
    Page* page = Fluids();
    QCOMPARE(page->Selection(kFluidList), -1);
    for (std::uint32_t id : {kGravity, kCriticalT, kMethane}) QVERIFY(!page->IsEnabled(id));
    TypeAndLeave(page, kDescription, "steam");
    QCOMPARE(messages_.size(), std::size_t(1));
    QCOMPARE(messages_[0].kind, MsgKind::InternalError);
    QCOMPARE(messages_[0].text,
             QString("Internal Error\nSetCurrentGasName() invalid fluid\n(in QVfluidsWndProc)"));
    Pick(page, kFluidList, 2);
    QCOMPARE(GetFluid(), cFluid::GasAir);
    TypeAndLeave(page, kDescription, "dry air");
    QCOMPARE(GasName(), std::string("dry air"));
    QCOMPARE(messages_.size(), std::size_t(1));
  }
};

int main(int argc, char** argv) {
  Application app(argc, argv);
  app.setQuitOnLastWindowClosed(false);
  FluidsPageTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "fluids_page_test.moc"
