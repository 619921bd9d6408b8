#pragma once
// The print window "プリント印刷": question range, random order and count,
// copies of the test and answer sheets, answer format, layout, picture
// reduction and printer; preview and print from it.
#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "testrun/worksheet/WorksheetPages.h"
#include "testrun/worksheet/print/PrintPreviewWindow.h"
#include "testrun/worksheet/print/PrintSettingsFile.h"
#include "testrun/worksheet/print/WorksheetPrinter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace pm {

class WorksheetPrintWindow : public QDialog {
  Q_OBJECT
 public:
  explicit WorksheetPrintWindow(QWidget* owner = nullptr);

  // Up-down boxes stand for the edit and its up-down pair (ed1/firstQuestionSpin …).
  QSpinBox* firstQuestionSpin = nullptr;
  QSpinBox* lastQuestionSpin = nullptr;
  QPushButton* btRangeDefault = nullptr;
  QCheckBox* cbRandom = nullptr;
  QLabel* lbRandom = nullptr;
  QSpinBox* udRandom = nullptr;
  QPushButton* btRandom = nullptr;
  QSpinBox* udTest = nullptr;
  QSpinBox* udAns = nullptr;
  QCheckBox* cbUnderLine = nullptr;
  QCheckBox* cbNumbering = nullptr;
  QCheckBox* cbExplanation = nullptr;
  QSpinBox* udFontSize = nullptr;
  QSpinBox* udLineSpacing = nullptr;
  QSpinBox* udWide = nullptr;
  QCheckBox* cbDelRet = nullptr;
  QRadioButton* rbResizeBySize = nullptr;
  QRadioButton* rbResizeByPercent = nullptr;
  QSpinBox* udParamA = nullptr;
  QSpinBox* udParamB = nullptr;
  QWidget* pnResizeByPercent = nullptr;
  QSpinBox* udParamC = nullptr;
  QComboBox* printerCombo = nullptr;
  QPushButton* btSetUp = nullptr;
  QPushButton* btPreview = nullptr;
  QPushButton* btOK = nullptr;
  QPushButton* btCancel = nullptr;

  // What printing needs of the main window.
  WorksheetSource source;
  WorksheetContext* context = nullptr;
  std::string settingsFile;  // PrintSettingsFilePath of the installation
  bool mayPrint = true;      // IsPrintServer
  std::function<std::string()> currentPlayerName;
  std::function<std::string()> pdfFileName;               // asked when printing to a PDF file
  std::function<void(PrintPreviewWindow&)> previewShown;  // tests: instead of exec()
  // The printer's own dialog of btSetUp; tests answer it (true: OK).
  std::function<bool(QtPrintTarget&)> printDialog;
  // <F1> and the key releases that go on to the main window.
  std::function<void()> ShowHelp;
  std::function<void(QKeyEvent*)> MainKeyUp;

  // The main window's test opening: the range of a test of n questions.
  void SetQuestionCount(int n);
  void firstQuestionSpinExit();
  void ed2Exit();
  void UpdateRandomMaximum();
  void LoadPrintSettings(const std::string& name);
  void SavePrintSettings(const std::string& name);
  PrintOptions Options() const;
  void btPreviewClick();
  void btOKClick();
  bool Busy() const { return busy_; }
  void SetBusy(bool busy) { busy_ = busy; }
  // Reads the printer list again, keeping the chosen printer where it is
  // still there, else the default one. The list is read at every showing
  // and at the first need of the chosen printer, never before: reading it
  // loads the print device.
  void RefreshPrinters();
  // Chooses `name` in the list, or the default printer where it is not there.
  void ChoosePrinter(const QString& name);
  // The printer chosen in the list (the list read first if it has not been).
  QString ChosenPrinter();
  void btSetUpClick();
  // The set-up chosen for that printer, invalid when none was.
  PrinterSetup SetupOf(const QString& printerName) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  bool CopiesGiven();
  PageImages pages_;
  std::vector<std::string> items_;
  // The random draws of this showing of the window: a preview and the
  // print after it show the same values.
  WorksheetDraws draws_;
  std::map<QString, PrinterSetup> setups_;
  bool printersRead_ = false;
  // A player's printer loaded before the list was first read, chosen then.
  QString wantedPrinter_;
  bool busy_ = false;
  bool resultSet_ = false;
};

}  // namespace pm
