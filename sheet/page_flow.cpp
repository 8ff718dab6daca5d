#include "sheet/page_flow.h"

#include <algorithm>

namespace qv4::sheet {

namespace {

// Lines that stay together at either side of a break.
constexpr std::size_t kKeptLines = 2;
// Heights are sums of measured text lines: a line that fits to within this fits.
constexpr double kTolerance = 1e-6;

bool MayBreakBefore(const FlowBlock& block, std::size_t k) {
  return k > 0 && k < block.breakBefore.size() && block.breakBefore[k];
}

// What a block needs on the page where it starts: its space and its lines up to its
// first break point (all of them when it never breaks).
double FirstPart(const FlowBlock& block) {
  double height = block.spaceBefore;
  for (std::size_t k = 0; k < block.lines.size(); ++k) {
    if (MayBreakBefore(block, k)) break;
    height += block.lines[k];
  }
  return height;
}

}  // namespace

std::vector<bool> RowBreaks(std::size_t n, std::size_t tail) {
  std::vector<bool> breaks(n, false);
  const std::size_t rows = n - std::min(n, tail);
  for (std::size_t k = kKeptLines; k + kKeptLines <= rows; ++k) breaks[k] = true;
  // The last rows may go over with the tail, which then is not alone.
  if (tail > 0 && rows >= kKeptLines + 1) breaks[rows - 1] = true;
  return breaks;
}

std::vector<bool> ParagraphBreaks(const std::vector<std::size_t>& paragraphLines) {
  std::vector<bool> breaks;
  for (std::size_t lines : paragraphLines) {
    for (std::size_t k = 0; k < lines; ++k)
      breaks.push_back(k == 0 ? !breaks.empty() : k >= kKeptLines && lines - k >= kKeptLines);
  }
  return breaks;
}

std::vector<FlowPiece> FlowBlocks(const std::vector<FlowBlock>& blocks, double pageHeight) {
  std::vector<FlowPiece> pieces;
  int page = 0;
  double y = 0;  // used height of the page
  const auto newPage = [&] {
    ++page;
    y = 0;
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const FlowBlock& block = blocks[i];
    const std::size_t n = block.lines.size();
    std::size_t start = 0;
    while (start < n) {
      const bool continued = start > 0;
      const double space = y > 0 && !continued ? block.spaceBefore : 0;
      const double head = continued ? block.repeat : 0;
      const double room = pageHeight - y - space - head;
      std::size_t fit = 0;
      double used = 0;
      while (start + fit < n && used + block.lines[start + fit] <= room + kTolerance) used += block.lines[start + fit++];
      const auto place = [&](std::size_t end) {
        pieces.push_back({i, start, end, page, y + space, continued});
        double height = 0;
        for (std::size_t k = start; k < end; ++k) height += block.lines[k];
        y += space + head + height;
      };
      if (start + fit == n) {
        // A heading goes over with the start of what follows it when that does not fit.
        const bool alone = block.keepWithNext && i + 1 < blocks.size() && y > 0 &&
                           space + used + FirstPart(blocks[i + 1]) > pageHeight - y + kTolerance;
        if (alone) {
          newPage();
          continue;
        }
        place(n);
        break;
      }
      std::size_t cut = start + fit;
      while (cut > start && !MayBreakBefore(block, cut)) --cut;
      if (cut > start) {
        place(cut);
        newPage();
        start = cut;
      } else if (y > 0) {
        newPage();  // the block starts afresh on the next page
      } else {
        // Not even the block's first part fits an empty page: it is cut where the page ends.
        place(start + std::max<std::size_t>(fit, 1));
        start += std::max<std::size_t>(fit, 1);
        newPage();
      }
    }
  }
  return pieces;
}

}  // namespace qv4::sheet
