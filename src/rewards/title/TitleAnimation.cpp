/*
 * Paints the title screens frame by frame: two narrow side pictures, Title0 and Title1, and the
 * large picture Work. tmAnimeTimer asks for one frame per tick, and UpdateTitleAnimation picks the
 * scene from the host's mode. On the result screens the frame also drives the item game through
 * ItemSteps, which waits for roulette spins and at last builds the tally and gives the award. A
 * new record has a second sequence: ShowNewRecordBanner prepares it and tmNewRecordTimer flies in
 * three pictures, while BannerStage tells the frames how far it has come. The host's settings and
 * mode callbacks must be set, as they are called without a check.
 */
#include "rewards/title/TitleAnimation.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "foundation/services/DatesAndPoints.h"
#include "foundation/text/QtText.h"
#include "settings/SettingsValues.h"
#include "testrun/RunPictures.h"
#include "testrun/RunState.h"

namespace pm {

namespace {

// The search goes on behind the inserted text, so a replacement that contains the placeholder
// itself cannot cause an endless loop. `from` must not be empty, because an empty text is found at
// every position.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A picture centred horizontally at y.
void DrawCentred(QPainter& p, const QImage& picture, int width, int y) {
  // A picture wider than the target gets a negative x and is cut equally at both sides.
  if (!picture.isNull()) p.drawImage((width - picture.width()) / 2, y, picture);
}

}  // namespace

TitleAnimation::TitleAnimation(TitleHost host) : host_(std::move(host)) {}

QFont TitleAnimation::Font(int size) const {
  const std::string name = host_.fontName ? host_.fontName() : std::string();
  QFont f(name.empty() ? QStringLiteral("Sans") : Q(name));
  f.setPointSize(size);
  return f;
}

// One of the three switches is enough to keep the items and their award running.
bool TitleAnimation::RestTimeSwitchOn() const {
  const SettingsValues& s = host_.settings();
  return s.RouletteChance || s.TreasureHunt || s.BonusGames;
}

// Works on its own copy of the text and puts in the values one after another. Mode 0 blanks the
// age, and modes other than 2 to 6 blank the rate, so no placeholder is left standing in the line.
std::string TitleAnimation::FillPlaceholders(std::string text, int mode, const std::string& name,
                                             const std::string& age) const {
  static const char* const kWeekdays[] = {"月曜日", "火曜日", "水曜日", "木曜日",
                                          "金曜日", "土曜日", "日曜日"};
  const QDateTime now = host_.now ? host_.now() : QDateTime::currentDateTime();
  const QDate d = now.date();
  const QTime t = now.time();
  // Twelve-hour clock without an hour 0: 0:05 becomes 午前12:05 and 13:07 becomes 午後1:07.
  int hour = t.hour() % 12;
  if (hour == 0) hour = 12;
  ReplaceAll(text, "{日付}", std::to_string(d.month()) + "月" + std::to_string(d.day()) + "日");
  // Qt counts the days from Monday = 1 to Sunday = 7, hence the minus 1 for the table.
  ReplaceAll(text, "{曜日}", kWeekdays[d.dayOfWeek() - 1]);
  char clock[32];
  std::snprintf(clock, sizeof clock, "%d:%.2d", hour, t.minute());
  ReplaceAll(text, "{時刻}", std::string(t.hour() < 12 ? "午前" : "午後") + clock);
  ReplaceAll(text, "{プレイヤー名}", name);
  ReplaceAll(text, "{年齢}", mode == 0 ? std::string() : age);
  std::string rate;
  if (mode >= 2 && mode <= 6) {
    const TestRunState* run = host_.run ? host_.run() : nullptr;
    const int right = run ? run->FirstTryCount : 0;
    const int wrong = run ? run->MistakeCount : 0;
    // Rounded to a whole percent: 7 right and 2 wrong give 77.8, shown as 78%. With no answers yet
    // the rate is 0% and the division is skipped.
    const int r = right + wrong > 0 ? static_cast<int>(std::lround(right * 100.0 / (right + wrong))) : 0;
    rate = std::to_string(r) + "%";
  }
  ReplaceAll(text, "{正解率}", rate);
  return text;
}

// The mode doubles as the index into the character lines, so a mode outside the table gives an
// empty list.
std::vector<std::string> TitleAnimation::ModeLines(int mode) const {
  const SettingsValues& s = host_.settings();
  if (mode < 0 || mode >= SettingsValues::kLineKindCount) return {};
  const std::string name = host_.playerName ? host_.playerName() : std::string();
  std::string age;
  if (host_.playerBirth) {
    const std::string birth = host_.playerBirth();
    const QDate today = (host_.now ? host_.now() : QDateTime::currentDateTime()).date();
    // A birth date that cannot be read leaves the age empty, and the lines are filled without it.
    if (auto b = TryParseDateText(birth, today)) age = std::to_string(AgeOnDate(*b, today));
  }
  std::vector<std::string> lines;
  for (const std::string& line : s.CharacterLines[static_cast<std::size_t>(mode)])
    lines.push_back(FillPlaceholders(line, mode, name, age));
  return lines;
}

// One tick of the title clock. The frame is drawn with the current Tick, which is raised
// afterwards.
void TitleAnimation::tmAnimeTimer() {
  const bool clockRunning = host_.testClockRunning && host_.testClockRunning();
  if (!clockRunning && Tick % 100 == 0 && host_.stepComTeamTrip) host_.stepComTeamTrip();
  if (host_.clockStrip) host_.clockStrip();
  UpdateTitleAnimation();
  // 400 is a multiple of 2, 20 and 100, so the picture phase, the birthday change and the trip
  // step run on evenly over the wrap; the 30-tick birthday rhythm just begins again.
  Tick = (Tick + 1) % 400;
  if (host_.mode() == 0 && host_.drawSelectPrompt) host_.drawSelectPrompt();
}

void TitleAnimation::ClearQuestionItems(bool blank, TestRunState& run) {
  for (ItemSlotData& slot : Board.ItemSlot) slot.Item = -1;
  Board.SlotsInUse = 0;
  Board.LaneRuns = {};
  // SlotsInUse is worked out from this hit count again on later ticks, so without the reset the
  // old slots would come back.
  run.ItemHitCount = 0;
  if (blank) {
    // Slots cleared by a test choice or a player change are not awarded.
    SpinCounter = -1;
    const QColor c = host_.windowColour ? host_.windowColour() : QColor(Qt::white);
    if (!Title0.isNull()) Title0.fill(c);
    if (!Title1.isNull()) Title1.fill(c);
    // The cleared side pictures are shown at once instead of with the next tick. Before the first
    // frame they are null and are not filled.
    RestoreTitleImages();
  }
}

// Opens a new round: with TallyBuilt cleared, ItemSteps may count, start the roulette and award
// again. The items in the slots stay; just the bonus results of an earlier round are reset. With 0
// spins and 0 extra chances the next ItemSteps goes straight to the tally.
void TitleAnimation::SetRouletteChance(int spins, int extraChances) {
  SpinCounter = spins;
  ExtraChances = extraChances;
  TallyBuilt = false;
  RoulettePending = false;
  TallyStrip = QImage();
  Board.BonusFinalItems = 0;
  Board.RankupWon = Board.StraightWon = false;
  Board.RouletteBonus = Board.StraightMultiplier = 0;
}

// Both counters at 0 are the condition under which ItemSteps builds the tally, so this call
// releases the award.
void TitleAnimation::EndRouletteChance() {
  SpinCounter = 0;
  ExtraChances = 0;
  RoulettePending = false;
}

void TitleAnimation::RestoreTitleImages() {
  if (host_.showTitles) host_.showTitles(Title0, Title1);
}

// Returns the given picture unchanged if there is one; size, label and colour matter just for the
// plate drawn in its place.
QImage TitleAnimation::Picture(const QImage& p, QSize size, const char* label, QColor colour) const {
  if (!p.isNull()) return p;
  // Drawn here when the screen has none: a bright rounded plate.
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter g(&img);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(colour.darker(150), 3));
  g.setBrush(colour);
  g.drawRoundedRect(QRectF(2, 2, size.width() - 4, size.height() - 4), 16, 16);
  // The painter has to end here, because DrawOutlinedText draws on the same image and two painters
  // may not be active on it together.
  g.end();
  QFont f = Font(28);
  f.setBold(true);
  const int tw = QFontMetrics(f).horizontalAdvance(QString::fromUtf8(label));
  DrawOutlinedText(img, f, (size.width() - tw) / 2, (size.height() - QFontMetrics(f).height()) / 2, label,
                   QColor(0x80, 0x10, 0x10), QColor(0xFF, 0xFF, 0x60));
  return img;
}

