#pragma once
// "環境設定": the settings window. Seven pages of every setting, filled from
// a settings file (LoadSettingsForm) and written back (SaveSettingsForm),
// with the current input highlighted, colour previews, sample pictures and
// the items that do not apply greyed. OK checks and carries out the pages
// (SettingsConfirm.h); Cancel puts back the file shown at the opening.
#include <QDialog>
#include <map>
#include <string>
#include <vector>

#include "settings/window/SettingsForm.h"
#include "settings/window/SettingsWindowHost.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace pm {

class SpinButton;
class SettingsFileChoiceDialog;
class OutsideToolInputDialog;

// The picker an input calls for.
enum class InputKind {
  Text = 0,
  Number = 1,
  Font = 2,
  Program = 3,
  Folder = 4,
  Colour = 5,
  Picture = 6,
  StudentFolder = 7,
  TalkFolder = 8,
  TalkFile = 9,
  Date = 10,
  CommaList = 11,
  MapFile = 12,
  ReturnText = 13
};

// True when every bit of the item group applies: 1 always, 2 in teacher
// edit mode, 4 while the contest box is off.
bool IsItemGroupActive(int group, bool teacherEditMode, bool zenkokuChecked);

class SettingsWindow;
// The help line of every input (composed lines from the captions in place).
void SetSettingsHelpLines(SettingsWindow& form);

class SettingsWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SettingsWindow(SettingsWindowHost host, QWidget* parent = nullptr);
  ~SettingsWindow() override;

  // Shows the window modally: 1 after a completed OK, 2 otherwise.
  int ShowSettingsWindow();
  // The steps of a showing without the modal loop (the tools show the window
  // themselves).
  void PrepareShowing();

  bool LoadSettingsForm(const std::string& path);
  bool SaveSettingsForm(const std::string& path);

  // The pages as values, and back.
  PageValues Values() const;
  void ApplyValues(const PageValues& values);
  std::string ControlValue(const std::string& name) const;
  // One change of the control, as typing or clicking makes it (its handlers run).
  void SetControlValue(const std::string& name, const std::string& value);
  QWidget* Control(const std::string& name) const;
  InputKind KindOf(const QWidget* input) const;

  // Entering and leaving an input (also run by the focus events).
  void EnterInput(QWidget* input);
  void LeaveInput(QWidget* input);
  QWidget* CurrentInput() const { return currentInput_; }

  // The grey-out pass.
  void ColorItemLabels();
  // True when the label or check box with this caption is grey.
  bool IsCaptionGrey(const std::string& caption) const;
  void UpdateSettingsCaption(bool unconfirmed);
  void ShowColorPreview(QWidget* input);
  // The sample picture for the input (both pictures show their base first).
  void ShowSampleArea(QWidget* input);
  QImage SamplePicture(int page) const;  // 0: im1, 1: im2

  // Buttons and menus.
  void btCancelClick();  // refused while a participation code was obtained
  void btOKClick();
  void btGakunenClick();
  void sb4Click();
  void SpinCurrent(int direction);
  void bbSelectIniClick();
  // The chooser as bbSelectIniClick shows it: the current named file selected.
  SettingsFileChoiceDialog* PrepareChooser();
  void bbLoadNowIniClick();
  // After the chooser's OK: loads its selected file into the pages.
  void LoadChosenFile();
  void UpdateClassListStatus();
  void UpdateGameSummary();
  void SetPage(QWidget* page);

  // The pickers behind 参照 and the outside-tool list (SettingsPickers.cpp).
  void btSansyouClick();
  void bt6_AddClick();
  void bt6_EditClick();
  void bt6_DelClick();
  void bb6_UpClick();
  void bb6_DownClick();
  // A drop of the dragged entry over the entry `target` (-1: the empty area
  // below the entries).
  void DropToolEntry(int from, int target);
  void FitToolListWidth();
  OutsideToolInputDialog* InputTool();

  SettingsFileChoiceDialog* SelectIni();
  void SetSelectIni(SettingsFileChoiceDialog* chooser) { selectIni_ = chooser; }
  const SettingsWindowHost& Host() const { return host_; }
  SettingsFormContext FormContext() const;
  const std::string& FileAtShow() const { return fileAtShow_; }
  bool ZenkokuAtShow() const { return zenkokuAtShow_; }
  const std::string& CodeAtShow() const { return codeAtShow_; }
  const std::string& MailAtShow() const { return mailAtShow_; }

  // Published members that other windows read.
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* TabSheet4 = nullptr;
  QWidget* TabSheet5 = nullptr;
  QWidget* TabSheet6 = nullptr;
  QWidget* TabSheet7 = nullptr;
  QLabel* contestItemNumberLabel = nullptr;
  QCheckBox* contestTakingPartBox = nullptr;
  QListWidget* lbox6_5 = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;
  QPushButton* btSansyou = nullptr;
  SpinButton* spbSansyou = nullptr;
  QPushButton* bbSelectIni = nullptr;
  QPushButton* bbLoadNowIni = nullptr;
  QPushButton* sb4 = nullptr;
  QPushButton* contestEntryButton = nullptr;
  QPushButton* btGakunen = nullptr;
  QLabel* lbGakunen = nullptr;
  QLineEdit* edSelGame = nullptr;
  QWidget* pnSelGame = nullptr;
  QListWidget* clbSelGame = nullptr;
  QLabel* im1 = nullptr;
  QLabel* im2 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  // The request behind contestEntryButton; its Tag is 1 when a participation code
  // was obtained in this showing.
  ContestEntryRequest* Mousikomi() const { return mousikomi_; }
  int pnSelGameTag = 0;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class EditorIniPageBuilder;
  void BuildWindow();
  void BuildPages();
  void PageChanged();
  // The look of an input that is not entered; a colour input's text is
  // normalised first when `normalise` is set.
  void PaintPlain(QWidget* input, bool normalise = true);
  void RestorePreviousLook();
  bool ConfirmClose();  // the close rules of Cancel; false when refused
  void EnableInputButtons(QWidget* input);
  void ContestBoxClicked();

  SettingsWindowHost host_;
  std::map<std::string, InputKind> kinds_;
  std::vector<QWidget*> inputs_;
  QWidget* currentInput_ = nullptr;
  QWidget* previousInput_ = nullptr;
  std::string fileAtShow_;
  bool zenkokuAtShow_ = false;
  std::string codeAtShow_;
  std::string mailAtShow_;
  bool okRunning_ = false;
  bool resultSet_ = false;
  SettingsFileChoiceDialog* selectIni_ = nullptr;
  SettingsFileChoiceDialog* ownSelectIni_ = nullptr;
  OutsideToolInputDialog* inputTool_ = nullptr;
  ContestEntryRequest* mousikomi_ = nullptr;
  int draggedTool_ = -1;
};

}  // namespace pm
