// Tables typed from published sources (standards, the maker's catalogue) for the tests
// that check the program's data tables row by row. A file is a CSV: a first line "# "
// with the source (standard, edition, table), a header line, then one row per line,
// keyed by its first cell. A cell keeps its text, so that a figure is compared at the
// precision it is printed with.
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

// A printed figure: its value and half a unit of its last printed digit.
struct Printed {
  double value = 0.0;
  double halfUnit = 0.5;

  // Whether x, in the figure's unit, rounds to the figure.
  bool Holds(double x) const { return std::fabs(x - value) <= halfUnit * (1.0 + 1e-9); }
};

inline Printed PrintedFigure(std::string_view text) {
  Printed p;
  p.value = std::stod(std::string(text));
  const std::size_t dot = text.find('.');
  const int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  p.halfUnit = 0.5 * std::pow(10.0, -decimals);
  return p;
}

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
