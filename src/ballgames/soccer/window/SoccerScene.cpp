/*
 * Paints one whole frame of the soccer window, back to front, so that a later layer covers an
 * earlier one. DrawSoccerScene first stores the font face, then works out the fallen player's
 * rectangle and from it the depth order that the shadows and the players both follow. The match is
 * mostly read, but painting also counts down the goal shake and the shot's fire, so an extra
 * repaint shortens those effects. The constructor prepares the fixed pictures; the team frames
 * must be in place before players are painted.
 */
#include "ballgames/soccer/window/SoccerScene.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cstdio>

#include "ballgames/soccer/window/SoccerPictures.h"
#include "foundation/text/QtText.h"
#include "games/TeamSheets.h"
#include "games/hub/GameWindowParts.h"

namespace pm::soccer {
namespace {
const QColor kLime(0, 255, 0);
const QColor kPitch(0, 0xDC, 0);
const QColor kMaroon(0x80, 0, 0);
const QColor kTeal(0, 0x80, 0x80);
const QColor kFrame(0xEC, 0xEC, 0xEC);
const QColor kBlue(0, 0, 0xFF);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kYellow(0xFF, 0xFF, 0);
const QColor kRed(0xFF, 0, 0);
const QColor kGray(0x80, 0x80, 0x80);

// PixelRect's right and bottom are exclusive, while QRect takes a width and height: left 10 and
// right 30 give a width of 20.
QRect R(const PixelRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
QRect R(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

// Mixes the colour with the same lime as the background, for buttons shown faded. The mask drops
// the alpha byte that rgb() puts on top.
QColor Tint(const QColor& base, double weight) {
  const std::uint32_t rgb = BlendColor(base.rgb() & 0xFFFFFF, 0x00FF00, weight);
  return QColor::fromRgb((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// Text with its top-left at (x, y), as the canvas writes it.
void TextOut(QPainter& p, int x, int y, const QString& text) {
  // drawText takes the baseline, not the top: with an ascent of 14, y = 50 is written at 64.
  p.drawText(x, y + p.fontMetrics().ascent(), text);
}
int TextWidth(QPainter& p, const QString& text) { return p.fontMetrics().horizontalAdvance(text); }

// The format must hold exactly two int conversions. It is UTF-8, where a kana takes three bytes,
// and the result is cut at 63 bytes.
QString Format(const char* format, int a, int b) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return QString::fromUtf8(text);
}
}  // namespace

SoccerScenePainter::SoccerScenePainter()
    : imlBall(SoccerBallPictures()),
      imlFire(SoccerFirePictures()),
      PKBmp(SoccerPKPicture()),
      chancePictureRight(SoccerChancePicture(0)),
      chancePictureLeft(SoccerChancePicture(1)),
      goalBanner(SoccerGoalBanner()) {}

// Gives the picture of a player lying down, or upright when kind is 0, and moves FallenRect to him
// as a side effect. The reference points into a slot chosen by player number alone, which both
// teams share, so draw it before the next call for the same number.
const QImage& SoccerScenePainter::BuildFallenPicture(const SoccerMatch& m, int team, int player, int kind,
                                                     int fallSide) {
  const SoccerPlayer& pl = m.Players[team][player];
  FallenRect = {pl.X - 75, pl.Y - 23, pl.X + 75, pl.Y};
  // At least 1, so that the modulo below can't divide by zero when a team has no frames.
  const int tfc = std::max(1, TeamFrameCount[team]);
  // A player owns two neighbouring frames, and the modulo lets players share them when there are
  // few. With tfc = 4, player 3, fallSide 1 and kind 1 the index is 2 + 4 + 1 = 7.
  const int f = (2 * player % tfc) + tfc * fallSide + kind;
  const auto& list = teamFrames[team];
  QImage frame =
      f >= 0 && f < static_cast<int>(list.size()) ? list[f] : QImage(70, 70, QImage::Format_ARGB32);
  if (list.empty()) frame.fill(Qt::transparent);
  // Turned on white, then white is see-through again.
  QImage white(frame.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  {
    QPainter p(&white);
    p.drawImage(0, 0, frame);
  }
  // Side 0 turns by 90 degrees and side 1 by -90; kind 0 makes it 0, so the frame stays upright.
  const int degrees = (1 - 2 * fallSide) * 90 * kind;
  fallenPictures[player] = games::WhiteTransparent(games::RotateBitmap(white, degrees, qRgb(255, 255, 255)));
  return fallenPictures[player];
}

// Kind 1 is a yellow note near the bottom edge. The other kind is a red call above the middle,
// with a red square round the nearest player if there is one. Both boxes are sized from the
// measured text, so the font must be set before measuring.
void SoccerScenePainter::ShowBanner(QPainter& p, const SoccerMatch& m, int kind, const QString& text) {
  const int H = m.P.H;
  if (kind == 1) {
    p.setFont(games::GameWindowFont(face_, 18));
    const int w = TextWidth(p, text), h = p.fontMetrics().height();
    const int x = (m.P.W - w) / 2;
    p.setPen(kYellow);
    p.setBrush(kYellow);
    p.drawRoundedRect(R(x - 18, H - h - 50, x + w + 18, H - 34), 5, 5);
    p.setPen(Qt::black);
    TextOut(p, x, H - h - 42, text);
    return;
  }
  if (!m.Nearest.IsNone()) {
    const SoccerPlayer& n = m.Pl(m.Nearest);
    p.setPen(QPen(kRed, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(R(n.X - 55, n.Y - 83, n.X + 55, n.Y + 27));
  }
  p.setFont(games::GameWindowFont(face_, 28));
  const int w = TextWidth(p, text), h = p.fontMetrics().height();
  const int x = (m.P.W - w) / 2;
  p.setPen(kRed);
  p.setBrush(kRed);
  // The box is h + 20 high and the text starts 10 px below its top, which leaves an equal margin
  // under it.
  p.drawRect(R(x - 20, (H - h) / 2 - 138, x + w + 20, (H - h) / 2 + h - 118));
  p.setPen(Qt::black);
  TextOut(p, x, (H - h) / 2 - 128, text);
}

void SoccerScenePainter::DrawButtons(QPainter& p, const SoccerMatch& m, const SoccerOrders& orders) {
  const SoccerButtons& b = orders.Buttons();
  p.setFont(games::GameWindowFont(face_, 12));
  // Team 1's buttons have their full colours in control mode 3 and are tinted in the others.
  const bool full1 = m.ControlMode == 3;
  for (int t = 0; t < 2; ++t) {
    // Defence-up: an ellipse.
    const QRect trap = R(b.trap[t]);
    QColor rim = kBlue, face = m.TrapSprung[t] ? kYellow : kSilver, text = kBlue;
    // The rim lights up just when the click has a use: the other team has the ball and the trap is
    // not sprung yet.
    if (t == 0 && orders.TrapButtonHover && m.Possession.team == 1 && !m.TrapSprung[0]) rim = kYellow;
    if (t == 1 && !full1) {
      text = Tint(kBlue, 0.4);
      face = Tint(kSilver, 0.5);
      rim = Tint(kBlue, 0.7);
    }
    p.setPen(QPen(rim, 3));
    p.setBrush(face);
    p.drawEllipse(trap);
    p.setPen(text);
    TextOut(p, trap.left() + 13, trap.top() + 12, "ﾃﾞｨﾌｪﾝｽ");
    TextOut(p, trap.left() + 18, trap.top() + 30, "上げる");
    // Power shot: a rounded rectangle.
    const QRect power = R(b.power[t]);
    const bool marked = m.PowerShotMark[t] != 0;
    rim = kBlue;
    face = marked ? kYellow : kSilver;
    text = kBlue;
    if (t == 0 && orders.PowerShotButtonHover && !marked) rim = kYellow;
    if (t == 1 && !full1) {
      text = Tint(kBlue, 0.4);
      face = marked ? Tint(kYellow, 0.6) : Tint(kSilver, 0.5);
      rim = Tint(kBlue, 0.7);
    }
    p.setPen(QPen(rim, 3));
    p.setBrush(face);
    p.drawRoundedRect(power, 6, 6);
    p.setPen(text);
    const int l = power.left(), tp = power.top();
    TextOut(p, l + 9, tp + 10, "ﾙｰﾌﾟ");
    TextOut(p, l + 14, tp + 22, "・");
    TextOut(p, l + 10, tp + 33, "ﾛﾝｸﾞ");
    TextOut(p, l + 7, tp + 52, "ｼｭｰﾄ");
    QFont f = p.font();
    f.setBold(marked);
    p.setFont(f);
    char chance[16];
    std::snprintf(chance, sizeof chance, "%2d%%", m.ShotChance[t]);
    TextOut(p, l + (marked ? 10 : 11), tp + 72, chance);
    // The font is set once before the loop, so bold must be taken off again or the next team's
    // labels would be bold too.
    f.setBold(false);
    p.setFont(f);
  }
}

void SoccerScenePainter::DrawScoreboard(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s) {
  const int CX = m.P.CX;
  const int n = static_cast<int>(m.GoalList.size());
  p.setPen(kTeal);
  p.setBrush(kTeal);
  // The right edge comes from the number of goals, as the goal list stands inside this panel.
  p.drawRoundedRect(R(CX - 220, 5, ScoreboardRight(CX, n), 114), 5, 5);
  p.setPen(Qt::white);
  p.setFont(games::GameWindowFont(face_, 28));
  QString score = QString("%1 - %2").arg(m.TeamStats[0][0]).arg(m.TeamStats[1][0]);
  TextOut(p, CX - TextWidth(p, score) / 2, 11, score);
  p.setFont(games::GameWindowFont(face_, 19));
  const bool replay = m.ReplayPlaying || s.scenePlaying;
  // Stays 00:00 before the start while no goal clock is set. In play it runs from GameSeconds, so
  // 754 shows 12:34; in pauses, after a goal and once there is a winner it shows the stored
  // GoalClockText.
  QString clock = "00:00";
  if (replay) {
    clock = "リプレイ";
  } else if (m.Tick >= m.StartTick || m.GoalClock != 0) {
    const bool inPlay = m.AfterGoalTicks < 0 && m.Tick >= m.StartTick && m.Winner < 0 && !m.Opening;
    clock = inPlay ? Format("%02d:%02d", m.GameSeconds / 60, m.GameSeconds % 60) : Q(m.GoalClockText);
  }
  TextOut(p, CX - TextWidth(p, clock) / 2, 50, clock);
  p.setFont(games::GameWindowFont(face_, 12));
  // The number is the column in TeamStats, not the row on the panel: the second row reads column
  // 6. %2d and %-2d keep one-digit and two-digit counts equally wide on both sides of the dash.
  static constexpr struct {
    const char* format;
    int stat;
  } kCounters[6] = {{"ｼｭｰﾄ   %2d - %-2d", 1}, {"ﾙｰﾌﾟ   %2d - %-2d", 6}, {"ﾍﾃﾞｨﾝｸﾞ%2d - %-2d", 3},
                    {"PK     %2d - %-2d", 4}, {"ﾌｧｰﾙ   %2d - %-2d", 2}, {"ｵﾌｻｲﾄﾞ %2d - %-2d", 5}};
  for (int i = 0; i < 6; ++i)
    TextOut(
        p, CX - 210, 13 + 16 * i,
        Format(kCounters[i].format, m.TeamStats[0][kCounters[i].stat], m.TeamStats[1][kCounters[i].stat]));
  // The period bar and its label.
  const PeriodDisplay period = PeriodOf(m, s.timeTag, replay);
  p.setPen(QPen(Qt::white, 2));
  p.setBrush(kTeal);
  const QRect bar = R(CX - 82, 80, CX + 82, 108);
  p.drawRect(bar);
  p.fillRect(R(CX - 82, 80, CX - 82 + period.barWidth, 108), Qt::white);
  p.setFont(games::GameWindowFont(face_, 13));
  const QString label = Q(period.label);
  const int lx = CX - TextWidth(p, label) / 2;
  // The label is written twice with clips that meet at the bar's end: teal on the white part,
  // white on the teal part. With barWidth 50 the colour changes at CX - 32, even in the middle of
  // a letter. The restore drops the clip, which would otherwise hide the goal list.
  p.save();
  p.setClipRect(R(CX - 82, 80, CX - 82 + period.barWidth, 108));
  p.setPen(kTeal);
  TextOut(p, lx, 85, label);
  p.setClipRect(R(CX - 82 + period.barWidth, 80, CX + 83, 109));
  p.setPen(Qt::white);
  TextOut(p, lx, 85, label);
  p.restore();
  // The goal list.
  if (s.timeTag == kPastReplay && s.sceneIndex >= 0 &&
      s.sceneIndex < static_cast<int>(m.GoalListRects.size())) {
    // A selected goal gets a yellow frame, a playing one a yellow fill. The box starts 22 px into
    // the entry.
    const PixelRect& r = m.GoalListRects[static_cast<std::size_t>(s.sceneIndex)];
    p.setPen(kYellow);
    p.setBrush(s.scenePlaying ? kYellow : kTeal);
    p.drawRect(R(r.left + 22, r.top - 2, r.right + 2, r.bottom + 2));
  }
  p.setFont(games::GameWindowFont(face_, 12));
  // Texts and rectangles are separate lists, so the loop stops at the shorter one.
  for (std::size_t i = 0; i < m.GoalList.size() && i < m.GoalListRects.size(); ++i) {
    const QString entry = Q(m.GoalList[i]);
    const PixelRect& r = m.GoalListRects[i];
    const bool playing = s.scenePlaying && static_cast<int>(i) == s.sceneIndex;
    p.setPen(playing ? kTeal : Qt::white);
    TextOut(p, r.left, r.top, entry);
    // The first two characters are written again in white because they stand left of the yellow
    // box, where teal on the teal panel would not show.
    p.setPen(Qt::white);
    TextOut(p, r.left, r.top, entry.left(2));
  }
}

// The picture number is 2 * height + rolling frame: height 2 on an odd tick gives 5. The ball
// doesn't roll when it has no speed, while the user is asked, or after a goal outside a replay.
// The clamp keeps the number within the six pictures, and 11 is half of the 23 px cell.
void SoccerScenePainter::DrawBall(QPainter& p, const SoccerMatch& m, bool asked) {
  const int h = std::clamp(m.BallHeight, 0, 2);
  int number = 2 * h;
  const bool moving = m.BallSpeed > 0 && (m.AfterGoalTicks < 0 || m.ReplayPlaying);
  if (moving && !asked) number += m.Tick % 2;
  games::DrawSpriteAt(p, imlBall, number, m.BallX - 11, m.BallY - 11);
}

// Goes through DrawOrder and slips the ball in before the first player whose feet are lower on the
// screen than the ball's bottom edge. A raised ball, or one below all the feet, is drawn after the
// loop. Players are then shown as boxes, in play or replay, or in the after-goal poses.
void SoccerScenePainter::DrawPlayers(QPainter& p, SoccerMatch& m, const SoccerSceneState& s) {
  const bool inPlayOrReplay = m.AfterGoalTicks < 0 || m.ReplayPlaying;
  const bool afterGoal = m.AfterGoalTicks >= 0 && !m.ReplayPlaying;
  bool ballDrawn = false;
  const bool ballLast = m.BallRaised != 0;
  const int conceding = m.ScoringTeam >= 0 ? 1 - m.ScoringTeam : -1;
  for (const TeamPlayer& tp : DrawOrder) {
    const int t = tp.team, k = tp.player;
    SoccerPlayer& pl = m.Players[t][k];
    // Player 0 is drawn 20 px lower than his position, so his feet are too.
    const int feet = pl.Y + (k == 0 ? 20 : 0);
    if (!ballDrawn && !ballLast) {
      bool before = feet > m.BallY + 11;
      // Player 0 of the conceding team is compared with the ball's centre instead of its bottom
      // edge. With BallY 300 and feet at 305 the ball goes behind him, where the usual test (305 >
      // 311) would leave it in front.
      if (afterGoal && t == conceding && k == 0) before = m.BallY < feet;
      if (before) {
        DrawBall(p, m, m.UserChoosing != 0);
        ballDrawn = true;
      }
    }
    const int tfc = std::max(1, TeamFrameCount[t]);
    const auto& list = teamFrames[t];
    const int x = pl.X - 35;
    const int y = pl.Y - 70 + (k == 0 ? 20 : 0);
    const int pose = pl.Pose;
    // Bit 0 of the pose picks one of the player's two frames and pose / 2 the row of tfc frames.
    // With tfc 14, player 3 in pose 3 gets 6 + 14 + 1 = 21.
    const int frame = (2 * k % tfc) + (pose / 2) * tfc + (pose & 1);
    // With the player pictures off, a player is the outline of his reach and a small square at his
    // position, and the rest of the loop is skipped.
    if (!s.playersShown) {
      p.setPen(QPen(t == 0 ? kBlue : kRed, 1));
      p.setBrush(Qt::NoBrush);
      PixelRect reach = pose >= 4 ? PixelRect{pl.X - 15, pl.Y - 10, pl.X + 15, pl.Y} : pl.ReachRect;
      const bool celebrating = afterGoal && (t == m.ScoringTeam || t == m.Decided);
      // The outline hops by the same 15 px as the picture of a celebrating player.
      if (celebrating && (pose & 1) && pose < 4) reach = reach.Offset(0, -15);
      p.drawRect(R(reach));
      p.fillRect(R(pl.X - 5, pl.Y - 5, pl.X + 5, pl.Y + 5), t == 0 ? kBlue : kRed);
      continue;
    }
    if (inPlayOrReplay) {
      if (pose >= 4) {
        // Poses 4 and 5 give side 0, poses 6 and 7 side 1. The side sets the turn of the picture
        // and where the bubble stands.
        const int side = (pose - 4) / 2 & 1;
        p.drawImage(x, pl.Y - 70, BuildFallenPicture(m, t, k, 1, side));
        if (m.FoulInArea) {
          if (side == 1)
            p.drawImage(pl.X - 50, pl.Y - 80, chancePictureLeft);
          else
            p.drawImage(pl.X + 30, pl.Y - 80, chancePictureRight);
        }
      } else if (pl.HeaderWait != 0) {
        // A player waiting for a header is lifted by 25 px; DrawChoices lifts his number box by
        // the same amount.
        games::DrawSpriteAt(p, list, frame, x, pl.Y - 95);
      } else {
        games::DrawSpriteAt(p, list, frame, x, y);
      }
      continue;
    }
    // This point is reached only after a goal with no replay running, since the branch above ends
    // with continue.
    const bool celebrating = t == m.ScoringTeam || t == m.Decided;
    if (celebrating) {
      const bool sliding =
          (pl.Celebration == 3 || pl.Celebration == 4) && pl.ActionTicks >= 100 && pl.ActionTicks <= 120;
      if (sliding || pose >= 4) {
        // A lying player takes side and kind from his pose; a slide is turned fully, towards a
        // side set by the team.
        const int side = pose >= 4 ? ((pose - 4) / 2 & 1) : t;
        const int kind = pose >= 4 ? (pose & 1) : 1;
        // The floor of 3 puts the picture at Y - 70; celebration 4 moves it down to Y - 55.
        const int cel = std::max(3, pl.Celebration);
        p.drawImage(x, pl.Y + 15 * cel - 115, BuildFallenPicture(m, t, k, kind, side));
      } else {
        games::DrawSpriteAt(p, list, frame, x, y - ((pose & 1) ? 15 : 0));
      }
    } else {
      // Drops the step bit and limits the pose to 3, so these players stand still and upright:
      // pose 5 becomes row 1, first frame.
      const int standing = (2 * k % tfc) + (std::min(pose, 3) / 2) * tfc;
      games::DrawSpriteAt(p, list, standing, x, y);
    }
  }
  if (!ballDrawn) DrawBall(p, m, m.UserChoosing != 0);
}

// The background, the header band (with the past replay's title) and the
// maroon band under it.
void SoccerScenePainter::DrawHeader(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s) {
  const int W = m.P.W, H = m.P.H;
  // The three fills (0 to 60, 60 to 95, 95 to H) cover the whole area, so nothing of the last
  // frame stays.
  p.fillRect(R(0, 95, W, H), kLime);
  p.fillRect(R(0, 0, W, 60), s.headerColour);
  if (s.timeTag == kPastReplay && !s.latestSlotText.empty()) {
    p.setFont(games::GameWindowFont(face_, 11));
    const QString title = "ゴールシーン過去リプレイ";
    p.fillRect(QRect(9, 6, TextWidth(p, title), p.fontMetrics().height()), kMaroon);
    p.setPen(Qt::white);
    TextOut(p, 9, 6, title);
    p.setPen(Qt::black);
    char line[64];
    std::snprintf(line, sizeof line, "再生番号=%02d (最新=%s)", s.replaySlot, s.latestSlotText.c_str());
    TextOut(p, 9, 25, QString::fromUtf8(line));
    p.setFont(games::GameWindowFont(face_, 9));
    TextOut(p, 10, 44,
            QString("\"%1\" (%2)").arg(Q(s.replayDisplayName), s.fileManualFlag == 1 ? "手動" : "自動"));
  }
  p.fillRect(R(0, 60, W, 95), kMaroon);
}

// The goals, shaking after a hit; the net flashes after a goal.
void SoccerScenePainter::DrawGoals(QPainter& p, SoccerMatch& m, const SoccerOrders& orders) {
  for (int g = 0; g < 2; ++g) {
    int offset = 0;
    // One paint uses up one count. A value of 3 moves the goal by +1, -1 and +1 px, then it rests.
    if (m.GoalShake[g] > 0) {
      offset = (m.GoalShake[g] % 2) ? 1 : -1;
      --m.GoalShake[g];
    }
    const QRect frame = R(m.P.GoalFrameRect[g].Offset(0, offset));
    p.fillRect(frame, g == 1 && orders.ShotOrdered ? kRed : kFrame);
    // The net of the goal opposite the scoring team is red for ticks 0 to 5 of every ten, until
    // there is a winner.
    const bool flashing = m.AfterGoalTicks != -1 && m.Tick % 10 <= 5 && m.Winner < 0;
    const QColor net = flashing && g == 1 - m.ScoringTeam ? kRed : Qt::white;
    p.setPen(QPen(kGray, 1));
    // A pattern brush paints just its lines, so the frame's fill shows through the net.
    p.setBrush(QBrush(net, Qt::DiagCrossPattern));
    p.drawRect(R(m.P.GoalRect[g].Offset(0, offset)));
  }
}

// The pitch and its markings.
void SoccerScenePainter::DrawMarkings(QPainter& p, const SoccerMatch& m) {
  const int W = m.P.W, H = m.P.H, CX = m.P.CX, CY = m.P.CY;
  p.setPen(QPen(Qt::white, 3));
  p.setBrush(kPitch);
  p.drawRect(R(m.P.FieldRt));
  // The circle must come before the penalty area: that rectangle is filled with pitch green and
  // hides the part inside it, leaving the arc outside. The right side below works the same way.
  p.drawEllipse(R(150, CY - 60, 270, CY + 60));
  p.drawRect(R(m.P.PenaltyArea[0]));
  p.drawRect(R(m.P.GoalArea[0]));
  p.drawEllipse(R(W - 270, CY - 60, W - 150, CY + 60));
  p.drawRect(R(m.P.PenaltyArea[1]));
  p.drawRect(R(m.P.GoalArea[1]));
  p.drawEllipse(R(CX - 60, CY - 60, CX + 60, CY + 60));
  p.drawLine(CX, 120, CX, H - 20);
}

// The line of the pass that is offside, while play waits for the flag;
// whether it is drawn.
bool SoccerScenePainter::DrawOffsideLine(QPainter& p, const SoccerMatch& m) {
  // Both ends of the line are looked up as players, so neither may be none.
  const bool flag = m.FlagPause >= 0 && !m.Possession.IsNone() && !m.LastKicker.IsNone();
  if (flag) {
    const SoccerPlayer& a = m.Pl(m.Possession);
    const SoccerPlayer& b = m.Pl(m.LastKicker);
    p.setPen(QPen(kYellow, 5));
    p.drawLine(a.X, a.Y, b.X, b.Y);
  }
  return flag;
}

// The players' shadows by depth (the two of the offside pass in yellow) and
// the ball's.
void SoccerScenePainter::DrawShadows(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s,
                                     bool flag) {
  p.setPen(Qt::NoPen);
  for (const TeamPlayer& tp : DrawOrder) {
    const SoccerPlayer& pl = m.Players[tp.team][tp.player];
    const bool lit = flag && (m.Possession == tp || m.LastKicker == tp);
    p.setBrush(lit ? kYellow : kGray);
    // Odd poses below 4 are the lifted step; their shadow is 17 px wide instead of 26.
    const bool running = (pl.Pose & 1) && pl.Pose < 4 && m.Tick >= m.StartTick;
    if (tp.player == 0) {
      p.drawEllipse(running ? R(pl.X - 9, pl.Y + 19, pl.X + 8, pl.Y + 23)
                            : R(pl.X - 13, pl.Y + 17, pl.X + 13, pl.Y + 23));
      continue;
    }
    if (pl.ActionTicks >= 100 && pl.ActionTicks <= 120 && pl.Celebration == 4) {
      // Reaches 25 px to the right for team 0 and to the left for team 1. The corners are then in
      // reverse order, which normalized() puts right.
      p.drawEllipse(QRect(QPoint(pl.X, pl.Y - 10), QPoint(pl.X - 50 * tp.team + 25, pl.Y + 3)).normalized());
    } else if (pl.Pose >= 4 && s.playersShown && !(pl.ActionTicks >= 100 && pl.ActionTicks <= 120)) {
      // k is -1 for poses 4 and 5 and +1 for 6 and 7, so the shadow lies 7 to 33 px to the left or
      // right, under the turned body.
      const int k = 2 * ((pl.Pose - 4) / 2 & 1) - 1;
      p.drawEllipse(QRect(QPoint(pl.X + 7 * k, pl.Y - 25), QPoint(pl.X + 33 * k, pl.Y - 19)).normalized());
    } else if (running && !(pl.ActionTicks >= 100 && pl.ActionTicks <= 120)) {
      p.drawEllipse(R(pl.X - 9, pl.Y - 1, pl.X + 8, pl.Y + 3));
    } else {
      p.drawEllipse(R(pl.X - 13, pl.Y - 3, pl.X + 13, pl.Y + 3));
    }
  }
  {
    // b is the shadow's height on the screen, and -1 means no shadow. A flying power shot at speed
    // 10 has it 31 px below the ball's centre, a ground ball at that speed 16 px, a resting one 13
    // px. Other raised balls have none, nor has one inside the defended goal; the & 1 there keeps
    // the index at 0 or 1.
    int b = -1;
    if (m.PowerShotFlying) {
      b = m.BallY + 11 + 2 * m.BallSpeed;
    } else if (m.BallHeight == 0 && !m.P.GoalFrameRect[m.DefendingTeam & 1].Contains(m.BallX, m.BallY) &&
               (m.AfterGoalTicks == -1 || m.Winner >= 0)) {
      b = m.BallY + 11 + m.BallSpeed / 2 + (m.BallSpeed == 0 ? 2 : 0);
    }
    if (b >= 0) {
      p.setPen(kGray);
      p.setBrush(kGray);
      p.drawEllipse(R(m.BallX - 3, b - 4, m.BallX + 4, b - 1));
    }
  }
}

// The shot's trail of the replay: on the ground, or raised (drawn over the
// players).
void SoccerScenePainter::DrawTrail(QPainter& p, const SoccerSceneState& s, bool raised) {
  if (!s.trailShown || s.replayFrame < 0) return;
  const int count = static_cast<int>(s.trail.size());
  for (int i = 0; i < count; ++i) {
    const TrailFrame& f = s.trail[static_cast<std::size_t>(i)];
    // Bit 0x20 marks a raised frame. The function runs once before the players and once after
    // them, and this test gives each frame to one of the two passes.
    if (((f.state & 0x20) != 0) != raised) continue;
    // The low bits hold the height, which widens the ring by 1 px a side per step. State 0x23 is
    // raised with height 3: its ring runs from x - 12 to x + 13, and the ball uses the largest
    // size, picture 4 or 5.
    const int h = raised ? (f.state & 15) : (f.state & 3);
    const bool newest = i == count - 1;
    p.setPen(QPen(newest ? kRed : kFrame, newest ? 4 : 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(R(f.x - h - 9, f.y - h - 9, f.x + h + 10, f.y + h + 10));
    const int number = raised ? 2 * std::min(h, 2) + (i % 2) : std::min(h, 2) * 2;
    games::DrawSpriteAt(p, imlBall, number, f.x - 11, f.y - 11);
  }
}

// The shot's fire at its start.
void SoccerScenePainter::DrawShotFire(QPainter& p, SoccerMatch& m) {
  // Drawn while the counter is 0 or more, so a value of 5 lasts six paints. A start at x = -999 or
  // less means no start point, and the counter then stands still.
  if (m.TrailOn >= 0 && m.TrailStart.x > -999) {
    const int team = m.Possession.IsNone() ? 0 : m.Possession.team;
    games::DrawSpriteAt(p, imlFire, team, m.TrailStart.x - 15 + 11 - 11, m.TrailStart.y - 15);
    --m.TrailOn;
  }
}

// The replay's red circle round the ball or the player nearest to it.
void SoccerScenePainter::DrawReplayCircle(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s) {
  // Shown for the first 12 replay frames. A ball in the air gets the circle itself; with a ball on
  // the ground it goes round the nearest player, centred 28 px above his feet.
  if (m.ReplayPlaying && s.replayFrame >= 0 && s.replayFrame < 12) {
    p.setPen(QPen(kRed, 3));
    p.setBrush(Qt::NoBrush);
    if (m.BallHeight > 0) {
      p.drawEllipse(QPoint(m.BallX, m.BallY), 60, 60);
    } else if (!m.Nearest.IsNone()) {
      const SoccerPlayer& n = m.Pl(m.Nearest);
      p.drawEllipse(R(n.X - 60, n.Y - 88, n.X + 60, n.Y + 32));
    }
  }
}

// The keys of keyboard mode beside the players and the goal.
void SoccerScenePainter::DrawKeyboardKeys(QPainter& p, const SoccerMatch& m) {
  // The digits are the choice numbers of DrawChoices: 0 at goal 1, 1 to 6 at team 0's players.
  // Player 0 has no key.
  if (m.ControlMode == 1 && !m.Opening) {
    p.setFont(games::GameWindowFont(face_, 18));
    const QColor back = m.Possession.team == 0 ? kYellow : kSilver;
    const auto key = [&](int x, int y, const QString& text) {
      p.fillRect(QRect(x, y, TextWidth(p, text), p.fontMetrics().height()), back);
      p.setPen(Qt::black);
      TextOut(p, x, y, text);
    };
    key(m.P.GoalFrameRect[1].left + 14, m.P.GoalFrameRect[1].top - 28, "0");
    for (int k = 1; k < 7; ++k) {
      const SoccerPlayer& pl = m.Players[0][k];
      key(pl.X + 20, pl.Y - 85, QString::number(k));
    }
  }
}

// The choices while the user is asked: the players, the goal and the power
// shot.
void SoccerScenePainter::DrawChoices(QPainter& p, const SoccerMatch& m, const SoccerOrders& orders) {
  if (m.UserChoosing) {
    p.setFont(games::GameWindowFont(face_, 18));
    // The rim is red for the choice now asked and blue for the others: 0 is the goal, 1 to 6 the
    // players, 7 the power shot.
    const auto marker = [&](const QRect& r, bool ellipse, int choice, int tx, int ty, const QString& digit) {
      p.setPen(QPen(m.AskedChoice == choice ? kRed : kBlue, 3));
      p.setBrush(kYellow);
      if (ellipse)
        p.drawEllipse(r);
      else
        p.drawRect(r);
      p.setPen(Qt::black);
      TextOut(p, tx, ty, digit);
    };
    // Relative to the player's feet: a box 30 px wide and 34 high that ends 70 px above them, at
    // the top of his picture.
    const PixelRect box{-14, -104, 16, -70};
    for (int k = 1; k < 7; ++k) {
      const SoccerPlayer& pl = m.Players[0][k];
      const int up = pl.HeaderWait ? 25 : 0;
      const QRect r = R(box.Offset(pl.X, pl.Y - up));
      // The player nearest to the ball gets a rectangle, the others an ellipse.
      marker(r, k != m.NearestToBall[0][0], k, pl.X - 5, pl.Y - 99 - up, QString::number(k));
    }
    const PixelRect& g = m.P.GoalFrameRect[1];
    marker(R(g.left + 10, g.top - 40, g.left + 40, g.top - 6), true, 0, g.left + 19, g.top - 35, "0");
    const PixelRect& pw = orders.Buttons().power[0];
    marker(R(pw.left + 8, pw.top - 40, pw.left + 38, pw.top - 6), true, 7, pw.left + 17, pw.top - 35, "7");
  }
}

// The through ball's chance beside the player nearest to the ball.
void SoccerScenePainter::DrawThroughBallChance(QPainter& p, const SoccerMatch& m) {
  if (m.ThroughBallPending && !m.Possession.IsNone()) {
    const int team = m.Possession.team;
    // Possession gives the team index here, hence the check for none above.
    const SoccerPlayer& n = m.Players[team][m.NearestToBall[team][0]];
    if (team == 1)
      p.drawImage(n.X - 38, n.Y - 81, chancePictureLeft);
    else
      p.drawImage(n.X + 26, n.Y - 81, chancePictureRight);
  }
}

// The calls and banners of set pieces, offside, penalties and goals.
void SoccerScenePainter::DrawCalls(QPainter& p, const SoccerMatch& m, const SoccerSceneState& s) {
  // The tests form a chain, so one state wins: replay, then offside pause, set piece, penalty and
  // goal.
  const int W = m.P.W;
  static const char* kCalls[3] = {"ＰＫ", "ファール", "オフサイド"};
  const auto call = [&](int kind) { return QString::fromUtf8(kCalls[std::clamp(kind, 0, 2)]); };
  if (m.ReplayPlaying || s.timeTag == kPastReplay) {
    if (s.frameHoldTicks >= 0 && m.SetPieceKind >= 0)
      ShowBanner(p, m, 0, call(m.SetPieceKind));
    else if (s.timeTag == kPastReplay && !s.scenePlaying)
      ShowBanner(p, m, 1, "ゴール時間をクリックして下さい。");
  } else if (m.FlagPause >= 0) {
    ShowBanner(p, m, 1, "このパスはオフサイドになります。");
  } else if (m.SetPieceTicks >= 0) {
    // Ticks 0 to 15 show the name of the call, later ones the free-kick note.
    if (m.SetPieceTicks <= 15 && m.SetPieceKind >= 0)
      ShowBanner(p, m, 0, call(m.SetPieceKind));
    else if (m.SetPieceTicks > 15)
      ShowBanner(p, m, 1, "フリーキック");
  } else if (m.PenaltyTicks >= 0) {
    // Two ticks on, two ticks off, which makes the sign blink.
    if (m.PenaltyTicks % 4 < 2 && m.Winner < 0) p.drawImage((W - PKBmp.width()) / 2, 155, PKBmp);
  } else if (m.AfterGoalTicks >= 0 && m.Winner < 0) {
    // The banner slides in from the right by 40 px a tick: with W = 800 it is just outside at tick
    // 0 and at 600 by tick 5.
    p.drawImage(W - 40 * m.AfterGoalTicks, 170, goalBanner);
  }
}

// The opening card: the contest notice, the caption and the credit.
void SoccerScenePainter::DrawOpeningCard(QPainter& p, const SoccerSceneState& s, int W) {
  if (s.openingCard) {
    if (s.contest) {
      p.setFont(games::GameWindowFont(s.hubFace, 16));
      const QString t = "全国大会対象試合";
      const int tw = TextWidth(p, t), th = p.fontMetrics().height();
      // Hung from its lower edge, so a taller font grows upwards and stays clear of the caption's
      // box, which starts at 175.
      const int x = (W - tw) / 2, y = 185 - 20 - th;
      p.fillRect(QRect(x - 2, y - 2, tw + 4, th + 4), kRed);
      p.setPen(Qt::white);
      TextOut(p, x, y, t);
    }
    p.setFont(games::GameWindowFont(s.hubFace, 30));
    const int cw = TextWidth(p, s.caption), ch = p.fontMetrics().height();
    const int cx = (W - cw) / 2;
    p.fillRect(R(cx - 20, 175, cx + cw + 20, 185 + ch + 10), kYellow);
    p.setPen(kBlue);
    TextOut(p, cx, 185, s.caption);
    p.setFont(games::GameWindowFont(s.hubFace, 20));
    const QString credit = "presented by pelmora";
    const int bx = (W - TextWidth(p, credit)) / 2, byY = 185 + ch + 24;
    p.setPen(Qt::white);
    // Four white copies shifted by 2 px make an outline; the purple text must come last, on top of
    // them.
    for (QPoint d : {QPoint(-2, -2), QPoint(2, -2), QPoint(-2, 2), QPoint(2, 2)})
      TextOut(p, bx + d.x(), byY + d.y(), credit);
    p.setPen(QColor(0x80, 0, 0x80));
    TextOut(p, bx, byY, credit);
  }
}

void SoccerScenePainter::DrawSoccerScene(QImage& scene, SoccerMatch& m, const SoccerOrders& orders,
                                         const SoccerSceneState& s) {
  // Stored first, because the painters called below build their fonts from it.
  face_ = s.windowFace;
  QPainter p(&scene);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  DrawHeader(p, m, s);
  DrawGoals(p, m, orders);
  DrawMarkings(p, m);
  DrawButtons(p, m, orders);
  // The scoreboard, the period bar and the goal list.
  DrawScoreboard(p, m, s);
  // The players farthest from the viewer come first.
  FallenRect = m.Fallen.IsNone() ? PixelRect{} : FallenRectOf(m, m.Fallen);
  // Must come before the shadows and the players, who both follow this order, and before
  // BuildFallenPicture overwrites FallenRect. The list stays in place after the frame.
  DrawOrder = DepthOrder(m, FallenRect);
  const bool flag = DrawOffsideLine(p, m);
  DrawShadows(p, m, s, flag);
  DrawTrail(p, s, false);
  DrawPlayers(p, m, s);
  DrawTrail(p, s, true);
  DrawShotFire(p, m);
  DrawReplayCircle(p, m, s);
  DrawKeyboardKeys(p, m);
  DrawChoices(p, m, orders);
  DrawThroughBallChance(p, m);
  DrawCalls(p, m, s);
  DrawOpeningCard(p, s, m.P.W);
}

}  // namespace pm::soccer
