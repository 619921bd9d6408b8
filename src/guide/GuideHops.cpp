// The guide's hops: for every task and step, the controls that hop on the
// guide's timer. A table of data.
#include <algorithm>

#include "guide/GuideTable.h"

namespace pm {
namespace {

// Builds the table in two parts: rows written out one by one, then rows that several tasks share,
// appended by loops. A row holds the task, the step, the window's class name and the names of the
// controls that hop there. A task's rows are therefore not always together: task 8 has steps 1 and
// 3 in the list, while its step 2 is appended later. The names are plain strings, so the compiler
// won't notice when a control is renamed and its row is not.
std::vector<GuideHopRow> BuildHops() {
  std::vector<GuideHopRow> h = {
      {1, 0, "TForm1", {"bbBeginner"}},
      {2, 1, "TForm1", {"btPlayer"}},
      {2,
       2,
       "TForm4",
       {"edNewName", "cobNewYomi", "bbTouroku", "cobNewGakunen", "cobNewKumi", "cobNewKen", "cobNewSchName",
        "edNewBirth", "edNewPassWord", "btOK"}},
      {3, 1, "TForm1", {"btMondaiSentaku"}},
      {3, 2, "TForm2", {"ftvTestFolder", "flb1", "btOK"}},
      {4, 0, "TForm1", {"btPlayer", "btMondaiSentaku", "bbKakunin", "bbRensyuu"}},
      {8, 1, "TForm1", {"btEditor"}},
      {8, 3, "TFormEditor", {"tbtNew", "tbtSaveAs"}},
      {9, 1, "TForm1", {"btEditor"}},
      {9, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {9, 5, "TFormFolderSeiri", {"mdlb1", "mflb1", "btKakidasi"}},
      {10, 1, "TForm1", {"btEditor"}},
      {10,
       3,
       "TFormEditor",
       {"tbtINI", "tbtFolderSeiri", "tbtNew", "tbtOpen", "tbtSave", "tbtSaveAs", "tbtPara", "tbtRET",
        "tbtKaitou"}},
      {11, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {11, 2, "TForm1", {"bbYasumijikan"}},
      {11, 4, "TForm1", {"edTmSankaPoint", "bbTmSanka", "bbTmGame"}},
      {12, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {12, 2, "TForm1", {"bbYasumijikan"}},
      {12, 4, "TForm1", {"bbLgGame"}},
      {13, 1, "TForm1", {"btPlayer", "btKojinKiroku"}},
      {13, 2, "TForm1", {"bbYasumijikan"}},
      {14, 1, "TForm1", {"btEditor"}},
      {14, 3, "TFormEditor", {"tbtINI"}},
      {14, 4, "TFormEditorIni", {"btSansyou", "spbSansyou", "bbSelectIni", "bbLoadNowIni", "btOK"}},
      {15, 1, "TForm1", {"btEditor"}},
      {15, 3, "TFormEditor", {"tbtINI"}},
      {15, 5, "TFormEditorIni", {"cbZenkoku", "edMail", "btMousikomi", "edZenCode", "btOK"}},
      {16, 1, "TForm1", {"btPlayer", "bbtZenkoku"}},
      {16, 2, "TFormZenkoku", {"btCode"}},
      {16, 3, "TFormHenkouZenkokuInfo", {"rb1", "btOK"}},
      {17, 1, "TForm1", {"btEditor"}},
      {17, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {17, 5, "TFormFolderSeiri", {"btDownload"}},
      {17, 6, "TFormDownload", {"bbGetList", "TreeView1", "ListBox1", "btOK", "btClose"}},
      {17, 7, "TFormFolderSeiri", {"mflb1", "mflb2", "btTestImport"}},
      {17, 8, "TFormInputStr", {"Edit1", "btOK"}},
      {18, 1, "TForm1", {"btMondaiSentaku"}},
      {18, 2, "TForm2", {"bbTestDL"}},
      {18, 4, "TFormDownload", {"bbGetList", "TreeView1", "ListBox1", "btOK"}},
      {18, 5, "TFormInputStr", {"Edit1", "btOK"}},
      {19, 1, "TForm1", {"btEditor"}},
      {19, 3, "TFormEditor", {"tbtFolderSeiri"}},
      {19, 5, "TFormFolderSeiri", {"mdlb1", "mflb1", "mdlb2", "mflb2", "btTestExport"}},
      {19, 6, "TFormFolderSeiri", {"mflb1", "mflb2", "btUpload"}},
      {19, 7, "TFormUpload", {"Panel5", "Memo2"}},
      {19, 8, "TFormUpload", {"btOK", "btClose", "lboxTest", "Panel1"}},
  };
  // The password step always makes its box hop.
  for (int task : {8, 9, 10, 14, 15, 17, 19}) h.push_back({task, 2, "TFormPW", {"edPW"}});
  // Task 18 asks for the password one step later than the tasks above, because its step 2 is the
  // bbTestDL button on TForm2.
  h.push_back({18, 3, "TFormPW", {"edPW"}});
  // The explanation step of the mode tasks: the gauge, the navigation, the
  // answer box and the range (check-practice also its answer button).
  for (int task : {5, 6, 7}) {
    h.push_back({task, 1, "TForm1", {"btMondaiSentaku"}});
    h.push_back({task, 2, "TForm1", {"bbKakunin", "bbRensyuu"}});
    // The list is made afresh for each task, so the button added for task 7 can't reach the rows
    // of tasks 5 and 6: they get six names, task 7 gets seven.
    std::vector<std::string> explain = {"MyGauge1", "bbPrev",         "bbNext",
                                        "memoAns",  "udKakuninStart", "udKakuninEnd"};
    if (task == 7) explain.push_back("btRensyuuKotae");
    h.push_back({task, 3, "TForm1", explain});
  }
  return h;
}

}  // namespace

// The table is built on the first call and kept until the program ends. Callers share this one
// const vector, and since nothing adds to it after BuildHops returns, references and pointers to
// its rows stay valid. GuideEngine holds such a row pointer type between steps, so a table rebuilt
// or resized at run time would put that at risk.
const std::vector<GuideHopRow>& GuideHopTable() {
  static const std::vector<GuideHopRow> hops = BuildHops();
  return hops;
}

}  // namespace pm
