#pragma once
// "テスト素材の記述を修正": corrects the missing material names of one test
// one by one. Each "◆NG◆" name of the test is listed with its kind's folder
// ("◆NG◆画像\sub\cat.jpg"); a material file found by a search over the
// material folder is applied to it (" ==> 画像\new\cat.jpg"), and OK hands
// the applied lines back to the material manager, which rewrites the test.
#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "settings/DataPaths.h"

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace pm {

class PaneList;

// The modal result of "No" to the closing question (OK is Accepted, Cancel
// Rejected).
inline constexpr int kCorrectTestNo = 7;

class TestMaterialFixDialog : public QDialog {
 public:
  explicit TestMaterialFixDialog(DataPaths paths, QWidget* owner = nullptr);

  QPlainTextEdit* introText = nullptr;
  QLabel *lbTest = nullptr, *missingNamesCaption = nullptr, *candidatesCaption = nullptr,
         *searchCaption = nullptr, *searchSubCaption = nullptr;
  QLineEdit *edTest = nullptr, *edSearch = nullptr;
  PaneList *missingNamesList = nullptr, *candidatesList = nullptr;
  QPushButton *btSearch = nullptr, *btApply = nullptr, *btOK = nullptr, *btCancel = nullptr;

  // Fills the dialog for a test: its path shown in edTest and its missing
  // names ("◆NG◆" + kind folder + "\" + name); the first line becomes
  // current and fills the search box.
  void Prepare(const std::string& shownTest, const std::vector<std::string>& missing);
  void missingNamesListClick();
  void btSearchClick();
  void btApplyClick();
  void btOKClick();
  void btCancelClick();
  // The result the dialog closed with (-1 while it is open).
  int ModalResult() const { return modalResult_; }

  // The progress message over the material list (empty text closes it).
  std::function<void(const std::string& text)> ProgressHook;
  std::function<void()> showHelp;
  std::function<void(QKeyEvent*)> mainKeyUp;

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleKey(QKeyEvent* event);
  // The closing check of OK; true when the dialog may close, with the
  // result it closes with.
  bool MayCloseWithOK(int& result);
  QString MissingNamesCaptionHead() const;

  DataPaths paths_;
  int modalResult_ = -1;
};

// The parts of a line of missingNamesList: the written name with its kind folder but
// without the mark ("画像\sub\cat.jpg"), and the applied material (empty
// when none).
std::string CorrectLineName(const std::string& line);
std::string CorrectLineMaterial(const std::string& line);
// What a search finds: the material files (below the material folder, with
// sub-folders, full paths) whose full path holds the text, relative to the
// material folder with "\"; an empty text finds nothing. Progress at each
// find: the file's place in the list and the number of files.
std::vector<std::string> SearchMaterialFiles(const DataPaths& paths, const std::string& text,
                                             const std::function<void(int at, int total)>& progress = {});

// Answers the dialog in drivers and tests: called after the dialog was
// filled instead of running it; returns the modal result after acting on
// the dialog. Unset: the dialog runs.
std::function<int(TestMaterialFixDialog&)>& CorrectTestHook();

}  // namespace pm
