#include "sheet/data_sheet_pdf.h"

#include "sheet/page_flow.h"
#include "sheet/paper.h"

#include "files/sizing_file.h"
#include "report/data_sheet.h"
#include "values/units.h"
#include "sizing/catalogue.h"
#include "sizing/sizing_state.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <vector>

namespace qv4::sheet {

namespace {

// Device units of the PDF pages: 1200 per inch, so that every measure is exact enough.
constexpr int kResolution = 1200;
constexpr double kPoint = kResolution / 72.0;
// The width the envelope's texts and strokes are given for: the Graph page's texts are
// given for 640 pixels; on paper they read well somewhat smaller, and the caption and
// legend then fit above the desired range (which the map starts a sixth of its height
// down) on a picture at least 0.6 times as high as it is wide.
constexpr double kDesignWidth = 800;
// The envelope picture alone is two thirds as high as it is wide.
constexpr double kPictureAspect = 2.0 / 3.0;
// Page margins, millimetres: the footer sits inside the bottom one's line.
const QMarginsF kMargins(16, 14, 16, 12);

const QColor kInk(0, 0, 0);
const QColor kQuiet(85, 85, 85);  // labels, footers, notes
const QColor kRule(140, 140, 140);

QString Q(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

QFont Sized(double points, bool bold = false, bool italic = false) {
  QFont font = SheetFont();
  font.setPointSizeF(points);
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

struct Fonts {
  QFont body = Sized(9);
  QFont label = Sized(9);
  QFont bold = Sized(9, true);
  QFont small = Sized(7.5);
  QFont smallBold = Sized(7.5, true);
  QFont note = Sized(7.5, false, true);
  QFont heading = Sized(11, true);
  QFont title = Sized(16, true);
  QFont verdict = Sized(10, true);
};

// Measures and wraps text for the PDF pages (device units).
class Typesetter {
public:
  explicit Typesetter(QPaintDevice* device) : device_(device) {}

  QFontMetricsF Metrics(const QFont& font) const { return QFontMetricsF(font, device_); }
  double Spacing(const QFont& font) const { return Metrics(font).lineSpacing(); }
  double Width(const QFont& font, const QString& text) const { return Metrics(font).horizontalAdvance(text); }

  // The lines of text in font within width: its own line breaks kept, lines broken only
  // at blanks (so that "m/sec" or "1-1/2" never parts), a word wider than the width cut
  // where it must be; at least one line.
  QStringList Wrap(const QString& text, const QFont& font, double width) const {
    const QFontMetricsF metrics = Metrics(font);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
      QString line;
      for (QString word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (metrics.horizontalAdvance(joined) <= width) {
          line = joined;
          continue;
        }
        if (!line.isEmpty()) lines << line;
        while (metrics.horizontalAdvance(word) > width && word.size() > 1) {
          qsizetype fit = 1;
          while (fit < word.size() && metrics.horizontalAdvance(word.left(fit + 1)) <= width) ++fit;
          if (fit < word.size() && word[fit].isLowSurrogate()) --fit;  // never half a character
          const qsizetype take = fit > 0 ? fit : word[1].isLowSurrogate() ? 2 : 1;
          lines << word.left(take);
          word.remove(0, take);
        }
        line = word;
      }
      lines << line;
    }
    return lines;
  }

  // The widest word of a text.
  double WidestWord(const QFont& font, const QString& text) const {
    double widest = 0;
    for (const QString& word : QString(text).replace(u'\n', u' ').split(u' ', Qt::SkipEmptyParts))
      widest = std::max(widest, Width(font, word));
    return widest;
  }

private:
  QPaintDevice* device_;
};

void DrawLine(QPainter& painter, const QFont& font, const QColor& ink, QPointF topLeft, const QString& text) {
  painter.setFont(font);
  painter.setPen(ink);
  painter.drawText(QPointF(topLeft.x(), topLeft.y() + QFontMetricsF(font, painter.device()).ascent()), text);
}

void DrawRightAligned(QPainter& painter, const QFont& font, QPointF topRight, const QString& text) {
  const double width = QFontMetricsF(font, painter.device()).horizontalAdvance(text);
  DrawLine(painter, font, kInk, QPointF(topRight.x() - width, topRight.y()), text);
}

void DrawRule(QPainter& painter, double y, double x0, double x1, double points = 0.5, QColor colour = kRule) {
  painter.setPen(QPen(colour, points * kPoint, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(x0, y), QPointF(x1, y));
}

// One block of the sheet: how it flows, and how a piece of it (lines [first, end), at
// top, with its repeated header first when continued) is drawn.
struct SheetPart {
  FlowBlock flow;
  std::function<void(QPainter&, double top, std::size_t first, std::size_t end, bool continued)> draw;
};

// A block that never breaks: one line of its whole height.
FlowBlock Whole(double height, double spaceBefore = 0, bool keepWithNext = false) {
  FlowBlock block;
  block.lines = {height};
  block.spaceBefore = spaceBefore;
  block.keepWithNext = keepWithNext;
  return block;
}

// Spaces between the parts, points.
constexpr double kSectionSpace = 12;
constexpr double kBlockSpace = 5;
constexpr double kRowGap = 1.5;
constexpr double kCellPad = 6;
// Added to a measured text's width where it must fit on one line.
constexpr double kMeasureSlack = 1;

class SheetBuilder {
public:
  SheetBuilder(QPaintDevice* device, double width, const DataSheet& sheet)
      : type_(device), width_(width), sheet_(sheet) {
    // One label column for every list, as wide as the widest label.
    double widest = 0;
    const auto measure = [&](const std::vector<SheetField>& fields) {
      for (const SheetField& field : fields) widest = std::max(widest, type_.Width(fonts_.label, Q(field.label)));
    };
    measure(sheet.job);
    measure(sheet.signature);
    for (const SheetSection& section : sheet.sections)
      for (const SheetBlock& block : section.blocks) measure(block.fields);
    labelWidth_ = std::min(widest + 12 * kPoint, 0.4 * width_);
  }

  std::vector<SheetPart> Parts() {
    std::vector<SheetPart> parts;
    parts.push_back(Title());
    parts.push_back(Fields(sheet_.job, 8 * kPoint));
    parts.push_back(Verdict());
    for (const SheetSection& section : sheet_.sections) {
      parts.push_back(Heading(Q(section.heading)));
      bool first = true;
      for (const SheetBlock& block : section.blocks) {
        const double space = first ? 0 : kBlockSpace * kPoint;
        first = false;
        switch (block.kind) {
          case SheetBlock::Kind::Fields: parts.push_back(Fields(block.fields, space)); break;
          case SheetBlock::Kind::Table: parts.push_back(Table(block.table, space)); break;
          case SheetBlock::Kind::Text: parts.push_back(Text(Q(block.text), space)); break;
        }
      }
    }
    parts.push_back(Signature());
    return parts;
  }

  // "Page n of N" and the rest of the footer, along the bottom of a page of the given width and height.
  void Footer(QPainter& painter, double width, double bottom, int page, int pages) const {
    const double spacing = type_.Spacing(fonts_.small);
    const double top = bottom - spacing;
    DrawRule(painter, top - 3 * kPoint, 0, width);
    // The job on the left, the program and the page on the right; a file name too long
    // for its side is shortened in its middle.
    const QString right = Q(sheet_.program) + QStringLiteral("      ") + QStringLiteral("Page %1 of %2").arg(page).arg(pages);
    const double rightWidth = type_.Width(fonts_.small, right);
    const QString left = type_.Metrics(fonts_.small).elidedText(
        Q(sheet_.documentName) + QStringLiteral("      ") + Q(sheet_.revision), Qt::ElideMiddle,
        width - rightWidth - 24 * kPoint);
    DrawLine(painter, fonts_.small, kQuiet, QPointF(0, top), left);
    DrawLine(painter, fonts_.small, kQuiet, QPointF(width - rightWidth, top), right);
  }
  double FooterHeight() const { return type_.Spacing(fonts_.small) + 8 * kPoint; }

  const Fonts& fonts() const { return fonts_; }
  const Typesetter& type() const { return type_; }

private:
  SheetPart Title() {
    const double makerLine = type_.Spacing(fonts_.smallBold);
    const double titleLine = type_.Spacing(fonts_.title);
    const double height = makerLine + titleLine + 4 * kPoint;
    return {Whole(height), [this, makerLine, titleLine](QPainter& painter, double top, std::size_t, std::size_t, bool) {
              DrawLine(painter, fonts_.smallBold, kQuiet, QPointF(0, top), Q(sheet_.maker));
              DrawLine(painter, fonts_.title, kInk, QPointF(0, top + makerLine), Q(sheet_.title));
              DrawRule(painter, top + makerLine + titleLine + 2 * kPoint, 0, width_, 1.0, kInk);
            }};
  }

  SheetPart Heading(const QString& text) {
    const double line = type_.Spacing(fonts_.heading);
    const double height = line + 4 * kPoint;
    return {Whole(height, kSectionSpace * kPoint, true),
            [this, text, line](QPainter& painter, double top, std::size_t, std::size_t, bool) {
              DrawLine(painter, fonts_.heading, kInk, QPointF(0, top), text);
              DrawRule(painter, top + line + 1 * kPoint, 0, width_);
            }};
  }

  // Label and value side by side, a row each; a long value wraps within its column.
  SheetPart Fields(const std::vector<SheetField>& fields, double spaceBefore) {
    struct Row {
      QStringList label, value;
    };
    std::vector<Row> rows;
    FlowBlock block;
    block.spaceBefore = spaceBefore;
    const double spacing = type_.Spacing(fonts_.body);
    for (const SheetField& field : fields) {
      Row row{type_.Wrap(Q(field.label), fonts_.label, labelWidth_ - 8 * kPoint),
              type_.Wrap(Q(field.value), fonts_.body, width_ - labelWidth_)};
      block.lines.push_back(double(std::max(row.label.size(), row.value.size())) * spacing + kRowGap * kPoint);
      rows.push_back(std::move(row));
    }
    block.breakBefore = RowBreaks(rows.size());
    return {block, [this, rows, heights = block.lines, spacing](QPainter& painter, double top, std::size_t first,
                                                                 std::size_t end, bool) {
              double y = top;
              for (std::size_t k = first; k < end; ++k) {
                for (qsizetype i = 0; i < rows[k].label.size(); ++i)
                  DrawLine(painter, fonts_.label, kQuiet, QPointF(0, y + double(i) * spacing), rows[k].label[i]);
                for (qsizetype i = 0; i < rows[k].value.size(); ++i)
                  DrawLine(painter, fonts_.body, kInk, QPointF(labelWidth_, y + double(i) * spacing), rows[k].value[i]);
                y += heights[k];
              }
            }};
  }

  // The verdict in one line on a tinted box, each finding below it.
  SheetPart Verdict() {
    const SheetVerdict& verdict = sheet_.verdict;
    const bool caution = verdict.passed && !verdict.findings.empty();
    const QColor bar = !verdict.passed ? QColor(198, 40, 40) : caution ? QColor(230, 160, 0) : QColor(46, 125, 50);
    const QColor tint = !verdict.passed ? QColor(253, 236, 234) : caution ? QColor(255, 248, 225) : QColor(232, 245, 233);
    const double pad = 6 * kPoint, barWidth = 3 * kPoint;
    const double textLeft = barWidth + pad, textWidth = width_ - textLeft - pad;
    const QStringList line = type_.Wrap(Q(verdict.line), fonts_.verdict, textWidth);
    const double bullet = type_.Width(fonts_.body, QStringLiteral("•  "));
    std::vector<QStringList> findings;
    for (const SheetFinding& finding : verdict.findings)
      findings.push_back(type_.Wrap((finding.fails ? QString() : QStringLiteral("Caution: ")) + Q(finding.text),
                                    fonts_.body, textWidth - bullet));
    const double verdictLine = type_.Spacing(fonts_.verdict), spacing = type_.Spacing(fonts_.body);
    double height = 2 * pad + double(line.size()) * verdictLine;
    for (const QStringList& lines : findings) height += 3 * kPoint + double(lines.size()) * spacing;
    return {Whole(height, 8 * kPoint), [=, this](QPainter& painter, double top, std::size_t, std::size_t, bool) {
              painter.fillRect(QRectF(0, top, width_, height), tint);
              painter.fillRect(QRectF(0, top, barWidth, height), bar);
              double y = top + pad;
              for (const QString& text : line) {
                DrawLine(painter, fonts_.verdict, kInk, QPointF(textLeft, y), text);
                y += verdictLine;
              }
              for (const QStringList& lines : findings) {
                y += 3 * kPoint;
                DrawLine(painter, fonts_.body, kInk, QPointF(textLeft, y), QStringLiteral("•"));
                for (const QString& text : lines) {
                  DrawLine(painter, fonts_.body, kInk, QPointF(textLeft + bullet, y), text);
                  y += spacing;
                }
              }
            }};
  }

  // The room a column keeps beside its text: a text column after another column keeps
  // it on its left, a number on its right (and half of it on its left); a little more
  // than the text's measure, so that a text measured to fit is not wrapped.
  static double CellPad(const SheetTable& table, std::size_t j) {
    return (table.numeric[j] || j > 0 ? kCellPad : 1) * kPoint;
  }

  // Column widths: each as wide as its widest cell and its widest caption word, grown
  // towards a caption on one line while the page has room; narrowed in proportion when
  // the columns need more than the page.
  std::vector<double> ColumnWidths(const SheetTable& table) const {
    const std::size_t n = table.header.size();
    std::vector<double> widths(n, 0), roomy(n, 0);
    for (std::size_t j = 0; j < n; ++j) {
      const double pad = CellPad(table, j) + kMeasureSlack * kPoint;
      widths[j] = type_.WidestWord(fonts_.smallBold, Q(table.header[j])) + pad;
      for (const auto& row : table.rows) widths[j] = std::max(widths[j], type_.Width(fonts_.body, Q(row[j])) + pad);
      double caption = 0;
      for (const QString& line : Q(table.header[j]).split(u'\n')) caption = std::max(caption, type_.Width(fonts_.smallBold, line));
      roomy[j] = std::max(widths[j], caption + pad);
    }
    double total = 0;
    for (double w : widths) total += w;
    if (total > width_) {
      for (double& w : widths) w *= width_ / total;
      return widths;
    }
    // Grow every column by the same share of what it lacks for its caption on one line.
    double lacking = 0;
    for (std::size_t j = 0; j < n; ++j) lacking += roomy[j] - widths[j];
    const double share = lacking > 0 ? std::min(1.0, (width_ - total) / lacking) : 0;
    for (std::size_t j = 0; j < n; ++j) widths[j] += share * (roomy[j] - widths[j]);
    return widths;
  }

  // Header, rows and the note under it; a continuation repeats the header.
  SheetPart Table(const SheetTable& table, double spaceBefore) {
    const std::vector<double> widths = ColumnWidths(table);
    const double pad = kCellPad * kPoint;
    std::vector<QStringList> captions;
    std::vector<double> left;  // where a text column's texts begin
    std::size_t captionLines = 1;
    for (std::size_t j = 0; j < widths.size(); ++j) {
      left.push_back(table.numeric[j] ? 0 : CellPad(table, j) - 1 * kPoint);
      captions.push_back(type_.Wrap(Q(table.header[j]), fonts_.smallBold, widths[j] - CellPad(table, j)));
      captionLines = std::max(captionLines, std::size_t(captions.back().size()));
    }
    const double smallSpacing = type_.Spacing(fonts_.smallBold), spacing = type_.Spacing(fonts_.body);
    const double headerHeight = double(captionLines) * smallSpacing + 4 * kPoint;
    std::vector<std::vector<QStringList>> cells;
    FlowBlock block;
    block.spaceBefore = spaceBefore;
    block.repeat = headerHeight;
    for (const auto& row : table.rows) {
      std::vector<QStringList> wrapped;
      std::size_t lines = 1;
      for (std::size_t j = 0; j < row.size(); ++j) {
        wrapped.push_back(table.numeric[j] ? QStringList{Q(row[j])}
                                           : type_.Wrap(Q(row[j]), fonts_.body, widths[j] - CellPad(table, j)));
        lines = std::max(lines, std::size_t(wrapped.back().size()));
      }
      block.lines.push_back(double(lines) * spacing + 2 * kPoint);
      cells.push_back(std::move(wrapped));
    }
    const QStringList note = table.note.empty() ? QStringList() : type_.Wrap(Q(table.note), fonts_.note, width_);
    const double noteSpacing = type_.Spacing(fonts_.note);
    for (qsizetype i = 0; i < note.size(); ++i) block.lines.push_back(noteSpacing + (i == 0 ? 3 * kPoint : 0));
    // The header stands on the page of the first row.
    block.lines.front() += headerHeight;
    block.breakBefore = RowBreaks(block.lines.size(), std::size_t(note.size()));
    double tableWidth = 0;
    for (double w : widths) tableWidth += w;
    const auto drawHeader = [=, this](QPainter& painter, double top) {
      double x = 0;
      for (std::size_t j = 0; j < widths.size(); ++j) {
        // Captions sit on the rule under them.
        const double y = top + double(captionLines - std::size_t(captions[j].size())) * smallSpacing;
        for (qsizetype i = 0; i < captions[j].size(); ++i) {
          const QPointF at(table.numeric[j] ? x + widths[j] - pad / 2 : x + left[j], y + double(i) * smallSpacing);
          if (table.numeric[j])
            DrawRightAligned(painter, fonts_.smallBold, at, captions[j][i]);
          else
            DrawLine(painter, fonts_.smallBold, kInk, at, captions[j][i]);
        }
        x += widths[j];
      }
      DrawRule(painter, top + headerHeight - 2 * kPoint, 0, tableWidth);
    };
    const std::size_t rows = cells.size();
    return {block, [=, this](QPainter& painter, double top, std::size_t first, std::size_t end, bool) {
              double y = top;
              if (first < rows) {
                drawHeader(painter, y);
                y += headerHeight;
              }
              for (std::size_t k = first; k < end; ++k) {
                if (k >= rows) {
                  const std::size_t i = k - rows;
                  if (i == 0) y += 3 * kPoint;
                  DrawLine(painter, fonts_.note, kQuiet, QPointF(0, y), note[qsizetype(i)]);
                  y += noteSpacing;
                  continue;
                }
                double x = 0;
                for (std::size_t j = 0; j < widths.size(); ++j) {
                  for (qsizetype i = 0; i < cells[k][j].size(); ++i) {
                    const QPointF at(table.numeric[j] ? x + widths[j] - pad / 2 : x + left[j],
                                     y + 1 * kPoint + double(i) * spacing);
                    if (table.numeric[j])
                      DrawRightAligned(painter, fonts_.body, at, cells[k][j][i]);
                    else
                      DrawLine(painter, fonts_.body, kInk, at, cells[k][j][i]);
                  }
                  x += widths[j];
                }
                y += block.lines[k] - (k == 0 ? headerHeight : 0);
                if (k + 1 == rows) DrawRule(painter, y, 0, tableWidth, 0.3);
              }
            }};
  }

  // Paragraphs, broken between lines with two of a paragraph's lines on either side.
  SheetPart Text(const QString& text, double spaceBefore) {
    QStringList lines;
    std::vector<std::size_t> paragraphs;
    std::vector<bool> paragraphStart;
    for (const QString& paragraph : text.split(u'\n')) {
      const QStringList wrapped = type_.Wrap(paragraph, fonts_.body, width_);
      paragraphs.push_back(std::size_t(wrapped.size()));
      for (qsizetype i = 0; i < wrapped.size(); ++i) paragraphStart.push_back(i == 0 && !lines.isEmpty());
      lines << wrapped;
    }
    const double spacing = type_.Spacing(fonts_.body), gap = 3 * kPoint;
    FlowBlock block;
    block.spaceBefore = spaceBefore;
    for (std::size_t k = 0; k < std::size_t(lines.size()); ++k) block.lines.push_back(spacing + (paragraphStart[k] ? gap : 0));
    block.breakBefore = ParagraphBreaks(paragraphs);
    return {block, [=, this](QPainter& painter, double top, std::size_t first, std::size_t end, bool) {
              double y = top;
              for (std::size_t k = first; k < end; ++k) {
                if (paragraphStart[k] && k != first) y += gap;
                DrawLine(painter, fonts_.body, kInk, QPointF(0, y), lines[qsizetype(k)]);
                y += spacing;
              }
            }};
  }

  // The block the engineer signs, never broken: the preparer, lines to sign and date
  // on, the notice.
  SheetPart Signature() {
    const double spacing = type_.Spacing(fonts_.body), row = spacing + 8 * kPoint;
    const QStringList disclaimer = type_.Wrap(Q(sheet_.disclaimer), fonts_.note, width_);
    const double noteSpacing = type_.Spacing(fonts_.note);
    const double height = double(sheet_.signature.size()) * row + 4 * kPoint + double(disclaimer.size()) * noteSpacing;
    return {Whole(height, 18 * kPoint), [=, this](QPainter& painter, double top, std::size_t, std::size_t, bool) {
              double y = top;
              const double lineEnd = std::min(width_, labelWidth_ + 220 * kPoint);
              for (const SheetField& field : sheet_.signature) {
                DrawLine(painter, fonts_.label, kQuiet, QPointF(0, y + 8 * kPoint), Q(field.label));
                if (field.value.empty())
                  DrawRule(painter, y + 8 * kPoint + spacing, labelWidth_, lineEnd, 0.5, kInk);
                else
                  DrawLine(painter, fonts_.body, kInk, QPointF(labelWidth_, y + 8 * kPoint), Q(field.value));
                y += row;
              }
              y += 4 * kPoint;
              for (const QString& text : disclaimer) {
                DrawLine(painter, fonts_.note, kQuiet, QPointF(0, y), text);
                y += noteSpacing;
              }
            }};
  }

  Fonts fonts_;
  Typesetter type_;
  double width_;
  const DataSheet& sheet_;
  double labelWidth_ = 0;
};

QPageLayout Layout(const QPageSize& paper, QPageLayout::Orientation orientation) {
  return QPageLayout(paper, orientation, kMargins, QPageLayout::Millimeter);
}

// The point of a value on a picture of the given size showing view.
QPointF PointOn(const graph::PlotView& view, QSizeF size, double x, double y) {
  return {(x - view.xmin) / (view.xmax - view.xmin) * size.width(),
          (view.ymax - y) / (view.ymax - view.ymin) * size.height()};
}

// The picture's words as the sheet writes them: the pressure axis marked absolute, the
// temperature with its degree sign.
graph::GraphTexts SheetGraphTexts(const SizingState& s, graph::TemperatureChoice temperature) {
  graph::GraphTexts texts = graph::JobGraphTexts(s, temperature, SheetFont());
  texts.pressureCaption = Q(MarkedPressureUnit(uDVgetUnits(s.DV_Pfmax), false));
  const DVal shown = temperature == graph::TemperatureChoice::Cold  ? s.DV_Tfmin
                     : temperature == graph::TemperatureChoice::Hot ? s.DV_Tfmax
                                                                    : s.DV_Tf;
  const QString units = Q(uDVgetUnits(shown));
  if (texts.caption.endsWith(u' ' + units)) texts.caption = texts.caption.chopped(units.size()) + Q(MarkedTemperatureUnit(uDVgetUnits(shown)));
  return texts;
}

graph::PlotView JobView(const SizingState& s) {
  return graph::EnvelopeView(uDVgetMKS(s.DV_Qbmax), uDVgetMKS(s.DV_Pfmax));
}

// The envelope's page: its heading, the map at 300 dots per inch under vector axes,
// legend and crosshair, and the caption.
void DrawEnvelopePage(QPainter& painter, const SizingState& s, const SheetBuilder& builder, const DataSheet& sheet,
                      QSizeF body, graph::TemperatureChoice temperature) {
  const Fonts& fonts = builder.fonts();
  const Typesetter& type = builder.type();
  const double headingLine = type.Spacing(fonts.heading);
  DrawLine(painter, fonts.heading, kInk, QPointF(0, 0), Q(sheet.envelopeHeading));
  DrawRule(painter, headingLine + 1 * kPoint, 0, body.width());
  const QStringList caption = type.Wrap(Q(sheet.envelopeCaption), fonts.note, body.width());
  const double captionHeight = double(caption.size()) * type.Spacing(fonts.note);
  const double top = headingLine + 8 * kPoint;
  const QRectF area(0, top, body.width(), body.height() - top - captionHeight - 8 * kPoint);

  const QSize pixels(int(std::ceil(area.width() / kResolution * kEnvelopeDotsPerInch)),
                     int(std::ceil(area.height() / kResolution * kEnvelopeDotsPerInch)));
  QImage map(pixels, QImage::Format_RGB32);
  map.fill(Qt::white);
  const graph::PlotView view = JobView(s);
  const graph::EnvelopeScene scene = graph::JobEnvelopeScene(s, temperature);
  graph::PlotEnvelope(s, map, view, scene);
  DrawMap(painter, area, map);

  const graph::GraphTexts texts = SheetGraphTexts(s, temperature);
  const double scale = area.width() / kDesignWidth;
  painter.save();
  painter.translate(area.topLeft());
  painter.setClipRect(QRectF(QPointF(0, 0), area.size()));
  graph::DrawEnvelopeDecor(painter, area.size(), view, scene, texts, scale);
  graph::DrawCrosshair(painter, area.size(), PointOn(view, area.size(), uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf)), texts,
                       scale);
  painter.restore();
  painter.setPen(QPen(kRule, 0.5 * kPoint));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(area);

  double y = area.bottom() + 6 * kPoint;
  for (const QString& line : caption) {
    DrawLine(painter, fonts.note, kQuiet, QPointF(0, y), line);
    y += type.Spacing(fonts.note);
  }
}

void WritePdf(QIODevice& device, const SizingState& s, const SheetOptions& options) {
  const DataSheet sheet = JobDataSheet(s, options.documentName, options.date);
  QPdfWriter writer(&device);
  writer.setResolution(kResolution);
  writer.setTitle(Q(sheet.title + " " + sheet.documentName));
  writer.setCreator(Q(sheet.program));
  writer.setPageLayout(Layout(options.paper, QPageLayout::Portrait));
  const QSizeF page(writer.width(), writer.height());

  SheetBuilder builder(&writer, page.width(), sheet);
  const std::vector<SheetPart> parts = builder.Parts();
  std::vector<FlowBlock> blocks;
  for (const SheetPart& part : parts) blocks.push_back(part.flow);
  const double footer = builder.FooterHeight();
  const std::vector<FlowPiece> pieces = FlowBlocks(blocks, page.height() - footer);
  const int textPages = pieces.empty() ? 1 : pieces.back().page + 1;
  const bool envelope = HasEnvelope(s);
  const int pages = textPages + (envelope ? 1 : 0);

  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::LosslessImageRendering);
  int current = 0;
  for (const FlowPiece& piece : pieces) {
    while (current < piece.page) {
      builder.Footer(painter, page.width(), page.height(), current + 1, pages);
      writer.newPage();
      ++current;
    }
    parts[piece.block].draw(painter, piece.top, piece.first, piece.end, piece.continued);
  }
  builder.Footer(painter, page.width(), page.height(), current + 1, pages);
  if (envelope) {
    writer.setPageLayout(Layout(options.paper, QPageLayout::Landscape));
    writer.newPage();
    // The painter keeps the portrait page's coordinates until told the new page's.
    const QRect landscape(0, 0, writer.width(), writer.height());
    painter.setViewport(landscape);
    painter.setWindow(landscape);
    const QSizeF size(landscape.size());
    DrawEnvelopePage(painter, s, builder, sheet, QSizeF(size.width(), size.height() - footer), options.temperature);
    builder.Footer(painter, size.width(), size.height(), pages, pages);
  }
  painter.end();
}

}  // namespace

void DrawMap(QPainter& painter, const QRectF& area, const QImage& map) {
  constexpr int kMostShapes = 12;
  const QRgb white = qRgb(255, 255, 255);
  const int width = map.width(), height = map.height();
  struct Run {
    int x0, x1, y0;
  };
  // Shape k (1-based) covers the pixels whose colour is the k-th found or a later one: a
  // pixel of colour j lies in shapes 1 to j. One pass over the map: where the colour's
  // number rises, the shapes above the old number start a run; where it falls, theirs end.
  std::vector<QRgb> colours;  // in the order they first appear
  std::array<std::vector<Run>, kMostShapes + 1> open, next;
  std::array<QPainterPath, kMostShapes + 1> shapes;
  std::array<int, kMostShapes + 1> start{};
  const auto closeRun = [&shapes](int k, const Run& run, int y) {
    shapes[static_cast<std::size_t>(k)].addRect(run.x0, run.y0, run.x1 - run.x0, y - run.y0);
  };
  for (int y = 0; y <= height; ++y) {
    const int count = static_cast<int>(colours.size());
    for (int k = 1; k <= count; ++k) next[static_cast<std::size_t>(k)].clear();
    if (y < height) {
      const auto* line = reinterpret_cast<const QRgb*>(map.constScanLine(y));
      QRgb last = white;
      int level = 0;
      for (int x = 0; x <= width; ++x) {
        int number = 0;
        if (x < width) {
          const QRgb colour = line[x] | 0xFF000000u;
          if (colour == last) continue;
          last = colour;
          if (colour != white) {
            number = static_cast<int>(std::find(colours.begin(), colours.end(), colour) - colours.begin()) + 1;
            if (number > static_cast<int>(colours.size())) {  // a colour not seen before
              if (number > kMostShapes) {
                painter.drawImage(area, map);
                return;
              }
              colours.push_back(colour);
            }
          }
        }
        for (int k = level + 1; k <= number; ++k) start[static_cast<std::size_t>(k)] = x;
        for (int k = number + 1; k <= level; ++k) next[static_cast<std::size_t>(k)].push_back({start[static_cast<std::size_t>(k)], x, y});
        level = number;
      }
    }
    // A run the line above had too goes on; the others end here.
    for (int k = 1; k <= static_cast<int>(colours.size()); ++k) {
      std::vector<Run>& above = open[static_cast<std::size_t>(k)];
      std::vector<Run>& here = next[static_cast<std::size_t>(k)];
      std::size_t o = 0;
      for (Run& run : here) {
        while (o < above.size() && above[o].x0 < run.x0) closeRun(k, above[o++], y);
        if (o < above.size() && above[o].x0 == run.x0 && above[o].x1 == run.x1) run.y0 = above[o++].y0;
      }
      while (o < above.size()) closeRun(k, above[o++], y);
      std::swap(above, here);
    }
  }
  painter.save();
  painter.translate(area.topLeft());
  painter.scale(area.width() / width, area.height() / height);
  painter.setPen(Qt::NoPen);
  for (std::size_t k = 1; k <= colours.size(); ++k) painter.fillPath(shapes[k], QColor::fromRgb(colours[k - 1]));
  painter.restore();
}

QFont SheetFont() {
  QFont font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  return font;
}

bool HasEnvelope(const SizingState& s) { return !IsPlaceholder(s.meter); }

QByteArray DataSheetPdf(const SizingState& s, const SheetOptions& options) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  WritePdf(buffer, s, options);
  return bytes;
}

