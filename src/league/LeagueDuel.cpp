/*
 * Runs one league duel from the button press to the booked result, and draws the league rules
 * picture. PlayLeagueDuel checks the refusals, takes and saves the cost, opens the hub through the
 * context's callbacks, and then either refunds the cost or books the result. RecordLeagueResult
 * does the booking as one edit of the locked league file, in which the computer players also get
 * their games. The cost must be saved before the hub opens, and the hub's picture and option
 * choices are kept whether or not a game was played.
 */
#include "league/LeagueDuel.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <memory>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "rewards/TextLines.h"
#include "testrun/RunPictures.h"
#include "workstate/PlayerFiles.h"

namespace pm {

namespace {

// Gives 0 without a generator or for n of 0 or less. In the booking below, 0 falls under the 8 of
// 100 limit, so without a generator no computer player plays.
int Draw(const DrawBelow& draw, int n) { return draw && n > 0 ? draw(n) : 0; }

std::vector<std::string> LineWithIdentity(std::int64_t games, std::int64_t wins, std::int64_t losses,
                                          const std::string& identityTail) {
  std::vector<std::string> identity = SplitCommaText(identityTail);
  return SplitCommaText(LeagueLine(games, wins, losses, identity));
}

// Patterns with one number leave b unused, which snprintf allows. Text beyond the buffer is cut
// off.
std::string Format(const char* pattern, int a, int b = 0) {
  char buf[512];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

}  // namespace

bool RecordLeagueResult(const RestTimeState& state, const LeagueSettings& config, int resultCode, int pcs,
                        const DrawBelow& drawBelow, bool ownLineShown) {
  const std::string path = state.restTimeFolder + kLeagueFileName;
  const bool existed = QFile::exists(QString::fromStdString(path));
  // The player was shown a line of their own but the file is gone, so that season was closed and
  // the duel must not open a new one.
  if (ownLineShown && !existed) return false;
  // An automatic write: when another PC holds the file beyond the wait, the
  // booking is kept with copies of what it needs and made later.
  auto declined = std::make_shared<bool>(false);
  // The edit captures by value because it may run after this function has returned. `declined` is
  // shared, so the edit can still set it then.
  const AutoWrite written = UpdateLockedCryptOrKeep(
      path, [s = state, cfg = config, resultCode, pcs, draw = drawBelow, declined](std::string& text) {
        // What the file holds now, under the lock: another PC may have made
        // it since the look before.
        std::vector<std::string> lines;
        if (!text.empty()) lines = SplitRestTimeLines(text);
        // The player's line.
        std::int64_t games = 0, wins = 0, losses = 0;
        std::string flag = MakeFlagHex(1);
        auto own = lines.end();
        for (auto it = lines.begin(); it != lines.end(); ++it) {
          const std::vector<std::string> f = SplitCommaText(*it);
          // Name and registered bit must both match, so a computer player with the same name is
          // not taken for the player. Without a match the counts start at 0 with a fresh flag.
          if (!IsParticipantLine(f, kLgName, kLgFlag, s.playerName, true)) continue;
          games = FieldNumber(f[kLgGames]);
          wins = FieldNumber(f[kLgWins]);
          losses = FieldNumber(f[kLgLosses]);
          flag = f[kLgFlag].substr(0, 2);
          own = it;
          break;
        }
        const std::int64_t before = games;
        const std::string tail = FormatIdentityTail(s, 1, flag, s.playerName);
        // Sets `declined` and returns false in one step: without an identity there is no line to
        // write, and the text is left as it was.
        if (tail.empty()) return !(*declined = true);
        ++games;
        // Everything without the win bit counts as a loss, so wins and losses grow by one in total
        // for each game.
        if (resultCode & 0x2000)
          ++wins;
        else
          ++losses;
        const std::string line = MakeCommaText(LineWithIdentity(games, wins, losses, tail));
        // `own` is still valid here because nothing was added to or removed from `lines` since the
        // search. It must not be used after the changes below.
        if (own != lines.end())
          *own = line;
        else
          lines.push_back(line);

        // Registered players' lines of no game go (a field of exactly "0000").
        for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
          const std::vector<std::string> f = SplitCommaText(lines[i]);
          if (f.size() < kLeagueLineFields) continue;
          int bit = 0;
          try {
            bit = FlagPlayerBit(f[kLgFlag]);
          } catch (...) {
            continue;
          }
          if (bit == 1 && f[kLgGames] == "0000") lines.erase(lines.begin() + i);
        }

        // The computer players' games, fewer the more PCs play.
        const int n = std::max(1, pcs);
        const int l = static_cast<int>(cfg.comTeams.size());
        for (int k = 0; k < l; ++k) {
          const std::string& name = cfg.comTeams[static_cast<std::size_t>(k)];
          // With an even draw and 3 PCs a computer player gets past this in 1 of 2 cases, with 5
          // PCs in 1 of 4. With 1 or 2 PCs nothing is drawn. Of those left, 8 in 100 still skip.
          if (n > 2 && Draw(draw, n - 1) != 0) continue;
          if (Draw(draw, 100) < 8) continue;
          std::int64_t g = 0, w = 0, lo = 0;
          std::string cflag = MakeFlagHex(0);
          bool sitsOut = false;
          for (auto it = lines.begin(); it != lines.end(); ++it) {
            const std::vector<std::string> f = SplitCommaText(*it);
            if (!IsParticipantLine(f, kLgName, kLgFlag, name, false)) continue;
            g = FieldNumber(f[kLgGames]);
            w = FieldNumber(f[kLgWins]);
            lo = FieldNumber(f[kLgLosses]);
            cflag = f[kLgFlag].substr(0, 2);
            // A computer player may be at most half as many games again ahead of the player's
            // count before this duel. With 10 games before, one with 15 still plays and one with
            // 16 sits out. With 0 before, a single game is enough to sit out.
            if (static_cast<double>(g) > static_cast<double>(before) * 150.0 / 100.0)
              sitsOut = true;
            else
              lines.erase(it);
            break;
          }
          if (sitsOut) continue;
          ++g;
          // Names earlier in the list win more often. With 10 names the first wins 35 of 60 draws
          // and the last 26 of 60.
          if (Draw(draw, l + 50) < l - k + 25)
            ++w;
          else
            ++lo;
          lines.push_back(MakeCommaText(LineWithIdentity(g, w, lo, FormatIdentityTail(s, 0, cflag, name))));
        }
        text = JoinRestTimeLines(lines);
        return true;
      });
  // A booking kept for later counts as booked; one that was written counts only if the edit did
  // not decline.
  return written == AutoWrite::Kept || (written == AutoWrite::Written && !*declined);
}

games::GameHubRequest MakeDuelHubRequest(const LeagueDuelContext& c) {
  games::GameHubRequest r;
  r.MatchLabel = "リーグ戦";
  r.PlayerName = c.state ? c.state->playerName : std::string();
  r.MyPicturePath = c.picturesFolder + "ゲームの選手画像/" + c.myPictureFile;
  r.OpponentPicturePath = c.picturesFolder + "ゲームの選手画像/" + c.opponentPictureFile;
  r.OptionBits = c.gameOptions & 0x1F;
  r.ContestGame = c.contestGame;
  r.EnabledGames = c.cfg.gameSet;
  r.imlAnime = c.imlAnime;
  return r;
}

// MakeDuelHubRequest puts the folder in front again, so only the file name is stored. An empty
// path keeps the earlier choice.
void TakeHubAnswerBack(LeagueDuelContext& c, const games::GameHubAnswer& a) {
  auto fileName = [](const std::string& path) {
    return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
  };
  if (!a.MyPicturePath.empty()) c.myPictureFile = fileName(a.MyPicturePath);
  if (!a.OpponentPicturePath.empty()) c.opponentPictureFile = fileName(a.OpponentPicturePath);
  c.gameOptions = a.OptionBits & 0x1F;
}

LeagueDuelOutcome PlayLeagueDuel(LeagueDuelContext& c) {
  LeagueDuelOutcome out;
  RestTimeState& s = *c.state;
  // A reference to the live count: changes here are what SaveRestPoints(s) saves. c.state must be
  // set.
  std::int32_t& points = s.fruits[kPointsField].Count;
  if (!c.cfg.bonusGames) {
    out.refusal = "現在，ボーナスゲームはできません。";
  } else if (c.duelsToday >= c.cfg.duelsPerDay) {
    out.refusal = Format(
        "実行できるゲーム対決の回数がたりません。\r\n\r\n今日は，ゲーム対決を%d回実施しているので，\r\nこれ以上ゲーム対決を行うことはできません。\r\n（１日に行えるゲーム対決は%d回です。）",
        c.duelsToday, c.cfg.duelsPerDay);
  } else if (points < c.cfg.leagueCost) {
    out.refusal = Format("休み時間ポイントがたりません。\r\n\r\nリーグ戦を行うには，%d pt以上が必要です。",
                         c.cfg.leagueCost);
  }
  if (!out.refusal.empty()) {
    ShowNotice(out.refusal);
    return out;
  }
  points -= c.cfg.leagueCost;
  if (!SaveRestPoints(s)) {
    // The points could not be taken (the file changed meanwhile, its box
    // was shown): no duel.
    points += c.cfg.leagueCost;
    return out;
  }

  out.request = MakeDuelHubRequest(c);
  games::GameHubRequest& r = out.request;
  // Counts the duel about to start: after 2 duels today it shows the 3rd.
  r.CaptionSuffix = Format(" ～ 本日%d回目です。（最大%d回まで）", c.duelsToday + 1, c.cfg.duelsPerDay);

  if (c.beforeHub) c.beforeHub();
  games::GameHubAnswer a;
  // Preset so that a context without openHub takes the refund path below.
  a.ResultCode = games::kNoGamePlayed;
  if (c.openHub) a = c.openHub(r);
  if (c.afterHub) c.afterHub();
  TakeHubAnswerBack(c, a);
  out.resultCode = a.ResultCode;
  if (a.ResultCode == games::kNoGamePlayed) {
    // No game was played, so the cost goes back and is saved, and the day's count stays as it is.
    points += c.cfg.leagueCost;
    SaveRestPoints(s);
    return out;
  }
  const int pcs = c.connectedPCs ? c.connectedPCs() : 1;
  out.booked = RecordLeagueResult(s, c.cfg, a.ResultCode, pcs, c.draw, c.ownLineShown);
  // Counted whether or not the booking succeeded, since the duel was played.
  ++c.duelsToday;
  return out;
}

void DrawLeagueRules(QImage& picture, const std::string& fontName, std::uint32_t background,
                     int minimumGames) {
  int y = DrawFramedTitle(picture, fontName, 18, "リーグ戦の始め方", background, 0xFFFF00, 0x000080, 30);
  // Opened only after the title is drawn, because Qt allows one active painter on an image at a
  // time.
  QPainter p(&picture);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::Antialiasing);
  // Two gold stars keep the title company.
  auto star = [&p](QPointF c, double r) {
    QPolygonF poly;
    // Ten corners 36 degrees apart, starting straight up and alternating between r and 0.45 r. For
    // r = 14 that is 14 and 6.3.
    for (int i = 0; i < 10; ++i) {
      const double a = -M_PI / 2 + i * M_PI / 5;
      const double rr = i % 2 == 0 ? r : r * 0.45;
      poly << QPointF(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
    }
    p.setPen(QPen(QColor(0xC0, 0x80, 0x00), 1.5));
    p.setBrush(QColor(0xFF, 0xD7, 0x00));
    p.drawPolygon(poly);
  };
  star(QPointF(28, 42), 14);
  star(QPointF(picture.width() - 28, 42), 14);
  QFont font(QString::fromStdString(fontName));
  const int width = picture.width();
  auto line = [&](int size, const QColor& colour, const std::string& text, int top) {
    font.setPointSize(size);
    p.setFont(font);
    p.setPen(colour);
    const QString t = QString::fromStdString(text);
    const QFontMetrics m(font);
    // drawText takes the baseline, so the ascent is added to the top. The result is the y below
    // the text, to which the next call adds its gap.
    p.drawText((width - m.horizontalAdvance(t)) / 2, top + m.ascent(), t);
    return top + m.height();
  };
  y = line(18, QColor(0, 0, 0), "① [ゲーム対決]を実行するだけです。", y + 10);
  y = line(12, QColor(0, 0, 0), "ゲーム対決の勝敗で，リーグ戦の順位が決まります。", y + 16);
  y = line(12, QColor(0, 0, 0), "シーズン終了時の最終順位で，ボーナスが決まります。", y + 8);
  // An empty line draws nothing but still moves y down by the height of 12-point text.
  y = line(12, QColor(0, 0, 0), "", y + 8);
  y = line(12, QColor(0x80, 0, 0), "● 最終順位について ●", y + 16);
  y = line(12, QColor(0, 0, 0), "確定条件 … ゲーム対決を" + std::to_string(minimumGames) + "試合以上。",
           y + 8);
  line(12, QColor(0, 0, 0), "順位決定 … 勝率，試合数の順に考慮。", y + 8);
}

}  // namespace pm
