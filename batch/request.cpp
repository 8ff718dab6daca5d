#include "batch/request.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gas/analysis.h"
#include "gas/components.h"
#include "gas/mixture.h"
#include "sizing/catalogue.h"
#include "sizing/dispatch.h"
#include "sizing/job_entry.h"
#include "sizing/job_values.h"
#include "sizing/selection.h"
#include "values/entry.h"
#include "values/filenames.h"
#include "values/text.h"

namespace qv4::batch {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A header name or a choice as compared: lower case, without blanks, '_' and '-'.
std::string Key(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '_' || c == '-') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// --- CSV -------------------------------------------------------------------------

struct Record {
  int line = 0;
  std::vector<std::string> cells;
};

// Splits RFC 4180 text into records; false with a problem for a quote left open or
// text after a closing quote.
bool SplitRecords(std::string_view text, std::string_view fileName, std::vector<Record>& records,
                  std::string& problem) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    Record record;
    record.line = line;
    std::string cell;
    bool more = true;
    while (more) {
      cell.clear();
      if (i < text.size() && text[i] == '"') {
        const int opened = line;
        ++i;
        while (true) {
          if (i >= text.size()) {
            problem = std::string(fileName) + ", line " + std::to_string(opened) + ": a quoted cell is not closed";
            return false;
          }
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          cell += text[i++];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
          problem = std::string(fileName) + ", line " + std::to_string(line) + ": text after a quoted cell's closing quote";
          return false;
        }
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') cell += text[i++];
      }
      record.cells.push_back(cell);
      if (i < text.size() && text[i] == ',') {
        ++i;
      } else {
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
        ++line;
        more = false;
      }
    }
    const bool blank = record.cells.size() == 1 && std::string_view(TrimBlanks(record.cells[0])).empty();
    if (!blank) records.push_back(std::move(record));
  }
  return true;
}

// --- Columns ---------------------------------------------------------------------

struct ClientColumn {
  const char* names;  // keys, separated by '|'
  std::string SizingFields::*field;
};
const ClientColumn kClientColumns[] = {
    {"enduser|client|customer", &SizingFields::strEndUsr}, {"location", &SizingFields::strlocatn},
    {"epc|contractor", &SizingFields::strEPC},             {"jobref|jobreference|reference", &SizingFields::strJobRef},
    {"quote|quotation", &SizingFields::strQuote},          {"contact", &SizingFields::strContact},
};

bool OneOf(const std::string& key, std::string_view names) {
  std::size_t start = 0;
  while (true) {
    const std::size_t bar = names.find('|', start);
    if (names.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start) == key) return true;
    if (bar == std::string_view::npos) return false;
    start = bar + 1;
  }
}

// The column a header names, or nothing.
std::optional<Column> ColumnOf(const std::string& header) {
  Column column;
  column.header = header;
  std::string name(TrimBlanks(header));
  if (const std::size_t open = name.find('['); open != std::string::npos && name.back() == ']') {
    column.unit = std::string(TrimBlanks(std::string_view(name).substr(open + 1, name.size() - open - 2)));
    name = std::string(TrimBlanks(std::string_view(name).substr(0, open)));
  }
  const std::string key = Key(name);
  const std::pair<const char*, ColumnKind> fixed[] = {
      {"tag|tagnumber", ColumnKind::Tag}, {"fluid", ColumnKind::Fluid},     {"family", ColumnKind::Family},
      {"meter", ColumnKind::Meter},       {"flange", ColumnKind::Flange},   {"material", ColumnKind::Material},
      {"schedule", ColumnKind::Schedule}, {"notes", ColumnKind::Notes},     {"analysis", ColumnKind::Analysis}};
  for (const auto& [names, kind] : fixed) {
    if (OneOf(key, names)) {
      column.kind = kind;
      return column;
    }
  }
  for (const ClientColumn& client : kClientColumns) {
    if (OneOf(key, client.names)) {
      column.kind = ColumnKind::ClientText;
      column.text = client.field;
      return column;
    }
  }
  for (int c = 0; c < kComponentCount; ++c) {
    if (Key(ComponentSymbol(static_cast<Component>(c))) == key) {
      column.kind = ColumnKind::Component;
      column.component = c;
      return column;
    }
  }
  // The job's input values by their short names, and the gas's usual names.
  const std::pair<const char*, const char*> aliases[] = {{"gravity", "gr"}, {"omega", "w"}};
  std::string value = key;
  for (const auto& [alias, name2] : aliases)
    if (key == alias) value = name2;
  // The DVals first, then the RVals: a value's place in both tables is its order.
  int order = 0;
  for (const auto* rows : {kJobDValRows.data(), kJobRValRows.data()}) {
    const std::size_t count = rows == kJobDValRows.data() ? kJobDValCount : kJobRValCount;
    for (std::size_t i = 0; i < count; ++i) {
      const JobValueRow& row = rows[i];
      ++order;
      if (row.io == IOMode::fOUT || Key(row.symbol.substr(3)) != value) continue;
      column.kind = ColumnKind::Value;
      column.dval = row.dval;
      column.rval = row.rval;
      column.order = order;
      return column;
    }
  }
  return std::nullopt;
}