// Paints the items of the whole board into the two side pictures. Slot i is in lane i % 4; lanes 0
// and 1 belong to Title0, lanes 2 and 3 to Title1. Slot 6 is in lane 2 and so goes to Title1.
void TitleAnimation::PaintSlots(int phase) {
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  for (int part = 0; part < 2; ++part) {
    QImage& target = part == 0 ? Title0 : Title1;
    if (target.isNull()) continue;  // no frame drawn yet
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    // Straights first, behind the items: a lime bar along the run.
    for (int lane = part * 2; lane < part * 2 + 2; ++lane) {
      // A negative index means that the lane has no straight.
      if (Board.StraightFirst[lane] < 0 || Board.StraightLast[lane] < 0) continue;
      const ItemSlotData& first = Board.ItemSlot[Board.StraightFirst[lane]];
      const ItemSlotData& last = Board.ItemSlot[Board.StraightLast[lane]];
      p.setPen(QColor(0x00, 0xFF, 0x00));
      p.setBrush(QColor(0x00, 0xFF, 0x00));
      // The bar's top comes from the last slot of the run and its bottom from the first, as a lane
      // grows upwards and the last slot has the smaller y.
      p.drawRoundedRect(QRect(QPoint(first.X + 10, last.Y - 5), QPoint(first.X + 20, first.Y + 40)), 5, 5);
    }
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < Board.SlotsInUse; ++i) {
      if ((i % 4) / 2 != part) continue;
      const ItemSlotData& slot = Board.ItemSlot[i];
      // Values from 100 up stand for the roulette marker, which covers the slot's item and has no
      // phases.
      if (slot.Item >= 100) {
        if (!pics.roulette.isNull()) p.drawImage(slot.X, slot.Y, pics.roulette);
        continue;
      }
      if (slot.Item < 0) continue;
      // Two pictures per kind: kind 4 in phase 1 is picture 9. A missing picture is caught by the
      // size check.
      const std::size_t index = static_cast<std::size_t>(slot.Item * 2 + phase);
      if (index < pics.items.size()) {
        p.drawImage(slot.X, slot.Y, pics.items[index]);
      } else {
        // No picture for the kind: a coloured ball with its number.
        p.setPen(Qt::NoPen);
        // Steps of 36 in the hue give the ten kinds ten different colours; kind 3 gets 108.
        p.setBrush(QColor::fromHsv((slot.Item * 36) % 360, 200, 240));
        p.drawEllipse(QRect(slot.X + 1, slot.Y + 1, 28, 28));
        p.setPen(Qt::black);
        p.drawText(QRect(slot.X, slot.Y, 30, 30), Qt::AlignCenter, QString::number(slot.Item + 1));
        p.setBrush(Qt::NoBrush);
      }
    }
  }
}

