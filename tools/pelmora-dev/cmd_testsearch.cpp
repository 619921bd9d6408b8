// testsearch --data DIR TEXT [--folders test,wip] [--ext txt,bak]: the result
// list of "他のテストを検索" after "検索", one line each (defaults: the test
// folder, ".txt"); a refusal's message on standard error.
#include <QDir>
#include <iostream>

#include "Command.h"
#include "editor/files/TestSearch.h"
#include "settings/DataPaths.h"

namespace {

// Commas are put around both the list and the item, so only a whole entry matches: "test" is found
// in ",test,wip," but not in ",tests,". Spaces count, so "test, wip" does not list "wip".
bool Listed(const std::string& list, const std::string& item) {
  return ("," + list + ",").find("," + item + ",") != std::string::npos;
}

int RunTestSearch(pmdev::Args& args) {
  pmdev::UseDataOptionMarker(args);
  // Made absolute first, so the folders derived from it do not hang on a relative --data or on the
  // default ".".
  const std::string folder = QDir(QString::fromStdString(args.get("data", "."))).absolutePath().toStdString();
  const pm::DataPaths paths = pm::DataPaths::ForProgramFolder(folder);
  pm::TestSearchRequest request;
  request.programFolder = paths.ProgramFolder;
  request.testsFolder = paths.TestsFolder;
  request.wipFolder = paths.WorkInProgressFolder;
  const std::string folders = args.get("folders", "test");
  const std::string extensions = args.get("ext", "txt");
  // A word that is none of those tested here is passed over without a message.
  request.testFolder = Listed(folders, "test");
  request.wipFolderToo = Listed(folders, "wip");
  request.txt = Listed(extensions, "txt");
  request.bak = Listed(extensions, "bak");
  request.text = args.at(0);
  const pm::TestSearchRefusal refusal = pm::CheckTestSearch(request);
  // Only these two refusals end the command, with status 1; after any other answer the search
  // runs.
  if (refusal == pm::TestSearchRefusal::NoFolder || refusal == pm::TestSearchRefusal::NoFile) {
    std::cerr << pm::TestSearchRefusalText(refusal) << '\n';
    return 1;
  }
  for (const std::string& line : pm::SearchTests(request)) pmdev::WriteOutputLine(args, line);
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND(
    "testsearch", "testsearch --data DIR TEXT [--folders test,wip] [--ext txt,bak]",
    "the tests holding TEXT as \"他のテストを検索\" lists them (paths relative to the program folder)",
    pmdev::AppKind::Core, {}, RunTestSearch);
