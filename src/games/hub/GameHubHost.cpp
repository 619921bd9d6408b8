#include "games/hub/GameHubHost.h"

#include <QCoreApplication>

#include "games/GameBooking.h"
#include "games/GameMediaSounds.h"

namespace pm::games {

QString GameHubHost::ProgramFolder() const { return QCoreApplication::applicationDirPath(); }

GameRecordServices& GameHubHost::Records() {
  static StandInGameRecords records;
  return records;
}

GameSoundOutput& GameHubHost::Sounds() { return MediaGameSoundOutput::Instance(); }

}  // namespace pm::games