// Repaints just the two slots a move has touched, so the marker can run faster than the title
// clock. The old slot comes first: if both are the same slot, the marker ends on top.
void TitleAnimation::PaintRouletteSlots(int previous, int marker) {
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  const QColor face = host_.windowColour ? host_.windowColour() : QColor(Qt::white);
  auto target = [this](int i) -> QImage& { return (i % 4) / 2 == 0 ? Title0 : Title1; };
  if (previous >= 0 && previous < kItemSlotCount && !target(previous).isNull()) {
    const ItemSlotData& slot = Board.ItemSlot[static_cast<std::size_t>(previous)];
    QPainter p(&target(previous));
    // The window colour wipes out the old marker before the item is drawn. It also covers the part
    // of a straight's bar behind this slot, which the next full frame paints again.
    p.fillRect(QRect(slot.X, slot.Y, 30, 30), face);
    const std::size_t index = static_cast<std::size_t>(slot.Item * 2 + Tick % 2);
    // The item is tested before the picture is used, because an empty slot's -1 turns into a huge
    // index in the cast above.
    if (slot.Item >= 0 && slot.Item <= 9 && index < pics.items.size())
      p.drawImage(slot.X, slot.Y, pics.items[index]);
    else if (slot.Item >= 100 && !pics.roulette.isNull())
      p.drawImage(slot.X, slot.Y, pics.roulette);
  }
  if (marker >= 0 && marker < kItemSlotCount && !target(marker).isNull()) {
    const ItemSlotData& slot = Board.ItemSlot[static_cast<std::size_t>(marker)];
    QPainter p(&target(marker));
    p.setRenderHint(QPainter::Antialiasing);
    if (!pics.roulette.isNull()) {
      p.drawImage(slot.X, slot.Y, pics.roulette);
    } else {
      // No marker picture: a red ring with a star.
      p.setPen(QPen(QColor(0xE0, 0x10, 0x10), 3));
      p.setBrush(QColor(0xFF, 0xF0, 0x60));
      p.drawEllipse(QRect(slot.X + 2, slot.Y + 2, 26, 26));
    }
  }
  RestoreTitleImages();
}

// The board is dealt with first, since PaintSlots shows just what it holds. SlotsInUse has to be
// set before the call, as it limits the slots painted.
void TitleAnimation::DrawQuestionItems() {
  DrawSlotItems(Board, Tables, host_.random);
  PaintSlots(Tick % 2);
}

// Builds the strip of kinds with their numbers, gives the award and closes the round. It needs the
// final board, so ItemSteps calls it after the last spin and extra chance.
void TitleAnimation::DrawItemTally() {
  std::array<int, 10> count = SlotKindCounts(Board);
  // Final items won in the roulette lie in no slot, so they are added to kind 9 by hand.
  count[9] += Board.BonusFinalItems;
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  const QFont f = Font(16);
  const int w = QFontMetrics(f).horizontalAdvance(QStringLiteral("×00 "));
  const int pw = pics.items.empty() ? 30 : pics.items[0].width();
  const int ph = pics.items.empty() ? 30 : pics.items[0].height();
  int kinds = 0;
  for (int c : count) kinds += c > 0;
  // The strip has one cell per kind present: three kinds with w 40 and pictures 30 wide give 210
  // pixels. With no items it is 1 pixel wide and transparent instead of null.
  TallyStrip = QImage(std::max(1, kinds * (w + pw)), ph, QImage::Format_ARGB32_Premultiplied);
  TallyStrip.fill(Qt::transparent);
  {
    QPainter p(&TallyStrip);
    p.setFont(f);
    // Counts the cells drawn so far, not the kinds, so kinds without items leave no gap.
    int a = 0;
    for (int k = 0; k < 10; ++k) {
      if (count[k] == 0) continue;
      const int phase = host_.random ? host_.random(2) : 0;
      const std::size_t index = static_cast<std::size_t>(k * 2 + phase);
      if (index < pics.items.size()) p.drawImage((w + pw) * a, 0, pics.items[index]);
      p.setPen(Qt::black);
      p.drawText(pw + (w + pw) * a, 9 + QFontMetrics(f).ascent() - QFontMetrics(f).height() / 2,
                 QStringLiteral("×%1").arg(count[k]));
      ++a;
    }
  }
  // The award is given once per round: TallyBuilt, set below, keeps ItemSteps away from here until
  // SetRouletteChance clears it.
  if (host_.award) host_.award(Board);
  SpinCounter = -1;
  TallyBuilt = true;
}

// Moves the item game on by one tick: count the slots, paint them, then either start the waiting
// roulette or build the tally. With the three switches off nothing is counted or awarded.
void TitleAnimation::ItemSteps(int mode) {
  if (!RestTimeSwitchOn()) return;
  TestRunState* run = host_.run ? host_.run() : nullptr;
  // The slot count follows the run until the tally is built or the slots are cleared; after that
  // it is frozen, so the board shown stays the one that was awarded.
  if (SpinCounter != -1 && !TallyBuilt && run)
    Board.SlotsInUse = CountSlotsInUse(run->ItemHitCount, host_.askedCount ? host_.askedCount() : 0,
                                       host_.testHasTarget && host_.testHasTarget());
  DrawQuestionItems();
  const bool rouletteShown = host_.rouletteWindowShown && host_.rouletteWindowShown();
  if (SpinCounter > 0 && !rouletteShown && !TallyBuilt) {
    // Mode 4 does not open the roulette itself; it leaves a mark that a chance is waiting.
    if (mode == 4) {
      RoulettePending = true;
    } else if (BannerStage >= 3) {
      // In the banner modes the roulette waits for the last banner picture. If the finish key is
      // still down, the chance is marked as waiting instead of opening the window under that key.
      if (host_.finishKeyDown && host_.finishKeyDown())
        RoulettePending = true;
      else if (host_.startRoulette)
        host_.startRoulette();
      else
        EndRouletteChance();
    }
  }
  // Comes after the roulette step on purpose: when EndRouletteChance has just zeroed the counters,
  // the tally is built in the same tick.
  if (SpinCounter == 0 && ExtraChances == 0 && !TallyBuilt) DrawItemTally();
}

