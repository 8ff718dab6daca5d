#include "report/report.h"

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "files/atomic_write.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/job_values.h"
#include "sizing/operating_point.h"
#include "sizing/prefs.h"
#include "sizing/range_check.h"
#include "sizing/sizing_state.h"
#include "values/fmt.h"
#include "values/internal_error.h"
#include "values/numtext.h"
#include "values/text.h"

namespace qv4 {

namespace {

const std::string kSeparator(100, '_');

// Component pairs of the mole-percent table: left label, component, right label, component.
struct ComponentRow {
  std::string_view format;
  int left, right;
};
constexpr ComponentRow kComponentRows[] = {
    {"                 Methane (C1)  %-5s                Hexane (nC6)  %-5s", 0, 14},
    {"                Nitrogen (N2)  %-5s               Heptane (nC7)  %-5s", 1, 15},
    {"          Carbon dioxide(CO2)  %-5s                Octane (nC8)  %-5s", 2, 16},
    {"                  Ethane (C2)  %-5s               Hydrogen (H2)  %-5s", 3, 7},
    {"                 Propane (C3)  %-5s                 Oxygen (O2)  %-5s", 4, 9},
    {"          Normal butane (nC4)  %-5s        Carbon monoxide (CO)  %-5s", 11, 8},
    {"              Isobutane (iC4)  %-5s                 Water (H2O)  %-5s", 10, 5},
    {"         Normal pentane (nC5)  %-5s                 Helium (He)  %-5s", 13, 19},
    {"             Isopentane (iC5)  %-5s                  Argon (Ar)  %-5s", 12, 20},
};

constexpr std::string_view kLegend[] = {
    "    ",
    "Legend:",
    "Dark grey    =  meter's operating envelope",
    "Medium grey  =  meter's extended range",
    "Light grey   =  outside the operating envelope",
    "Rectangle    =  desired operating range",
    "   Green      =  good",
    "   Yellow     =  caution: marginal/no operation",
    "   Pink       =  underrange (low velocity)",
};

// In CSV mode a line break inside a value (the notes, a client text) belongs to its
// cell, while one in a template ends a record: the values' breaks are held as these
// two control characters, which no report text contains, until the cells are made.
constexpr char kHeldCR = '\x1c';
constexpr char kHeldLF = '\x1d';

std::string HeldBreaks(std::string_view text) {
  std::string held(text);
  for (char& c : held) c = c == '\r' ? kHeldCR : c == '\n' ? kHeldLF : c;
  return held;
}
template <typename T>
const T& HeldBreaksOf(const T& value) {
  return value;
}
inline std::string HeldBreaksOf(const std::string& value) { return HeldBreaks(value); }
inline std::string HeldBreaksOf(std::string_view value) { return HeldBreaks(value); }

class ReportWriter {
public:
  ReportWriter(ReportMode mode, std::ostream& out) : mode_(mode), out_(out) {}

  // One template line: expanded (at most 600 characters), transformed, then a line break.
  template <typename... Args>
  void Line(std::string_view format, const Args&... args) {
    std::string text;
    if (mode_ == ReportMode::Text) {
      const std::array<FmtArg, sizeof...(Args)> list{MakeFmtArg(args)...};
      FmtExpand(list, format, text, kReportLineMax);
    } else {
      const auto held = std::make_tuple(HeldBreaksOf(args)...);
      const std::array<FmtArg, sizeof...(Args)> list =
          std::apply([](const auto&... a) { return std::array<FmtArg, sizeof...(Args)>{MakeFmtArg(a)...}; }, held);
      FmtExpand(list, format, text, kReportLineMax);
    }
    Write(std::move(text));
  }

  // A text written as one line without expansion (the notes).
  void Put(std::string text) { Write(mode_ == ReportMode::Csv ? HeldBreaks(text) : std::move(text)); }

  void Separator() {
    if (mode_ == ReportMode::Text) Put(kSeparator);
  }

  bool Csv() const { return mode_ == ReportMode::Csv; }

private:
  // Text mode thins the blanks; CSV mode makes a record of each line of the text, with
  // the line breaks of the values back in their cells.
  void Write(std::string text) {
    if (mode_ == ReportMode::Text) {
      ThinBlankRuns(text);
      out_ << text << "\r\n";
      return;
    }
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find("\r\n", start);
      std::vector<std::string> cells = BlankRunCells(std::string_view(text).substr(start, end - start));
      for (std::string& cell : cells)
        for (char& c : cell) c = c == kHeldCR ? '\r' : c == kHeldLF ? '\n' : c;
      out_ << CsvRecord(cells) << "\r\n";
      if (end == std::string::npos) break;
      start = end + 2;
    }
  }

