/*
 * Answers the questions of the start that need only the disk and the state: whether the program
 * folder is local, which data folders are missing and whether the account may write them. The disk
 * functions report by return value and show nothing; ProgramFolderRefusalMessage only builds its
 * text. MainCaption reads ServerFlag, so the flag has to be settled before the caption is asked
 * for.
 */
#include "app/StartupLogic.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

namespace pm {

bool IsServerFolder(const std::string& programFolder) {
  struct statfs st {};
  // A folder that cannot be queried counts as local.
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
    // Set before the attempt, so a failed mkdir still reports a first run.
    if (folder == paths.RecordsFolder) firstRun = true;
    QDir().mkdir(q);  // one level: a missing parent makes it fail, silently
  }
  return firstRun;
}

bool MayWriteDataFolders(const DataPaths& paths, std::string* refused) {
  std::vector<std::string> folders{paths.ProgramFolder};
  for (const std::string& folder : paths.CreatableFolders()) folders.push_back(folder);
  for (const std::string& folder : folders) {
    // Missing folders are passed over, the program folder included.
    if (folder.empty() || !QFileInfo(QString::fromStdString(folder)).isDir()) continue;
    // Making a file in a folder takes both the write and the search right.
    if (access(folder.c_str(), W_OK | X_OK) == 0) continue;
    if (refused) *refused = folder;
    return false;
  }
  return true;
}

std::string ProgramFolderRefusalMessage(const std::string& programFolder) {
  QString text =
      QStringLiteral("ぺるもらフォルダに書き込めないため，ぺるもらを実行できません。\r\n\r\n\"%1\"\r\n\r\n")
          .arg(QString::fromStdString(programFolder));
  // The group of a folder its group may write (the package's "pelmora").
  QString group;
  struct stat st {};
  if (stat(programFolder.c_str(), &st) == 0 && (st.st_mode & S_IWGRP) != 0) {
    std::vector<char> buffer(16384);
    // The entry's strings lie in `buffer`, so the name is copied into a QString before the buffer
    // goes.
    struct group entry {};
    struct group* found = nullptr;
    if (getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name)
      group = QString::fromLocal8Bit(found->gr_name);
  }
  // Without a usable group, or with root's, joining one is no advice to give.
  if (!group.isEmpty() && group != QLatin1String("root"))
    text +=
        QStringLiteral(
            "コンピュータの管理者に，このユーザーをグループ「%1」に加えてもらってから，ログインし直してください。")
            .arg(group);
  else
    text += QStringLiteral(
        "コンピュータの管理者に，このユーザーがこのフォルダに書き込めるようにしてもらってください。");
  return text.toStdString();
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
