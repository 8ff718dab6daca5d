// Flowing the data sheet's blocks onto pages of a given height: what goes on which page,
// with the rules of a printed document. A block breaks only where it allows (between
// rows of a list or a table, with at least two rows on either side; between lines of a
// paragraph, with at least two of its lines on either side; a signature block never),
// a heading stays on the page of what follows it, the space above a block is dropped at
// the top of a page, and a table's header is repeated above its continuation. Heights
// are in any one unit.
#pragma once

#include <cstddef>
#include <vector>

namespace qv4::sheet {

struct FlowBlock {
  std::vector<double> lines;      // the heights of its lines (rows), top to bottom
  std::vector<bool> breakBefore;  // whether a page may break before line k (k >= 1); none when empty
  double spaceBefore = 0;         // above the block, except at the top of a page
  double repeat = 0;              // height repeated above each continuation (a table's header)
  bool keepWithNext = false;      // a heading: on the page where the next block starts
};

// Break points of a list or table of n rows, the last `tail` rows (a note under a table)
// kept with the row above them: at least two rows before a break and two after it.
std::vector<bool> RowBreaks(std::size_t n, std::size_t tail = 0);
// Break points of paragraphs of the given line counts, one after another: between two
// paragraphs, and within one where at least two of its lines stay on either side.
std::vector<bool> ParagraphBreaks(const std::vector<std::size_t>& paragraphLines);

// Lines [first, end) of a block on a page. top is where the piece begins, measured from
// the top of the page's body below the space above the block; a continued piece draws
// its repeated header there, then its lines.
struct FlowPiece {
  std::size_t block = 0;
  std::size_t first = 0, end = 0;
  int page = 0;
  double top = 0;
  bool continued = false;  // the block began on an earlier page
};

// Places the blocks in order on pages of pageHeight. A block that cannot break and is
// taller than a page is cut where the page ends.
std::vector<FlowPiece> FlowBlocks(const std::vector<FlowBlock>& blocks, double pageHeight);

}  // namespace qv4::sheet