// --- Cells -----------------------------------------------------------------------

bool IsPlainNumber(std::string_view text) {
  const std::optional<EntryText> read = ReadEntryText(text, false);
  return read.has_value();
}

// A unit as a request writes it, as the program reads it: "std m3/h" is "m3/hr".
std::string ProgramUnit(std::string unit) {
  for (const char* prefix : {"std.", "std", "standard", "s"}) {
    const std::string p = std::string(prefix) + " ";
    if (Lower(unit).rfind(p, 0) == 0) {
      unit = std::string(TrimBlanks(std::string_view(unit).substr(p.size())));
      break;
    }
  }
  if (unit.size() >= 2 && unit.compare(unit.size() - 2, 2, "/h") == 0) unit += "r";
  return unit;
}

// The text a value cell enters: the cell with the header's unit when it has none itself.
std::string ValueText(const Column& column, const std::string& cell) {
  std::string text(TrimBlanks(cell));
  if (!column.unit.empty() && IsPlainNumber(text)) return text + " " + ProgramUnit(column.unit);
  const std::optional<EntryText> read = ReadEntryText(text, true);
  if (read && !read->units.empty()) {
    const std::size_t at = text.rfind(read->units);
    if (at != std::string::npos) return text.substr(0, at) + ProgramUnit(read->units);
  }
  return text;
}

template <std::size_t N>
int IndexIn(const std::array<std::string_view, N>& list, const std::string& text) {
  for (std::size_t i = 0; i < N; ++i)
    if (Key(list[i]) == Key(text)) return static_cast<int>(i);
  return -1;
}

std::string Quoted(const std::string& text) { return QuotedText(text); }

// The value of a plain number cell, or nothing.
std::optional<double> Number(const std::string& cell) {
  const std::optional<EntryText> read = ReadEntryText(cell, false);
  if (!read) return std::nullopt;
  return read->number;
}

bool IsGravityValue(const Column& c) {
  return c.rval == &SizingState::RV_Gr || c.rval == &SizingState::RV_pCO2 || c.rval == &SizingState::RV_pN2;
}
bool IsGenericValue(const Column& c) {
  return c.dval == &SizingState::DV_Tc || c.dval == &SizingState::DV_Pc || c.rval == &SizingState::RV_W ||
         c.dval == &SizingState::DV_Mr;
}

}  // namespace

RequestRead ReadRequest(std::string_view text, std::string_view fileName) {
  RequestRead read;
  std::vector<Record> records;
  if (!SplitRecords(text, fileName, records, read.problem)) return read;
  const std::string file(fileName);
  // Comment lines before the header, as the template has them.
  while (!records.empty() && !records.front().cells[0].empty() && records.front().cells[0][0] == '#')
    records.erase(records.begin());
  if (records.empty()) {
    read.problem = file + ": the request is empty (its first line names the columns)";
    return read;
  }
  Request request;
  request.fileName = file;
  bool tag = false;
  for (const std::string& header : records[0].cells) {
    std::optional<Column> column = ColumnOf(header);
    if (!column) {
      read.problem = file + ", line " + std::to_string(records[0].line) + ": " + Quoted(header) +
                     " is not a column of a request (qv4cli batch --template lists them)";
      return read;
    }
    for (const Column& other : request.columns) {
      const bool same = other.kind == column->kind && other.component == column->component &&
                        other.text == column->text && other.dval == column->dval && other.rval == column->rval;
      if (same) {
        read.problem = file + ", line " + std::to_string(records[0].line) + ": " + Quoted(header) +
                       " names the same column as " + Quoted(other.header);
        return read;
      }
    }
    tag = tag || column->kind == ColumnKind::Tag;
    request.columns.push_back(std::move(*column));
  }
  if (!tag) {
    read.problem = file + ", line " + std::to_string(records[0].line) + ": the request has no tag column";
    return read;
  }
  for (std::size_t r = 1; r < records.size(); ++r)
    request.rows.push_back(RequestRow{records[r].line, std::move(records[r].cells)});
  read.request = std::move(request);
  return read;
}