void TitleAnimation::DrawMascotsInTitles(int phase) {
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  if (pics.mascots.empty()) return;
  const int ys[] = {25, 180, 330};
  for (int part = 0; part < 2; ++part) {
    QPainter p(part == 0 ? &Title0 : &Title1);
    for (int j = 0; j < 3; ++j) {
      // Each place has two phases and each side picture three places: phase 1 of the lowest mascot
      // on the second side is 1 + 4 + 6 = 11. The remainder repeats the pictures when there are
      // fewer than twelve.
      const std::size_t index = static_cast<std::size_t>(phase + 2 * j + 6 * part) % pics.mascots.size();
      p.drawImage(0, ys[j], pics.mascots[index]);
      ++MascotsDrawn;
    }
  }
}

void TitleAnimation::DrawLinesInTitles(const std::vector<std::string>& lines, int phase) {
  QFont f = Font(13);
  for (int part = 0; part < 2; ++part) {
    QImage& img = part == 0 ? Title0 : Title1;
    QPainter p(&img);
    p.setFont(f);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    for (int l = 0; l < 3; ++l) {
      const std::size_t index = static_cast<std::size_t>(part * 3 + l);
      if (index >= lines.size() || lines[index].empty()) continue;
      const QString text = Q(lines[index]);
      // A line wider than the mascots' column is drawn smaller, whole.
      QFont lineFont = f;
      // The font shrinks point by point and stops at 6, even if the line is still too wide then.
      while (QFontMetrics(lineFont).horizontalAdvance(text) > img.width() - 2 && lineFont.pointSize() > 6)
        lineFont.setPointSize(lineFont.pointSize() - 1);
      p.setFont(lineFont);
      const int tw = QFontMetrics(lineFont).horizontalAdvance(text);
      // The phase shifts the text by 2 pixels, so it bobs with the mascots. The baseline uses the
      // unshrunk font, so smaller lines stand at the same height.
      p.drawText((img.width() - tw) / 2, l * 160 + phase * 2 + QFontMetrics(f).ascent(), text);
      LinesShown = true;
    }
  }
}

void TitleAnimation::DrawMascotsOnWork(int y, int phase) {
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  if (pics.mascots.empty()) return;
  QPainter p(&Work);
  for (int j = 0; j < 6; ++j) {
    const std::size_t index = static_cast<std::size_t>(j * 2 + phase) % pics.mascots.size();
    // Six mascots 130 apart, as a block of 720 centred on the picture: at a width of 858 they
    // start at x 69 and the last one stands at 719.
    p.drawImage(j * 130 + (Work.width() - 720) / 2, y, pics.mascots[index]);
    ++MascotsDrawn;
  }
}

void TitleAnimation::DrawLinesOnWork(const std::vector<std::string>& lines, int y, const QColor& colour,
                                     bool columns) {
  (void)columns;
  QPainter p(&Work);
  const QFont f = Font(13);
  p.setFont(f);
  p.setPen(colour);
  const int left = (Work.width() - 810) / 2;
  for (std::size_t j = 0; j < lines.size() && j < 6; ++j) {
    if (lines[j].empty()) continue;
    const QString text = Q(lines[j]);
    const int tw = QFontMetrics(f).horizontalAdvance(text);
    // Each line is centred in a column 130 wide that goes with the mascot of the same number. At a
    // width of 858, left is 24 and the centre of column 0 is 24 + 70 + 65 = 159. An empty line
    // keeps its column, and lines past the sixth are not drawn.
    const int x = left + static_cast<int>(j) * 130 + 70 + (130 - tw) / 2;
    p.drawText(x, y + QFontMetrics(f).ascent(), text);
    LinesShown = true;
  }
}

namespace {

// The three lines that explain a refusal of test mode, per reason.
const char* const kRefusalLines[3][3] = {
    {"このテストは，決められた学年やプレイヤーのためのテストです。",
     "確認モードや練習モードなら，だれでも使えます。", "テストモードで実施したいときは，先生に相談してね。"},
    {"テストエディタで変更したテストが，まだ保存されていません。", "テストエディタで上書き保存してから，",
     "もう一度テストを選んで下さい。"},
    {"「ヘルプ」の中のテストは，ぺるもらの使い方の説明です。", "確認モードや練習モードで読んでね。",
     "テストモードでは，ほかのテストを選んで下さい。"},
};

// Compares the whole text exactly, so "小３" counts as a year but the same with a half-width digit
// does not. A target that is no year is treated as a player's name and gets "さん" in the notice.
bool IsYearName(const std::string& target) {
  static const char* const kYears[] = {"全学年", "小１", "小２", "小３", "小４", "小５", "小６",
                                       "中１",   "中２", "中３", "高１", "高２", "高３", "一般"};
  for (const char* y : kYears)
    if (target == y) return true;
  return false;
}

}  // namespace

// Draws the notice box alone, on a painter of the caller's choice.
void TitleAnimation::PaintNoticeBox(QPainter& p) {
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  DrawNoticeBox(p, pics);
}

