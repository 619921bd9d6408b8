#pragma once
// The game hub's host of a ball-game shot: the program folder is the shot's
// --data folder (the current folder without one), where "画像と音声" holds
// the players' pictures.
#include <QDir>
#include <QString>
#include <string>

#include "Command.h"
#include "games/hub/GameHubHost.h"

namespace pmdev {

class ShotHubHost : public pm::games::GameHubHost {
 public:
  explicit ShotHubHost(const std::string& dataDir)
      : folder_(QDir(QString::fromStdString(ShotDataFolder(dataDir))).absolutePath()) {}
  QString ProgramFolder() const override { return folder_; }
  // The hub's picture folder as its showing sets it.
  std::string PictureFolder() const { return QDir(folder_).filePath("画像と音声").toStdString() + "/"; }

 private:
  QString folder_;
};

}  // namespace pmdev