WriteResult SaveDataSheet(const SizingState& s, std::string_view path, const SheetOptions& options) {
  const QByteArray pdf = DataSheetPdf(s, options);
  return WriteFileAtomically(path, [&pdf](std::ostream& out) {
    out.write(pdf.constData(), std::streamsize(pdf.size()));
    return bool(out);
  });
}

QImage EnvelopePicture(const SizingState& s, int width, graph::TemperatureChoice temperature) {
  const QSize pixels(width, std::max(1, int(std::lround(width * kPictureAspect))));
  return graph::RenderReport(s, pixels, JobView(s), graph::JobEnvelopeScene(s, temperature), SheetGraphTexts(s, temperature),
                             uDVgetMKS(s.DV_Qb), uDVgetMKS(s.DV_Pf), width / kDesignWidth);
}

WriteResult SavePicture(std::string_view path, const QImage& picture) {
  const QString name = QString::fromUtf8(path.data(), qsizetype(path.size()));
  QByteArray format = QFileInfo(name).suffix().toLower().toLatin1();
  if (!QImageWriter::supportedImageFormats().contains(format)) format = "png";
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.save(&buffer, format.constData())) return {false, "the picture could not be encoded"};
  return WriteFileAtomically(path, [&bytes](std::ostream& out) {
    out.write(bytes.constData(), std::streamsize(bytes.size()));
    return bool(out);
  });
}

batch::SheetWriter RowSheetWriter(PaperSize paper) {
  return [size = PaperOf(paper)](const SizingState& job, const std::string& path) {
    SheetOptions options;
    options.paper = size;
    options.documentName = std::filesystem::path(path).stem().string() + std::string(kSizingFileExtension);
    const WriteResult written = SaveDataSheet(job, path, options);
    return written ? std::string() : written.reason;
  };
}

}  // namespace qv4::sheet
