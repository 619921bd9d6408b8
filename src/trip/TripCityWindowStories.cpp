// The two stories the place window plays at home: the departure, in which
// the mascot vu asks the children to look for the lost treasures, and the
// return, in which it thanks them and a narration ends the trip.
#include <QPainter>

#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "trip/TripCityWindow.h"

namespace pm {

namespace {

// x (10: the mascot speaks), first line, second line.
const char* const kDeparture[18][3] = {
    {"130", " ん～？ ", " 何だろう？ "},
    {"10", " ハイハ～イ！ ", " ぼくは，vu。"},
    {"10", " 神さまの使いの者です。", " お願いがあって参りました。"},
    {"130", " そーなんだ。", " で，何でござるか？ "},
    {"10", " むか～し昔，ぼくのご主人様が，", " この世界をつくっていたとき，"},
    {"10", " あっちこっちに，そのとき使った ", " 宝物を置き忘れてきちゃいまして。"},
    {"10", " それを，探してきてくれませんか。", " お礼に，いつでも好きなだけ，"},
    {"10", " 神さま特製ハンバーグが食べられる ", " スペシャル・ゴッド・チャーンス！ "},
    {"130", " えー，なんかスゴ～！ ", " よーし，みんなで探そう！ "},
    {"10", " ども。神さまもハッピーです。", " それで，どこで探すのかというと，"},
    {"10", " この発掘チャンスがもらえた場所で，", " 宝物を探すことができます。"},
    {"120", " ふ～ん，発掘チャンスだね。", " りょーかいです！ "},
    {"10", " それと，宝物を探すときには，", " このレーダーが必要です。"},
    {"10", " でも，このレーダーは，", " 磁気嵐でこわれちゃうので，"},
    {"10", " レーダーがなくなってきたら，", " いつでも，ぼくに言って下さい。"},
    {"130", " レーダーとか使うんだ。", " うん，まかせて！"},
    {"10", " では，長い旅になりそうなので，", " ゆっくり，楽しくやってね！ "},
    {"130", " は～い，", " 行ってきまーす！ "},
};

// Pair 1 is blank on purpose: Dialogue skips empty text, so its two steps (19 and 20 of
// Timer4Timer) show no speech while the picture and the sound change.
const char* const kReturn[14][3] = {
    {"140", " ついに帰ってきた～！ ", ""},  // the second line carries the days
    {"10", "", ""},
    {"10", " 世界一周 ", " おめでとう！ "},
    {"140", " ただいま～，ありがとー ", " アリが10匹，ありがとー "},
    {"10", " ハイハ～イ！ ", " おかえりー！ "},
    {"140", " vuだー。", " 宝物，探してきたよ！ "},
    {"10", " わ～，ありがとう！ ", " お世話になりました。"},
    {"10", " これは，お礼の ", " ハンバーグの作り方です。"},
    {"140", " えーーーっ！ ", " 自分で作るの～！？ "},
    {"10", " でも，神さましか知らない ", " とーってもおいしい作り方だよ。"},
    {"140", " ほんと？ ", " それなら　いいかも。"},
    {"10", " さいごに，キミたちの記憶から ", " ぼくのことを消しちゃうけど，"},
    {"10", " また会えるのを楽しみにしてるよ。", " これからも，楽しくやってね！ "},
    {"140", " は～い，", " また会おうね！ "},
};

// Read as four pages of four lines; Timer4Timer indexes it with 4 * page + line, so the length has
// to stay in step with steps 79 to 94.
const char* const kNarration[16] = {" 帰国おめでとうございます！ ",
                                    " 長い旅，お疲れさまでした。",
                                    " ハンバーグ，いいですね。",
                                    " でも，ここまで来たあなたは，",
                                    " もっと すばらしいものを ",
                                    " 手に入れています。それは... ",
                                    " 「続ける気持ち」です。",
                                    " 継続は力なり！",
                                    " 今回の旅はこれで終わりです。",
                                    " 現在の記録も，保存された後，",
                                    " すべて消えちゃいます。",
                                    " でも...",
                                    " 勉強に終わりはありません。",
                                    " 次回もまた，新しい気持ちで，",
                                    " 勉強を楽しむ旅に ",
                                    " ぺるもっと出かけましょう！ "};

// The lowest byte is red and the highest blue, the reverse of the usual RRGGBB: 0xFF0000 gives
// blue, 0x00FFFF yellow.
QColor Bgr(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

}  // namespace

QString StoryDialogueLine(bool departure, int pair, int line, int days) {
  const int pairs = departure ? 18 : 14;
  if (pair < 0 || pair >= pairs || line < 1 || line > 2) return QString();
  if (!departure && pair == 0 && line == 2) return QStringLiteral(" %1日ぶりだねー ").arg(days);
  return QString::fromUtf8(departure ? kDeparture[pair][line] : kReturn[pair][line]);
}

// The call returns at once and the sound repeats until it is stopped or replaced, so a scene
// starts it on one single step, not on each tick.
void TripCityWindow::StartLoop(const std::string& file, const std::string& resource) {
  PlaySoundOrResource(file, resource, nullptr, SndAsync | SndLoop);
}

// Draws the text twelve times, shifted by up to two pixels, in the outline colour, then once on
// top in its own colour. `y` is the top of the text, hence the added ascent, and a negative `x`
// centres it on the composite. The size comes from storyFontSize_, which the caller sets
// beforehand.
void TripCityWindow::Outlined(int x, int y, const QString& text, const QColor& outline,
                              const QColor& colour) {
  QPainter p(&composite);
  QFont f = font();
  f.setPixelSize(storyFontSize_);
  f.setBold(true);
  p.setFont(f);
  static const int offsets[12][2] = {{-2, 0}, {-1, 0}, {-1, -1}, {-1, 1}, {0, -1}, {0, -2},
                                     {0, 1},  {0, 2},  {1, 0},   {1, -1}, {1, 1},  {2, 0}};
  const int ascent = p.fontMetrics().ascent();
  if (x < 0) x = (composite.width() - p.fontMetrics().horizontalAdvance(text)) / 2;
  p.setPen(outline);
  for (const auto& o : offsets) p.drawText(x + o[0], y + o[1] + ascent, text);
  p.setPen(colour);
  p.drawText(x, y + ascent, text);
}

// Two steps make a pair: an even `e` shows the first line alone, an odd one both. With e = 7 in
// the departure, k = 3 and both lines stand at x 130, y 20 and 55. Since `e` isn't checked before
// lines[k] is read, the callers' step ranges must match the table lengths.
void TripCityWindow::Dialogue(const char* const (*lines)[3], int e, bool lower) {
  const int k = e / 2;
  const int x = std::atoi(lines[k][0]);
  auto line = [&](int which) { return StoryDialogueLine(lines == kDeparture, k, which, Mes1Tag); };
  auto draw = [&](const QString& text, int y) {
    if (text.isEmpty()) return;
    if (lower) y += 100;
    if (x == 10)
      DrawSpeechAt(10, y, text);
    else
      DrawSpeechCentred(x, y, text);
  };
  draw(line(1), 20);
  if (e % 2 == 1) draw(line(2), 55);
}

// Each tick draws one step: 0-16 the party walks in, 17-60 the mascot appears, 61-96 the 36
// half-pairs of dialogue run, and from 97 on the closing picture repeats. Changing the number of
// pairs moves all the later step numbers.
void TripCityWindow::Timer3Timer() {
  int s = SceneStep[2];
  QTimer* t = Timer[2];
  if (s <= 16) {
    composite = picture;
    // Ends at 410 - 15 * 16 = 170, the place where the later steps draw the party, so it doesn't
    // jump.
    DrawParty(410 - 15 * s, 80, s % 2);
    if (s == 0) StartLoop("MapCityStory.wav", "MAPCITYSTORY");
    if (s >= 3 && s <= 14) {
      if ((s / 3) % 2 == 1)
        DrawSpeechCentred(570 - 30 * s, 20, QString::fromStdString(FlyLine1));
      else
        DrawSpeechCentred(570 - 30 * s, 55, QString::fromStdString(FlyLine2));
    }
    // At the fast interval the slow appearance is left out: s becomes 60, the end of the tick
    // stores 61, and the dialogue comes next.
    if (s == 16) {
      if (StoryTag == 300)
        s = 60;
      else
        t->setInterval(100);
    }
  } else if (s <= 60) {
    // The mascot comes into view pixel by pixel.
    for (int i = 0; i < 401; ++i) {
      // The composite isn't reset from the picture in this phase, so the random pixels add up over
      // 44 ticks. Any still missing are filled in at step 61, where the whole character is drawn.
      const int x = Rnd(70 - 1), y = Rnd(70 - 1);
      if (x < character.width() && y < character.height() && qAlpha(character.pixel(x, y)) > 0)
        composite.setPixel(x + 10, y + 120, character.pixel(x, y));
    }
    DrawParty(170, 80, 0);
    if (s >= 25) DrawSpeechCentred(130, 20, QString::fromUtf8(kDeparture[0][1]));
  } else if (s <= 96) {
    composite = picture;
    Dialogue(kDeparture, s - 61, false);
    // These are the first steps of pairs 3, 8, 11, 15 and 17, in which the children speak; s = 67
    // gives e = 6, pair 3.
    const bool f = s == 67 || s == 77 || s == 83 || s == 91 || s == 95;
    DrawParty(170, 80, f ? 1 : 0);
    DrawAt(character, 10, 120);
    if (s == 62) t->setInterval(StoryTag);
    // Step 81 opens pair 10, which speaks of the dig chance; step 86 is the second line of pair
    // 12, which names the radar. Each item appears with its words and then stays.
    if (s >= 81) DrawAt(itemA, 80, 95);
    if (s >= 86) DrawAt(itemB, 100, 137);
  } else {
    if (s == 97) t->setInterval(500);
    // The step counter runs on without returning here, so the button is enabled and the callback
    // made once per run of the story.
    if (s == 98) {
      btAction->setEnabled(true);
      btAction->setVisible(true);
      btAction->setFocus();
      if (host_.departureSeen) host_.departureSeen();
    }
    composite = picture;
    storyFontSize_ = 21;
    const int phase = s % 8;
    const QColor c = phase <= 1   ? Bgr(0xFF0000)
                     : phase <= 3 ? Bgr(0x0000FF)
                     : phase <= 5 ? Bgr(0x00BF00)
                                  : Bgr(0x0000FF);
    Outlined(-1, 10, QStringLiteral("それじゃ，宝探しの旅に"), Bgr(0x00F0F0), c);
    Outlined(-1, 45, QStringLiteral("ぺるもっと出かけましょう！"), Bgr(0x00F0F0), c);
    DrawParty(170, 80, s % 2);
    DrawAt(itemA, 80, 95);
    DrawAt(itemB, 100, 137);
  }
  Show();
  SceneStep[2] = s + 1;
}

// Uses the same counter, SceneStep[2], as the departure. Steps 17-44 are the 28 half-pairs of
// dialogue, 46-77 the mascot's fading, 79-94 the narration, and from 95 on the celebration
// repeats. ConfirmClose stays set until that last phase.
void TripCityWindow::Timer4Timer() {
  int s = SceneStep[2];
  QTimer* t = Timer[3];
  if (s <= 16) {
    ConfirmClose = true;
    composite = picture;
    DrawParty(410 - 15 * s, 80, s % 2);
  } else if (s <= 44) {
    if (s == 17) t->setInterval(StoryTag);
    // The new picture replaces the member, since all later steps, the fading included, copy from
    // it. Scaling to 400 × 225 keeps the fixed coordinates valid.
    if (s == 19) {
      picture = LoadPictureOrResource(OverridePath("MapCityGoal.bmp"), "MAP_GOAL", false)
                    .scaled(400, 225, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .convertToFormat(QImage::Format_RGB32);
      StopEffectSound();
    }
    if (s == 20) StartLoop("MapCityGoal.wav", "MAPCITYGOAL");
    composite = picture;
    const int e = s - 17;
    Dialogue(kReturn, e, e / 2 == 2);
    // From the second line of pair 5, where the children say they found the treasures, to the
    // first line of pair 7; at step 32 itemB takes over as the gift is named.
    if (s >= 28 && s <= 31) {
      DrawAt(itemA, 90, 110);
      DrawAt(itemA, 100, 150);
      DrawAt(itemA, 80, 150);
      storyFontSize_ = 16;
      QFont f = font();
      f.setPixelSize(storyFontSize_);
      f.setBold(true);
      const QString text = QString::fromStdString(TreasureText);
      // Centres the text in the 90 pixels from x = 80: a width of 50 gives 20 + 80 = 100. The
      // metrics need the same size and weight as Outlined uses.
      Outlined((90 - QFontMetrics(f).horizontalAdvance(text)) / 2 + 80, 162, text, Qt::white, Bgr(0xFF0000));
    }
    if (s >= 32) DrawAt(itemB, 80, 120);
    if (s >= 25) DrawAt(character, 10, 120);
    const bool f = (s >= 19 && s <= 22) || s == 27 || s == 33 || s == 37 || s == 43;
    DrawParty(170, 80, f ? 1 : 0);
  } else if (s == 45) {
    if (StoryTag == 300)
      s = 78;
    else
      t->setInterval(100);
    composite = picture;
    DrawParty(170, 80, 0);
    // `s` may have just become 78, and then the mascot is already left out, as after the fading.
    if (s == 45) DrawAt(character, 10, 120);
    DrawAt(itemB, 80, 120);
  } else if (s <= 77) {
    // The mascot fades into the picture.
    for (int i = 0; i < 401; ++i) {
      // The reverse of the departure's effect: background pixels are copied back over the mascot's
      // cell, so the composite must again be kept from tick to tick.
      const int x = Rnd(70 - 1) + 10, y = Rnd(70 - 1) + 120;
      composite.setPixel(x, y, picture.pixel(x, y));
    }
  } else if (s == 78) {
    t->setInterval(StoryTag / 3);
    composite = picture;
    DrawParty(170, 80, 0);
    DrawAt(itemB, 80, 120);
  } else if (s <= 94) {
    if (s == 79) t->setInterval(StoryTag);
    storyFontSize_ = 20;
    composite = picture;
    DrawParty(170, 80, 0);
    DrawAt(itemB, 80, 120);
    const int g = (s - 79) / 4, j = (s - 79) % 4;
    static const int ys[4] = {22, 75, 128, 181};
    for (int k = 0; k <= j; ++k)
      Outlined(-1, ys[k], QString::fromUtf8(kNarration[4 * g + k]), Bgr(0x00FFFF), Qt::black);
  } else {
    if (s == 95) {
      t->setInterval(500);
      ConfirmClose = false;
    }
    composite = picture;
    {
      QPainter p(&composite);
      p.setRenderHint(QPainter::Antialiasing);
      // The dots are drawn before the party, the item and the texts, so they never cover them, and
      // are scattered anew on each tick.
      for (int i = 0; i < 101; ++i) {
        const int v = Rnd(0x1000000);
        const QColor c = Bgr(v);
        p.setPen(c);
        p.setBrush(c);
        const int x = Rnd(composite.width()), y = Rnd(composite.height()), r = Rnd(5) + 1;
        p.drawEllipse(QPoint(x, y), r, r);
      }
    }
    DrawParty(170, 80, s % 2);
    DrawAt(itemB, 80, 120);
    storyFontSize_ = 20;
    Outlined(210, 30, QStringLiteral("祝！世界一周"), Bgr(0x00FFFF), Bgr(0xFF0000));
    storyFontSize_ = 16;
    Outlined(6, 200, QStringLiteral("宝物 ") + QString::fromStdString(TreasureText), Qt::white,
             Bgr(0xFF0000));
  }
  Show();
  SceneStep[2] = s + 1;
}

// Takes effect at once on the running story and, through StoryTag, on the intervals set later. An
// interval already below 300, such as the 100 ms of the fading, isn't slowed down. The exact value
// 300 is also what steps 16 and 45 test to skip the fading.
void TripCityWindow::FastForward() {
  QTimer* t = Timer[2]->isActive() ? Timer[2] : Timer[3];
  if (t->interval() > 300) t->setInterval(300);
  StoryTag = 300;
}

}  // namespace pm
