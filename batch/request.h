// A request for quotation as a table: one row per metering point (its tag), columns
// named by their header (order free, case ignored). Reading the table checks its
// form and its headers; each row's cells are entered into a job of its own as a user
// types them, so a row is refused with the same message the program gives.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sizing/sizing_state.h"

namespace qv4::batch {

enum class ColumnKind {
  Tag, ClientText, Fluid, Component, Value, Family, Meter, Flange, Material, Schedule, Notes, Analysis
};

struct Column {
  std::string header;  // as written
  ColumnKind kind = ColumnKind::Tag;
  std::string unit;    // the header's "[unit]", empty when none
  int component = -1;  // ColumnKind::Component
  std::string SizingFields::*text = nullptr;  // ColumnKind::ClientText
  DVal SizingState::*dval = nullptr;          // ColumnKind::Value: exactly one of the two
  RVal SizingState::*rval = nullptr;
  int order = 0;       // ColumnKind::Value: its place in the job's table of values
};

struct RequestRow {
  int line = 0;  // the line of the file the row starts on
  std::vector<std::string> cells;  // as many as there are columns, or the row is refused
};

struct Request {
  std::string fileName;  // for the messages
  std::vector<Column> columns;
  std::vector<RequestRow> rows;
};

struct RequestRead {
  std::optional<Request> request;
  std::string problem;  // "FILE, line N: ..." when refused
};

// Reads a request from CSV text (RFC 4180: quoted cells may hold commas, quotes and line
// breaks; a UTF-8 byte-order mark is skipped; blank lines are skipped). The first line
// names the columns; a tag column is needed, an unknown or repeated column is refused.
RequestRead ReadRequest(std::string_view text, std::string_view fileName);
RequestRead LoadRequest(const std::string& path);

// What is wrong with a row: the column (empty when the row as a whole) and why.
struct RowProblem {
  std::string column;
  std::string why;
};

// Enters the row's cells into job (a new job): the fluid, the composition, the gravity
// method's values, the generic gas's constants, the family, pipe and flange, the
// ranges, the client texts and notes, then the meter given or the one the automatic
// selection finds. The first problem stops the row.
std::optional<RowProblem> EnterRow(SizingState& job, const Request& request, const RequestRow& row);

// A tag as a file name: letters, digits, '.', '-' and '_' kept, every other character
// (a slash, a blank, a control character, a non-ASCII byte) '_', no leading dot, at most
// 100 characters. Empty when nothing is left.
std::string SafeFileName(std::string_view tag);

// The documented header of a request, as `qv4cli batch --template` prints it.
std::string TemplateText();

}  // namespace qv4::batch
