#pragma once
// TestPropertiesDialog "テストプロパティの設定": the modal dialog that edits every
// field of the edited test's property line. Each group of controls encodes
// its field into a hidden field text at every change, and the preview line
// `edPropertyLine` is rebuilt from them. The editor fills it (EditorWindow's
// tbtParaClick) and takes the fields back after OK.
#include <QDialog>
#include <QHash>
#include <QRect>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace pm {

struct ParaDialogHost {
  // Teacher edit mode is on.
  std::function<bool()> teacherEditMode = [] { return false; };
  // The current player's code (twenty "0" without one) and name.
  std::function<std::string()> currentPlayerCode = [] { return std::string(20, '0'); };
  std::function<std::string()> currentPlayerName = [] { return std::string(); };
  // The settings values the hints and defaults name.
  int formulaFontSize = 48, textFontSize = 24, maxPictureWidth = 400;
  int questionCountA = 10, questionCountB = 20, questionCountC = 30;
  int furiganaMode = 0;  // 0 both, 1 above only, 2 below only, 3 neither
  // The width of the main window's question picture (the largest width).
  int pictureAreaWidth = 999;
  // The main window's school years without "全学年".
  std::vector<std::string> schoolYears;
  // The caption of the main window's order box.
  std::string orderBoxCaption = "出題順序";
  // The furigana file dialog's answer (a path; empty when cancelled).
  std::function<std::string()> chooseFuriganaFile = [] { return std::string(); };
  // The player chooser (registration off): the chosen name, empty for none.
  std::function<std::string()> choosePlayer = [] { return std::string(); };
  // The material information window of the test.
  std::function<void()> showMaterialInfo = [] {};
  std::function<void()> showHelp = [] {};
};

class TestPropertiesDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TestPropertiesDialog(ParaDialogHost host, QWidget* parent = nullptr);

  ParaDialogHost& Host() { return host_; }

  // --- the fields -------------------------------------------------------------
  std::string ParaField0;
  std::string ParaClassCodes[3];
  int ParaCreatorClass = 0;
  std::string ParaFormatChanges = "0";
  std::string ParaAllCount = "0", ParaAnswerableCount = "0";
  unsigned ParaStatus = 0;
  std::string ParaSavePlace;
  bool ParaIsNewTest = true;

  // The hidden field texts: index 1 to 10 for fields 1 to 10 (field 6 by
  // the version: edAnswerFrameField or edQuestionCountField).
  std::string FieldText(int field) const;
  QString FuriganaText() const;
  // The preview line (`edPropertyLine`).
  QString PreviewLine() const;

  // --- the controls by name (for drivers and tests) ---------------------------
  QWidget* Control(const QString& name) const;
  // A user's change of a control: check boxes and radio buttons 0 or 1,
  // combo boxes by index, spin boxes and edits by text. False when unknown.
  bool SetControl(const QString& name, const QString& value);

  // --- filling and showing -------------------------------------------------------
  // The version list (`cobTestVersion`) as the code sets it.
  void SetTestVersion(int version);
  int TestVersion() const;
  void ShowQuestionCountPanel(bool shown);
  // The controls of a field set from a stored line's field (the decode); the
  // encoders run except for fields 1 and 6, which keep their text.
  void DecodeFields(const std::vector<std::string>& fields);
  // The defaults of a new test; questions: the page's question count.
  void Reset(int questions);
  void SetPlace(const std::string& folder, const std::string& name);
  // The showing's part that does not depend on the window appearing: the
  // caption, the hints from the settings, the edit right and the counts.
  void Prepare(bool newTest, int all, int answerable, unsigned status);
  void BuildPropertyLine();
  // OK's check: the dialog closes only for a valid line.
  void btOKClick();
  bool Decided() const { return decided_; }

  // --- the encoders --------------------------------------------------------------
  void EncodeEditorPlayer();
  void EncodeEditRights();
  void EncodeQuestionFont();
  void EncodePictureAndFurigana();
  void EncodeTarget();
  void EncodeCountAndOrder();
  void EncodeAnswerFrames();
  void EncodeQuestionCount();
  void EncodeChoiceMarks();
  void EncodeAnswerBox();
  void EncodeJudging();
  void EncodeFormatChangeField();
  void SortingFormatToggled();
  void FuriganaFileEdited();
  void ChooseFuriganaFile();
  void ChooseTargetPlayer();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  // The steps of FormCreate, one group box or job each.
  void BuildPlaceAndRights();
  void BuildQuestionDisplay();
  void BuildTargetAndOrder();
  void BuildAnswerGroups();
  void BuildJudgingAndFormat();
  void BuildButtonsAndFields();
  void ConnectEncoders();
  // A control registered under its object name (for Control() and the
  // hints), and the makers of each kind of control that register theirs.
  QWidget* Register(QWidget* w, const char* name);
  QGroupBox* AddGroup(const char* title, QRect r);
  QLabel* AddLabel(QWidget* in, const char* name, const char* text, QRect r);
  QRadioButton* AddRadio(QWidget* in, const char* name, const char* text, QRect r);
  QCheckBox* AddCheck(QWidget* in, const char* name, const char* text, QRect r);
  QComboBox* AddCombo(QWidget* in, const char* name, std::initializer_list<const char*> items, QRect r);
  QSpinBox* AddSpin(QWidget* in, const char* name, int low, int high, QRect r);
  QLineEdit* AddHiddenField(const char* name);
  void SetHints();
  void SetField(QLineEdit* field, const std::string& text);

  ParaDialogHost host_;
  bool decided_ = false;
  bool filling_ = false;
  QHash<QString, QWidget*> controls_;

 public:
  // The controls, named for what they hold; each keeps the form's object
  // name (docs/GLOSSARY.md lists both), which Control() and the hints use.
  QLineEdit *edDir = nullptr, *edFN = nullptr;
  QWidget* pnEditRights = nullptr;
  QRadioButton *rbTeacherEdits = nullptr, *rbAnyoneEdits = nullptr, *rbOtherCreator = nullptr;
  QCheckBox* cbCurrentPlayerOnly = nullptr;
  QWidget* pnQuestionCount = nullptr;
  QSpinBox* udQuestionCount = nullptr;
  QRadioButton *rbStandardFontSize = nullptr, *rbOwnFontSize = nullptr;
  QSpinBox* udFontSize = nullptr;
  QComboBox* cobQuestionLayout = nullptr;
  QCheckBox* cbNoCalculation = nullptr;
  QRadioButton *rbStandardPictureWidth = nullptr, *rbOwnPictureWidth = nullptr;
  QSpinBox* udPictureWidth = nullptr;
  QComboBox* cobFuriganaDisplay = nullptr;
  QCheckBox* cbPicLockAsTestMode = nullptr;
  QLineEdit* edFuriganaFile = nullptr;
  QPushButton* btFuriganaFile = nullptr;
  QRadioButton *rbAnyYear = nullptr, *rbSchoolYear = nullptr, *rbOnePlayer = nullptr;
  QComboBox* cobSchoolYear = nullptr;
  QLineEdit* edTargetPlayer = nullptr;
  QPushButton* btTargetPlayer = nullptr;
  QComboBox *cobQuestionCount = nullptr, *cobQuestionOrder = nullptr, *cobTestOnWrong = nullptr,
            *cobItemsOnWrong = nullptr;
  QComboBox* cobAnswerFrames = nullptr;
  QWidget* pnFrameRange = nullptr;
  QSpinBox *udFrameFrom = nullptr, *udFrameTo = nullptr, *udHintLetters = nullptr;
  QRadioButton *rbNoChoiceMarks = nullptr, *rbChoiceMarks = nullptr;
  QComboBox* cobChoiceMarks = nullptr;
  QRadioButton *rbStandardAnswerSize = nullptr, *rbOwnAnswerSize = nullptr;
  QSpinBox* udAnswerSize = nullptr;
  QComboBox* cobAnswerConversion = nullptr;
  QComboBox *cobIgnoredChars = nullptr, *cobMatchCase = nullptr;
  QCheckBox* cbFormatChanges[7] = {};
  QComboBox* cobTestVersion = nullptr;
  QPushButton *btMaterialInfo = nullptr, *btOK = nullptr, *btCancel = nullptr, *btFN = nullptr;
  // The hidden field texts.
  QLineEdit *edVersionField = nullptr, *edEditorField = nullptr, *edQuestionFontField = nullptr,
            *edPictureField = nullptr, *edTargetField = nullptr, *edCountOrderField = nullptr,
            *edAnswerFrameField = nullptr, *edQuestionCountField = nullptr, *edChoiceMarkField = nullptr,
            *edAnswerBoxField = nullptr, *edJudgingField = nullptr, *edPropertyLine = nullptr;
};

}  // namespace pm