// Shows a refusal of test mode if player and test are chosen and a reason from 1 to 3 is given, or
// else the welcome if no test is chosen. In other cases it paints nothing and leaves NoticeBox and
// NoticeLines as they were, so the caller has to clear them first.
void TitleAnimation::DrawNoticeBox(QPainter& p, const TitlePictures& pics) {
  const bool player = host_.playerChosen && host_.playerChosen();
  const bool test = host_.testChosen && host_.testChosen();
  const int reason = host_.testModeRefusal ? host_.testModeRefusal() : 0;
  const QFont font = Font(13);
  QFont small = font;
  small.setPointSizeF(font.pointSizeF() * 2 / 3);
  p.setRenderHint(QPainter::Antialiasing);
  const int w = p.device()->width();
  // Paints the yellow box with the first mascot and returns its rectangle. It is 640 wide and
  // centred, with its top at y 36. It must be drawn before the texts, because its fill would cover
  // them.
  auto box = [&](int height) {
    const QRect r((w - 640) / 2, 36, 640, height);
    p.setPen(QPen(QColor(0x00, 0x00, 0xFF), 2));
    p.setBrush(QColor(0xFF, 0xFF, 0x80));
    p.drawRoundedRect(r, 18, 18);
    if (!pics.mascots.empty()) {
      // The mascot's white is its see-through colour.
      QImage m = pics.mascots[0].convertToFormat(QImage::Format_ARGB32);
      for (int y = 0; y < m.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m.scanLine(y));
        for (int x = 0; x < m.width(); ++x)
          if (qRed(line[x]) >= 248 && qGreen(line[x]) >= 248 && qBlue(line[x]) >= 248)
            line[x] = qRgba(0, 0, 0, 0);
      }
      p.drawImage(r.left() + 12, r.top() + 12, m);
    }
    return r;
  };
  // Here y is the top of the line; adding the ascent gives the baseline that drawText expects.
  auto centred = [&](const QString& text, const QFont& f, int y) {
    p.setFont(f);
    const QFontMetrics m(f);
    p.drawText((w - m.horizontalAdvance(text)) / 2, y + m.ascent(), text);
  };
  // The range check also protects the index into kRefusalLines.
  if (player && test && reason >= 1 && reason <= 3) {
    NoticeBox = reason;
    std::string first;
    if (reason == 1) {
      const std::string target = host_.testTarget ? host_.testTarget() : std::string();
      first = "このテストは" + target + (IsYearName(target) ? "専用なので，" : "さん専用なので，");
    } else {
      first = reason == 2 ? "このテストは編集中なので，" : "このテストは「ヘルプ」の中にあるので，";
    }
    // The lines are stored and then drawn from the store: 0 and 1 are the headline, 2 to 4 the
    // explanation.
    NoticeLines = {first, "テストモードでは実施できませーん！"};
    for (const char* l : kRefusalLines[reason - 1]) NoticeLines.push_back(l);
    const int lh = QFontMetrics(font).height() + 6;
    const int sh = QFontMetrics(small).height() + 4;
    // The height leaves a margin below the inner box. That box ends at 50 + 2 lh + 10 + 3 sh + 16
    // = 76 + 2 lh + 3 sh, and this one at 36 + 2 lh + 3 sh + 48, which is 8 pixels lower.
    const QRect r = box(2 * lh + 3 * sh + 48);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    centred(Q(NoticeLines[0]), font, 50);
    centred(Q(NoticeLines[1]), font, 50 + lh);
    // The explanation in its own box below the headline.
    const QRect inner(r.left() + 96, 50 + 2 * lh + 10, r.width() - 120, 3 * sh + 16);
    p.setPen(QPen(QColor(0x00, 0x00, 0xFF), 1));
    p.setBrush(QColor(0xFF, 0xA0, 0xA0));
    p.drawRoundedRect(inner, 10, 10);
    p.setPen(Qt::black);
    p.setFont(small);
    for (int i = 0; i < 3; ++i)
      p.drawText(inner.left() + 12, inner.top() + 8 + i * sh + QFontMetrics(small).ascent(),
                 Q(NoticeLines[2 + i]));
    return;
  }
  if (!test && host_.welcomeState && host_.welcomeState()) {
    NoticeBox = 4;
    NoticeLines = {"ようこそ、いらっしゃいませ～！", "操作の手順を知りたいときは、", "左下の",
                   "ボタンをクリックしてねー", "※<F1>キーで，ぺるもらのしくみを表示します。"};
    const QFontMetrics m(font);
    const int lh = m.height() + 8;
    const int y = 50 + 2 * lh + 4;
    QFont teal = font;
    teal.setPointSizeF(font.pointSizeF() * 0.64);
    // The box reaches below the note's line, clear of its border.
    const int noteTop = y + lh + 10;
    // The box is to end 10 pixels below the note; taking off its top, 36, turns that position into
    // a height.
    box(noteTop + QFontMetrics(teal).height() + 10 - 36);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    centred(Q(NoticeLines[0]), font, 50);
    centred(Q(NoticeLines[1]), font, 50 + lh);
    // "左下の" + the guide button's picture + "ボタンをクリックしてねー" on one line.
    QImage button = pics.beginnerButton;
    if (button.isNull()) {
      // Without the button's picture: a small green button with a question mark.
      button = QImage(m.height() + 6, m.height() + 6, QImage::Format_ARGB32_Premultiplied);
      button.fill(Qt::transparent);
      QPainter g(&button);
      g.setRenderHint(QPainter::Antialiasing);
      g.setPen(QPen(QColor(0x20, 0x80, 0x20), 1));
      g.setBrush(QColor(0x90, 0xE8, 0x90));
      g.drawRoundedRect(QRectF(0.5, 0.5, button.width() - 1, button.height() - 1), 5, 5);
      g.setFont(font);
      g.setPen(QColor(0x00, 0x40, 0x00));
      g.drawText(button.rect(), Qt::AlignCenter, QStringLiteral("？"));
    }
    const QString a = Q(NoticeLines[2]), b = Q(NoticeLines[3]);
    // The 8 are the gaps of 4 pixels on both sides of the button, which the steps of x below add
    // again. A change to one needs the other, or the line is no longer centred.
    const int total = m.horizontalAdvance(a) + button.width() + 8 + m.horizontalAdvance(b);
    int x = (w - total) / 2;
    p.setFont(font);
    p.drawText(x, y + m.ascent(), a);
    x += m.horizontalAdvance(a) + 4;
    // Centres the button on the text line. The drawn button is 6 pixels taller than the line and
    // so starts 3 pixels above it.
    p.drawImage(x, y + (m.height() - button.height()) / 2, button);
    x += button.width() + 4;
    p.drawText(x, y + m.ascent(), b);
    p.setPen(QColor(0x00, 0x80, 0x80));
    centred(Q(NoticeLines[4]), teal, noteTop);
  }
}

// The scenes only fill Work; it reaches the screen through this call.
void TitleAnimation::ShowWork() {
  if (host_.showPicture) host_.showPicture(Work);
}

