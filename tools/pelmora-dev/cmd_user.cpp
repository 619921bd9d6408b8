// user add --data DIR NAME YEAR CLASS READING PASSWORD [--ken N] [--birth DATE] [--repeat N]
// user list --data DIR
// user delete --data DIR CODE: the player window's deletion (the user file's
//   line, then the player's lines in the other data files); prints each file
//   of DIR that changed, relative to DIR.
// user rename --data DIR CODE NEWNAME: the registration page's change of name
//   (the name's checks, the user file, the other data files follow); prints
//   each file that changed.
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <iostream>
#include <map>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "players/PlayerCodes.h"
#include "players/PlayerRegistration.h"
#include "players/Prefectures.h"
#include "players/RegistrationCheck.h"
#include "players/UserRegistry.h"
#include "settings/DataPaths.h"
#include "workstate/PlayerFiles.h"

namespace {

std::string ProgramFolder(const pmdev::Args& args) {
  const std::string dir = args.get("data");
  if (dir.empty()) throw pmdev::UsageError("--data DIR is needed");
  pmdev::UseProgramFolderMarker(dir);
  return dir;
}

int Add(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::RegistrationInput in;
  in.name = args.at(1);
  in.year = pmdev::IntArgument(args.at(2), "YEAR");
  in.classNumber = pmdev::IntArgument(args.at(3), "CLASS");
  in.readingRow = pmdev::IntArgument(args.at(4), "READING");
  in.password = args.positional().size() > 5 ? args.at(5) : "";
  // --ken 1-47 chooses a prefecture of the list; other numbers are typed.
  const int ken = pmdev::IntArgument(args.get("ken", "100"), "--ken");
  if (ken >= 1 && ken <= static_cast<int>(pm::PrefectureNames.size())) {
    in.prefectureIndex = ken;
    in.prefectureText = pm::PrefectureNames[ken - 1];
  } else {
    in.prefectureIndex = -1;
    in.prefectureText = std::to_string(ken);
  }
  in.birth = args.get("birth");
  const long long repeat = args.getInt("repeat", 1);
  pm::UserRegistry registry(dir + "/設定");
  pm::ReseedPlayerRandom();
  int failures = 0;
  for (long long i = 0; i < repeat; ++i) {
    pm::RegistrationInput one = in;
    if (repeat > 1) one.name += std::to_string(i + 1);
    pm::NewRegistration added = pm::RegisterNewPlayer(registry, one, {});
    if (added.refusedField != pm::RegistrationField::None || added.line < 0) {
      ++failures;
      continue;
    }
    std::cout << added.user.PlayerCode << "\n";
  }
  return failures ? 1 : 0;
}

int List(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::UserRegistry registry(dir + "/設定");
  for (const auto& line : registry.AllLines()) pmdev::WriteOutputLine(args, line);
  return 0;
}

// Every file below the program folder with a digest of its bytes.
std::map<std::string, QByteArray> FolderDigests(const std::string& dir) {
  std::map<std::string, QByteArray> digests;
  const QDir root(QDir(QString::fromStdString(dir)).absolutePath());
  QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    digests[root.relativeFilePath(path).toStdString()] =
        QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1);
  }
  return digests;
}

void PrintChangedFiles(const pmdev::Args& args, const std::map<std::string, QByteArray>& before,
                       const std::map<std::string, QByteArray>& after) {
  std::map<std::string, bool> changed;
  for (const auto& [path, digest] : after) {
    auto it = before.find(path);
    if (it == before.end() || it->second != digest) changed[path] = true;
  }
  for (const auto& [path, digest] : before)
    if (!after.count(path)) changed[path] = true;
  for (const auto& [path, yes] : changed) pmdev::WriteOutputLine(args, "changed=" + path);
}

pm::PlayerFilePaths FilePathsOf(const std::string& dir) {
  const pm::DataPaths p = pm::DataPaths::ForProgramFolder(dir);
  return {p.RestTimeFolder, p.SettingsPrefix, p.RecordsFolder};
}

// The player CODE of the user file, or false with the player window's message.
bool FindPlayer(pm::UserRegistry& registry, const std::string& code, pm::User& user) {
  user.PlayerCode = code;
  if (registry.FindUser(user) >= 0) return true;
  std::cerr << "プレイヤーのデータが見つかりません。\n";
  return false;
}

int Delete(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::UserRegistry registry(dir + "/設定");
  pm::User user;
  if (!FindPlayer(registry, args.at(1), user)) return 1;
  const auto before = FolderDigests(dir);
  if (registry.WriteUser(user.PlayerCode, user, pm::UserFieldMask::Delete) < 0) {
    std::cerr << "プレイヤーのデータが見つかりません。\n";
    return 1;
  }
  pm::DeletePlayerFromFiles(FilePathsOf(dir), user.Name);
  PrintChangedFiles(args, before, FolderDigests(dir));
  return 0;
}

int Rename(pmdev::Args& args) {
  const std::string dir = ProgramFolder(args);
  pm::UserRegistry registry(dir + "/設定");
  pm::User user;
  if (!FindPlayer(registry, args.at(1), user)) return 1;
  pm::RegistrationInput in;
  in.name = args.at(2);
  if (pm::CheckRegistrationPage(in, pm::UserFieldMask::Name, {}) != pm::RegistrationField::None) return 1;
  if (in.name == user.Name) return 0;  // nothing changed: the page writes nothing
  const std::string oldName = user.Name;
  user.OldName = user.Name;
  user.Name = in.name;
  const auto before = FolderDigests(dir);
  if (registry.WriteUser(user.PlayerCode, user, pm::UserFieldMask::Name | pm::UserFieldMask::OldName) < 0) {
    std::cerr << "登録情報を変更できませんでした。\n";
    return 1;
  }
  pm::RenamePlayerInFiles(FilePathsOf(dir), oldName, user.Name);
  PrintChangedFiles(args, before, FolderDigests(dir));
  return 0;
}

int RunUser(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "add") return Add(args);
  if (verb == "list") return List(args);
  if (verb == "delete") return Delete(args);
  if (verb == "rename") return Rename(args);
  throw pmdev::UnknownWord("verb", verb, {"add", "list", "delete", "rename"});
}
}  // namespace

PELMORA_DEV_COMMAND(
    "user",
    "user add --data DIR NAME YEAR CLASS READING PASSWORD [--ken N] [--birth DATE] [--repeat N] | "
    "user list --data DIR | user delete --data DIR CODE | user rename --data DIR CODE NEWNAME",
    "registers, lists, deletes or renames players through the user file (as the player window "
    "does); delete and rename print each file that changed",
    pmdev::AppKind::Core, {}, RunUser);
