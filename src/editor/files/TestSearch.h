#pragma once
// The search of the tests of the test folder and the work-in-progress
// folder, with their sub-folders, for a text ("他のテストを検索").
#include <functional>
#include <string>
#include <vector>

namespace pm {

struct TestSearchRequest {
  std::string programFolder;                     // without a trailing "/"
  std::string testsFolder;                       // "…/テスト"
  std::string wipFolder;                         // "…/作りかけテスト"
  bool testFolder = true, wipFolderToo = false;  // the folder boxes
  bool txt = true, bak = false;                  // the file boxes
  std::string text;                              // as typed
};

enum class TestSearchRefusal { None, NoFolder, NoFile, EmptyText };

// The refusal of a request before anything is read: no folder box, no file
// box ("検索するフォルダを選択して下さい。", "検索するファイルを選択して
// 下さい。"), or a text that is blank after trimming (nothing happens).
TestSearchRefusal CheckTestSearch(const TestSearchRequest& request);
std::string TestSearchRefusalText(TestSearchRefusal refusal);

// The result lines: per folder (the test folder first) the tests whose text
// (unscrambled) holds the text exactly as typed, as paths relative to the
// program folder in listing order (files by name, sub-folders where they
// are met), or the folder's no-hit line. A file that reads as empty is kept.
// progress(done, total) after each file with content.
std::vector<std::string> SearchTests(const TestSearchRequest& request,
                                     const std::function<void(int done, int total)>& progress = {});

// The full path of a result line, or empty for a line that names neither
// folder (the no-hit lines).
std::string TestSearchLinePath(const TestSearchRequest& request, const std::string& line);

}  // namespace pm