// The start screen (mode 0): the title, the mascots with their lines or the
// birthday greeting, the site label and the notice box.
void TitleAnimation::DrawStartScene(const std::vector<std::string>& lines, const TitlePictures& pics,
                                    int phase) {
  const SettingsValues& s = host_.settings();
  if (!pics.background.isNull()) {
    QPainter p(&Work);
    p.drawImage(Work.rect(), pics.background);
  }
  {
    // Each painter has its own block, because the helpers called in between open a painter on Work
    // themselves and an image takes one at a time.
    QPainter p(&Work);
    DrawCentred(p, pics.title, Work.width(), 16 + phase);
  }
  if (s.ShowCharacter) DrawMascotsOnWork(190, phase);
  const auto birthdays = host_.birthdays ? host_.birthdays() : std::vector<std::pair<std::string, int>>{};
  const bool birthdayDue = s.ShowBirthday && !s.BirthdayBackground.empty() && !birthdays.empty();
  // In ticks 16 to 29 of every 30 the greeting takes the place of the characters' lines; in ticks
  // 0 to 15 the lines are back.
  const bool birthdayNow = birthdayDue && Tick % 30 > 15;
  if (!birthdayNow) {
    DrawLinesOnWork(lines, phase * 2 + 165, QColor(0x00, 0x00, 0xFF), true);
  } else {
    // The remainder keeps the index valid if the list has become shorter since the last frame.
    const auto& who = birthdays[static_cast<std::size_t>(BirthdayIndex) % birthdays.size()];
    // Mode 1 is passed although this is the screen of mode 0, since mode 0 would blank the age in
    // the greeting.
    const std::string text = FillPlaceholders(s.BirthdayBackground, 1, who.first, std::to_string(who.second));
    QPainter p(&Work);
    p.setFont(Font(13));
    p.setPen(QColor(0x00, 0x00, 0xFF));
    p.drawText(QRect(0, phase * 2 + 165, Work.width(), 24), Qt::AlignHCenter | Qt::AlignTop, Q(text));
    BirthdayShown = true;
  }
  // The next name comes every 20 ticks, apart from the 30-tick rhythm of the greeting: ticks 16 to
  // 19 show one name and ticks 20 to 29 the next. With a single birthday the index stays at 0.
  if (birthdayDue && Tick % 20 == 19)
    BirthdayIndex = (BirthdayIndex + 1) % static_cast<int>(birthdays.size());
  {
    // The site label at the bottom right.
    QPainter p(&Work);
    const QFont f = Font(10);
    p.setFont(f);
    p.setPen(host_.siteColour ? host_.siteColour() : QColor(0xA0, 0x90, 0x90));
    const QString site = Q(host_.siteText ? host_.siteText() : std::string("ぺるもらランド"));
    const QFontMetrics m(f);
    // The descent is taken off so that letters with tails stay inside the picture.
    p.drawText(Work.width() - 4 - m.horizontalAdvance(site), Work.height() - 3 - m.descent(), site);
  }
  // Cleared for each frame, because DrawNoticeBox sets them just when it has something to show.
  NoticeBox = 0;
  NoticeLines.clear();
  {
    QPainter p(&Work);
    DrawNoticeBox(p, pics);
  }
}

// The end of a test (mode 4): "FINISH!", the items and the tally.
void TitleAnimation::DrawFinishScene(const std::vector<std::string>& lines, const TitlePictures& pics,
                                     int phase) {
  const SettingsValues& s = host_.settings();
  {
    QPainter p(&Work);
    DrawCentred(p, Picture(pics.finish, QSize(400, 90), "FINISH!", QColor(0x60, 0xC0, 0xFF)), Work.width(),
                30);
  }
  // Runs before the tally is drawn, so a strip built in this tick is already part of this frame.
  ItemSteps(4);
  if (TallyBuilt && !TallyStrip.isNull()) {
    QPainter p(&Work);
    DrawCentred(p, TallyStrip, Work.width(), 256);
  }
  if (s.ShowCharacter) DrawMascotsOnWork(190, phase);
  DrawLinesOnWork(lines, phase * 2 + 155, Qt::black, true);
}

// The banner of a new record (modes 5 and 6) in its stages: headline, test
// name, rank; the contest record goes out with the third stage.
void TitleAnimation::DrawBannerScene(int mode, const std::vector<std::string>& lines,
                                     const TitlePictures& pics, int phase) {
  const SettingsValues& s = host_.settings();
  if (mode == 6) {
    if (!pics.background.isNull()) {
      QPainter p(&Work);
      p.drawImage(Work.rect(), pics.background);
    }
    if (s.ShowRecordBackground) {
      QPainter p(&Work);
      for (const Scattered& m : BannerMessages) {
        // One number below 2^24 gives the three colour channels, and OR with 15 keeps each of them
        // at 15 or more. Colour and size, 10 to 19 points, are drawn anew in each frame, so the
        // messages flicker while their places stay.
        const int c = host_.random ? host_.random(16777216) : 0;
        QFont f = Font(10 + (host_.random ? host_.random(10) : 0));
        p.setFont(f);
        p.setPen(QColor((c >> 16 & 0xFF) | 15, (c >> 8 & 0xFF) | 15, (c & 0xFF) | 15));
        p.drawText(m.x, m.y + QFontMetrics(f).ascent(), Q(m.text));
      }
    }
  }
  {
    QPainter p(&Work);
    // BannerStage counts the pictures that have landed, and just those are drawn here; the one in
    // flight belongs to AnimateNewRecordBanner. After the third the headline hops between y 20 and
    // 15 with the phase.
    if (BannerStage >= 1)
      DrawCentred(p, BannerHeadline, Work.width(), BannerStage >= 3 ? 20 - phase * 5 : 20);
    if (BannerStage >= 2) DrawCentred(p, BannerTestName, Work.width(), 130);
    if (BannerStage >= 3) DrawCentred(p, BannerRank, Work.width(), 200);
  }
  if (BannerStage >= 3 && ContestRecordPending) {
    // The flag is cleared before the call, so another frame drawn while the record is being sent
    // cannot send it a second time.
    ContestRecordPending = false;
    if (host_.sendContestRecord) host_.sendContestRecord();
  }
  ItemSteps(mode);
  const bool rouletteShown = host_.rouletteWindowShown && host_.rouletteWindowShown();
  // The tally waits for the full banner and stays hidden while the roulette window is open.
  if (BannerStage >= 3 && !rouletteShown && TallyBuilt && !TallyStrip.isNull()) {
    QPainter p(&Work);
    DrawCentred(p, TallyStrip, Work.width(), 362);
  }
  // The row of mascots, and the lines above it, stand as low as the
  // picture lets them: a lower picture (a smaller screen) lifts them so
  // that no mascot is cut at its bottom.
  const int mascotHeight = pics.mascots.empty() ? 0 : pics.mascots.front().height();
  // With mascots 100 high and a picture of 316 the lift is 290 + 100 + 2 - 316 = 76, so they stand
  // at y 214. A picture that is high enough gives 0.
  const int lift = std::max(0, 290 + mascotHeight + 2 - Work.height());
  if (s.ShowCharacter) DrawMascotsOnWork(290 - lift, phase);
  DrawLinesOnWork(lines, phase * 2 + 265 - lift, QColor(0x00, 0x00, 0xFF), true);
  // Kept as the background for the flying pictures, so they pass over the mascots and lines of the
  // latest frame. Until stage 3 the frame is not shown from here, as it lacks the picture in
  // flight and would make it blink.
  BannerBase = Work;
  if (BannerStage >= 3) ShowWork();
}

