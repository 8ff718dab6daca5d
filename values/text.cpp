#include "values/text.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace qv4 {
namespace {

constexpr std::string_view kMonthNames[] = {"???", "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view MonthName(int month) {
  return month >= 1 && month <= 12 ? kMonthNames[month] : kMonthNames[0];
}

// Two-digit year (year mod 100), with a leading zero below 10.
std::string TwoDigitYear(int year) {
  const int y = (year % 100 + 100) % 100;
  return (y < 10 ? "0" : "") + std::to_string(y);
}

}  // namespace

void LineFields::Split(std::string_view line, char separator) {
  fields_.clear();
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* start = begin;
  while (const void* found = start < end ? std::memchr(start, separator, static_cast<std::size_t>(end - start)) : nullptr) {
    const char* sep = static_cast<const char*>(found);
    fields_.emplace_back(start, static_cast<std::size_t>(sep - start));
    start = sep + 1;
  }
  fields_.emplace_back(start, static_cast<std::size_t>(end - start));
}

bool NthField(std::size_t n, std::string_view separators, std::string_view source,
              std::string& field) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t sep = source.find_first_of(separators, start);
    if (sep == std::string_view::npos) {
      field.clear();
      return true;
    }
    start = sep + 1;
  }
  const std::size_t end = source.find_first_of(separators, start);
  field = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return end == std::string_view::npos;
}

std::string NthField(std::size_t n, std::string_view separators, std::string_view source) {
  std::string field;
  NthField(n, separators, source, field);
  return field;
}

bool FieldIndexOf(int& index, std::string_view separators, std::string_view key,
                  std::string_view list) {
  if (key.empty()) return false;
  std::size_t start = 0;
  for (int k = 0;; ++k) {
    const std::size_t sep = list.find_first_of(separators, start);
    if (sep == std::string_view::npos) return false;
    if (list.substr(start, sep - start) == key) {
      index = k;
      return true;
    }
    start = sep + 1;
  }
}

namespace {

constexpr std::size_t kMaxCharacterBytes = 4;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The end of the character that starts at byte i.
std::size_t CharacterEnd(std::string_view text, std::size_t i) {
  const std::size_t start = i++;
  while (i < text.size() && IsContinuation(text[i]) && i - start < kMaxCharacterBytes) ++i;
  return i;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); i = CharacterEnd(text, i)) ++count;
  return count;
}

std::string CutText(std::string_view text, std::size_t capacity) {
  std::size_t end = 0;
  for (std::size_t n = 0; n < capacity && end < text.size(); ++n) end = CharacterEnd(text, end);
  return std::string(text.substr(0, end));
}

namespace {

// The length of the well-formed UTF-8 character at the start of text (1 to 4), or 0
// when its first byte starts none: a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, or a character cut short.
std::size_t WellFormedLength(std::string_view text) {
  const auto at = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsContinuation(text[i])) return 0;
  return length;
}

// C0 controls, DEL, and the C1 controls U+0080 to U+009F (C2 80 to C2 9F).
bool IsControlCharacter(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
}

}  // namespace

std::string EscapedText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::size_t length = WellFormedLength(text);
    const std::string_view character = text.substr(0, length == 0 ? 1 : length);
    if (length == 0 || IsControlCharacter(character))
      AppendEscaped(escaped, character);
    else
      escaped += character;
    text.remove_prefix(character.size());
  }
  return escaped;
}

std::string QuotedText(std::string_view text, std::size_t characters) {
  return "\"" + EscapedText(CutText(text, characters)) + "\"";
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t FittingBytes(std::string_view text, std::size_t bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = CharacterEnd(text, end);
    if (next > bytes) break;
    end = next;
  }
  return end;
}

void RemoveChars(std::string_view set, std::string& text) {
  std::erase_if(text, [set](char c) { return set.find(c) != std::string_view::npos; });
}

void KeepChars(std::string_view set, std::string& text) {
  std::erase_if(text, [set](char c) { return set.find(c) == std::string_view::npos; });
}

void ReplaceChar(char newChar, char oldChar, std::string& text) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

void EscapeNewlines(std::string& text, bool toEscapes) {
  const char first = toEscapes ? '\r' : '\\';
  const char second = toEscapes ? '\n' : 'n';
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == first && text[i + 1] == second) {
      text[i] = toEscapes ? '\\' : '\r';
      text[i + 1] = toEscapes ? 'n' : '\n';
      ++i;
    }
  }
}

std::vector<std::string> WrapWords(std::string_view text, std::size_t width) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find("\r\n", start);  // npos: the last paragraph
    const std::string_view paragraph = TrimBlanks(text.substr(start, end - start));
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
      std::size_t next = paragraph.find(' ', at);
      if (next == std::string_view::npos) next = paragraph.size();
      const std::string_view word = paragraph.substr(at, next - at);
      at = next + 1;
      if (word.empty()) continue;
      if (!line.empty() && CharacterCount(line) + 1 + CharacterCount(word) > width) {
        lines.push_back(std::move(line));
        line.clear();
      }
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (!line.empty()) lines.push_back(std::move(line));
    if (end == std::string_view::npos) return lines;
    start = end + 2;
  }
}

std::vector<std::string> BlankRunCells(std::string_view line) {
  std::vector<std::string> cells(1);
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != ' ') {
      cells.back() += line[i++];
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] == ' ') ++i;
    if (i - start >= 2)
      cells.emplace_back();
    else if (start > 0 && i < line.size())
      cells.back() += ' ';
  }
  return cells;
}

std::string CsvRecord(const std::vector<std::string>& cells) {
  std::string record;
  for (std::size_t k = 0; k < cells.size(); ++k) {
    if (k > 0) record += ',';
    const std::string& cell = cells[k];
    if (cell.find_first_of(",\"\r\n") == std::string::npos) {
      record += cell;
      continue;
    }
    record += '"';
    for (char c : cell) record += c == '"' ? std::string("\"\"") : std::string(1, c);
    record += '"';
  }
  return record;
}

void ThinBlankRuns(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The second blank of a run is the one left out.
    const bool secondOfRun = text[i] == ' ' && i >= 1 && text[i - 1] == ' ' &&
                             (i < 2 || text[i - 2] != ' ');
    if (!secondOfRun) out += text[i];
  }
  text = std::move(out);
}

bool LocalDateTime(DateTime& now) {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (t == static_cast<std::time_t>(-1) || localtime_r(&t, &local) == nullptr) return false;
  now.year = local.tm_year + 1900;
  now.month = local.tm_mon + 1;
  now.day = local.tm_mday;
  now.hour = local.tm_hour;
  now.minute = local.tm_min;
  now.second = local.tm_sec;
  return true;
}

void DateTimeStrings(std::string& date, std::string& time, const DateTime& record) {
  date = std::to_string(record.day) + "-" + std::string(MonthName(record.month)) + "-" +
         TwoDigitYear(record.year);
  time = std::to_string(record.hour) + ":" + (record.minute < 10 ? "0" : "") +
         std::to_string(record.minute);
}

std::string NowStamp(const DateTime& record) {
  return std::to_string(record.day) + std::string(MonthName(record.month)) +
         TwoDigitYear(record.year) + "_" + std::to_string(record.hour) +
         std::to_string(record.minute) + std::to_string(record.second);
}

std::string NowStamp() {
  DateTime now;
  if (!LocalDateTime(now)) return "error";
  return NowStamp(now);
}

}  // namespace qv4
