#pragma once
// A temporary program folder with the settings marker, for tests that write
// the user file.
#include <QDir>
#include <QTemporaryDir>
#include <string>

#include "foundation/datastore/DataFileStore.h"

namespace pm::test {

class TempProgramFolder {
 public:
  TempProgramFolder() {
    QDir(dir_.path()).mkpath(QStringLiteral("設定/環境設定"));
    QFile marker(dir_.path() + QStringLiteral("/設定/環境設定/ぺるもら環境設定.now"));
    marker.open(QIODevice::WriteOnly);
    marker.close();
    DataStore().DataMarkerPath = marker.fileName().toStdString();
    DataStore().MarkerCheckOff = false;
  }
  std::string path() const { return dir_.path().toStdString(); }
  std::string settings() const { return path() + "/設定"; }

 private:
  QTemporaryDir dir_;
};

}  // namespace pm::test
