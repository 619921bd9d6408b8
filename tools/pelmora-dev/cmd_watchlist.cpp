// watchlist: the watch list's rules as a table of cases, each line
// "case | result": adding entries (newest first, one copy, ten at most,
// comparison without case), the test folder itself, the organiser's moves
// and drops, and the targets of entries on a scratch test folder (a folder,
// a deleted folder, a test, the two fixed entries, an entry outside).
// watchlist target TESTS ENTRY [--last PATH]: where one entry roots the tree.
// watchlist --tests DIR [--last REL]: operations from standard input on the
// watch list of a shown test selection window over the test folder DIR (see
// the usage); after each the list's items and selection, the organiser's
// list while it is open, or the tree's root and selected test after apply.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "testselect/TestSelectionWindow.h"
#include "testselect/WatchList.h"
#include "testselect/WatchListWindow.h"

namespace {

// The steps of both loops, Run's and Organise's. Besides being offered for an unknown word, the
// list lets each loop tell a step given at the wrong time from a misspelt one, so a new step
// belongs here as well as in its loop.
const std::vector<std::string> kWatchSteps = {"load", "add-folder", "add-test", "select", "apply", "organise",
                                              "up",   "down",       "delete",   "drop",   "ok",    "cancel"};

// The bar depends on the index, not on the text so far, so empty items stay visible: "", "b" gives
// "|b".
std::string JoinBars(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

// A path below the test folder as the output shows it ("." the folder itself).
std::string Relative(const std::string& tests, const std::string& path) {
  // The path is worked out from the text alone, without looking at the disk, so deleted folders
  // can be shown too. A path outside the test folder comes out with leading "..".
  return QDir(QString::fromStdString(tests)).relativeFilePath(QString::fromStdString(path)).toStdString();
}

// The step's words after its name: the rest of the line (a name may hold blanks).
std::string Rest(const std::string& line, const std::string& verb) {
  // The line must begin with the verb, followed by one separating character. For "add-folder 10
  // 算数" the verb has 10 characters, so the rest starts at index 11 and is "10 算数". A bare
  // "add-folder" gives an empty string.
  const std::string rest = line.size() > verb.size() ? line.substr(verb.size() + 1) : std::string();
  return rest;
}

int StepNumber(const std::string& text) { return pmdev::IntArgument(text, "the step's number"); }

// Feeds one list of input lines to two nested loops. Run handles the steps of the selection
// window; its organise step opens the organiser, whose show hook enters Organise, and that loop
// goes on reading from the same position until ok, cancel or the end of the input. Run then
// continues with the line after. The show hook keeps a pointer to the session, so the session must
// outlive its use.
class WatchListSession {
 public:
  WatchListSession(pmdev::Args& args, std::string tests, std::vector<std::string> lines)
      : args_(args), tests_(std::move(tests)), lines_(std::move(lines)) {}

  int Run() {
    // Questions without a prepared answer get Yes, so no step waits for a user. The texts are
    // collected and go to standard error after the last step.
    pm::MessageTestHook boxes;
    boxes.answerUnansweredWith(pm::MsgResult::Yes);
    pm::TestSelectionHost host;
    host.testsFolder = tests_;
    // --last is relative to the test folder, like the paths of the steps. Without it the host
    // reports an empty path.
    const std::string last = args_.has("last") ? tests_ + "/" + args_.get("last") : std::string();
    host.lastChosenTest = [last] { return last; };
    pm::TestSelectionWindow window(host);
    window.show();
    QApplication::processEvents();
    // Organise's return value takes the place of the organiser's own result. The hook has to be
    // set before the first organise step.
    pm::WatchListWindow::ShowHook() = [this](pm::WatchListWindow& organiser) { return Organise(organiser); };
    // PrintItems reads the window through this pointer. It points to a local of Run and is valid
    // only until Run returns.
    window_ = &window;
    while (next_ < lines_.size()) {
      // The position moves on before the step is carried out, so Organise, called from within a
      // step, starts with the line after "organise".
      const std::string line = lines_[next_++];
      if (line.empty()) continue;
      const std::string verb = pmdev::Words(line).front();
      if (verb == "load") {
        std::vector<std::string> entries;
        const std::string list = Rest(line, verb);
        // The entries are split at commas, so "load A,B" gives fields 0 and 1, and an entry cannot
        // itself contain a comma. The test for an empty text makes a bare "load" set an empty
        // list, whatever CountFields returns for it.
        for (int i = 0; !list.empty() && i < pm::CountFields(',', list); ++i)
          entries.push_back(pm::GetField(',', list, i));
        window.SetWatchEntries(entries);
      } else if (verb == "add-folder") {
        const std::string rel = Rest(line, verb);
        // Without a path the folder is the tree's present root, which an earlier apply may have
        // moved; a given path always counts from the test folder. The selection comes first
        // because the call below adds the current folder.
        if (!window.SelectFolderInTree(rel.empty() ? window.RootFolder() : tests_ + "/" + rel))
          throw pmdev::UsageError("add-folder: no such folder in the tree: " + rel);
        window.AddCurrentFolderToWatchList();
      } else if (verb == "add-test") {
        const std::string path = tests_ + "/" + Rest(line, verb);
        // The folder holding the test is selected first, so that the test list is that folder's
        // when the test is looked up. Only the lookup's result is checked.
        window.SelectFolderInTree(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
        if (!window.SelectTestInList(path))
          throw pmdev::UsageError("add-test: no such test in the list: " + path);
        window.AddSelectedTestToWatchList();
      } else if (verb == "select") {
        window.watchListCombo->setCurrentIndex(StepNumber(Rest(line, verb)));
      } else if (verb == "apply") {
        const int index = StepNumber(Rest(line, verb));
        window.watchListCombo->setCurrentIndex(index);
        // Qt's activated signal is kept for choices made by the user and does not follow from
        // setCurrentIndex, so the handler is called directly. The select step moves the index
        // without this call.
        window.WatchListChosen(index);
        const std::string test = window.SelectedListPath();
        pmdev::WriteOutputLine(args_, "root=" + Relative(tests_, window.RootFolder()) +
                                          " test=" + (test.empty() ? "-" : Relative(tests_, test)));
        // The root= line is this step's output, so the items= line at the end of the loop is
        // skipped.
        continue;
      } else if (verb == "organise") {
        // Returns only when the organiser is finished. The list= lines are printed meanwhile, and
        // the items= line below then shows what the window took over.
        window.OrganiseWatchList();
      } else if (std::find(kWatchSteps.begin(), kWatchSteps.end(), verb) != kWatchSteps.end()) {
        throw pmdev::UsageError(verb + ": the organiser is not open");
      } else {
        throw pmdev::UnknownWord("step", verb, kWatchSteps);
      }
      PrintItems();
    }
    for (const std::string& box : boxes.texts()) std::cerr << pmdev::EscapeControls(box) << "\n";
    return 0;
  }

 private:
  void PrintItems() {
    pmdev::WriteOutputLine(args_, "items=" + JoinBars(window_->WatchItems()) +
                                      " selected=" + std::to_string(window_->watchListCombo->currentIndex()));
  }

  // The steps while the organiser is shown, up to its ok or cancel.
  int Organise(pm::WatchListWindow& organiser) {
    // Returns 1 for ok and 2 for cancel. Input that ends while the organiser is open counts as
    // cancel.
    organiser.show();
    QApplication::processEvents();
    // A row outside the list, such as -1, becomes a point 2 pixels above the lower edge: with a
    // viewport 200 high, y is 198. It means "no item" only as long as the rows end above that
    // point.
    const auto rowPoint = [&organiser](int row) {
      if (row < 0 || row >= organiser.list->count())
        return QPoint(2, organiser.list->viewport()->height() - 2);
      return organiser.list->visualItemRect(organiser.list->item(row)).center();
    };
    // Qt keeps the current row and the selection apart, so both are set. For a row that does not
    // exist item() returns null and nothing is marked as selected.
    const auto select = [&organiser](int row) {
      organiser.list->setCurrentRow(row);
      if (QListWidgetItem* item = organiser.list->item(row)) item->setSelected(true);
    };
    PrintList(organiser);
    while (next_ < lines_.size()) {
      const std::string line = lines_[next_++];
      if (line.empty()) continue;
      const std::vector<std::string> words = pmdev::Words(line);
      const std::string& verb = words.front();
      // Index 0 is the verb itself, so a step's first number is number(1). A missing number is a
      // usage error instead of a read past the end of words.
      const auto number = [&words](std::size_t i) {
        if (i >= words.size()) throw pmdev::UsageError(words.front() + " needs a number");
        return StepNumber(words[i]);
      };
      if (verb == "up") {
        select(number(1));
        organiser.MoveUpClicked();
      } else if (verb == "down") {
        select(number(1));
        organiser.MoveDownClicked();
      } else if (verb == "delete") {
        select(number(1));
        organiser.DeleteClicked();
      } else if (verb == "drop") {
        // The three calls follow a mouse drag: press, move, release. "drop 0 2" presses at the
        // centre of row 0, then moves to and releases at the centre of row 2.
        organiser.BeginDragAt(rowPoint(number(1)));
        organiser.DragOverAt(rowPoint(number(2)));
        organiser.DropAt(rowPoint(number(2)));
      } else if (verb == "ok") {
        // ok and cancel return without a list= line; the next output is the items= line of the
        // organise step in Run.
        organiser.hide();
        return 1;
      } else if (verb == "cancel") {
        organiser.hide();
        return 2;
      } else if (std::find(kWatchSteps.begin(), kWatchSteps.end(), verb) != kWatchSteps.end()) {
        throw pmdev::UsageError(verb + ": not while the organiser is open (ok or cancel first)");
      } else {
        throw pmdev::UnknownWord("step", verb, kWatchSteps);
      }
      PrintList(organiser);
    }
    organiser.hide();
    return 2;
  }

  void PrintList(pm::WatchListWindow& organiser) {
    pmdev::WriteOutputLine(args_, "list=" + JoinBars(organiser.Items()) +
                                      " selected=" + std::to_string(organiser.list->currentRow()));
  }

  pmdev::Args& args_;
  std::string tests_;
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  pm::TestSelectionWindow* window_ = nullptr;
};

// For the table of cases: "a", "b" gives "a / b". Unlike JoinBars it decides by the text so far,
// so no separator is written before the first text that is not empty.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : " / ") + s;
  return out;
}

// The fixed entries go last, the last chosen test before all tests. With one user entry they are
// at indexes 1 and 2. The parameter is a copy, so the caller's list is unchanged.
std::vector<std::string> Fixed(std::vector<std::string> user) {
  user.push_back(pm::kWatchLastChosen);
  user.push_back(pm::kWatchAllTests);
  return user;
}

// Chooses among three modes: --tests is looked at first, then the word target, and otherwise the
// table of cases is printed.
int RunWatchList(pmdev::Args& args) {
  const auto out = [&args](const std::string& name, const std::string& result) {
    pmdev::WriteOutputLine(args, name + " | " + result);
  };
  if (args.has("tests")) {
    const std::string tests = QDir(QString::fromStdString(args.get("tests"))).absolutePath().toStdString();
    if (!QDir(QString::fromStdString(tests)).exists()) throw pmdev::UsageError("no test folder " + tests);
    // Set before the session builds its window, so that the window's reading of the folder already
    // runs with it.
    pm::DataStore().MarkerCheckOff = true;
    return WatchListSession(args, tests, pmdev::ReadInputLines(args)).Run();
  }
  if (!args.positional().empty() && args.at(0) == "target") {
    // The entry is put in front of the fixed ones, which is why index 0 is asked for below. The
    // folder and test are printed as returned, not relative to TESTS.
    const std::vector<std::string> items = Fixed({args.at(2)});
    const pm::WatchTarget t = pm::WatchEntryTarget(items, 0, args.at(1), args.get("last"));
    out("folder", t.folder);
    out("test", t.test);
    return 0;
  }
  const std::string tests = "/p/テスト";
  std::vector<std::string> items = Fixed({});
  // Each case works on the list the one before left behind, so the order of these calls is part of
  // the expected output.
  items = pm::AddWatchEntry(items, "10 算数", tests);
  items = pm::AddWatchEntry(items, "20 国語", tests);
  out("add 10 算数, 20 国語", Join(items));
  items = pm::AddWatchEntry(items, "20 国語", tests);
  out("re-add the newest", Join(items));
  items = pm::AddWatchEntry(items, "10 算数", tests);
  out("re-add an older one", Join(items));
  // Two entries that differ only in the case of their letters, to show whether the second replaces
  // the first or stands beside it.
  items = pm::AddWatchEntry(items, "10 算数\\ABC", tests);
  items = pm::AddWatchEntry(items, "10 算数\\abc", tests);
  out("without case (ABC, abc)", Join(items));
  std::vector<std::string> ten = Fixed({});
  // One entry more than the ten the list holds, with numbered names so that the output shows which
  // one is given up.
  for (int i = 1; i <= 11; ++i) ten = pm::AddWatchEntry(ten, "f" + std::to_string(i), tests);
  out("eleven entries", Join(ten));
  out("the test folder itself", "selects " + std::string(pm::kWatchAllTests));

  std::vector<std::string> o = {"a", "b", "c", "d"};
  // The four moves share o, so a later row starts from the order the earlier ones left. The first
  // two try the ends of the list: up from index 0 and down from index 3, the last of four.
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
    // In contrast to the moves above, each drop starts from a fresh a, b, c, d, so these rows can
    // be reordered or extended freely. A target of -1 stands for a drop on no item.
    std::vector<std::string> v = {"a", "b", "c", "d"};
    sel = pm::DropWatchEntry(v, d.source, d.target);
    out(d.name, Join(v) + " (selected " + std::to_string(sel) + ")");
  }

  // The scratch folder is removed when dir goes out of scope. Only "10 算数" is created in it; the
  // other folder and the test files named below do not exist on disk.
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/テスト";
  QDir().mkpath(QString::fromStdString(root + "/10 算数"));
  const std::vector<std::string> list =
      Fixed({"10 算数", "消えたフォルダ", "10 算数\\たし算.txt", "..\\外", "/etc"});
  // Runs parallel to list: five user entries plus the two fixed ones make seven names. A case
  // added to one must be added to the other at the same place, or names[i] no longer fits.
  const char* names[] = {"apply a folder", "apply a deleted folder",      "apply a test",     "apply ..\\外",
                         "apply /etc",     "apply ▼最後に選択したテスト", "apply ▼すべて表示"};
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // The same last chosen test is handed over for each entry, so the table also shows which
    // entries make use of it.
    const pm::WatchTarget t = pm::WatchEntryTarget(list, i, root, root + "/10 算数/ひき算.txt");
    // Paths are shown relative to the scratch folder because its name differs from run to run; the
    // root itself comes out as "." and is spelt out below.
    std::string folder =
        QDir(QString::fromStdString(root)).relativeFilePath(QString::fromStdString(t.folder)).toStdString();
    if (folder == ".") folder = "(test folder)";
    // The target is checked on disk here, after WatchEntryTarget has answered. For a missing
    // folder the row names the test folder as root and adds the missing path in the same brackets.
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

PELMORA_DEV_COMMAND(
    "watchlist",
    "watchlist --tests DIR [--last REL] < steps (load E1,E2,... | add-folder REL | add-test REL | "
    "select I | apply I | organise | up I | down I | delete I | drop S T | ok | cancel) | "
    "watchlist | watchlist target TESTS ENTRY [--last PATH]",
    "the watch list of a shown test selection window driven by steps; without --tests the "
    "watch list's rules as a table of cases",
    pmdev::AppKind::Gui, {}, RunWatchList);
