/*
 * Decides when teacher rights are on and when a typed password may be reused. AskEditPassword
 * tries the kept password first, then the password window. ToggleTeacherEditMode calls it in
 * TeacherOnly mode with the kept password set aside, and puts that password back unless the
 * teacher password was accepted. The flag and the kept password belong to the host, so both
 * pointers must be set before these methods run.
 */
#include "workstate/EditModes.h"

#include <QString>

#include "foundation/platform/Messages.h"

namespace pm {

EditModeSwitch::EditModeSwitch(EditModeHost host) : host_(std::move(host)) {}

// Overwrites the kept password at once as well, so a call made later in the run also forgets what
// was kept.
void EditModeSwitch::SetForgottenPassword(const std::string& value) {
  forgotten_ = value;
  *host_.keptEditPassword = value;
}

bool EditModeSwitch::AskEditPassword(PasswordResult& result, PasswordMode mode) {
  result = PasswordResult::Cancelled;
  bool& teacher = *host_.teacherEditMode;
  const bool before = teacher;
  const std::string teacherPw = host_.teacherPassword ? host_.teacherPassword() : std::string();
  const std::string studentPw = host_.studentPassword ? host_.studentPassword() : std::string();

  // A kept password is used only while the box is ticked and the last OK
  // was given with the box ticked.
  if (KeepTicked() && keptValid_) {
    if (*host_.keptEditPassword == teacherPw) {
      result = PasswordResult::Valid;
      teacher = true;
    } else if (mode == PasswordMode::Either && *host_.keptEditPassword == studentPw) {
      // A kept student password is also Valid but turns the flag off, so a valid answer can end
      // teacher edit mode.
      result = PasswordResult::Valid;
      teacher = false;
    }
  }
  if (result == PasswordResult::Cancelled) {
    const std::string prompt =
        std::string(mode == PasswordMode::TeacherOnly ? "先生用" : "") + "編集パスワードを入力して下さい。";
    Guide({18}, 3);
    Guide(kEditorGuideTasks, 2);
    std::string typed;
    bool keep = KeepTicked();
    if (host_.runPasswordWindow && host_.runPasswordWindow("編集パスワード入力", prompt, typed, keep)) {
      // Unticking may run the click handler, which puts the forgotten value back; the typed
      // password is therefore stored only after this call.
      SetKeep(keep);
      keptValid_ = keep;
      // The teacher password first: equal passwords give teacher edit mode.
      if (typed == teacherPw || typed == studentPw) {
        result = PasswordResult::Valid;
        // The student password is Valid in TeacherOnly mode too, with the flag off. That is why
        // ToggleTeacherEditMode tests the flag besides the result.
        teacher = typed == teacherPw;
        if (keep) *host_.keptEditPassword = typed;
      } else {
        result = PasswordResult::Wrong;
      }
    }
  }
  // Reports a change, not success: the teacher password given while the flag is already on returns
  // false with a Valid result.
  if (result == PasswordResult::Valid) return teacher != before;
  Guide({18}, 2);
  Guide(kEditorGuideTasks, 1);
  return false;
}

void EditModeSwitch::ToggleTeacherEditMode(int reportFailure) {
  bool& teacher = *host_.teacherEditMode;
  if (teacher) {
    if (AskYesNo("先生用編集モードを解除します。いいですか。")) {
      if (host_.releaseTeacherEditMode)
        host_.releaseTeacherEditMode();
      else
        teacher = false;
    }
    return;
  }
  if (!AskYesNo("先生用編集モードにします。いいですか。")) return;

  // The password window always shows here: the kept password is set aside.
  const std::string kept = *host_.keptEditPassword;
  const bool keepTicked = KeepTicked();
  *host_.keptEditPassword = forgotten_;
  PasswordResult result;
  AskEditPassword(result, PasswordMode::TeacherOnly);
  if (result == PasswordResult::Cancelled) {
    *host_.keptEditPassword = kept;
    SetKeep(keepTicked);
  } else if (result == PasswordResult::Valid && teacher) {
    if (host_.noPlayerChosen && host_.noPlayerChosen() && host_.saveBlankPlayerState)
      host_.saveBlankPlayerState();
    teacher = true;
    try {
      if (host_.bringEditorInLine) host_.bringEditorInLine();
    } catch (...) {
      // The editor reports its own trouble; the mode stands.
    }
  } else {
    *host_.keptEditPassword = kept;
    // Forgetting is called directly after unticking, so it does not depend on the box running its
    // handler.
    if (KeepTicked()) {
      SetKeep(false);
      cbPasswordClick(false);
    }
    ShowNotice("先生用編集パスワードが正しくありません。");
  }
  if (teacher)
    ShowMessage(MsgKind::Information, "先生用編集モードにしました。", MsgButtons::Ok, Beep::Information);
  else if (reportFailure == 1)
    ShowNotice("先生用編集モードにできませんでした。\r\n\r\n※まだ，生徒用編集モードです。");
}

void EditModeSwitch::cbPasswordClick(bool ticked) {
  if (!ticked) *host_.keptEditPassword = forgotten_;
}

void EditModeSwitch::ResetForNewPlayer() {
  *host_.teacherEditMode = false;
  *host_.keptEditPassword = forgotten_;
  // Without this, ticking the box again would make the kept password count before a new OK.
  keptValid_ = false;
  SetKeep(false);
}

bool EditorNeedsReload(const std::string& editorFile, const std::string& testPath,
                       const std::string& editorPlayerCode, const std::string& currentPlayerCode) {
  // Only case is ignored: "A/T.txt" equals "a/t.TXT", but "a\t.txt" and "a/t.txt" count as
  // different files.
  if (editorFile.empty()) return true;
  if (QString::fromStdString(editorFile).compare(QString::fromStdString(testPath), Qt::CaseInsensitive) != 0)
    return true;
  return editorPlayerCode != currentPlayerCode;
}

}  // namespace pm
