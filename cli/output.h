// Standard output of qv4cli and the messages it writes about outside text.
#pragma once

#include <array>
#include <streambuf>
#include <string>
#include <string_view>

namespace qv4::cli {

// A buffer that writes straight to a file descriptor and keeps the reason of the first
// write that failed (a full disk, /dev/full, a pipe closed by its reader): output that
// is lost is an error the program reports, not a silent success. std::cout writes
// through one for the whole run.
class CheckedOutput : public std::streambuf {
public:
  explicit CheckedOutput(int fd);
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes what is buffered; the errno of the first failed write, 0 when all was written.
  int Finish();

protected:
  int_type overflow(int_type c) override;
  int sync() override;

private:
  bool Drain();

  int fd_;
  int error_ = 0;
  std::array<char, 8192> buffer_{};
};

// A message of the command-line parser, which may repeat an argument as typed: each
// line escaped as every message escapes outside text.
std::string EscapedLines(std::string_view message);

}  // namespace qv4::cli