  ReportMode mode_;
  std::ostream& out_;
};

// Widths of the numbers the report sets into fixed fields: a number is rounded to
// what fits, never cut.
constexpr int kCapacityCellWidth = 8;
constexpr int kCapacityCellPlaces = 2;
constexpr int kPercentWidth = 5;
constexpr int kPercentPlaces = 6;
// The findings of the range check: indented under the values, wrapped within the page.
constexpr std::size_t kFindingIndent = 26;
constexpr std::size_t kFindingWidth = 72;

std::string PercentText(const SizingState& s, int component) {
  return NumberInWidth(ComponentPercentage(s, component), kPercentWidth, kPercentPlaces);
}

// Value and unit texts of a DVal.
struct Shown {
  std::string value, units;
  explicit Shown(DVal dv) : value(uDVgetValStr(dv)), units(uDVgetUnits(dv)) {}
};

void ClientLines(ReportWriter& w, const SizingState& s) {
  w.Separator();
  w.Line("  ");
  w.Line("Client information ");
  w.Line("              Tag number  %s", s.strTagNum);
  w.Line("                End user  %s", s.strEndUsr);
  w.Line("                Location  %s", s.strlocatn);
  w.Line("  Engineering Contractor  %s", s.strEPC);
  w.Line("    Job reference number  %s", s.strJobRef);
  w.Line("            Quote number  %s", s.strQuote);
  w.Line("                 Contact  %s", s.strContact);
}

void RangeLine(ReportWriter& w, std::string_view format, DVal low, DVal high) {
  w.Line(format, uDVgetValStr(low), uDVgetValStr(high), uDVgetUnits(low));
}

void OperatingLines(ReportWriter& w, const SizingState& s, const std::string& gas) {
  w.Separator();
  w.Line("Operating conditions ");
  w.Line("                 Service  %s", gas);
  RangeLine(w, "      Standard flow rate  %s  to  %s  %s", s.DV_Qbmin, s.DV_Qbmax);
  RangeLine(w, "             Temperature  %s  to  %s  %s", s.DV_Tfmin, s.DV_Tfmax);
  RangeLine(w, "          Gauge pressure  %s  to  %s  %s", s.DV_PgMin, s.DV_PgMax);
  RangeLine(w, "       Absolute pressure  %s  to  %s  %s", s.DV_Pfmin, s.DV_Pfmax);
}

void FluidLines(ReportWriter& w, const SizingState& s, const std::string& gas) {
  w.Separator();
  w.Line("Fluid data ");
  w.Line("                 Service  %s", gas);
  const Shown rhob(s.DV_Rhob), mr(s.DV_Mr);
  w.Line("            Density base  %s  %s", rhob.value, rhob.units);
  w.Line("              Molar mass  %s  %s", mr.value, mr.units);
  switch (s.fluid) {
    case cFluid::GasGCN:
      w.Line("    Real gas relative density  %s", RVgetValStr(s.RV_Gr));
      w.Line("               Carbon dioxide\\%  %s", RVgetValStr(s.RV_pCO2));
      w.Line("                     Nitrogen\\%  %s", RVgetValStr(s.RV_pN2));
      break;
    case cFluid::GasMF:
      w.Line("                 Composition - mole percent");
      for (const ComponentRow& row : kComponentRows)
        w.Line(row.format, PercentText(s, row.left), PercentText(s, row.right));
      break;
    case cFluid::GasAir:
      w.Line("          Base density  %s  %s", rhob.value, rhob.units);
      break;
    case cFluid::GasTcPc: {
      const Shown tc(s.DV_Tc), pc(s.DV_Pc);
      w.Line("  Critical temperature  %s  %s  Critical pressure  %s  %s", tc.value, tc.units,
             pc.value, pc.units);
      w.Line("  Pitzer acentric factor  %s ", RVgetValStr(s.RV_W));
      break;
    }
    default:
      throw InternalError("QVreport.SaveReport() invalid fluid");
  }
}

void CapacityLines(ReportWriter& w, const SizingState& s) {
  const std::string flowUnit = uDVgetUnits(s.DV_Qb);
  // Kinds and selectors of the cells, minimum, maximum and extended, row by row.
  auto cell = [&s](int kind, int selector) {
    const std::optional<double> limit = FlowLimit(s, kind, selector);
    return limit ? NumberInWidth(*limit, kCapacityCellWidth, kCapacityCellPlaces) : std::string(kInvalidValueText);
  };
  auto cellText = [&cell](int row) {
    const int selector = row + 1;  // the pressure of a base-flow row; the actual-flow row needs none
    const int base = row < 3 ? 0 : 3;
    return FmtText("       %8s       %8s       %8s", cell(base + 1, selector), cell(base + 0, selector),
                   cell(base + 2, selector));
  };
  // "Range:" stands over the rows' first cell, each caption over its column.
  w.Line("Range:  Minimum        Maximum        Extended  ");
  const DVal pressures[] = {s.DV_PgMax, s.DV_PgMin};
  for (int row = 0; row < 2; ++row) {
    const std::string caption =
        FmtText(" std %s at %s %s gauge", flowUnit, uDVgetValStrFwPr(pressures[row], 2, 10),
                uDVgetUnits(pressures[row]));
    w.Line("%s %s", cellText(row), caption);
  }
  const std::string base = FmtText(" std %s at %s %s absolute", flowUnit,
                                   uDVgetValStrFwPr(s.DV_Pbase, 2, 10), uDVgetUnits(s.DV_Pbase));
  w.Line("%s %s", cellText(2), base);
  w.Line("%s  actual %s", cellText(3), flowUnit);
}

// The verdict of the range check, then each finding below it, wrapped to the page.
void RangeCheckLines(ReportWriter& w, const SizingState& s) {
  const RangeVerdict verdict = JobVerdict(s);
  w.Line("             Range check  %s", verdict.Summary());
  for (const RangeFinding& finding : verdict.findings) {
    const std::string text = (finding.fails ? "" : "Caution: ") + finding.text;
    // A CSV row holds a finding whole; on paper each begins with a dash.
    const std::vector<std::string> lines = WrapWords(text, w.Csv() ? text.size() : kFindingWidth);
    for (std::size_t i = 0; i < lines.size(); ++i)
      w.Put(std::string(kFindingIndent, ' ') + (w.Csv() ? "" : i == 0 ? "- " : "  ") + lines[i]);
  }
}

// A turbine's speed at its maximum flow. Paper keeps the line as one text; the CSV
// gives each number and each unit a cell of its own.
void SpeedLine(ReportWriter& w, const SizingState& s) {
  const std::string units = uDVgetUnits(s.DV_Qbmax);
  const DisplayUnit flow{uDVgetFactor(s.DV_Qbmax), units};
  if (!w.Csv()) {
    w.Line("                   Speed  %s", RatingTexts(s.meter, flow));
    return;
  }
  const std::optional<RatingNumbers> r = RatingTextParts(s.meter, flow);
  if (!r) {
    w.Line("                   Speed  ");
    return;
  }
  w.Line("                   Speed  at  %s  actual %s  %s  Hz  %s  R.P.M.", r->flow, flow.text, r->frequency, r->rpm);
}

void MeterLines(ReportWriter& w, const SizingState& s) {
  const MeterSpec spec = GetMeterSpec(s.meter);
  w.Separator();
  w.Line("Meter specifications ");
  w.Line("             Meter model  %s", spec.name);
  w.Line("         Meter selection  %s", ChoiceText(s));
  const double rho = FlowingDensity(s, s.fluid, uDVgetMKS(s.DV_Pfmin), uDVgetMKS(s.DV_Tfmax));
  const FlowRangeNumbers range = FlowRangeTexts(rho, s.meter, s.schedule, s.material);
  w.Line("      Nominal flow range  %s  to  %s  %s", range.low, range.high, kFlowRangeUnits);
  w.Line("\\n");
  CapacityLines(w, s);

  w.Line("                Material  %s", MaterialText(s, false));
  w.Line("       Nominal pipe size  %s", spec.size);
  if (spec.IsSonic == 1) w.Line("           Pipe schedule  %s", ScheduleText(s));
  w.Line("             Connections  %s", EndConnectionText(s, false));
  if (s.endConnection == cEndConnections::other)
    w.Line("                   Class  n/a");
  else
    w.Line("                   Class  %s", FlangeText(static_cast<int>(s.flange)));
  const Shown tube(s.DV_TubeID);
  w.Line("         Inside diameter  %s  %s", tube.value, tube.units);

  switch (spec.IsSonic) {
    case 0:
      w.Line("        Nominal K factor  %s  %s", KNumberText(s.meter), kKFactorUnits);
      SpeedLine(w, s);
      break;
    case 1: {
      const Shown vmin(s.DV_Vmin), vmax(s.DV_Vmax), vext(s.DV_Vext);
      w.Line("        Minimum velocity  %s  %s", vmin.value, vmin.units);
      w.Line("        Maximum velocity  %s  %s", vmax.value, vmax.units);
      w.Line("          Extended range  %s  %s", vext.value, vext.units);
      break;
    }
    default:
      throw InternalError("QVreport.SaveReport() invalid meter type");
  }
  const Shown pwork(s.DV_Pwork);
  w.Line("        Working pressure  %s  %s", pwork.value, pwork.units);
  RangeCheckLines(w, s);

  auto flag = [](bool on, std::string_view text) { return std::string(on ? text : ""); };
  if (s.Hydro || s.Xray || s.HardTest || s.PWHT || s.NACE || s.Fcal || s.Mcerts) {
    w.Line("                 Testing  %s  %s  %s  %s  %s ", flag(s.Hydro, " hydrostatic"),
           flag(s.Xray, " full X-ray"), flag(s.NACE, " NACE materials"),
           flag(s.HardTest, " hardness test"), flag(s.PWHT, " post-weld heat treat"));
    w.Line("                          %s  %s ", flag(s.Fcal, " flow lab calibration"),
           flag(s.Mcerts, " positive material identification"));
  }
  if (s.crn != CRN::ASMEnone) w.Line("            Construction  %s", CRNText(s));
}

void ClosingLines(ReportWriter& w, const SizingState& s) {
  const Shown tbase(s.DV_Tbase), pbase(s.DV_Pbase), patm(s.DV_Patm);
  w.Separator();
  w.Line("Reference conditions ");
  w.Line("        Base temperature  %s  %s", tbase.value, tbase.units);
  w.Line("           Base pressure  %s  %s", pbase.value, pbase.units);
  w.Line("    Atmospheric pressure  %s  %s", patm.value, patm.units);
  w.Separator();
  w.Line("Notes: ");
  w.Put(s.Notes);
  w.Separator();
  w.Line("  Norvane Measurement Systems ");
  w.Line("  Prepared by %s", UPrefs().UserName);
  w.Line("  Rev. %u", s.Revision);
  w.Line("\\n  The above information is for advisement purposes only.\\n  QV4  %s", kReportVersion);
}

void DetailLines(ReportWriter& w, const SizingState& s, std::string_view pictureName) {
  w.Separator();
  w.Line("  ");
  w.Line("Detailed operation ");
  if (w.Csv() || !pictureName.empty())
    w.Line("             Operating envelope - see:  %s", pictureName);
  else
    w.Line("             Operating envelope - see next page ");
  w.Line("Conditions at the crosshair:");
  for (const JobValueRow* row : ReportResults()) {
    const ShownValue v = ShowValue(s, *row);
    w.Line("%s  %s  %s", row->reportLabel, v.value, v.units);
  }
  for (std::string_view line : kLegend) w.Line(line);
  if (IsTurbine(s.meter))
    w.Line("   Red        =  overrange (meter damage)");
  else
    w.Line("   Red        =  overrange");
}

}  // namespace

void WriteReport(const SizingState& s, ReportMode mode, std::string_view pictureName, std::ostream& out) {
  ReportWriter w(mode, out);
  const std::string gas = GasName(s);
  ClientLines(w, s);
  OperatingLines(w, s, gas);
  FluidLines(w, s, gas);
  MeterLines(w, s);
  ClosingLines(w, s);
  if (mode == ReportMode::Text) w.Line("\\f");
  DetailLines(w, s, pictureName);
}

WriteResult SaveReport(const SizingState& s, ReportMode mode, std::string_view pictureName, std::string_view path) {
  return WriteFileAtomically(path, [&](std::ostream& out) {
    WriteReport(s, mode, pictureName, out);
    return static_cast<bool>(out);
  });
}

}  // namespace qv4
