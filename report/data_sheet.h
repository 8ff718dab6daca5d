// The sizing data sheet's content: what the customer reads about the current job, as
// texts in the user's preference units, ready to be laid out. It says who and what the
// sizing is for, the range check's verdict with its findings, the results at the
// minimum, normal and maximum flow, the operating conditions, the gas, the meter with
// its capacity table, the reference conditions, the notes and the signature block.
// The sheet library (sheet/) lays it out on pages and draws it with the envelope; the
// text report and its CSV form stay as they are.
//
// Every standard flow names its base conditions ("std ft3/min at 60 °F, 14.73 psia");
// pressures are marked gauge or absolute ("psig", "bar g"); numbers carry the digits
// their values show in the window.
#pragma once

#include <string>
#include <vector>

namespace qv4 {

struct SizingState;

// A label and its value, one row of a list.
struct SheetField {
  std::string label;
  std::string value;
};

// A table: column captions (a caption's lines are separated by "\n"), which columns
// hold numbers (right-aligned), the rows, and a note under it.
struct SheetTable {
  std::vector<std::string> header;
  std::vector<bool> numeric;
  std::vector<std::vector<std::string>> rows;
  std::string note;
};

// One piece of a section: a list of fields, a table, or text (paragraphs separated by
// line breaks).
struct SheetBlock {
  enum class Kind { Fields, Table, Text };
  Kind kind = Kind::Fields;
  std::vector<SheetField> fields;
  SheetTable table;
  std::string text;
};

struct SheetSection {
  std::string heading;
  std::vector<SheetBlock> blocks;
};

// The range check's verdict in one line, and each finding (its whole message; a finding
// that does not fail is a caution).
struct SheetFinding {
  std::string text;
  bool fails{};
};
struct SheetVerdict {
  bool passed = false;
  std::string line;
  std::vector<SheetFinding> findings;
};

struct DataSheet {
  std::string title;                   // "Gas meter sizing data sheet"
  std::string maker;                   // the maker's name, above the title
  std::vector<SheetField> job;         // who and what: client texts, preparer, date, revision
  SheetVerdict verdict;
  std::vector<SheetSection> sections;  // results, conditions, gas, meter, reference conditions, notes
  std::vector<SheetField> signature;   // the block the engineer signs
  std::string disclaimer;
  std::string envelopeHeading;         // the envelope's page
  std::string envelopeCaption;
  // The footer of every page.
  std::string documentName;
  std::string revision;                // "Revision 3"
  std::string program;                 // "QV4 4.0.4.3"
};

// The data sheet of the current job. documentName names the job's file in the footer;
// date is the day written on the sheet (today, "2025-03-14", when empty).
DataSheet JobDataSheet(const SizingState& s, const std::string& documentName, const std::string& date = {});

// A finding's message as one line of prose: its line breaks and runs of blanks become
// single blanks, with none at either end.
std::string FindingProse(const std::string& text);

}  // namespace qv4
