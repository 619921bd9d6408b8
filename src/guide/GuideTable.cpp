// The guide's task list and the look-ups over its tables (GuideTestMarks.cpp,
// GuideServiceMarks.cpp, GuideHops.cpp): the marks and hops of a step, a task's marker count and the
// composed text of a mark.
#include "guide/GuideTable.h"

#include <algorithm>

#include "guide/GuideMarkText.h"

namespace pm {

// Built on the first call and kept for the whole run. GuideMarksOf hands out pointers into this
// vector, so it must not change after it is built.
const std::vector<GuideMark>& GuideMarkTable() {
  static const std::vector<GuideMark> marks = [] {
    std::vector<GuideMark> m = guidemarks::TestMarks();
    std::vector<GuideMark> services = guidemarks::ServiceMarks();
    // Test marks go first and service marks after them; a step's markers later come out in this
    // order.
    m.insert(m.end(), std::make_move_iterator(services.begin()), std::make_move_iterator(services.end()));
    return m;
  }();
  return marks;
}

const std::vector<GuideTaskEntry>& GuideTaskList() {
  // Each row holds the list text, the task number and the marker total. Rows stand in list order,
  // so a task number is not an index: the sixth row is task 11.
  static const std::vector<GuideTaskEntry> list = {
      {"新しいプレイヤーを登録する", 2, 4},
      {"テストを選択する", 3, 4},
      {"テストをスタートする (テストモード)", 4, 4},
      {"テストを作る (編集モード)", 8, 7},
      {"複数のテストを１つのテストにする", 9, 7},
      {"ボーナスゲームをする (トーナメント戦)", 11, 8},
      {"ボーナスゲームをする (リーグ戦)", 12, 6},
      {"全国大会の参加コードを取得・登録する", 15, 9},
      {"プレイヤーを全国大会に登録する", 16, 5},
      {"テストをダウンロードする", 18, 10},
      {"ファイルをダウンロードする", 17, 14},
      {"作ったテストをアップロードする", 19, 15},
      {"確認モードについて", 5, 6},
      {"練習モードについて", 6, 7},
      {"確練モードについて", 7, 7},
      {"編集モードについて", 10, 8},
      {"休み時間モードについて", 13, 10},
      {"環境設定について", 14, 6},
  };
  return list;
}

std::vector<const GuideMark*> GuideMarksOf(int task, int step) {
  std::vector<const GuideMark*> out;
  // Step 0 in the table means every step, so a query for step 0 would wrongly match those rows.
  if (step < 1) return out;
  for (const GuideMark& m : GuideMarkTable())
    if (m.task == task && (m.step == step || m.step == 0)) out.push_back(&m);
  return out;
}

const GuideHopRow* GuideHopsOf(int task, int step) {
  if (step < 1) return nullptr;
  // The first matching row wins; a second row for the same step would never be reached.
  for (const GuideHopRow& h : GuideHopTable())
    if (h.task == task && (h.step == step || h.step == 0)) return &h;
  return nullptr;
}

int GuideMarkerTotal(int task) {
  for (const GuideTaskEntry& e : GuideTaskList())
    if (e.task == task) return e.markerTotal;
  return 0;
}

std::optional<int> GuideFixedFirstNumber(int task, int step) {
  // Task 4 shows its four step-0 rows again at each step, so counting on would pass its total of
  // 4.
  if (task == 4) return 1;
  if (task == 13 && step == 3) return 4;
  return std::nullopt;
}

std::string ComposeGuideText(const GuideMark& mark, int nextNumber, const GuideCaptionLookup& caption) {
  std::string text;
  for (const GuideTextPiece& piece : mark.text) {
    switch (piece.kind) {
      case GuideTextPiece::Kind::Text:
        text += piece.value;
        break;
      case GuideTextPiece::Kind::Caption: {
        // An empty caption counts as found and adds nothing; only nullopt, or an empty look-up
        // function, falls back to the object name.
        std::optional<std::string> shown = caption ? caption(mark.window, piece.value) : std::nullopt;
        text += shown ? *shown : piece.value;
        break;
      }
      case GuideTextPiece::Kind::NextMarkerNumber:
        text += std::to_string(nextNumber);
        break;
    }
  }
  return text;
}

}  // namespace pm
