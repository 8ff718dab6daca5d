#include "values/fmt.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "values/numtext.h"

namespace qv4 {
namespace {

// Appends to the output, never beyond its capacity.
class Output {
public:
  Output(std::string& out, std::size_t capacity) : out_(out), capacity_(capacity) {}
  bool Full() const { return out_.size() >= capacity_; }
  void Put(char c) {
    if (!Full()) out_ += c;
  }
  void Put(std::string_view s) { out_.append(s.substr(0, capacity_ - out_.size())); }

private:
  std::string& out_;
  std::size_t capacity_;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The conversion letter a format letter names: the capitals stand for the same ones.
char ConversionOf(char c) {
  constexpr std::string_view kCapitals = "IUHNRSCB", kLetters = "iuhnrscb";
  const std::size_t k = kCapitals.find(c);
  return k == std::string_view::npos ? c : kLetters[k];
}

bool IsInteger(const FmtArg& a) {
  return a.kind == FmtKind::Signed || a.kind == FmtKind::Unsigned || a.kind == FmtKind::Bool ||
         a.kind == FmtKind::Char;
}

// The argument's bits as an unsigned number of its size.
std::uint64_t AsUnsigned(const FmtArg& a) {
  if (a.kind != FmtKind::Signed) return a.u;
  const auto bits = static_cast<std::uint64_t>(a.i);
  return a.size >= 8 ? bits : bits & ((std::uint64_t{1} << (8 * a.size)) - 1);
}

// The argument's bits as a signed number of its size.
std::int64_t AsSigned(const FmtArg& a) {
  if (a.kind == FmtKind::Signed) return a.i;
  switch (a.size) {
    case 1: return static_cast<std::int8_t>(a.u);
    case 2: return static_cast<std::int16_t>(a.u);
    case 4: return static_cast<std::int32_t>(a.u);
    default: return static_cast<std::int64_t>(a.u);
  }
}

std::string InBase(std::uint64_t v, unsigned base) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string s;
  do {
    s.insert(s.begin(), kDigits[v % base]);
    v /= base;
  } while (v != 0);
  return s;
}

std::size_t SizeIndex(std::uint8_t size) {
  switch (size) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return 3;
  }
}

// Longest text an integer conversion may give when a width is given.
std::size_t MaxIntegerText(char conversion, std::uint8_t size) {
  static constexpr std::size_t kSigned[] = {4, 6, 11, 20};
  static constexpr std::size_t kUnsigned[] = {3, 5, 10, 19};
  switch (conversion) {
    case 'i': return kSigned[SizeIndex(size)];
    case 'u': return kUnsigned[SizeIndex(size)];
    case 'h': return 2u * size;
    default: return 8u * size;  // 'n'
  }
}

// Text of an integer conversion; false when the argument is not an integer.
bool IntegerText(const FmtArg& a, const FmtSpec& spec, std::string& text) {
  if (!IsInteger(a)) return false;
  switch (spec.conversion) {
    case 'i': {
      const std::int64_t v = AsSigned(a);
      text = v < 0 ? "-" + InBase(0 - static_cast<std::uint64_t>(v), 10) : InBase(AsUnsigned(a), 10);
      break;
    }
    case 'u': text = InBase(AsUnsigned(a), 10); break;
    case 'h': text = InBase(AsUnsigned(a), 16); break;
    default: text = InBase(AsUnsigned(a), 2); break;
  }
  if (spec.zeroFill && text.size() < static_cast<std::size_t>(spec.width)) {
    // Zeros go after a sign so that the text stays a number.
    const std::size_t at = text[0] == '-' ? 1 : 0;
    text.insert(at, static_cast<std::size_t>(spec.width) - text.size(), '0');
  }
  return spec.width == 0 || text.size() <= MaxIntegerText(spec.conversion, a.size);
}

// Text of one conversion of a known letter; false when the argument cannot be shown.
bool ConversionText(const FmtArg& a, const FmtSpec& spec, std::string& text) {
  if (a.kind == FmtKind::Custom) return a.write != nullptr && a.write(a.object, spec, text);
  switch (spec.conversion) {
    case 'i':
    case 'u':
    case 'h':
    case 'n':
      return IntegerText(a, spec, text);
    case 'r':
      if (a.kind != FmtKind::Real) return false;
      text = LRtoStr(spec.precision, spec.width, a.r);
      return true;
    case 's':
      if (a.kind == FmtKind::Char) text.assign(1, static_cast<char>(a.u));
      else if (a.kind == FmtKind::Text) text = a.text;
      else return false;
      if (spec.width > 0) text.resize(std::min(text.size(), static_cast<std::size_t>(spec.width)));  // cut to the width
      return true;
    case 'c':
      if (!IsInteger(a) || a.size != 1) return false;
      text.assign(1, static_cast<char>(a.u));
      return true;
    case 'b':
      if (!IsInteger(a) || a.size > 4) return false;
      text = AsUnsigned(a) != 0 ? "YES" : "NO ";
      return true;
    default:
      return false;
  }
}

bool IsConversionLetter(char c) {
  switch (c) {
    case 'i': case 'u': case 'h': case 'n': case 'r': case 's': case 'c': case 'b':
      return true;
    default:
      return false;
  }
}

// Reads up to three decimal digits at format[i]; advances i.
int ReadNumber(std::string_view format, std::size_t& i) {
  int v = 0;
  for (int k = 0; k < 3 && i < format.size() && IsDigit(format[i]); ++k, ++i)
    v = v * 10 + (format[i] - '0');
  return v;
}

// Writes the character of a backslash escape starting at format[i] (the backslash).
void Escape(std::string_view format, std::size_t& i, Output& out) {
  ++i;
  if (i == format.size()) {
    out.Put('\\');  // a lone backslash at the end stays
    return;
  }
  const char c = format[i];
  if (IsDigit(c)) {
    const int code = ReadNumber(format, i);
    out.Put(code <= 255 ? static_cast<char>(code) : '#');
    return;
  }
  ++i;
  switch (c) {
    case 'n': case 'N': out.Put("\r\n"); break;
    case 't': case 'T': out.Put('\t'); break;
    case 'b': case 'B': out.Put('\b'); break;
    case 'f': case 'F': out.Put('\f'); break;
    case 'e': case 'E': out.Put('\x1b'); break;
    default: out.Put(c); break;
  }
}

// Reads and writes one conversion starting at format[i] (the "%").
void Convert(std::string_view format, std::size_t& i, std::span<const FmtArg> args,
             std::size_t& next, Output& out) {
  ++i;
  FmtSpec spec;
  if (format[i] == '-') {
    spec.leftJustify = true;
    ++i;
  } else if (format[i] == '0') {
    spec.zeroFill = true;
    ++i;
  }
  spec.width = ReadNumber(format, i);
  if (i < format.size() && format[i] == '.') {
    ++i;
    spec.precision = ReadNumber(format, i);
  }
  const bool hasLetter = i < format.size();
  const char letter = hasLetter ? format[i++] : '\0';
  spec.conversion = ConversionOf(letter);
  if (next >= args.size()) return;  // no argument left: nothing, letter dropped
  const FmtArg& arg = args[next++];

  if (!IsConversionLetter(spec.conversion)) {
    // An unknown letter writes nothing but itself.
    if (hasLetter) out.Put(letter);
    return;
  }
  std::string text;
  if (!ConversionText(arg, spec, text))
    text.assign(static_cast<std::size_t>(std::max(spec.width, 1)), '#');
  const auto width = static_cast<std::size_t>(spec.width);
  text.insert(spec.leftJustify ? text.size() : 0, width - std::min(width, text.size()), ' ');  // padded to the width
  out.Put(text);
}

}  // namespace

void FmtExpand(std::span<const FmtArg> args, std::string_view format, std::string& out,
               std::size_t capacity) {
  out.clear();
  Output output(out, capacity);
  std::size_t next = 0;
  std::size_t i = 0;
  while (i < format.size() && !output.Full()) {
    const char c = format[i];
    if (c == '\\') {
      Escape(format, i, output);
    } else if (c == '%' && i + 1 < format.size()) {
      Convert(format, i, args, next, output);
    } else {
      output.Put(c);  // also a "%" at the very end
      ++i;
    }
  }
}

bool FmtWriteFile(std::ostream& file, std::string_view text) {
  if (!text.empty()) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  return file.good();
}

void FmtWriteTerm(std::string_view text) {
  std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
  std::cout.flush();
}

}  // namespace qv4
