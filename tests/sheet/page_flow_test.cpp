// The data sheet's blocks flowed onto pages: where pages break, what stays together
// (a heading with what follows, two lines or rows on either side of a break, a block
// that never breaks), the space dropped at the top of a page, a table's header repeated.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "sheet/page_flow.h"

namespace qv4::sheet {
namespace {

FlowBlock Lines(std::size_t n, double space = 0) {
  FlowBlock block;
  block.lines.assign(n, 1.0);
  block.breakBefore = RowBreaks(n);
  block.spaceBefore = space;
  return block;
}
FlowBlock Heading() {
  FlowBlock block;
  block.lines = {1.0};
  block.spaceBefore = 1.0;
  block.keepWithNext = true;
  return block;
}
FlowBlock WholeBlock(double height) {
  FlowBlock block;
  block.lines = {height};
  return block;
}

// Each piece as (block, first, end, page).
struct Piece {
  std::size_t block, first, end;
  int page;
  friend bool operator==(const Piece&, const Piece&) = default;
};
std::vector<Piece> Flow(const std::vector<FlowBlock>& blocks, double page) {
  std::vector<Piece> out;
  for (const FlowPiece& p : FlowBlocks(blocks, page)) out.push_back({p.block, p.first, p.end, p.page});
  return out;
}

TEST(PageFlow, BreakPointsKeepTwoLinesOnEitherSide) {
  EXPECT_EQ(RowBreaks(5), (std::vector<bool>{false, false, true, true, false}));
  EXPECT_EQ(RowBreaks(3), (std::vector<bool>(3, false)));
  // Rows and a note of two lines: the note goes over only with the last row.
  EXPECT_EQ(RowBreaks(6, 2), (std::vector<bool>{false, false, true, true, false, false}));
  EXPECT_EQ(ParagraphBreaks({4, 1, 5}),
            (std::vector<bool>{false, false, true, false, true, true, false, true, true, false}));
}

struct FlowCase {
  const char* name;
  std::vector<FlowBlock> blocks;
  double page;
  std::vector<Piece> expected;
};

TEST(PageFlow, PagesBreakWhereTheRulesAllow) {
  const FlowCase cases[] = {
      {"all on one page", {Lines(3), Lines(2, 1.0)}, 10, {{0, 0, 3, 0}, {1, 0, 2, 0}}},
      {"a list breaks with two rows on either side", {WholeBlock(6), Lines(6)}, 9, {{0, 0, 1, 0}, {1, 0, 3, 0}, {1, 3, 6, 1}}},
      {"a break that would leave one row moves two", {WholeBlock(5), Lines(5)}, 9, {{0, 0, 1, 0}, {1, 0, 3, 0}, {1, 3, 5, 1}}},
      {"no room for two rows: the list starts on the next page", {WholeBlock(8), Lines(4)}, 9, {{0, 0, 1, 0}, {1, 0, 4, 1}}},
      {"a heading never ends a page", {WholeBlock(7), Heading(), Lines(4)}, 9, {{0, 0, 1, 0}, {1, 0, 1, 1}, {2, 0, 4, 1}}},
      {"a heading stays when two rows follow it", {WholeBlock(5), Heading(), Lines(4)}, 9,
       {{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 0, 2, 0}, {2, 2, 4, 1}}},
      {"a block that never breaks goes over whole", {WholeBlock(5), WholeBlock(5)}, 9, {{0, 0, 1, 0}, {1, 0, 1, 1}}},
      {"a long list runs over pages", {WholeBlock(2), Lines(20)}, 9,
       {{0, 0, 1, 0}, {1, 0, 7, 0}, {1, 7, 16, 1}, {1, 16, 20, 2}}},
      {"a block taller than a page stands alone on its page", {WholeBlock(12), Lines(2)}, 9, {{0, 0, 1, 0}, {1, 0, 2, 1}}},
  };
  for (const FlowCase& c : cases) EXPECT_EQ(Flow(c.blocks, c.page), c.expected) << c.name;
}

TEST(PageFlow, SpaceAboveABlockIsDroppedAtTheTopOfAPage) {
  const std::vector<FlowPiece> pieces = FlowBlocks({WholeBlock(8), Lines(2, 3.0), Lines(2, 3.0)}, 9);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[1].page, 1);
  EXPECT_EQ(pieces[1].top, 0.0);  // no space at the top of the page
  EXPECT_EQ(pieces[2].top, 5.0);  // 2 lines, then its space
}

TEST(PageFlow, AContinuedTableRepeatsItsHeader) {
  FlowBlock table = Lines(9);
  table.repeat = 1.5;
  const std::vector<FlowPiece> pieces = FlowBlocks({table}, 5);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_FALSE(pieces[0].continued);
  EXPECT_EQ(pieces[0].end, 5u);
  // The header takes room on the next page: three rows fit beside it, but three would
  // leave the last row alone.
  EXPECT_TRUE(pieces[1].continued);
  EXPECT_EQ(pieces[1].end - pieces[1].first, 2u);
  EXPECT_TRUE(pieces[2].continued);
  EXPECT_EQ(pieces[2].end, 9u);
}

// Whatever the page height, no page starts or ends with a lone line of a paragraph and
// no page ends with a heading.
TEST(PageFlow, NoLoneLinesAtAnyPageHeight) {
  const std::vector<std::size_t> paragraphs = {3, 5, 2, 7, 4, 1, 6};
  FlowBlock text;
  text.lines.assign(std::accumulate(paragraphs.begin(), paragraphs.end(), std::size_t{0}), 1.0);
  text.breakBefore = ParagraphBreaks(paragraphs);
  std::vector<std::size_t> paragraphOf;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) paragraphOf.insert(paragraphOf.end(), paragraphs[p], p);
  for (double page = 6; page <= 20; page += 1) {
    const std::vector<FlowPiece> pieces = FlowBlocks({WholeBlock(3), Heading(), text}, page);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const FlowPiece& piece = pieces[k];
      const bool lastOnPage = k + 1 == pieces.size() || pieces[k + 1].page != piece.page;
      if (piece.block == 1) EXPECT_FALSE(lastOnPage && k + 1 < pieces.size()) << "heading ends page, height " << page;
      if (piece.block != 2) continue;
      // A piece that ends within a paragraph leaves two of its lines; the next starts with two.
      if (piece.end < text.lines.size() && paragraphOf[piece.end] == paragraphOf[piece.end - 1]) {
        EXPECT_GE(piece.end - piece.first, 2u);
        EXPECT_EQ(paragraphOf[piece.end - 2], paragraphOf[piece.end - 1]) << "height " << page;
        EXPECT_EQ(paragraphOf[piece.end + 1], paragraphOf[piece.end]) << "height " << page;
      }
    }
  }
}

}  // namespace
}  // namespace qv4::sheet
