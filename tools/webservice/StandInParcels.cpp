#include "StandInParcels.h"

#include <QFile>
#include <vector>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"

namespace pmws {

std::optional<std::string> ParcelInfoFromHeader(const std::string& parcelPath, const std::string& date) {
  // Only a file that starts as a parcel goes to the lister (which would say
  // so in a box otherwise).
  QFile file(QString::fromStdString(parcelPath));
  if (!file.open(QIODevice::ReadOnly) || !pm::IsParcelMagic(file.read(8).toStdString())) return std::nullopt;
  file.close();
  std::vector<std::string> raw;
  bool password = false;
  std::int32_t flags = 0;
  if (!pm::ListParcelContents(1, parcelPath, raw, password, flags)) return std::nullopt;
  std::string info = "\tぺるもら\t\t\t" + std::string(password ? "1" : "0") + "\t" +
                     std::to_string((flags >> 4) & 0x0F) + "\t" + date + "\n小包ファイルです。\n";
  for (const std::string& line : raw) info += line + "\t\t\t\t\t\t\n";
  return info;
}

}  // namespace pmws
