#include "cli/output.h"

#include <unistd.h>

#include <cerrno>

#include "values/text.h"

namespace qv4::cli {

CheckedOutput::CheckedOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

bool CheckedOutput::Drain() {
  const char* at = pbase();
  const char* const end = pptr();
  while (error_ == 0 && at < end) {
    const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(end - at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error_ = errno;
    if (n > 0) at += n;
  }
  // What could not be written is dropped: the run ends with the error.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int CheckedOutput::sync() { return Drain() ? 0 : -1; }

int CheckedOutput::Finish() {
  Drain();
  return error_;
}

std::string EscapedLines(std::string_view message) {
  std::string escaped;
  while (!message.empty()) {
    const std::size_t end = message.find('\n');
    escaped += EscapedText(message.substr(0, end));
    if (end == std::string_view::npos) break;
    escaped += '\n';
    message.remove_prefix(end + 1);
  }
  return escaped;
}

}  // namespace qv4::cli
