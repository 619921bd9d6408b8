/*
 * Inserts and removes the separators of grouped codes, counting positions in the UTF-16 units of a
 * QString, not in UTF-8 bytes.
 */
#include "foundation/services/CodeGrouping.h"

#include <QString>

namespace pm {

std::string GroupCodeBy4(std::string_view code) {
  QString s = QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
  if (s.size() <= 4) return std::string(code);
  // Work from the end so that the positions still to come hold.
  qsizetype last = ((s.size() - 1) / 4) * 4;
  for (qsizetype pos = last; pos >= 4; pos -= 4) s.insert(pos, QLatin1Char('-'));
  return s.toStdString();
}

std::string UngroupCode(std::string_view grouped) {
  QString s = QString::fromUtf8(grouped.data(), static_cast<qsizetype>(grouped.size()));
  const qsizetype n = s.size();
  if (n <= 4) return std::string(grouped);
  // Removing from the end leaves earlier positions valid, so n stays the original length:
  // "ABCD-EFGH" has n = 9 and loses position 4.
  for (qsizetype k = 5; n - k + 1 >= 5; k += 5) s.remove(n - k, 1);
  return s.toStdString();
}

}  // namespace pm
