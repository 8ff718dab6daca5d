// Text and date helpers (module FE): field splitting of delimited lines, character
// filters, newline escaping, blank handling of report lines, date and time stamps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qv4 {

// A delimited line split once into its fields (views into the line, which must outlive
// them). Field n is empty beyond the last; Followed(n) says whether a separator follows
// field n, which is how the text forms tell a present field from a missing one.
class LineFields {
public:
  LineFields() = default;
  explicit LineFields(std::string_view line, char separator = ',') { Split(line, separator); }
  void Split(std::string_view line, char separator = ',');
  std::size_t Count() const { return fields_.size(); }
  std::string_view operator[](std::size_t n) const { return n < fields_.size() ? fields_[n] : std::string_view(); }
  bool Followed(std::size_t n) const { return n + 1 < fields_.size(); }

private:
  std::vector<std::string_view> fields_;
};

// The n-th field (n = 0 is the first) of source split at any character of separators;
// consecutive separators delimit empty fields. Returns "last": true when no separator
// follows the field (the final field, or n is beyond it and the field is empty).
bool NthField(std::size_t n, std::string_view separators, std::string_view source,
              std::string& field);
// The same, when "last" is not needed.
std::string NthField(std::size_t n, std::string_view separators, std::string_view source);

// The 0-based ordinal of the field of list that equals key exactly; a field counts
// only when a separator follows it ("a|b|c|"). On failure, and for an empty key,
// index keeps its value and the result is false.
bool FieldIndexOf(int& index, std::string_view separators, std::string_view key,
                  std::string_view list);

// Texts are UTF-8. A character is a lead byte with the continuation bytes that follow
// it, at most four bytes in all (a longer run, as in a damaged file, counts as several).
std::size_t CharacterCount(std::string_view text);
// The first capacity characters of text (all of it when shorter): texts are cut, never
// overrun, and never inside a character.
std::string CutText(std::string_view text, std::size_t capacity);
// The length of the longest start of text that fits in bytes bytes and ends between two
// characters: where a field of a fixed number of bytes holds a text.
std::size_t FittingBytes(std::string_view text, std::size_t bytes);
// Outside text (a file's bytes, a typed entry, a file name, an option) as a message
// carries it: every byte that is not printable UTF-8 written as \xNN, so that a message
// never carries a byte that steers a terminal (an escape sequence, a bell, a NUL, a C1
// control such as \xC2\x9B) nor one that is not text at all (\xFF, a cut character).
// Line breaks are escaped too: a message line stays one line.
std::string EscapedText(std::string_view text);
// The whole of a text, for QuotedText: file names are shown whole.
inline constexpr std::size_t kWholeText = std::string_view::npos;
// Outside text as a message quotes it: in double quotes, its first characters
// characters, escaped as EscapedText does. Every message that quotes outside text
// quotes it with this.
std::string QuotedText(std::string_view text, std::size_t characters = 60);

// text broken at blanks into lines of at most width characters (a word longer than
// width stands on a line of its own); a CR LF in the text always breaks the line.
std::vector<std::string> WrapWords(std::string_view text, std::size_t width);

// text without the blanks (spaces and tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// Deletes every character of set from text.
void RemoveChars(std::string_view set, std::string& text);
// Keeps only the characters of set.
void KeepChars(std::string_view set, std::string& text);
// Replaces every oldChar by newChar.
void ReplaceChar(char newChar, char oldChar, std::string& text);

// toEscapes: every CR LF pair becomes backslash and "n"; otherwise every backslash-n
// pair becomes CR LF. Same length, in place; texts shorter than 2 are left alone.
void EscapeNewlines(std::string& text, bool toEscapes);

// A single blank stays (unless it ends the text: dropped); every run of two or more
// blanks becomes one separator. Turns aligned report lines into delimited lines.
void ToDelimited(char separator, std::string& text);
// In every run of two or more blanks one blank is removed; single blanks stay.
void ThinBlankRuns(std::string& text);

// A calendar date and time of day (month 1 = January).
struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The local date and time; false when the clock cannot be read.
bool LocalDateTime(DateTime& now);
// Date "5-Nov-14" and time "9:05" of a record.
void DateTimeStrings(std::string& date, std::string& time, const DateTime& record);
// The local time as "13Nov14_957" (day, month, two-digit year, "_", hour, minute and
// second without leading zeros); "error" when the clock cannot be read.
std::string NowStamp();
// The stamp of a given record.
std::string NowStamp(const DateTime& record);

}  // namespace qv4
