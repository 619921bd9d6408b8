/*
 * Builds the ten guidance lines and advances the judging animation one timer step at a time,
 * without painting anything. A caller sets the mode, fills the guidance and calls ResetJudging,
 * which picks the lines belonging to that mode. StepScene then passes the ball along the row until
 * replyDone fixes where it ends. From there the ball is caught, falls past the row or reaches the
 * basket, and the returned effects tell the window which sounds to play and when sending is
 * possible again.
 */
#include "contest/ContestScene.h"

#include <cmath>
#include <cstdlib>

namespace pm {

// Obstacles are tested in the order in which they have to be cleared: connection, participation,
// then registration. The value 1 counts as not registered, while the unknown state 2 falls through
// to the ordinary guidance.
std::array<std::string, 10> MakeGuidanceLines(const GuidanceFacts& f) {
  const std::string marker(1, kGuideMarker);
  auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
  if (!f.online)
    return {"■ コンピュータのインターネット接続 ■",
            "●何らかの理由で，コンピュータがインターネットに",
            "　接続されていないため，全国大会に参加できません。",
            "　LANやWi-Fiの接続を確認して下さい。",
            "",
            "",
            "",
            "",
            "",
            ""};
  if (!f.participation)
    return {"■ 全国大会に参加しよう ■",
            "●現在，全国大会に参加しない設定になっています。",
            " 全国大会に参加するときは，[環境設定]-[その他]ページで，",
            " [" + f.contestPageNumber + f.joinContestCaption + "]を選択して下さい。",
            "",
            "●現在，参加コードとプレイヤーの登録状況は不明です。",
            " 全国大会に参加していないので，参加コードの登録と",
            " プレイヤーの登録について，確認することができません。",
            "",
            ""};
  if (f.contestState == 1 || f.playerFlag == 1)
    return {"■ ■ ■ 全国大会に参加する準備 ■ ■ ■",
            "●参加コードの登録",
            "\"ＮＧ\"の場合は，環境設定の[" + f.entryCodeRequestCaption + "]",
            "を実行して，［" + f.entryCodeCaption + "］に入力して下さい。",
            "",
            "●プレイヤーの登録",
            "\"ＮＧ\"の場合は，右上の［" + f.btCode + "］を実行した後，",
            "[プレイヤーを全国大会に登録する]を選択して下さい。",
            marker + "※全国大会に参加するには，参加コードとプレイヤーの登録が必要です。",
            marker + marker + "　くわしい手順については，ヘルプ<F1>や，操作案内  をご覧下さい。"};
  std::array<std::string, 10> lines = {
      "■ ■ 全国大会に記録を送信 ■ ■ ■",
      "●テスト部門…" + onOff(f.tests) + "  ●アイテム部門…" + onOff(f.items),
      "\"全国大会に送信できる記録\"を選択して，［▼記録を送信］",
      "して下さい。記録が送信されて，順位の判定が行われます。",
      "",
      "●宝探し部門…" + onOff(f.treasure) + "  ●リーグ戦部門…" + onOff(f.games),
      "記録の送信は完了しています。\"全国大会に送信された記録\"を",
      "選択すると，記録の処理された結果を確認できます。",
      marker + "※テスト部門では，「90 全国大会」のテストを選択して下さい。",
      marker + "※アイテム部門では，9番アイテム以上のアイテムが必要です。"};
  if (!f.tests || !f.items || !f.treasure || !f.games) {
    lines[8] = marker + "※\"OFF\"になっている部門は，現在，全国大会に参加しない設定のため，";
    lines[9] = marker + "  記録を送信できません。環境設定「その他」ページで設定を変更できます。";
  }
  return lines;
}

void ResetJudging(ContestScene& s) {
  // These five members survive the reset, so the mode must be set and the guidance filled before
  // the call.
  const int mode = s.mode, blink = s.blink, offset = s.textOffset, gap = s.lineGap;
  const auto guidance = s.guidance;
  s = ContestScene{};
  s.mode = mode;
  s.blink = blink;
  s.textOffset = offset;
  s.lineGap = gap;
  s.guidance = guidance;
  if (mode == 0)
    s.lines.assign(guidance.begin(), guidance.end());
  else
    s.lines = {kJudgingTitle, kJudgingBody};
}

std::vector<std::string> ResultLines(const char* headline, const SceneAnswer& a) {
  std::vector<std::string> lines = {headline, a.message1, a.message2};
  if (!a.message3.empty()) lines.push_back("(ランクイン記録は " + a.message3 + " です。)");
  return lines;
}

SceneEffects StepScene(ContestScene& s, const SceneAnswer& a, const std::function<int(int)>& random) {
  SceneEffects fx;
  s.tick += 1;
  if (s.mode != 2) {
    s.idleFrame = (s.tick / 8) % 2;
    return fx;
  }
  // The target is drawn once, at the first step that sees the reply; a later change of ranked no
  // longer moves it.
  if (s.target == -1 && a.replyDone) s.target = a.ranked ? 7 : (random(2) == 0 ? 6 : 1 + random(6));
  if (s.tick < 15) return fx;
  if (s.caught) {
    s.ballY += 5;
    return fx;
  }
  if (s.result == 0) {
    s.idleFrame = (s.tick / 2) % 2;
    return fx;
  }
  const int phase = ((s.tick - 15) % 8 + 8) % 8;
  auto advance = [&s](int baseY, bool forwardOnly) {
    // The angle grows by pi/8, so eight steps make one full arc and 80 pixels, the distance from
    // one child to the next.
    s.angle += 0.39269908169872414;
    s.ballX += (!forwardOnly && s.backward) ? -10 : 10;
    s.ballY = baseY - std::abs(static_cast<int>(std::lround(std::sin(s.angle) * 100)));
    s.ballFrame = (s.ballFrame + 1) % 4;
  };
  if (s.ballX <= 490) {
    if (s.tick % 10 == 0) s.lines[0] = kJudgingTitle + std::string((s.tick - 15) / 10 % 10 + 1, '.');
    if (phase == 0) {
      s.kick = true;
      // Adding 5 modulo 6 goes back by one child: from 4, (4 + 5) % 6 = 3.
      s.current = s.backward ? (s.current + 5) % 6 : s.current + 1;
      s.shout = random(6);
      if (s.current == s.target) {
        s.caught = true;
        fx.giveEntryBack = true;
        fx.sounds.push_back("SUCHA1");
        s.lines = ResultLines(kNotRankedIn, a);
      } else {
        // With no answer yet (target -1) the ball also turns round at child 5, which keeps it
        // travelling for as long as the reply takes.
        if (s.current == 5 && s.target < 6) s.backward = true;
        if (s.current == 0) s.backward = false;
        fx.sounds.push_back("MAPWALK");
      }
    } else if (phase == 1) {
      s.kick = false;
    } else if (phase == 4) {
      s.shout = -1;
    }
    if (!s.caught) advance(110, false);
    return fx;
  }
  if (s.target == 6) {
    advance(150, true);
    // The ball leaves child 5 at x 425. The first phase 0 beyond the row finds x 515 and the next
    // one 595, so the limit of 520 lets the result appear once.
    if (phase == 0 && s.ballX <= 520) {
      fx.giveEntryBack = true;
      fx.sounds.push_back("SUCHA1");
      s.lines = ResultLines(kNotRankedIn, a);
    }
    return fx;
  }
  s.result = 0;
  fx.sounds = {"PIYO6", "FAN3"};
  fx.giveEntryBack = true;
  fx.focusShowRanking = true;
  s.lines = ResultLines(kRankedIn, a);
  return fx;
}

}  // namespace pm
