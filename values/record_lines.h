// Reading a text file line by line for the file readers: the lines counted, so that a
// reader can say where it stopped, and the outcome of a read (ok, or the line, field
// and reason). The sizing file and the gas records it embeds read through it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

namespace qv4 {

// Longest line the record readers keep; the rest of a longer line is skipped.
inline constexpr std::size_t kRecordLineMax = 1024;

// The lines of a file being read, counted, so that a reader can say where it stopped.
// The sizing file hands the same counter on to the gas records it embeds. The text is
// read whole first (at most kRecordTextMax bytes; Oversized() tells a longer input).
class RecordLines {
public:
  explicit RecordLines(std::string_view text) : text_(text) {}
  explicit RecordLines(std::istream& in);
  // Reads the next line (CR LF or LF ends it, a final CR is dropped, characters beyond
  // capacity are skipped); false (and an empty line) at the end of the input.
  bool Next(std::size_t capacity = kRecordLineMax);
  const std::string& Line() const { return line_; }
  int Number() const { return number_; }  // of the current line, from 1
  bool Ended() const { return ended_; }
  bool Oversized() const { return oversized_; }
  bool Unreadable() const { return unreadable_; }  // reading the stream failed

private:
  std::string owned_;
  std::string_view text_;
  std::size_t at_ = 0;
  std::string line_;
  int number_ = 0;
  bool ended_ = false;
  bool oversized_ = false;
  bool unreadable_ = false;
};

// The longest input the line reader takes: far above any sizing file.
inline constexpr std::size_t kRecordTextMax = 16u << 20;

// Where and why reading stopped: the line (0 when the input ended), the field being
// read and what is wrong with it.
struct ReadProblem {
  int line = 0;
  std::string field;
  std::string what;
};

// The outcome of reading a record or a file: ok, or the problem.
struct ReadOutcome {
  bool ok = true;
  ReadProblem problem;
  explicit operator bool() const { return ok; }
  static ReadOutcome Failed(int line, std::string field, std::string what) {
    return {false, {line, std::move(field), std::move(what)}};
  }
};

}  // namespace qv4
