#pragma once
// The baseline of the printing benchmarks: the question texts drawn
// word-wrapped down plain pages, as any program would print a list of texts,
// without the worksheet's mark-up, furigana or layout.
#include <QSize>
#include <QString>
#include <vector>

namespace pmbench {

// Draws the texts one below the other on pages of pageSize dots (600 a
// inch), starting a new page where the next text does not fit; returns the
// number of pages drawn.
int DrawPlainPages(const std::vector<QString>& texts, QSize pageSize);

}  // namespace pmbench
