// libFuzzer target: arbitrary bytes as a parcel, listed in both modes and
// extracted into a temporary program folder. Any crash, hang or sanitizer
// report is a fault, and so is a file written anywhere but below the staging
// folder "小包ファイル" of that program folder.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir root;
  pm::DataStore().MarkerCheckOff = true;
  pm::MessageTestHook hook;
  const QString base = root.path() + "/run";
  QDir(base).removeRecursively();
  QDir().mkpath(base + "/program");
  QDir().mkpath(base + "/outside");
  // A staging folder that is a link to outside, which must refuse the parcel.
  QDir().mkpath(base + "/program/小包ファイル");
  QFile::link(base + "/outside", base + "/program/小包ファイル/ちょい置き");

  const std::string parcel = (base + "/program/in.clz").toStdString();
  QFile file(QString::fromStdString(parcel));
  if (!file.open(QIODevice::WriteOnly)) std::abort();
  file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  file.close();

  std::vector<std::string> list;
  bool password = false;
  std::int32_t flags = 0;
  pm::ListParcelContents(0, parcel, list, password, flags);
  pm::ListParcelContents(1, parcel, list, password, flags);
  pm::ParcelPlace place;
  place.ProgramFolder = (base + "/program").toStdString();
  std::string note;
  pm::ExtractParcelFile(parcel, "", place, note);

  if (!QDir(base + "/outside").isEmpty()) std::abort();
  QDirIterator it(base + "/program", QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path == base + "/program/in.clz") continue;
    if (!path.startsWith(base + "/program/小包ファイル")) std::abort();
  }
  return 0;
}
