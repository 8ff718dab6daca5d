// The data sheet's paper: A4 or Letter, by the user's locale or by choice.
#pragma once

#include "sizing/prefs.h"

#include <QPageSize>
#include <QString>

#include <optional>
#include <string_view>

namespace qv4::sheet {

// The paper of a locale named as the C library names them ("en_US.UTF-8", "de_DE"):
// Letter in the territories that print on it, A4 everywhere else (and for "C").
QPageSize::PageSizeId LocalePaper(const QString& localeName);
// The paper of the user's locale for paper sizes: LC_ALL, else LC_PAPER, else LANG.
QPageSize::PageSizeId LocalePaper();

// The paper a choice stands for.
QPageSize PaperOf(PaperSize choice);

// "a4" or "letter" (any letter case); nothing for any other text.
std::optional<PaperSize> ReadPaperName(std::string_view text);
// "A4" or "Letter".
QString PaperName(QPageSize::PageSizeId id);

}  // namespace qv4::sheet
