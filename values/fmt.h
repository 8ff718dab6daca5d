// Formatted output (module FE): FmtExpand, a small printf-like interpreter of the
// program's format strings, and FmtToStr / FmtToFile / FmtToTerm on top of it.
//
// Format syntax: ordinary characters are copied; "\n" writes CR LF, "\t" TAB, "\b" 8,
// "\f" 12, "\e" 27, "\ddd" the character with that decimal code, "\x" any other x.
// A conversion is "%" [flag "-" or "0"] [width, up to 3 digits] ["." precision, up to
// 3 digits, default 5] letter: i u h n (integers), r (real), s (text), c (character),
// b ("YES"/"NO "). Each conversion takes the next argument; one that cannot be shown
// is written as width "#" characters (one "#" without a width).
//
// Argument kinds are deduced by the compiler: integers, bool, char, float, double,
// and texts that carry their size (std::string, std::string_view, char arrays, char
// spans). A bare `const char*` does not compile: its size is unknown. Other modules
// make their own types printable by declaring, in the type's namespace,
//     FmtArg MakeFmtArg(const TheirType& v);   // return FmtCustomArg(writer, &v)
// which the templates below find by argument-dependent lookup.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace qv4 {

enum class FmtKind : std::uint8_t { Signed, Unsigned, Real, Bool, Char, Text, Custom };

// One conversion as read from the format.
struct FmtSpec {
  char conversion = 0;   // lower-case letter
  bool leftJustify = false;
  bool zeroFill = false;
  int width = 0;         // 0 when none was given
  int precision = 5;
};

// Writes the text of a custom argument for a conversion; false when the conversion
// does not apply to it (the output then shows "#").
using FmtWriter = bool (*)(const void* object, const FmtSpec& spec, std::string& text);

// Typed argument descriptor: the kind and byte size of the value, and the value.
struct FmtArg {
  FmtKind kind = FmtKind::Signed;
  std::uint8_t size = 0;
  std::int64_t i = 0;
  std::uint64_t u = 0;
  double r = 0.0;
  std::string_view text;
  FmtWriter write = nullptr;
  const void* object = nullptr;
};

// Descriptor of a custom argument; object must outlive the formatting call.
inline FmtArg FmtCustomArg(FmtWriter write, const void* object) {
  FmtArg a;
  a.kind = FmtKind::Custom;
  a.write = write;
  a.object = object;
  return a;
}

inline FmtArg MakeFmtArg(std::string_view text) {
  FmtArg a;
  a.kind = FmtKind::Text;
  a.text = text;
  return a;
}
inline FmtArg MakeFmtArg(const std::string& text) { return MakeFmtArg(std::string_view(text)); }
// A descriptor only refers to its text: a temporary string would leave it dangling.
FmtArg MakeFmtArg(std::string&& text) = delete;
// A character array holds its text up to the first NUL, never beyond its size.
inline FmtArg MakeFmtArg(std::span<const char> chars) {
  const void* nul = std::memchr(chars.data(), '\0', chars.size());
  const std::size_t n =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - chars.data()) : chars.size();
  return MakeFmtArg(std::string_view(chars.data(), n));
}

template <typename T>
FmtArg MakeFmtArg(const T& value) {
  using U = std::remove_cv_t<T>;
  FmtArg a;
  if constexpr (std::is_array_v<U>) {
    static_assert(std::is_same_v<std::remove_cv_t<std::remove_extent_t<U>>, char>,
                  "only char arrays are texts");
    return MakeFmtArg(std::span<const char>(value, std::extent_v<U>));
  } else if constexpr (std::is_same_v<U, bool>) {
    a.kind = FmtKind::Bool;
    a.size = 1;
    a.u = value ? 1 : 0;
  } else if constexpr (std::is_same_v<U, char>) {
    a.kind = FmtKind::Char;
    a.size = 1;
    a.u = static_cast<unsigned char>(value);
  } else if constexpr (std::is_same_v<U, signed char> || std::is_same_v<U, unsigned char> ||
                       std::is_same_v<U, short> || std::is_same_v<U, unsigned short> ||
                       std::is_same_v<U, int> || std::is_same_v<U, unsigned> ||
                       std::is_same_v<U, long> || std::is_same_v<U, unsigned long> ||
                       std::is_same_v<U, long long> || std::is_same_v<U, unsigned long long>) {
    a.size = sizeof(U);
    if constexpr (std::is_signed_v<U>) {
      a.kind = FmtKind::Signed;
      a.i = value;
    } else {
      a.kind = FmtKind::Unsigned;
      a.u = value;
    }
  } else if constexpr (std::is_same_v<U, float> || std::is_same_v<U, double>) {
    a.kind = FmtKind::Real;
    a.size = sizeof(U);
    a.r = value;
  } else if constexpr (std::is_pointer_v<U>) {
    static_assert(!std::is_pointer_v<U>,
                  "pass texts with their size (std::string, std::string_view, char array)");
  } else {
    static_assert(!std::is_same_v<U, U>,
                  "no formatted-output kind for this type; declare MakeFmtArg for it");
  }
  return a;
}

// Expands format with args into out (emptied first), at most capacity characters.
void FmtExpand(std::span<const FmtArg> args, std::string_view format, std::string& out,
               std::size_t capacity = std::string::npos);

// Capacity of the work area of FmtToFile and FmtToTerm.
inline constexpr std::size_t kFmtWorkArea = 600;

// Writes text to an open file stream; true when the stream is still good.
bool FmtWriteFile(std::ostream& file, std::string_view text);
// Writes text to standard output and flushes it.
void FmtWriteTerm(std::string_view text);

template <typename... Args>
void FmtToStr(std::string& out, std::string_view format, const Args&... args) {
  const std::array<FmtArg, sizeof...(Args)> list{MakeFmtArg(args)...};
  FmtExpand(list, format, out);
}

// Into a fixed-capacity character field: cut to fit, always NUL-terminated.
template <std::size_t N, typename... Args>
void FmtToStr(char (&out)[N], std::string_view format, const Args&... args) {
  static_assert(N > 0);
  const std::array<FmtArg, sizeof...(Args)> list{MakeFmtArg(args)...};
  std::string text;
  FmtExpand(list, format, text, N - 1);
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
}

// The expansion as a new text.
template <typename... Args>
std::string FmtText(std::string_view format, const Args&... args) {
  std::string out;
  FmtToStr(out, format, args...);
  return out;
}

// Expands into a 600-character work area and writes it, when not empty, to the open
// file without a terminator. False when the stream has failed.
template <typename... Args>
bool FmtToFile(std::ostream& file, std::string_view format, const Args&... args) {
  const std::array<FmtArg, sizeof...(Args)> list{MakeFmtArg(args)...};
  std::string text;
  FmtExpand(list, format, text, kFmtWorkArea);
  return FmtWriteFile(file, text);
}

// Expands into a 600-character work area and writes it to standard output.
template <typename... Args>
void FmtToTerm(std::string_view format, const Args&... args) {
  const std::array<FmtArg, sizeof...(Args)> list{MakeFmtArg(args)...};
  std::string text;
  FmtExpand(list, format, text, kFmtWorkArea);
  FmtWriteTerm(text);
}

}  // namespace qv4
