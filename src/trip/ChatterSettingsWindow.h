#pragma once
// "世界一周　おしゃべり設定": the chatter files, sizes, speed and frequency of
// the world-trip map's chatter balloons, for the main character and for the
// mascot vu. The window only holds the values; FillTalkSettings and
// ApplyTalkSettings move them between the window and the chatter (the
// world-trip page's "設定" button, btTalkClick).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "foundation/controls/KeyPreviewDialog.h"
#include "foundation/controls/SmallControls.h"
#include "trip/Chatter.h"

namespace pm {

class OpenFileDialog;

// A number edit with its up-down (edFS/udFS ...): the up-down steps the
// edit's number inside its range and puts the caret at the end.
struct TalkNumber {
  QLineEdit* ed = nullptr;
  SpinButton* ud = nullptr;
  int min = 0, max = 0;
  int position = 0;  // the last number the edit held
  // The up-down's position: the edit's number kept inside the range.
  int Position() const;
  void SetPosition(int value);
  // The edit's text read as a whole number; false when it is none.
  bool Number(int& value) const;
};

class ChatterSettingsWindow : public KeyPreviewDialog {
 public:
  struct Host {
    std::function<ChatterPlaces()> places;  // folders and standard files
    std::function<bool()> teacherEditMode;  // the open dialog's folder controls
    std::function<void()> checkOpenTestExists;
    std::function<void()> showHelp;
  };
  explicit ChatterSettingsWindow(Host host, QWidget* parent = nullptr);

  // Main character ("メインキャラ").
  QCheckBox* cbHyouji;
  QLineEdit* edFN;
  QPushButton* btOpen;
  TalkNumber Load, FS, W, D;  // edLoad/udLoad, edFS/udFS, edW/udW, edD/udD
  QCheckBox* cbAnsColor;
  QCheckBox* cbMondai;
  // Mascot ("vu").
  QLineEdit* edFNR;
  QPushButton* btOpenR;
  TalkNumber LoadR, FSR, WR, T, J;  // edLoadR/udLoadR, edFSR/udFSR, edWR/udWR, edT/udT, edJ/udJ
  QCheckBox* cbAnsColorR;
  QLabel* lbNote;
  QPushButton* btOK;
  QPushButton* btCancel;
  OpenFileDialog* MyOpenDialog1;

  // The range checks in their order; the first edit out of range (or not a
  // number) gets the focus and the range message, and the window stays open.
  void btOKClick();
  void btOpenClick(bool mascot);
  // The edits in the order of the range checks.
  std::vector<TalkNumber*> CheckOrder();

 protected:
  bool FormKey(QKeyEvent* event, QObject* target) override;
  void FormShow() override;

 private:
  void MakeNumber(TalkNumber& n, QWidget* parent, const char* edit, const char* upDown, int min, int max,
                  const QString& hint);
  Host host_;
};

// btTalkClick's fill: the window takes the chatter's values (the file edits
// their kept texts, blank when the chatter has no file).
void FillTalkSettings(ChatterSettingsWindow& form, const ChatterBalloons& chatter);
// And at OK: the chatter takes the window's values; both file edits are
// trimmed and resolved (ResolveChatterFilePath).
void ApplyTalkSettings(const ChatterSettingsWindow& form, ChatterBalloons& chatter);

}  // namespace pm
