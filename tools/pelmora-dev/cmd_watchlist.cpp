// watchlist: the watch list's rules as a table of cases, each line
// "case | result": adding entries (newest first, one copy, ten at most,
// comparison without case), the test folder itself, the organiser's moves
// and drops, and the targets of entries on a scratch test folder (a folder,
// a deleted folder, a test, the two fixed entries, an entry outside).
// watchlist target TESTS ENTRY [--last PATH]: where one entry roots the tree.
#include <QDir>
#include <QTemporaryDir>

#include "Command.h"
#include "testselect/WatchList.h"

namespace {

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " / ") + s;
  return out;
}

std::vector<std::string> Fixed(std::vector<std::string> user) {
  user.push_back(pm::kWatchLastChosen);
  user.push_back(pm::kWatchAllTests);
  return user;
}

int RunWatchList(pmdev::Args& args) {
  const auto out = [&args](const std::string& name, const std::string& result) {
    pmdev::WriteOutputLine(args, name + " | " + result);
  };
  if (!args.positional().empty() && args.at(0) == "target") {
    const std::vector<std::string> items = Fixed({args.at(2)});
    const pm::WatchTarget t = pm::WatchEntryTarget(items, 0, args.at(1), args.get("last"));
    out("folder", t.folder);
    out("test", t.test);
    return 0;
  }
  const std::string tests = "/p/テスト";
  std::vector<std::string> items = Fixed({});
  items = pm::AddWatchEntry(items, "10 算数", tests);
  items = pm::AddWatchEntry(items, "20 国語", tests);
  out("add 10 算数, 20 国語", Join(items));
  items = pm::AddWatchEntry(items, "20 国語", tests);
  out("re-add the newest", Join(items));
  items = pm::AddWatchEntry(items, "10 算数", tests);
  out("re-add an older one", Join(items));
  items = pm::AddWatchEntry(items, "10 算数\\ABC", tests);
  items = pm::AddWatchEntry(items, "10 算数\\abc", tests);
  out("without case (ABC, abc)", Join(items));
  std::vector<std::string> ten = Fixed({});
  for (int i = 1; i <= 11; ++i) ten = pm::AddWatchEntry(ten, "f" + std::to_string(i), tests);
  out("eleven entries", Join(ten));
  out("the test folder itself", "selects " + std::string(pm::kWatchAllTests));

  std::vector<std::string> o = {"a", "b", "c", "d"};
  int sel = pm::MoveWatchEntryUp(o, 0);
  out("organiser up at the top", Join(o) + " (selected " + std::to_string(sel) + ")");
  sel = pm::MoveWatchEntryDown(o, 3);
  out("organiser down at the bottom", Join(o) + " (selected " + std::to_string(sel) + ")");
  sel = pm::MoveWatchEntryUp(o, 2);
  out("organiser up from 2", Join(o) + " (selected " + std::to_string(sel) + ")");
  sel = pm::MoveWatchEntryDown(o, 0);
  out("organiser down from 0", Join(o) + " (selected " + std::to_string(sel) + ")");
  const struct {
    const char* name;
    int source, target;
  } drops[] = {{"drop a on c (after)", 0, 2},
               {"drop d on b (before)", 3, 1},
               {"drop b on no item", 1, -1},
               {"drop c on itself", 2, 2}};
  for (const auto& d : drops) {
    std::vector<std::string> v = {"a", "b", "c", "d"};
    sel = pm::DropWatchEntry(v, d.source, d.target);
    out(d.name, Join(v) + " (selected " + std::to_string(sel) + ")");
  }

  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/テスト";
  QDir().mkpath(QString::fromStdString(root + "/10 算数"));
  const std::vector<std::string> list =
      Fixed({"10 算数", "消えたフォルダ", "10 算数\\たし算.txt", "..\\外", "/etc"});
  const char* names[] = {"apply a folder", "apply a deleted folder",      "apply a test",     "apply ..\\外",
                         "apply /etc",     "apply ▼最後に選択したテスト", "apply ▼すべて表示"};
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    const pm::WatchTarget t = pm::WatchEntryTarget(list, i, root, root + "/10 算数/ひき算.txt");
    std::string folder =
        QDir(QString::fromStdString(root)).relativeFilePath(QString::fromStdString(t.folder)).toStdString();
    if (folder == ".") folder = "(test folder)";
    const bool exists = QDir(QString::fromStdString(t.folder)).exists();
    std::string test = t.test.empty() ? "-"
                                      : QDir(QString::fromStdString(root))
                                            .relativeFilePath(QString::fromStdString(t.test))
                                            .toStdString();
    out(names[i], "root " + (exists ? folder : "(test folder; " + folder + " missing)") + ", test " + test);
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("watchlist", "watchlist | watchlist target TESTS ENTRY [--last PATH]",
                    "prints the watch list's rules as a table of cases", pmdev::AppKind::Core, {},
                    RunWatchList);