RequestRead LoadRequest(const std::string& path) {
  if (const std::string problem = NotAFileProblem(path); !problem.empty())
    return RequestRead{std::nullopt, QuotedText(path, kWholeText) + ": " + problem};
  std::ifstream in(path, std::ios::binary);
  if (!in) return RequestRead{std::nullopt, QuotedText(path, kWholeText) + ": cannot be opened: " + std::strerror(errno)};
  std::stringstream text;
  text << in.rdbuf();
  return ReadRequest(text.str(), path);
}

std::optional<RowProblem> EnterRow(SizingState& job, const Request& request, const RequestRow& row) {
  const std::vector<Column>& columns = request.columns;
  if (row.cells.size() != columns.size()) {
    return RowProblem{"", "the row has " + std::to_string(row.cells.size()) + " cells, the header names " +
                              std::to_string(columns.size()) + " columns"};
  }
  // The cells that are not empty, by kind, in the order of the columns.
  std::vector<std::size_t> given;
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (!std::string_view(TrimBlanks(row.cells[i])).empty()) given.push_back(i);
  auto cell = [&row](std::size_t i) { return std::string(TrimBlanks(row.cells[i])); };
  auto problem = [&columns](std::size_t i, std::string why) { return RowProblem{columns[i].header, std::move(why)}; };

  std::optional<std::size_t> analysis;
  for (std::size_t i : given) {
    if (columns[i].kind == ColumnKind::Analysis) analysis = i;
    if (columns[i].kind != ColumnKind::Fluid) continue;
    const int fluid = IndexIn(kFluidNames, cell(i));
    if (fluid < 0 || fluid > static_cast<int>(cFluid::GasTcPc))
      return problem(i, Quoted(cell(i)) + " is not one of GasGCN, GasMF, GasAir, GasTcPc");
    SetFluid(job, static_cast<cFluid>(fluid));
  }
  const bool byGravity = job.fluid == cFluid::GasGCN;
  // By the gravity method the CO2 and N2 columns are its percentages; else components.
  auto gravityPercent = [byGravity](const Column& c) {
    return byGravity && c.kind == ColumnKind::Component &&
           (c.component == Index(Component::CO2) || c.component == Index(Component::N2));
  };

  // The composition: mole fractions, or mol % when they sum to about 100.
  std::vector<std::size_t> components;
  double sum = 0.0;
  for (std::size_t i : given) {
    if (columns[i].kind != ColumnKind::Component || gravityPercent(columns[i])) continue;
    if (job.fluid != cFluid::GasMF)
      return problem(i, "a composition is the gas of fluid GasMF; this row's fluid is " + std::string(kFluidNames[static_cast<int>(job.fluid)]));
    const std::optional<double> x = Number(cell(i));
    if (!x || !(*x >= 0.0)) return problem(i, Quoted(cell(i)) + " is not an amount of 0 or more");
    sum += *x;
    components.push_back(i);
  }
  if (analysis) {
    if (job.fluid != cFluid::GasMF)
      return problem(*analysis, "an analysis is the gas of fluid GasMF; this row's fluid is " +
                                    std::string(kFluidNames[static_cast<int>(job.fluid)]));
    if (!components.empty())
      return problem(*analysis, "the composition is given both as an analysis and in component columns");
    // A relative name is read beside the request.
    std::filesystem::path file(cell(*analysis));
    if (file.is_relative()) file = std::filesystem::path(request.fileName).parent_path() / file;
    const AnalysisRead read = ReadAnalysisFile(file.string());
    if (!read.ok) return problem(*analysis, read.problem);
    if (SlateIsAllZero(read.slate)) return problem(*analysis, kAllZeroSlateProblem);
    EnterComposition(job, read.slate);
  } else if (!components.empty()) {
    const bool percent = sum >= 90.0 && sum <= 110.0;
    if (!percent && sum > 1.5) {
      char text[64];
      std::snprintf(text, sizeof text, "%.6g", sum);
      return problem(components.front(), std::string("the composition sums to ") + text +
                                             ": neither mole fractions (about 1) nor mol % (about 100)");
    }
    std::string slateText;
    for (std::size_t i : components) {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", *Number(cell(i)) / (percent ? 100.0 : 1.0));
      if (!slateText.empty()) slateText += ",";
      slateText += ComponentSymbol(static_cast<Component>(columns[i].component)) + "=" + text;
    }
    const SlateText slate = ReadSlateText(slateText);
    if (!slate.ok) return problem(components.front(), slate.problem);
    EnterComposition(job, slate.slate);
  }

  // The gas's values, then the meter's and pipe's choices, then the ranges.
  auto enter = [&](std::size_t i, auto member) -> std::optional<RowProblem> {
    const EntryOutcome entered = EnterJobValue(job, member, ValueText(columns[i], cell(i)));
    if (!entered.stored) return problem(i, entered.problem);
    return std::nullopt;
  };
  auto enterValues = [&](auto which) -> std::optional<RowProblem> {
    std::vector<std::size_t> ordered;
    for (std::size_t i : given)
      if (which(columns[i])) ordered.push_back(i);
    std::stable_sort(ordered.begin(), ordered.end(), [&columns](std::size_t a, std::size_t b) {
      return columns[a].order < columns[b].order;
    });
    for (std::size_t i : ordered) {
      const Column& c = columns[i];
      if (gravityPercent(c)) {
        const auto member = c.component == Index(Component::CO2) ? &SizingState::RV_pCO2 : &SizingState::RV_pN2;
        if (auto p = enter(i, member)) return p;
      } else if (c.dval) {
        if (auto p = enter(i, c.dval)) return p;
      } else if (auto p = enter(i, c.rval)) {
        return p;
      }
    }
    return std::nullopt;
  };
  for (std::size_t i : given) {
    const Column& c = columns[i];
    if ((IsGravityValue(c) || gravityPercent(c)) && !byGravity)
      return problem(i, "the gravity method's values are for fluid GasGCN");
    if (IsGenericValue(c) && job.fluid != cFluid::GasTcPc)
      return problem(i, "the generic gas's constants are for fluid GasTcPc");
  }
  if (auto p = enterValues([&](const Column& c) { return IsGravityValue(c) || gravityPercent(c); })) return p;
  if (auto p = enterValues([](const Column& c) { return c.kind == ColumnKind::Value && IsGenericValue(c); })) return p;

  std::optional<cMeter> meter;
  for (std::size_t i : given) {
    const Column& c = columns[i];
    const std::string text = cell(i);
    switch (c.kind) {
      case ColumnKind::Family:
        if (Key(text) == "turbine") {
          SetMeterFamily(job, false);
        } else if (Key(text) == "ultrasonic") {
          SetMeterFamily(job, true);
        } else {
          return problem(i, Quoted(text) + " is not turbine or ultrasonic");
        }
        break;
      case ColumnKind::Material: {
        const int material = IndexIn(kPipeMaterialNames, text);
        if (material < 0) return problem(i, "unknown material " + Quoted(text));
        SetMaterial(job, static_cast<cPipeMaterial>(material), text);
        break;
      }
      case ColumnKind::Schedule: {
        const int schedule = IndexIn(kPipeScheduleNames, text);
        if (schedule < 0) return problem(i, "unknown schedule " + Quoted(text));
        SetSchedule(job, static_cast<cPipeSchedule>(schedule));
        break;
      }
      case ColumnKind::Flange: {
        int found = -1;
        for (int f = 0; f < 10 && found < 0; ++f)
          if (Key(FlangeText(f)) == Key(text)) found = f;
        if (found < 0) return problem(i, "unknown flange class " + Quoted(text));
        SetFlange(job, static_cast<FlangeRating>(found));
        break;
      }
      case ColumnKind::Meter: {
        int number = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        if (error != std::errc() || end != text.data() + text.size() || number < 0 || number > MeterValue(kLastMeter))
          return problem(i, Quoted(text) + " is not a meter number from 0 to " + std::to_string(MeterValue(kLastMeter)) +
                                " (empty: chosen automatically)");
        meter = static_cast<cMeter>(number);
        break;
      }
      case ColumnKind::Tag:
        SetClientText(job.strTagNum, text);
        break;
      case ColumnKind::ClientText:
        SetClientText(job.*c.text, text);
        break;
      case ColumnKind::Notes:
        SetNotes(job, text);
        break;
      default:
        break;
    }
  }
  if (auto p = enterValues([&](const Column& c) {
        return c.kind == ColumnKind::Value && !IsGravityValue(c) && !IsGenericValue(c);
      }))
    return p;

  if (!SizeEnabled(job)) return RowProblem{"", "sizing is not possible with these inputs (check the fluid and the ranges)"};
  if (meter) {
    SelectMeter(job, *meter);
  } else {
    AutoSize(job);
  }
  return std::nullopt;
}

