#pragma once
// FuriganaFileCheckWindow: how a word is registered in the test's furigana file,
// with the choice to register a new reading ("ふりがなを変更する。") and the
// editor's two furigana options. The furigana assist shows it from its
// "ふりがなファイル表示" button and after its OK; the material-file command
// shows it for a word written at the caret (ShowFuriganaRegistration).
#include <QString>
#include <functional>
#include <string>

#include "editor/marks/FuriganaFile.h"
#include "foundation/controls/KeyPreviewDialog.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pm {

class EditorWindow;

class FuriganaFileCheckWindow : public KeyPreviewDialog {
  Q_OBJECT
 public:
  explicit FuriganaFileCheckWindow(QWidget* owner = nullptr);

  // What the look-up found (FindFuriganaEntry fills the window with it):
  // the file's name ("※指定されていません。" without a file), the word and
  // the registered reading.
  void Fill(const std::string& path, const std::string& word, const FuriganaLookup& lookup);
  // The reading in the file, or the new reading being typed.
  std::string RegisteredReading;
  // The text first shown in edReading.
  QString ShownReading;
  // Set before showing: whether the page may be edited (the change of the
  // reading is offered only then).
  bool CanEdit = true;
  // The editor's options "本文のふりがなを空白にする" and "ふりがなアシストで
  // 入力した語句は登録する": read when shown, written back when closed.
  std::function<std::pair<bool, bool>()> ReadOptions;
  std::function<void(bool addClear, bool autoAdd)> WriteOptions;
  // <F1>.
  std::function<void()> ShowHelp;

  // Shows the window modally; kModalOk only for a new reading to register.
  int Execute();
  void btOKClick();

  QLabel* lbMessage = nullptr;
  QLineEdit* edWord = nullptr;
  QLineEdit* edReading = nullptr;
  QLineEdit* edFileName = nullptr;
  QFrame* pnReading = nullptr;
  QCheckBox* cbNewReading = nullptr;
  QCheckBox* cbBlankRegisteredReading = nullptr;
  QCheckBox* cbRegisterTypedWords = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;
  void done(int result) override;

 private:
  void cbNewReadingClick();
};

// The registration window of the editor (made at its first use, owned by
// the editor), with the editor's furigana options wired to it.
FuriganaFileCheckWindow& FuriganaFileCheckOf(EditorWindow& editor);

// For a word of the editor's furigana file: the registration window; on its
// OK with "ふりがなを変更する。" the new reading is stored (a failure shows
// "ふりがなを変更できませんでした。"). False when the word is not in the file
// (nothing shown).
bool ShowFuriganaRegistration(EditorWindow& editor, const std::string& word);

}  // namespace pm
