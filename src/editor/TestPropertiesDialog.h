#pragma once
// TestPropertiesDialog "テストプロパティの設定": the modal dialog that edits every
// field of the edited test's property line. Each group of controls encodes
// its field into a hidden field text at every change, and the preview line
// `edPara` is rebuilt from them. The editor fills it (EditorWindow's
// tbtParaClick) and takes the fields back after OK.
#include <QDialog>
#include <QHash>
#include <functional>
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
  // the version: ed7_1 or ed7A_1).
  std::string FieldText(int field) const;
  QString FuriganaText() const;
  // The preview line (`edPara`).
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
  void cb1Click();
  void rb1_1Click();
  void rb3_1Click();
  void rb4_1Click();
  void rb5_1Click();
  void cob6_0Change();
  void cob7Change();
  void ud7AClick();
  void rb8_1Click();
  void rb9_1Click();
  void cob10_0Change();
  void cb11_0Click();
  void cb11_5Click();
  void edFuriFNChange();
  void bt4_3Click();
  void bt5_2Click();

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  void SetHints();
  void SetField(QLineEdit* field, const std::string& text);

  ParaDialogHost host_;
  bool decided_ = false;
  bool filling_ = false;
  QHash<QString, QWidget*> controls_;

 public:
  // Controls of the Part's table.
  QLineEdit *edDir = nullptr, *edFN = nullptr;
  QWidget* pn1 = nullptr;
  QRadioButton *rb1_1 = nullptr, *rb1_0 = nullptr, *rb1_2 = nullptr;
  QCheckBox* cb1 = nullptr;
  QWidget* pn7A = nullptr;
  QSpinBox* ud7A = nullptr;
  QRadioButton *rb3_0 = nullptr, *rb3_1 = nullptr;
  QSpinBox* ud3 = nullptr;
  QComboBox* cob3_2 = nullptr;
  QCheckBox* cb3_1 = nullptr;
  QRadioButton *rb4_0 = nullptr, *rb4_1 = nullptr;
  QSpinBox* ud4 = nullptr;
  QComboBox* cob4_2 = nullptr;
  QCheckBox* cb4_3 = nullptr;
  QLineEdit* edFuriFN = nullptr;
  QPushButton* bt4_3 = nullptr;
  QRadioButton *rb5_0 = nullptr, *rb5_1 = nullptr, *rb5_2 = nullptr;
  QComboBox* cob5_1 = nullptr;
  QLineEdit* ed5_2 = nullptr;
  QPushButton* bt5_2 = nullptr;
  QComboBox *cob6_0 = nullptr, *cob6_1 = nullptr, *cob6_2 = nullptr, *cob6_3 = nullptr;
  QComboBox* cob7 = nullptr;
  QWidget* pn7 = nullptr;
  QSpinBox *ud7_2 = nullptr, *ud7_3 = nullptr, *ud7_4 = nullptr;
  QRadioButton *rb8_0 = nullptr, *rb8_1 = nullptr;
  QComboBox* cob8 = nullptr;
  QRadioButton *rb9_0 = nullptr, *rb9_1 = nullptr;
  QSpinBox* ud9 = nullptr;
  QComboBox* cob9_2 = nullptr;
  QComboBox *cob10_0 = nullptr, *cob10_1 = nullptr;
  QCheckBox* cb11[7] = {};
  QComboBox* cobTestVersion = nullptr;
  QPushButton *btShowSozaiInfo = nullptr, *btOK = nullptr, *btCancel = nullptr, *btFN = nullptr;
  // The hidden field texts.
  QLineEdit *ed1 = nullptr, *ed2 = nullptr, *ed3 = nullptr, *ed4 = nullptr, *ed5 = nullptr, *ed6 = nullptr,
            *ed7_1 = nullptr, *ed7A_1 = nullptr, *ed8 = nullptr, *ed9 = nullptr, *ed10 = nullptr,
            *edPara = nullptr;
};

}  // namespace pm
