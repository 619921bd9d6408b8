// The edit modes' password rules, with the password window answered by a
// script and every box through the message hook.
#include <gtest/gtest.h>

#include <deque>

#include "foundation/platform/Messages.h"
#include "workstate/EditModes.h"

namespace pm {
namespace {

// What the scripted password window does: Cancel, or OK with a text (and
// possibly a new state of its keep box).
struct Typed {
  // ok = false stands for Cancel, and text and keep are then not looked at.
  bool ok;
  std::string text;
  int keep = -1;  // -1 leaves the box as the main window's
};

// Holds the state that the callbacks of Host() work on. They capture this, and the host keeps the
// addresses of teacher and kept, so a Bench must not be copied or moved once modes exists.
struct Bench {
  bool teacher = false;
  std::string kept;
  bool keepBox = false;
  std::string teacherPw = "sensei", studentPw = "seito";
  std::deque<Typed> script;
  // Counts cancelled windows too, so that a test can tell an asked password from a kept one.
  int windows = 0;
  std::vector<std::string> prompts;
  int blankSaves = 0;
  std::vector<std::pair<int, int>> guide;  // first task, step
  EditModeSwitch modes{Host()};

  EditModeHost Host() {
    EditModeHost h;
    h.teacherEditMode = &teacher;
    h.keptEditPassword = &kept;
    h.teacherPassword = [this] { return teacherPw; };
    h.studentPassword = [this] { return studentPw; };
    h.keepBoxTicked = [this] { return keepBox; };
    h.setKeepBox = [this](bool on) {
      // Compared before the assignment: afterwards the two would be equal and the click handler
      // would not run.
      const bool changed = on != keepBox;
      keepBox = on;
      // The check box's click handler runs on a change, as for a user's click.
      if (changed) modes.cbPasswordClick(on);
    };
    h.runPasswordWindow = [this](const std::string&, const std::string& prompt, std::string& pw, bool& keep) {
      ++windows;
      prompts.push_back(prompt);
      // An empty script answers as Cancel, but only after the window and its prompt were recorded,
      // so an unexpected window shows up in the test.
      if (script.empty()) return false;
      Typed t = script.front();
      script.pop_front();
      if (!t.ok) return false;
      pw = t.text;
      if (t.keep >= 0) keep = t.keep != 0;
      return true;
    };
    h.guideStep = [this](const std::vector<int>& tasks, int step) {
      // front() needs a list with at least one task; further tasks are not recorded.
      guide.emplace_back(tasks.front(), step);
    };
    h.noPlayerChosen = [] { return true; };
    h.saveBlankPlayerState = [this] { ++blankSaves; };
    return h;
  }
  // A fixed text, so that the tests can tell from kept that the password was forgotten.
  Bench() { modes.SetForgottenPassword("FORGOTTEN0123456"); }
  PasswordResult Ask(PasswordMode mode, bool* changed = nullptr) {
    PasswordResult r;
    const bool c = modes.AskEditPassword(r, mode);
    if (changed) *changed = c;
    return r;
  }
};

// A new Bench for each row keeps the teacher flag and the kept password of one row out of the
// next. With equal passwords the teacher's counts first: "same" gives teacher mode, and so does an
// empty text when both are empty. Case counts, so "Sensei" is wrong.
TEST(EditModes, PasswordTable) {
  struct Case {
    const char* label;
    std::string teacherPw, studentPw, typed;
    PasswordMode mode;
    PasswordResult result;
    bool teacher;
  } cases[] = {
      {"teacher password", "sensei", "seito", "sensei", PasswordMode::Either, PasswordResult::Valid, true},
      {"student password", "sensei", "seito", "seito", PasswordMode::Either, PasswordResult::Valid, false},
      {"wrong", "sensei", "seito", "Sensei", PasswordMode::Either, PasswordResult::Wrong, false},
      {"both empty, empty typed", "", "", "", PasswordMode::Either, PasswordResult::Valid, true},
      {"both equal", "same", "same", "same", PasswordMode::Either, PasswordResult::Valid, true},
      {"student at mode 0 is valid but no teacher", "sensei", "seito", "seito", PasswordMode::TeacherOnly,
       PasswordResult::Valid, false},
  };
  for (const auto& c : cases) {
    Bench b;
    b.teacherPw = c.teacherPw;
    b.studentPw = c.studentPw;
    b.script.push_back({true, c.typed});
    EXPECT_EQ(b.Ask(c.mode), c.result) << c.label;
    EXPECT_EQ(b.teacher, c.teacher) << c.label;
    EXPECT_EQ(b.kept, "FORGOTTEN0123456") << c.label;  // the box was not ticked
  }
  Bench b;
  b.script.push_back({true, "x"});
  b.Ask(PasswordMode::TeacherOnly);
  b.script.push_back({true, "x"});
  b.Ask(PasswordMode::Either);
  EXPECT_EQ(b.prompts, (std::vector<std::string>{"先生用編集パスワードを入力して下さい。",
                                                 "編集パスワードを入力して下さい。"}));
}

TEST(EditModes, KeptPasswordSkipsTheWindowOnlyWhileValid) {
  Bench b;
  b.keepBox = true;
  b.script.push_back({true, "sensei"});
  bool changed = false;
  EXPECT_EQ(b.Ask(PasswordMode::Either, &changed), PasswordResult::Valid);
  EXPECT_TRUE(changed);
  EXPECT_EQ(b.kept, "sensei");
  // The next edit button press takes the kept password without a window.
  b.teacher = false;
  // The script is used up, so a second window would end as Cancelled. changed is true again
  // because teacher was set back to false before.
  EXPECT_EQ(b.Ask(PasswordMode::Either, &changed), PasswordResult::Valid);
  EXPECT_EQ(b.windows, 1);
  EXPECT_TRUE(b.teacher);
  EXPECT_TRUE(changed);
  // Unticking forgets it.
  b.modes.cbPasswordClick(false);
  EXPECT_EQ(b.kept, "FORGOTTEN0123456");
}

TEST(EditModes, BoxTickedAfterAnOkWithoutItIsNotUsed) {
  Bench b;
  b.script.push_back({true, "sensei"});  // the box unticked: the valid flag is cleared
  b.Ask(PasswordMode::Either);
  b.keepBox = true;   // ticked afterwards in the main window
  b.kept = "sensei";  // even a matching text is not taken
  // The Cancel must show in the result: if the kept text were taken, the call would be Valid
  // without a second window.
  b.script.push_back({false, ""});
  EXPECT_EQ(b.Ask(PasswordMode::Either), PasswordResult::Cancelled);
  EXPECT_EQ(b.windows, 2);
}

TEST(EditModes, ToggleAlwaysAsksAndCancelChangesNothing) {
  for (int report : {0, 1}) {
    MessageTestHook boxes;
    Bench b;
    b.keepBox = true;
    b.script.push_back({true, "sensei"});
    b.Ask(PasswordMode::Either);  // kept and valid now
    b.teacher = false;
    b.script.push_back({false, ""});
    b.modes.ToggleTeacherEditMode(report);
    EXPECT_EQ(b.windows, 2) << "F3 shows the window despite the kept password";
    EXPECT_FALSE(b.teacher);
    EXPECT_EQ(b.kept, "sensei");
    EXPECT_TRUE(b.keepBox);
    ASSERT_EQ(boxes.records().size(), report == 1 ? 2u : 1u);
    EXPECT_EQ(boxes.records()[0].text, "先生用編集モードにします。いいですか。");
    if (report == 1)
      EXPECT_EQ(boxes.records()[1].text,
                "先生用編集モードにできませんでした。\r\n\r\n※まだ，生徒用編集モードです。");
  }
}

TEST(EditModes, ToggleWithWrongOrStudentPassword) {
  // The student password is valid for the edit button but not here: it ends like a wrong one, with
  // the box unticked and the kept text forgotten.
  for (const char* typed : {"wrong", "seito"}) {
    MessageTestHook boxes;
    Bench b;
    b.keepBox = true;
    b.script.push_back({true, typed});
    b.modes.ToggleTeacherEditMode(1);
    EXPECT_FALSE(b.teacher) << typed;
    EXPECT_FALSE(b.keepBox) << typed;
    EXPECT_EQ(b.kept, "FORGOTTEN0123456") << typed;
    EXPECT_EQ(boxes.texts(),
              (std::vector<std::string>{
                  "先生用編集モードにします。いいですか。", "先生用編集パスワードが正しくありません。",
                  "先生用編集モードにできませんでした。\r\n\r\n※まだ，生徒用編集モードです。"}))
        << typed;
  }
}

TEST(EditModes, ToggleOnAndOff) {
  MessageTestHook boxes;
  Bench b;
  b.script.push_back({true, "sensei"});
  b.modes.ToggleTeacherEditMode(1);
  EXPECT_TRUE(b.teacher);
  EXPECT_EQ(b.blankSaves, 1);  // no player chosen: the blank player's state first
  EXPECT_TRUE(boxes.saw("先生用編集モードにしました。"));
  // The script is empty from here on: leaving the mode needs a Yes but no password, since a window
  // would end as Cancel.
  boxes.answer(MsgResult::No);
  b.modes.ToggleTeacherEditMode(1);
  EXPECT_TRUE(b.teacher);
  boxes.answer(MsgResult::Yes);
  b.modes.ToggleTeacherEditMode(1);
  EXPECT_FALSE(b.teacher);
  EXPECT_TRUE(boxes.saw("先生用編集モードを解除します。いいですか。"));
}

TEST(EditModes, GuideHearsTheWindowAndTheWayBack) {
  Bench b;
  b.script.push_back({false, ""});
  b.Ask(PasswordMode::Either);
  // A cancelled window also sends the guide back: task 18 goes from step 3 to 2 and task 8 from
  // step 2 to 1.
  EXPECT_EQ(b.guide, (std::vector<std::pair<int, int>>{{18, 3}, {8, 2}, {18, 2}, {8, 1}}));
}

TEST(EditModes, ResetForANewPlayer) {
  Bench b;
  b.keepBox = true;
  b.script.push_back({true, "sensei"});
  b.Ask(PasswordMode::Either);
  // A kept password that stayed valid would give the next player teacher mode without a window, so
  // flag, box, validity and text must go together.
  b.modes.ResetForNewPlayer();
  EXPECT_FALSE(b.teacher);
  EXPECT_FALSE(b.keepBox);
  EXPECT_FALSE(b.modes.KeptPasswordValid());
  EXPECT_EQ(b.kept, "FORGOTTEN0123456");
}

TEST(EditModes, EditorReloadDecision) {
  // Paths are compared without regard to case, so A.txt and a.TXT are one file. Another path,
  // another player code or no edited file at all makes a reload necessary.
  EXPECT_FALSE(EditorNeedsReload("/t/A.txt", "/t/a.TXT", "P1", "P1"));
  EXPECT_TRUE(EditorNeedsReload("/t/A.txt", "/t/b.txt", "P1", "P1"));
  EXPECT_TRUE(EditorNeedsReload("/t/A.txt", "/t/A.txt", "P1", "P2"));
  EXPECT_TRUE(EditorNeedsReload("", "/t/A.txt", "P1", "P1"));
}

}  // namespace
}  // namespace pm
