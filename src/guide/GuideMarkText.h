#pragma once
// The pieces the guide's mark tables are written with (GuideTestMarks.cpp,
// GuideServiceMarks.cpp): a text, a control's caption, the next marker's
// number, and the texts several tasks share.
#include <string>
#include <vector>

#include "guide/GuideTable.h"

namespace pm::guidemarks {

inline GuideTextPiece T(std::string text) { return {GuideTextPiece::Kind::Text, std::move(text)}; }
inline GuideTextPiece C(std::string control) { return {GuideTextPiece::Kind::Caption, std::move(control)}; }
inline GuideTextPiece NextNo() { return {GuideTextPiece::Kind::NextMarkerNumber, {}}; }

using P = GuidePlace;

// The tail of the password texts.
inline constexpr const char* kTail =
    "※”7305”は，先生用編集パスワードの見本用初期値です。\r\n　先生用編集パスワードは，ぺるもらを管理するための\r\n"
    "　重要なパスワードなので，教室でぺるもらを使用するときは，\r\n"
    "　変更して下さい。個人で使用するときは，空白にしても構いません。\r\n"
    "　編集パスワードは，環境設定で変更することができます。\r\n\r\n※［パスワード保持］を選択すると，\r\n"
    "　以後，編集パスワードの入力を省略できます。";
// The password texts of tasks 8 and 10 (P1), 9, 17, 18 and 19 (P2), 14 (P3)
// and 15 (P4).
inline std::string P1() {
  return std::string("”7305”を入力すると，先生用編集モードになります。\r\n\r\n") + kTail;
}
inline std::string P2() {
  return std::string("編集パスワードに”7305”を入力して下さい。\r\n\r\n先生用編集モードにします。\r\n\r\n") +
         kTail;
}
inline std::string P3() {
  return std::string("編集パスワードに”7305”を入力して下さい。\r\n\r\n※先生用編集モードにします。\r\n\r\n") +
         kTail;
}
inline std::string P4() {
  return std::string(
             "編集パスワードに”7305”を入力して下さい。\r\n\r\n"
             "※全国大会の登録は，先生用編集モードにした後，環境設定で行います。\r\n\r\n") +
         kTail;
}
// The tail of the mode texts.
inline constexpr const char* kModes =
    "\r\n\r\n※メインモードのボタン状態\r\n確認モード …［確認］ON，［練習］OFF\r\n"
    "練習モード …［確認］OFF，［練習］ON\r\n確練モード …［確認］ON，［練習］ON\r\n"
    "テストモード …［確認］OFF，［練習］OFF";

// The password step: one marker below the right end of the box.
inline GuideMark PasswordMark(int task, int step, std::string text) {
  return {task, step, "TFormPW", "edPW", 3, P::BelowRightEnd, 4, 0, {T(std::move(text))}};
}

// The editor's material manager button, the manager's page " ファイルやフォルダの操作 ".
inline void AddManagerButtonMarks(std::vector<GuideMark>& m, int task) {
  auto add = [&m](GuideMark mark) { m.push_back(std::move(mark)); };
  add({task,
       3,
       "TFormEditor",
       "tbtFolderSeiri",
       0,
       P::ToolBarBelow,
       5,
       0,
       {T("［素材ファイルの整理］ボタンをクリックして下さい。")}});
  add({task,
       4,
       "TFormFolderSeiri",
       "ts5",
       2,
       P::OnTab,
       4,
       0,
       {T("［"), C("ts5"), T("］ページを選択して下さい。")}});
}

// The marks of tasks 2 to 10: players, tests, the modes and editing.
std::vector<GuideMark> TestMarks();
// The marks of tasks 11 to 19: bonus games, rest time, settings, the contest
// and the parcels.
std::vector<GuideMark> ServiceMarks();

}  // namespace pm::guidemarks
