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

  QLabel* lbHeadingOrLeft = nullptr;
  QLabel* lbContentOrRight = nullptr;
  QLineEdit* edHeadingOrLeft = nullptr;
  QLineEdit* edContentOrRight = nullptr;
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

  void btAddClick();
  void btEditClick();
  void btDeleteClick();
  void btSeparatorClick();
  void bbUpClick();
  void bbDownClick();
  // A drag from one row dropped on another (-1: outside the entries).
  void DropEntry(int from, int onto);
  void FitScrollExtent();

  QListWidget* lboxEntries = nullptr;
  QLabel* lbNote = nullptr;
  QPushButton* btAdd = nullptr;
  QPushButton* btEdit = nullptr;
  QPushButton* btDelete = nullptr;
  QPushButton* btSeparator = nullptr;
  QPushButton* bbUp = nullptr;
  QPushButton* bbDown = nullptr;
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
