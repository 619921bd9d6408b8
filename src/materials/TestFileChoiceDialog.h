#pragma once
// "テストの選択": asks which file of a pair line is meant, showing both names
// with their creation and update times. The first radio always stands for
// the first name of the pair, whatever its caption says of the dates.
#include <QDialog>
#include <functional>
#include <string>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pm {

class TestFileChoiceDialog : public QDialog {
 public:
  explicit TestFileChoiceDialog(QWidget* owner = nullptr);

  QLabel* promptLabel = nullptr;
  QRadioButton *firstTestRadio = nullptr, *secondTestRadio = nullptr;
  QFrame *firstNamePanel = nullptr, *secondNamePanel = nullptr;
  QLineEdit *firstNameEdit = nullptr, *secondNameEdit = nullptr;
  QLabel *firstDatesLabel = nullptr, *secondDatesLabel = nullptr;
  QPushButton *btOK = nullptr, *btCancel = nullptr;

  // Set by the caller before showing; read after OK.
  std::string ChoiceNames[2];
  std::string ChoiceFolders[2];  // with a trailing "/"
  int ChoiceIndex = 0;           // in: 1 preselects the second; out: 0 or 1

  // Fills the boxes, the radios and the date labels (run by each showing).
  void FormShow();
  void choiceRadioClick();
  void btOKClick();
  void btCancelClick();
  // The main window's key-up handler, passed on.
  std::function<void(QKeyEvent*)> MainKeyUp;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool HandleKey(QKeyEvent* event);
};

// The label text of a file: " 【作成日時】yy/mm/dd hh:nn:ss 【更新日時】…", or
// the empty text when the file is not found.
std::string ChoiceDateText(const std::string& path);

// Answers the dialog in drivers and tests: called after the dialog was
// filled instead of running it; returns the modal result (QDialog::Accepted
// or Rejected) after acting on the dialog. Unset: the dialog runs.
std::function<int(TestFileChoiceDialog&)>& ChooseTestHook();

// Runs the dialog (or its hook) for a pair; true with the chosen index.
bool ChooseFromPair(QWidget* owner, const std::string names[2], const std::string folders[2], int& index,
                    const std::function<void(QKeyEvent*)>& mainKeyUp = {});

}  // namespace pm