std::string SafeFileName(std::string_view tag) {
  std::string name;
  for (char c : TrimBlanks(tag)) {
    const bool kept = std::isalnum(static_cast<unsigned char>(c)) != 0 && static_cast<unsigned char>(c) < 128;
    name += kept || c == '.' || c == '-' || c == '_' ? c : '_';
  }
  while (!name.empty() && name.front() == '.') name.erase(0, 1);
  if (name.size() > 100) name.resize(100);
  return name;
}

std::string TemplateText() {
  std::string symbols;
  for (int c = 0; c < kComponentCount; ++c) {
    if (!symbols.empty()) symbols += ", ";
    symbols += ComponentSymbol(static_cast<Component>(c));
  }
  return "# A request: one row per metering point, comma-separated (RFC 4180), the first line naming\n"
         "# the columns. Columns in any order, names without regard to case; an empty cell keeps the\n"
         "# new job's value. Only the tag column is needed. Lines starting with # before the header\n"
         "# are comments.\n"
         "#   tag                 the tag number; also the name of the row's files (made safe)\n"
         "#   end user, location, epc, job ref, quote, contact   the client texts\n"
         "#   fluid               GasGCN (gravity method), GasMF (composition), GasAir, GasTcPc (generic gas)\n"
         "#   " + symbols + "\n"
         "#                       the composition (GasMF): mole fractions, or mol % when they sum to about 100\n"
         "#   analysis            instead of the component columns: a laboratory analysis file (CSV, TSV or\n"
         "#                       two columns of text; a relative name is read beside the request)\n"
         "#   gravity, co2, n2    the gravity method (GasGCN): relative density, % CO2, % N2\n"
         "#   tc, pc, omega, mr   the generic gas (GasTcPc): critical temperature and pressure,\n"
         "#                       acentric factor, molar mass\n"
         "#   Tbase, Pbase, Patm, PgMin, PgMax, Tfmin, Tfmax, Qbmin, Qbmax, Tf, Pf, Qb\n"
         "#                       the base conditions, ranges and crosshair; the unit in the header\n"
         "#                       (\"PgMax [bar]\", \"Qbmin [std m3/h]\") or in the cell (\"600 psi\");\n"
         "#                       pressures PgMin and PgMax are gauge\n"
         "#   family              turbine or ultrasonic\n"
         "#   meter               a meter number (qv4cli candidates lists them); empty: chosen automatically\n"
         "#   flange              a flange class, e.g. ANSI 600\n"
         "#   material, schedule  the pipe, e.g. SS316US, Sch80\n"
         "#   notes               the job's notes\n"
         "tag,end user,location,quote,fluid,C1,C2,C3,CO2,N2,gravity,family,meter,flange,material,"
         "Qbmin [std m3/hr],Qbmax [std m3/hr],PgMin [bar],PgMax [bar],Tfmin [C],Tfmax [C],notes\n";
}

}  // namespace qv4::batch