// Draws one whole frame for the current mode. Pictures and per-frame facts are reset first, then
// the scene paints, and the side pictures go out at the end when they are complete.
void TitleAnimation::UpdateTitleAnimation() {
  const SettingsValues& s = host_.settings();
  const int mode = host_.mode();
  const int phase = Tick % 2;
  const QColor window = host_.windowColour ? host_.windowColour() : QColor(Qt::white);
  const QSize titleSize = host_.titleSize ? host_.titleSize() : QSize(73, 410);
  // Checking Title0 is enough, because the two side pictures are created together and share one
  // size.
  if (Title0.size() != titleSize) {
    Title0 = QImage(titleSize, QImage::Format_ARGB32_Premultiplied);
    Title1 = QImage(titleSize, QImage::Format_ARGB32_Premultiplied);
  }
  Title0.fill(window);
  Title1.fill(window);
  const std::vector<std::string> lines =
      mode <= 8 && s.ShowCharacterLines ? ModeLines(mode) : std::vector<std::string>{};
  LastLines = lines;
  // These describe the current frame alone, so they start from zero each time.
  MascotsDrawn = 0;
  LinesShown = false;
  BirthdayShown = false;
  const QSize imageSize = host_.imageSize ? host_.imageSize() : QSize(858, 316);
  // The banners are made before the host's pictures are fetched, so that fresh ones can already be
  // used in this frame.
  if (mode == 4 && host_.makeResultBanners) host_.makeResultBanners();
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  Work = QImage(imageSize, QImage::Format_ARGB32_Premultiplied);
  Work.fill(Qt::white);

  switch (mode) {
    case 0:
      DrawStartScene(lines, pics, phase);
      ShowWork();
      break;
    case 4:
      DrawFinishScene(lines, pics, phase);
      ShowWork();
      break;
    case 5:
    case 6:
      // There is no ShowWork here, because DrawBannerScene decides by the stage whether its frame
      // is shown.
      DrawBannerScene(mode, lines, pics, phase);
      break;
    case 7:
    case 8:
      if (s.ShowCharacter) DrawMascotsInTitles(phase);
      DrawLinesInTitles(lines, phase);
      break;
    case 9:
      if (host_.drawBigClock) host_.drawBigClock(Work);
      ShowWork();
      break;
    // The remaining modes, among them the running test: the slots follow the hits so far, and no
    // roulette or tally step is taken. The items are painted before the mascots, which therefore
    // lie on top.
    default: {
      if (host_.testModeRunning && host_.testModeRunning() && RestTimeSwitchOn()) {
        TestRunState* run = host_.run ? host_.run() : nullptr;
        if (run)
          Board.SlotsInUse = CountSlotsInUse(run->ItemHitCount, host_.askedCount ? host_.askedCount() : 0,
                                             host_.testHasTarget && host_.testHasTarget());
        DrawQuestionItems();
      }
      if (s.ShowCharacter) DrawMascotsInTitles(phase);
      DrawLinesInTitles(lines, phase);
      break;
    }
  }
  RestoreTitleImages();
}

