#pragma once
// "定型文の設定" / "囲み記号の設定": the list window of the fixed phrases
// (Tag 1) and of the enclosure marks (Tag 2), with its entry dialog
// SetPhraseInputDialog ("定型文の追加" ... Tags 10, 11, 20, 21).
#include <string>
#include <vector>

#include "editor/marks/PhraseLists.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pm {

class SetPhraseInputDialog : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit SetPhraseInputDialog(QWidget* owner = nullptr);
  int Tag = 10;
  // For an edit: the entry whose parts fill the boxes.
  std::string EditedEntry;
  // After OK: the entry built from the boxes.
  std::string Entry;
  void btOKClick();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
};

class SetPhraseSettingsWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit SetPhraseSettingsWindow(QWidget* owner = nullptr);

  // 1 fixed phrases, 2 enclosure marks.
  int Tag = 1;
  int DragFromIndex = -1;
  // Sets up the window for a list: caption, label and entries.
  void Prepare(PhraseListKind kind, const std::vector<std::string>& entries);
  std::vector<std::string> Entries() const;
  void SetEntries(const std::vector<std::string>& entries);
  // The entry dialog's answer (set for tests and scripts; the real dialog
  // otherwise).
  SetPhraseInputDialog* InputDialog() const { return input_; }

  void bt10_AddClick();
  void bt10_EditClick();
  void bt10_DelClick();
  void bt10_SepaClick();
  void bb10_UpClick();
  void bb10_DownClick();
  // A drag from one row dropped on another (-1: outside the entries).
  void DropEntry(int from, int onto);
  void FitScrollExtent();

  QListWidget* lbox5_10 = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* bt10_Add = nullptr;
  QPushButton* bt10_Edit = nullptr;
  QPushButton* bt10_Del = nullptr;
  QPushButton* bt10_Sepa = nullptr;
  QPushButton* bb10_Up = nullptr;
  QPushButton* bb10_Down = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  PhraseListKind Kind() const {
    return Tag == 2 ? PhraseListKind::EnclosureMarks : PhraseListKind::FixedPhrases;
  }
  void Swap(int a, int b);
  SetPhraseInputDialog* input_ = nullptr;
};

}  // namespace pm
