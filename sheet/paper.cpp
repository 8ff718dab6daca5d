#include "sheet/paper.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace qv4::sheet {

namespace {

// The territories whose locales set Letter paper (LC_PAPER height 279 mm, width 216 mm).
// Source: the LC_PAPER sections of the GNU C Library's locale data (glibc 2.36,
// localedata/locales: en_US and the locales that copy it).
constexpr std::array kLetterTerritories = {
    QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,     QLocale::Philippines, QLocale::PuertoRico,
    QLocale::Bolivia,      QLocale::Chile,     QLocale::Colombia,   QLocale::CostaRica,   QLocale::Guatemala,
    QLocale::Nicaragua,    QLocale::Panama,    QLocale::ElSalvador, QLocale::Venezuela,
};

std::string CaseFolded(std::string_view text) {
  std::string folded(text);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return folded;
}

}  // namespace

QPageSize::PageSizeId LocalePaper(const QString& localeName) {
  // "C" and "POSIX" name no territory; QLocale reads the rest ("de_DE.UTF-8@euro").
  const QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
  if (name.isEmpty() || name == u"C" || name == u"POSIX") return QPageSize::A4;
  const QLocale::Territory territory = QLocale(name).territory();
  const bool letter = std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) !=
                      kLetterTerritories.end();
  return letter ? QPageSize::Letter : QPageSize::A4;
}

QPageSize::PageSizeId LocalePaper() {
  for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return LocalePaper(QString::fromLocal8Bit(value));
  }
  return QPageSize::A4;
}

QPageSize PaperOf(PaperSize choice) {
  switch (choice) {
    case PaperSize::A4: return QPageSize(QPageSize::A4);
    case PaperSize::Letter: return QPageSize(QPageSize::Letter);
    case PaperSize::FromLocale: break;
  }
  return QPageSize(LocalePaper());
}

std::optional<PaperSize> ReadPaperName(std::string_view text) {
  const std::string name = CaseFolded(text);
  if (name == "a4") return PaperSize::A4;
  if (name == "letter") return PaperSize::Letter;
  return std::nullopt;
}

QString PaperName(QPageSize::PageSizeId id) { return id == QPageSize::Letter ? QStringLiteral("Letter") : QStringLiteral("A4"); }

}  // namespace qv4::sheet