// Prepares the banner without moving it; tmNewRecordTimer has to be called repeatedly afterwards.
// Rank "1" gives the record look of mode 6 with the background, other ranks the personal best of
// mode 5.
void TitleAnimation::ShowNewRecordBanner(const std::string& rankText) {
  const SettingsValues& s = host_.settings();
  const bool record = rankText == "1";
  const int mode = record ? 6 : 5;
  BannerStage = 0;
  BannerStep = 0;
  const QSize imageSize = host_.imageSize ? host_.imageSize() : QSize(858, 316);
  if (host_.makeResultBanners) host_.makeResultBanners();
  const TitlePictures pics = host_.pictures ? host_.pictures() : TitlePictures{};
  Work = QImage(imageSize, QImage::Format_ARGB32_Premultiplied);
  Work.fill(Qt::white);
  if (record && !pics.background.isNull()) {
    QPainter p(&Work);
    p.drawImage(Work.rect(), pics.background);
  }
  // The background for the first steps, until a frame of DrawBannerScene replaces it.
  BannerBase = Work;

  // The scattered message: the first entry the first time, later any.
  BannerMessages.clear();
  BannerMessage.clear();
  if (!s.RecordBackgrounds.empty()) {
    const std::size_t i =
        FirstBannerMessage || !host_.random
            ? 0
            : static_cast<std::size_t>(host_.random(static_cast<int>(s.RecordBackgrounds.size())));
    FirstBannerMessage = false;
    const std::string name = host_.playerName ? host_.playerName() : std::string();
    BannerMessage = FillPlaceholders(s.RecordBackgrounds[i], mode, name, "");
    const QFontMetrics m(Font(13));
    // The free width is split into 7 columns and 250 pixels of height into 3 rows. A message 158
    // wide on 858 gives w = 100, and a font 25 high gives h = 75. The lower limits keep the
    // arguments of the random draws at 1 or more.
    const int w = std::max(1, (imageSize.width() - m.horizontalAdvance(Q(BannerMessage))) / 7);
    const int h = std::max(2, (250 - m.height()) / 3);
    auto draw = [this](int n) { return host_.random ? host_.random(n) : 0; };
    // Decides for the first two rows whether a message stands in the left or right half of its
    // column. The second row takes the opposite half of the first, so the two do not stand
    // straight below each other.
    std::array<int, 14> phase{};
    for (int j = 0; j < 7; ++j) {
      phase[static_cast<std::size_t>(j)] = draw(2);
      phase[static_cast<std::size_t>(j + 7)] = 1 - phase[static_cast<std::size_t>(j)];
    }
    for (int j = 0; j < 21; ++j) {
      int x;
      // Column j % 7 and row j / 7. The third row, j from 14, may stand anywhere in its column and
      // must not read phase, which has 14 entries. With w 100, message 9 gets x = 200 + 0 to 24,
      // plus 50 if its phase is 1.
      if (j > 13)
        x = draw(w) + (j % 7) * w;
      else
        x = draw(std::max(1, w / 4)) + (j % 7) * w + (w / 2) * phase[static_cast<std::size_t>(j)];
      // Half a row by lot plus a little more: with h 75, row 1 lies between 75 and 75 + 37 + 36 =
      // 148, so it stays above row 2 at 150.
      const int y = draw(2) * (h / 2) + (j / 7) * h + draw(std::max(1, h / 2));
      BannerMessages.push_back({x, y, BannerMessage});
    }
  }
  // The test name and the rank as outlined text.
  auto outlined = [this](const std::string& text) {
    QFont f = Font(24);
    f.setBold(true);
    const QFontMetrics m(f);
    // The image is a little larger than the text, which starts at (2, 2), so that the outline is
    // not cut off.
    QImage img(m.horizontalAdvance(Q(text)) + 4 + 4, m.height() + 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    DrawOutlinedText(img, f, 2, 2, text, QColor(0xE6, 0xE6, 0x9B), Qt::black);
    return img;
  };
  BannerTestName = outlined(host_.testTitle ? host_.testTitle() : std::string());
  BannerRank = outlined(rankText + "位　" + (host_.playerName ? host_.playerName() : std::string()));
  BannerHeadline = record
                       ? Picture(pics.newRecord, QSize(420, 96), "新記録！", QColor(0xFF, 0x70, 0x70))
                       : Picture(pics.personalBest, QSize(420, 96), "自己ベスト！", QColor(0xFF, 0xB0, 0x40));
}

// One step of the banner; the result tells the caller whether to go on. A stage draws steps 0 to
// 20 and uses one more call to move on, so the three stages take 3 x 22 = 66 calls, and the last
// one returns false.
bool TitleAnimation::tmNewRecordTimer() {
  if (BannerStage > 2) return false;
  if (BannerStep > 20) {
    ++BannerStage;
    BannerStep = 0;
    return BannerStage < 3;
  }
  AnimateNewRecordBanner();
  ++BannerStep;
  return true;
}

// Draws the picture of the current stage in flight: it grows from nothing while it sinks and rises
// again along a parabola, then lands at its final place.
void TitleAnimation::AnimateNewRecordBanner() {
  // Works on a copy, so the picture from the step before leaves no trace in BannerBase.
  QImage work = BannerBase.isNull() ? Work : BannerBase;
  QPainter p(&work);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (BannerStage >= 1) DrawCentred(p, BannerHeadline, work.width(), 20);
  if (BannerStage >= 2) DrawCentred(p, BannerTestName, work.width(), 130);
  const QImage* picture = BannerStage == 0   ? &BannerHeadline
                          : BannerStage == 1 ? &BannerTestName
                                             : &BannerRank;
  // n sets the growth per step: with 20 the headline reaches 95 % at step 19, while 17 and 16 make
  // the other two overshoot their size before they land at full size in step 20.
  const int n = BannerStage == 0 ? 20 : BannerStage == 1 ? 17 : 16;
  const double a = BannerStage == 0 ? 2.0 : BannerStage == 1 ? 1.6 : 1.2;
  const int top = BannerStage == 0 ? 220 : BannerStage == 1 ? 240 : 250;
  const int mid = BannerStage == 0 ? 11 : BannerStage == 1 ? 12 : 13;
  // The landing heights have to match those in DrawBannerScene, or a picture would jump when its
  // stage is over.
  const int finalY = BannerStage == 0 ? 20 : BannerStage == 1 ? 130 : 200;
  const int s = BannerStep;
  if (!picture->isNull()) {
    if (s >= 20) {
      DrawCentred(p, *picture, work.width(), finalY);
    } else {
      const int w = picture->width() / n * s;
      const int h = picture->height() / n * s;
      // The headline at step 10 is at 220 - 2 x (10 - 11)² = 218 and at step 19 at 220 - 2 x 64 =
      // 92, before it lands at 20. As y grows downwards, `top` is the lowest point of the path.
      const int y = RoundHalfEven(top - a * (s - mid) * (s - mid));
      // Step 0 gives size 0, and so does a picture with fewer pixels than n, because the division
      // comes before the multiplication; such a step draws nothing.
      if (w > 0 && h > 0) p.drawImage(QRect((work.width() - w) / 2, y, w, h), *picture);
    }
  }
  // The painter ends before the image is handed to the host.
  p.end();
  if (host_.showPicture) host_.showPicture(work);
}

}  // namespace pm
