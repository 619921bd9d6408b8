#include "app/StartupLogic.h"

#include <sys/vfs.h>

#include <QDir>
#include <QFileInfo>

namespace pm {

bool IsServerFolder(const std::string& programFolder) {
  struct statfs st {};
  if (statfs(programFolder.c_str(), &st) != 0) return true;
  switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
      return false;
    default:
      return true;
  }
}

bool CreateDataFolders(const DataPaths& paths) {
  bool firstRun = false;
  for (const std::string& folder : paths.CreatableFolders()) {
    const QString q = QString::fromStdString(folder);
    if (QFileInfo(q).isDir()) continue;
    if (folder == paths.RecordsFolder) firstRun = true;
    QDir().mkdir(q);  // one level: a missing parent makes it fail, silently
  }
  return firstRun;
}

void ResetPlayersAtStart(MainState& state) {
  state.TeacherEditMode = false;
  ClearUser(state.PreviousUser);
  state.CurrentUser = BlankPlayer();
  state.PlayerContestState = 2;
  state.GuideTask = 0;
  state.EditorLoadedPlayerCode = kBlankPlayerCode;
}

std::string MainCaption(const MainState& state) {
  return state.ServerFlag ? "ぺるもら - Server" : "ぺるもら";
}

}  // namespace pm
