#include "values/record_lines.h"

#include <algorithm>
#include <ios>
#include <istream>

namespace qv4 {

RecordLines::RecordLines(std::istream& in) {
  std::streambuf* buf = in.rdbuf();
  if (in.good() && buf) {
    // The rest of the stream, in one read where its length is known.
    const auto here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    const auto end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    std::size_t chunk = 4096;
    if (here != std::streampos(-1) && end != std::streampos(-1) && buf->pubseekpos(here, std::ios::in) == here)
      chunk = std::min<std::size_t>(static_cast<std::size_t>(end - here), kRecordTextMax) + 1;
    try {
      for (;;) {
        const std::size_t old = owned_.size();
        owned_.resize(old + chunk);
        const std::streamsize n = buf->sgetn(owned_.data() + old, static_cast<std::streamsize>(chunk));
        owned_.resize(old + static_cast<std::size_t>(std::max<std::streamsize>(n, 0)));
        if (n < static_cast<std::streamsize>(chunk) || owned_.size() > kRecordTextMax) break;
      }
    } catch (const std::ios_base::failure&) {
      // The file system refused the read (a folder, an I/O error): nothing is read.
      owned_.clear();
      unreadable_ = true;
    }
  }
  in.setstate(std::ios::eofbit);
  if (owned_.size() > kRecordTextMax) {
    oversized_ = true;
    owned_.resize(kRecordTextMax);
  }
  text_ = owned_;
}

bool RecordLines::Next(std::size_t capacity) {
  if (ended_ || at_ >= text_.size()) {
    line_.clear();
    ended_ = true;
    return false;
  }
  const std::size_t nl = text_.find('\n', at_);
  const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
  std::string_view line = text_.substr(at_, end - at_);
  at_ = nl == std::string_view::npos ? text_.size() : nl + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line_.assign(line.substr(0, capacity));
  ++number_;
  return true;
}

}  // namespace qv4
