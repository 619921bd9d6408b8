#pragma once
// "環境設定ファイルの読み込みと保存": the chooser of named settings files
// ("*.ini" beside the standard file). The settings window's pages are saved
// under a name here, files are deleted, and one is chosen to be loaded.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pm {

class RichEditMargin;

class SettingsFileChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  explicit SettingsFileChoiceDialog(const std::string& standardSettingsFile, QWidget* parent = nullptr);

  // Writes the settings window's pages into a file (SaveSettingsForm).
  std::function<bool(const std::string& path)> saveSettingsForm;
  std::function<void(QKeyEvent*)> mainKeyUp;
  std::function<void()> showHelp;

  bool ChangeToNow() const;
  void ClearChangeToNow();
  // The folder of the files, without a trailing "/".
  const std::string& Folder() const { return folder_; }
  // Reads the list again; selects `name` (file name without folder) when given.
  void Refresh(const std::string& name = {});
  // The selected file with its folder, or empty.
  std::string SelectedFile() const;
  void Select(const std::string& name);

  void bbSaveClick();
  void bbDeleteClick();

  RichEditMargin* RichEditMargin1 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edFN = nullptr;
  QPushButton* bbSave = nullptr;
  QListWidget* flb1 = nullptr;
  QPushButton* bbDelete = nullptr;
  QCheckBox* cbChangeToNow = nullptr;
  RichEditMargin* RichEditMargin2 = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  std::string folder_;
  bool cancelled_ = false;
};

}  // namespace pm
