#pragma once
// The contest window's picture as plain state: guidance (mode 0), a sent
// record's answer (mode 1) and the judging scene (mode 2), in which six
// children pass a ball along their row until the service has answered, and
// then one catches it, it drops behind the row, or it flies into the basket.
// The scene is stepped here without a window; ContestPicture paints it.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace pm {

inline constexpr const char* kRankedIn = "祝・全国大会ランクイン！";
inline constexpr const char* kNotRankedIn = "全国大会ランクインならず...";
inline constexpr const char* kJudgingTitle = "判定会議中";
inline constexpr const char* kJudgingBody = "しばらくお待ち下さい。";
inline constexpr const char* kShouts[6] = {"はいっ", "それっ", "えいっ", "よっ", "ほいっ", "やっ"};
// The character at the start of a guidance line that marks it (not drawn).
inline constexpr char kGuideMarker = '\x08';

struct ContestScene {
  int mode = 0;  // 0 guidance, 1 sent-record view, 2 judging
  std::vector<std::string> lines;
  std::array<std::string, 10> guidance;
  int tick = 0;
  int rowX = 10, rowY = 130;
  int idleFrame = 0;
  bool caught = false;
  int target = -1;   // -1 no answer; 1..6 the child where the ball ends; 7 the basket
  int current = -1;  // the child holding the ball
  bool kick = false;
  int ballX = 25, ballY = 110;
  double angle = 0;
  bool backward = false;
  int ballFrame = 0;
  int result = -1;  // 0 ranked in
  int shout = -1;
  int blink = 0;
  int textOffset = -60;
  int lineGap = 5;
};

// What the scene reads of the contest sender.
struct SceneAnswer {
  bool replyDone = false;
  bool ranked = false;
  bool sendFailed = false;
  std::string message1, message2, message3;
};

// What one timer step asks of the window.
struct SceneEffects {
  bool giveEntryBack = false;       // bbEntry enabled again
  bool focusShowRanking = false;    // bbShowRanking focused
  std::vector<std::string> sounds;  // resource names, in order ("PIYO6" to its end)
};

// What the guidance depends on, with the captions it quotes.
struct GuidanceFacts {
  bool online = true;
  bool participation = false;
  int contestState = 2, playerFlag = 2;
  bool tests = false, items = false, treasure = false, games = false;
  std::string contestPageNumber = "11.";
  std::string joinContestCaption = "全国大会に参加する";
  std::string entryCodeRequestCaption = "全国大会の参加コードを取得";
  std::string entryCodeCaption = "参加コード";
  std::string btCode = "全国大会の登録";
};

std::array<std::string, 10> MakeGuidanceLines(const GuidanceFacts& facts);
// The scene back to its start; mode 0 shows the guidance, else the judging
// title. The caller clears the sender's Ranked.
void ResetJudging(ContestScene& scene);
// One 100 ms step. random(n) draws 0..n-1 (the simple generator).
SceneEffects StepScene(ContestScene& scene, const SceneAnswer& answer, const std::function<int(int)>& random);
// The result lines: the headline, m1, m2 and, when m3 is not empty,
// "(ランクイン記録は m3 です。)".
std::vector<std::string> ResultLines(const char* headline, const SceneAnswer& answer);

}  // namespace pm
