// Tables typed from published sources (standards, the maker's catalogue) for the tests
// that check the program's data tables row by row. A file is a CSV: a first line "# "
// with the source (standard, edition, table), a header line, then one row per line,
// keyed by its first cell.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace qv4::testing {

// A printed figure. The program holds the figure itself (converted to SI where the table
// is in other units): a held value is the figure up to the rounding of that arithmetic
// (a few units in the last place),
// so a digit added, dropped or changed beyond the printed ones shows too.
struct Printed {
  double value = 0.0;

  bool Holds(double x) const { return std::fabs(x - value) <= 1e-15 * std::fabs(value); }
};

inline Printed PrintedFigure(std::string_view text) { return {std::stod(std::string(text))}; }

class PublishedTable {
public:
  explicit PublishedTable(const std::string& path) : path_(path) {
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line) || !line.starts_with("# ")) {
      ADD_FAILURE() << path << ": no source note on the first line";
      return;
    }
    source_ = line.substr(2);
    if (std::getline(in, line)) columns_ = Split(line);
    while (std::getline(in, line))
      if (!line.empty()) rows_.push_back(Split(line));
    if (rows_.empty()) ADD_FAILURE() << path << ": no rows";
  }

  const std::string& Source() const { return source_; }
  const std::vector<std::vector<std::string>>& Rows() const { return rows_; }

  // The cell of a column in the row keyed `key`; empty when the table has no such row
  // (the source does not print it) or the cell is empty.
  std::optional<std::string> Cell(std::string_view key, std::string_view column) const {
    const int c = Column(column);
    for (const auto& row : rows_)
      if (!row.empty() && row[0] == key && c < static_cast<int>(row.size()) && !row[c].empty()) return row[c];
    return std::nullopt;
  }
  std::optional<Printed> Figure(std::string_view key, std::string_view column) const {
    const auto cell = Cell(key, column);
    if (!cell) return std::nullopt;
    return PrintedFigure(*cell);
  }
  int Column(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (columns_[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << path_ << ": no column " << name;
    return 0;
  }

private:
  static std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) cells.push_back(cell);
    if (!line.empty() && line.back() == ',') cells.emplace_back();
    return cells;
  }

  std::string path_;
  std::string source_;
  std::vector<std::string> columns_;
  std::vector<std::vector<std::string>> rows_;
};

}  // namespace qv4::testing
