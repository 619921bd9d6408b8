#pragma once
// The edit modes and their passwords. Teacher edit mode is the main
// window's one flag of teacher rights: the teacher edit password sets it,
// <F3> toggles it, the student password at the edit button and any change of
// player clear it. A typed password may be kept in memory for the run
// ("パスワード保持"); it is never written, logged or shown.
//
// EditModeSwitch works on the main window's flag and kept password through
// pointers and reaches the password window, the editor and the guide
// through EditModeHost, so that the rules run without windows in tests.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// Results of AskEditPassword.
enum class PasswordResult : std::uint8_t { Cancelled = 0, Valid = 1, Wrong = 2 };
// Mode of AskEditPassword: only the teacher password counts, or either.
enum class PasswordMode : std::uint8_t { TeacherOnly = 0, Either = 1 };

// The guide tasks told about the password window and the editor.
inline const std::vector<int> kEditorGuideTasks = {8, 9, 10, 14, 15, 17, 19};

struct EditModeHost {
  // The main window's flag and kept password.
  bool* teacherEditMode = nullptr;
  std::string* keptEditPassword = nullptr;
  // The settings' passwords (read at every check: the settings may change).
  std::function<std::string()> teacherPassword;
  std::function<std::string()> studentPassword;
  // "パスワード保持" of the main window: its state and a change of it (a
  // change by the program runs its click handler as a user's does).
  std::function<bool()> keepBoxTicked;
  std::function<void(bool)> setKeepBox;
  // The password window: caption, prompt, the text (in: start text, out: the
  // typed text) and its keep box (in: the main window's, out: its own).
  // False when cancelled.
  std::function<bool(const std::string& caption, const std::string& prompt, std::string& password,
                     bool& keep)>
      runPasswordWindow;
  // The operation guide's step reports.
  std::function<void(const std::vector<int>& tasks, int step)> guideStep;
  // True when no player is chosen (the player code is twenty "0").
  std::function<bool()> noPlayerChosen;
  // The blank player's state is saved before teacher edit mode starts.
  std::function<void()> saveBlankPlayerState;
  // The editor's release of teacher edit mode (asks about unsaved work,
  // clears the flag, re-evaluates the editor).
  std::function<void()> releaseTeacherEditMode;
  // The editor follows the new flag (read-only state, dialog folders,
  // caption, teacher commands, status bar); errors are the editor's own.
  std::function<void()> bringEditorInLine;
};

class EditModeSwitch {
 public:
  explicit EditModeSwitch(EditModeHost host);

  // The value of the kept password when nothing is kept: a random text
  // drawn once at start, so that no typed password can match it.
  void SetForgottenPassword(const std::string& value);
  const std::string& ForgottenPassword() const { return forgotten_; }
  bool KeptPasswordValid() const { return keptValid_; }

  // Returns whether teacher edit mode changed; `result` tells what happened.
  bool AskEditPassword(PasswordResult& result, PasswordMode mode);
  // <F3>: in teacher edit mode asks to release it; otherwise asks for the
  // teacher password. reportFailure 1 shows the final failure message.
  void ToggleTeacherEditMode(int reportFailure);
  // "パスワード保持" changed: unticked forgets the kept password.
  void cbPasswordClick(bool ticked);
  // Another player was chosen (and at start): no rights, nothing kept.
  void ResetForNewPlayer();

  bool TeacherEditMode() const { return *host_.teacherEditMode; }

 private:
  bool KeepTicked() const { return host_.keepBoxTicked && host_.keepBoxTicked(); }
  void SetKeep(bool on) {
    if (host_.setKeepBox) host_.setKeepBox(on);
  }
  void Guide(const std::vector<int>& tasks, int step) {
    if (host_.guideStep) host_.guideStep(tasks, step);
  }

  EditModeHost host_;
  std::string forgotten_;
  bool keptValid_ = false;
};

// The edit button's decision about the editor's text: true when the editor
// must load the main window's test (another file, compared without case,
// or another player).
bool EditorNeedsReload(const std::string& editorFile, const std::string& testPath,
                       const std::string& editorPlayerCode, const std::string& currentPlayerCode);

}  // namespace pm
