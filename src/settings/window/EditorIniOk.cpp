// The OK of the settings window and the named settings files: the checks in
// their order, the confirmation, and what a confirmed OK carries out.
#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "foundation/platform/Messages.h"
#include "settings/window/SettingsConfirm.h"
#include "settings/window/SettingsFileChoiceDialog.h"
#include "settings/window/SettingsWindow.h"

namespace pm {
namespace {

// Runs events for a while without blocking the window.
void PauseWithEvents(int milliseconds) {
  // The nested loop still delivers input, so another OK can arrive during the pause; okRunning_
  // turns it away.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

// No file is deleted or written until the confirmation is answered yes, and an earlier return
// leaves the window open. After the yes the order matters: deletions, choice of the target file,
// save, and then the host's callbacks that apply the result.
void SettingsWindow::btOKClick() {
  // A second OK (a key repeat of <F4>) while one runs is ignored.
  if (okRunning_) return;
  okRunning_ = true;
  // Clears the flag on whichever return is taken. It refers to a member, so the window must
  // outlive this call.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{okRunning_};

  PageValues values = Values();
  ConfirmContext context;
  context.picturesSoundsFolder = host_.picturesSoundsFolder;
  context.testsFolder = host_.testsFolder;
  context.mapFilesFolder = host_.mapFilesFolder;
  context.server = host_.serverFlag ? host_.serverFlag() : true;
  context.today = FormContext().today;
  const std::vector<ConfirmFinding> findings = CheckSettingsPages(values, context);
  // The check may change ed4_41 in values. The input is then set to 0 before the boxes appear,
  // even if a finding stops the OK.
  if (values["ed4_41"] != ControlValue("ed4_41")) qobject_cast<QLineEdit*>(Control("ed4_41"))->setText("0");
  for (const ConfirmFinding& f : findings) {
    if (f.conversion)
      ShowFatal(f.message);
    else
      ShowMessage(MsgKind::Warning, f.message, MsgButtons::Ok, Beep::Information);
    // A finding that does not stop is shown and the loop goes on to the next one, so several boxes
    // can follow each other.
    if (f.stops) return;
  }
  // 9. Participation changed.
  if (contestTakingPartBox->isChecked() != zenkokuAtShow_) {
    PlayBeep(Beep::Warning);
    // The beep sounds for a change in either direction, but the question is asked only when
    // participation was switched off.
    if (!contestTakingPartBox->isChecked() && ShowMessage(MsgKind::Confirmation, kContestOffQuestion,
                                                          MsgButtons::YesNo, Beep::None) != MsgResult::Yes)
      return;
  }
  // 10. Confirmation.
  const std::string current =
      host_.currentSettingsFile ? host_.currentSettingsFile() : host_.standardSettingsFile;
  // SelectIni is called only if one of the two members is set; otherwise no change to the standard
  // file is pending.
  const bool changeToNow = (selectIni_ || ownSelectIni_) && SelectIni()->ChangeToNow();
  if (!AskYesNo(ConfirmationText(current, host_.standardSettingsFile, changeToNow,
                                 bbLoadNowIni->text().toStdString())))
    return;
  // 11. Carry out.
  for (const auto& [box, files] : RestTimeDeletions()) {
    if (ControlValue(box) != "1") continue;
    for (const std::string& name : files) {
      // With the error code overload a file that does not exist or cannot be removed raises no
      // exception, and the OK goes on.
      std::error_code ec;
      std::filesystem::remove(std::filesystem::u8path(host_.restTimeFolder + name), ec);
    }
  }
  std::string target = current;
  if (changeToNow) {
    // A pending change sends the inputs to the standard file instead of the current one, and the
    // host learns the new name before the save.
    target = host_.standardSettingsFile;
    if (host_.setCurrentSettingsFile) host_.setCurrentSettingsFile(target);
  }
  // A failed write has shown its box; nothing of it is applied and the
  // window stays open with the inputs as typed.
  if (!SaveSettingsForm(target)) return;
  if (ControlValue("cbP") == "1") {
    if (host_.closeLeagueSeason) host_.closeLeagueSeason();
    if (host_.showLeagueStandings) host_.showLeagueStandings();
  }
  if (host_.loadSettings) host_.loadSettings();
  const bool participation = contestTakingPartBox->isChecked();
  // Tag 1 means a request was accepted during this showing, so the contest data is passed on even
  // if code and mail look unchanged.
  if ((!zenkokuAtShow_ && participation) || mousikomi_->Tag() == 1 ||
      ControlValue("edZenCode") != codeAtShow_ || ControlValue("edMail") != mailAtShow_) {
    // The separators are dropped: "1234-5678" is passed on as "12345678", the form in which
    // MousikomiValues holds the code in effect.
    std::string code;
    for (char c : ControlValue("edZenCode"))
      if (c != '-') code += c;
    if (host_.setContestData) host_.setContestData(participation, code, ControlValue("edMail"));
  }
  if (host_.zenkokuRegisterPlayer) {
    host_.zenkokuRegisterPlayer(0);
    PauseWithEvents(300);
    host_.zenkokuRegisterPlayer(2);
  }
  if (host_.updateZenkokuButton) host_.updateZenkokuButton();
  // Set before done, so that code run by the closing already finds the result marked.
  resultSet_ = true;
  done(1);
}

void SettingsWindow::bbSelectIniClick() {
  if (PrepareChooser()->exec() != 1) return;
  LoadChosenFile();
}

// The callbacks are set anew at each opening. Refresh gets an empty name when the current file is
// the standard one, compared without regard to case, and otherwise the bare name:
// "D:/x/class1.ini" becomes "class1.ini".
SettingsFileChoiceDialog* SettingsWindow::PrepareChooser() {
  SettingsFileChoiceDialog* chooser = SelectIni();
  chooser->saveSettingsForm = [this](const std::string& path) { return SaveSettingsForm(path); };
  chooser->mainKeyUp = host_.mainKeyUp;
  const std::string current = host_.currentSettingsFile ? host_.currentSettingsFile() : std::string();
  const bool standard = QString::fromStdString(current).compare(
                            QString::fromStdString(host_.standardSettingsFile), Qt::CaseInsensitive) == 0;
  chooser->Refresh(standard ? std::string()
                            : QFileInfo(QString::fromStdString(current)).fileName().toStdString());
  const std::string selected = chooser->SelectedFile();
  // Read after Refresh, so the edit shows the selection as the refreshed chooser has it.
  chooser->edFN->setText(QFileInfo(QString::fromStdString(selected)).fileName());
  return chooser;
}

void SettingsWindow::LoadChosenFile() {
  const std::string file = SelectIni()->SelectedFile();
  // An empty selection or a failed load returns before the host's current file changes, so that
  // name does not run ahead of the inputs shown.
  if (file.empty() || !LoadSettingsForm(file)) return;
  if (host_.setCurrentSettingsFile) host_.setCurrentSettingsFile(file);
  UpdateSettingsCaption(true);
}

void SettingsWindow::bbLoadNowIniClick() {
  if (!AskYesNo(
          "標準の環境設定に戻します。いいですか。\r\n\r\n※環境設定フォームを［OK］で閉じると確定します。"))
    return;
  if (!LoadSettingsForm(host_.standardSettingsFile)) return;
  if (host_.setCurrentSettingsFile) host_.setCurrentSettingsFile(host_.standardSettingsFile);
  // The standard file is current now, so a change still pending in the chooser has nothing left to
  // do; the next OK saves to the current file.
  SelectIni()->ClearChangeToNow();
  UpdateSettingsCaption(true);
}

}  // namespace pm
