/*
 * Runs the dialog for one place of the trip: a picture on which a short skit plays, and one button
 * that leads on to digging or travelling. On showing, Prepare draws a scenario and starts the
 * timer of the matching skit; each tick rebuilds `composite` from the clean `picture` and raises a
 * step counter. At fixed steps the skit changes PlaceCode through AdvancePlaceCode, and that code
 * decides what the button does. While points or a radar are lacking, the button runs away and
 * starts a second skit instead. The place's fields must be set before the dialog is shown, and
 * closing goes through done, which stops the timers.
 */
#include "trip/TripCityWindow.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "trip/MapData.h"
#include "trip/MapView.h"
#include "trip/RadarWindow.h"
#include "trip/TripSounds.h"

namespace pm {

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

}  // namespace

TripCityWindow::TripCityWindow(CityHost host, QWidget* parent) : QDialog(parent), host_(std::move(host)) {
  RegisterTripPictures();
  setObjectName(QStringLiteral("TFormCity"));
  setWindowTitle(QStringLiteral("世界一周★宝探し　ストーリー"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
  auto label = [this](const char* name, Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(align);
    // A QLabel has no click signal, so clicks on the labels are picked up in eventFilter.
    l->installEventFilter(this);
    return l;
  };
  lbCityTitle = label("lbCityTitle");
  QFont big = font();
  big.setPointSize(18);
  big.setBold(true);
  lbCityTitle->setFont(big);
  lbCountryTitle = label("lbCountryTitle");
  imCityOmote = label("imCityOmote");
  imCityOmote->setFixedSize(400, 225);
  // Without tracking, moves arrive only while a mouse button is held. Moving over the picture
  // brings a button that has run away back to its place.
  imCityOmote->setMouseTracking(true);
  lbCityMes1 = label("lbCityMes1");
  lbCityMes2 = label("lbCityMes2");
  lbTre = label("lbTre");
  lbTre->setStyleSheet(QStringLiteral("color: #ff0000;"));
  lbRadar = label("lbRadar");
  imCityPoint = label("imCityPoint");
  imCityPoint->setFixedSize(400, 26);
  const QString story =
      QStringLiteral("ここをクリックすると，現在の旅行地の説明を表示/非表示します。　【ｷｰﾎﾞｰﾄﾞ】<F6>");
  lbCityTitle->setToolTip(story);
  lbCountryTitle->setToolTip(story);
  imCityOmote->setToolTip(QStringLiteral(
      "現在表示されている旅行地のイメージ画像です。画像をクリックすると，その説明を表示/非表示します。　【ｷｰﾎﾞｰﾄﾞ】<F6>"));
  lbRadar->setToolTip(
      QStringLiteral("現在持っているレーダーの個数です。レーダーがないときは，宝物の発掘はできません。"));
  btClose = new QPushButton(QStringLiteral("閉じる"), this);
  btClose->setObjectName(QStringLiteral("btClose"));
  btClose->setToolTip(QStringLiteral("操作を破棄して，このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>"));
  bbCity = new QPushButton(QStringLiteral("プレイヤー"), this);
  bbCity->setObjectName(QStringLiteral("bbCity"));
  btAction = new QPushButton(QStringLiteral("次の旅行地に行く"), this);
  btAction->setObjectName(QStringLiteral("btAction"));
  btAction->setToolTip(QStringLiteral("次の旅行地に行ったり，宝物を発掘したりします。　【ｷｰﾎﾞｰﾄﾞ】<Ctrl>"));
  // Lets btActionMouseMove react to mere hovering, before a click can land.
  btAction->setMouseTracking(true);
  btAction->installEventFilter(this);
  btAction->setFixedSize(200, 30);
  bbRadar = new QPushButton(QStringLiteral("レーダー"), this);
  bbRadar->setObjectName(QStringLiteral("bbRadar"));
  bbRadar->setToolTip(QStringLiteral("レーダー拡張測定ができる回数を表示します。　【ｷｰﾎﾞｰﾄﾞ】<Alt>"));
  memoCity = new QTextEdit(this);
  memoCity->setObjectName(QStringLiteral("memoCity"));
  memoCity->setReadOnly(true);
  memoCity->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoCity->setToolTip(QStringLiteral("現在の旅行地の説明です。"));
  // The viewport, not the QTextEdit itself, receives the mouse and wheel events of a text box.
  memoCity->viewport()->installEventFilter(this);
  memoCity->hide();
  // The fixed places: the picture, the story over it, the resting button.
  setFixedSize(444, 500);
  lbCityTitle->setGeometry(10, 6, 424, 30);
  lbCountryTitle->setGeometry(10, 36, 424, 20);
  imCityOmote->move(22, 60);
  // The same rectangle as the picture, so the story covers it exactly when shown.
  memoCity->setGeometry(22, 60, 400, 225);
  lbCityMes1->setGeometry(10, 290, 424, 20);
  lbCityMes2->setGeometry(10, 310, 424, 20);
  lbTre->setGeometry(10, 332, 424, 20);
  lbRadar->setGeometry(300, 352, 120, 22);
  bbRadar->setGeometry(200, 352, 90, 24);
  bbCity->setGeometry(22, 352, 110, 24);
  imCityPoint->move(22, 380);
  btClose->setGeometry(322, 413, 100, 30);
  connect(btClose, &QPushButton::clicked, this, [this] { done(kCityCancel); });
  connect(btAction, &QPushButton::clicked, this, &TripCityWindow::btActionClick);
  connect(bbCity, &QPushButton::clicked, this, &TripCityWindow::bbCityClick);
  connect(bbRadar, &QPushButton::clicked, this, &TripCityWindow::bbRadarClick);
  // The array counts from 0 and the names from 1: Timer[0] drives Timer1Timer and Timer[4] drives
  // Timer5Timer. SceneStep is shorter, and several skits share its entries.
  for (int i = 0; i < 5; ++i) {
    Timer[i] = new QTimer(this);
    Timer[i]->setObjectName(QStringLiteral("Timer%1").arg(i + 1));
  }
  connect(Timer[0], &QTimer::timeout, this, &TripCityWindow::Timer1Timer);
  connect(Timer[1], &QTimer::timeout, this, &TripCityWindow::Timer2Timer);
  connect(Timer[2], &QTimer::timeout, this, &TripCityWindow::Timer3Timer);
  connect(Timer[3], &QTimer::timeout, this, &TripCityWindow::Timer4Timer);
  connect(Timer[4], &QTimer::timeout, this, &TripCityWindow::Timer5Timer);
  PlaceButton();
}

int TripCityWindow::Rnd(int n) {
  // Callers such as Jump pass differences of sizes, so a range of 0 or less is raised to 1.
  n = std::max(n, 1);
  return host_.random ? host_.random(n) : Random(n);
}

void TripCityWindow::PlaceButton() { btAction->move(22, 413); }

void TripCityWindow::ShowRestPoints(int points) {
  QImage strip(imCityPoint->size(), QImage::Format_RGB32);
  strip.fill(palette().color(QPalette::Window));
  QPainter p(&strip);
  p.setRenderHint(QPainter::Antialiasing);
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  // The English locale groups the digits, so 12345 is written 12,345 whatever the system's
  // language.
  const QString text = QStringLiteral("休み時間ポイント ") + QLocale(QLocale::English).toString(points) +
                       QStringLiteral(" pt");
  const int x = (strip.width() - p.fontMetrics().horizontalAdvance(text)) / 2;
  // A gold coin in place of the item picture.
  p.setPen(QPen(QColor(150, 100, 0), 1));
  p.setBrush(QColor(255, 205, 40));
  // The coin takes the columns x - 20 to x - 3 and the text begins at x + 4, so the two do not
  // touch.
  p.drawEllipse(QRect(x - 20, 3, 18, 18));
  p.setPen(QColor(0, 0, 255));
  p.drawText(x + 20 - 20 + 4, 5 + p.fontMetrics().ascent(), text);
  imCityPoint->setPixmap(QPixmap::fromImage(strip));
}

void TripCityWindow::showEvent(QShowEvent* event) {
  // A window can be shown again without having been closed, and that must not restart the skit.
  // done clears the flag, so the next opening draws a new scenario.
  if (!prepared_) Prepare();
  QDialog::showEvent(event);
}

// Sets the showing up from the place's fields. Codes above 906 take scenario 1; for the others it
// has half the chances, then bonusPercent of the remainder goes to scenario 2, and 0, 3 and 4
// share what is left. With bonusPercent 20 that makes 50% for scenario 1, 10% for scenario 2 and
// about 13.3% for each of the others.
void TripCityWindow::Prepare() {
  prepared_ = true;
  composite = QImage(400, 225, QImage::Format_RGB32);
  SceneStep = {0, 0, 0};
  // The skits change the intervals as they go, so a new showing has to set them back.
  for (int i : {0, 4}) Timer[i]->setInterval(500);
  Timer[1]->setInterval(1000);
  for (int i : {2, 3}) Timer[i]->setInterval(500);
  for (QTimer* t : Timer) t->stop();
  ConfirmClose = false;
  if (host_.record) TreasureText = std::to_string(host_.record().Treasures) + "個";
  // The arrival scenario.
  if (PlaceCode > 906)
    Scenario = 1;
  else if (Rnd(2) == 0)
    Scenario = 1;
  else if (Rnd(100) < host_.bonusPercent)
    Scenario = 2;
  else
    Scenario = std::array<int, 3>{0, 3, 4}[static_cast<std::size_t>(Rnd(3))];
  picture =
      LoadPictureOrResource(
          PicturePath, QStringLiteral("JPG_%1").arg(PlaceIndex, 2, 10, QLatin1Char('0')).toStdString(), false)
          .scaled(400, 225, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
          .convertToFormat(QImage::Format_RGB32);
  auto cell = [](int n) { return WhiteMadeTransparent(PlaceCharacterCell(n)); };
  composite = picture;
  if (TitleTag == -1) {
    // Here the character carries its piece of the picture with it: the patch at (10, 120) is cut
    // out and the cell drawn over it.
    character = picture.copy(10, 120, 70, 70).convertToFormat(QImage::Format_ARGB32);
    QPainter(&character).drawImage(0, 0, cell(8));
    itemA = cell(0);
    itemB = cell(9);
    SceneStep[2] = 0;
    StoryTag = 3000;
    Show();
    Timer[2]->start();
  } else if (TitleTag == -2) {
    character = cell(8);
    itemA = cell(10);
    itemB = cell(11);
    SceneStep[2] = 0;
    StoryTag = 3000;
    Show();
    Timer[3]->start();
  } else if (PlaceCode >= 901 && PlaceCode <= 916) {
    // The last digit picks the character: 903 and 913 both give cell 4, so it stays the same after
    // the code has moved on to the 910s.
    character = cell(PlaceCode % 10 + 1);
    // From place index 6 on, a code up to 910 has an even chance of the longer skit of
    // Timer5Timer, which may need both items.
    if (PlaceCode <= 910 && PlaceIndex > 5 && Rnd(2) == 1) {
      itemA = cell(0);
      itemB = cell(1);
      DrawAt(character, 10, 120);
      Show();
      Timer[4]->start();
    } else {
      itemA = cell(Scenario == 1 ? 0 : 1);
      Show();
      Timer[0]->start();
      // Timer1Timer plays 0, 3 and 4 alike. Folding them to 0 also keeps its last frame and
      // Timer2Timer from drawing an item that nobody handed over.
      if (Scenario == 3 || Scenario == 4) Scenario = 0;
    }
  } else {
    Show();
  }
  // The button and the sound.
  if (PlaceCode >= 901 && PlaceCode <= 916) {
    btAction->setText(QStringLiteral("宝を発掘する"));
    // Stays disabled until the skit reaches its outcome and AdvancePlaceCode or OfferNextTravel
    // releases it.
    btAction->setEnabled(false);
    btAction->setVisible(TitleTag != -2);
    PlaySoundOrResource("MapCityStory.wav", "MAPCITYSTORY", nullptr, SndAsync | SndLoop);
    // Digging is measured against Mes2Tag and travelling against Mes1Tag. With 500 asked and 320
    // held, 180 are short; a surplus counts as 0.
    Shortfall = std::max(0, Mes2Tag - PointTag);
    NeedsRadar = ActionTag != 0;
  } else {
    PlayTripEffect("CHANGE");
    Scenario = 0;
    const TripRecord* r = host_.record ? &host_.record() : nullptr;
    // The place after the last one is 0 again. Without a record the value is -1, which no
    // remainder of a place code can equal.
    const int next = r ? (r->PlaceIndex + 1) % kTripPlaces : -1;
    // A code below 900 names its place in the last two digits, so with next = 7 the code 307
    // offers the journey. The codes 921 to 931 offer it wherever the trip stands.
    if ((PlaceCode >= 921 && PlaceCode <= 931) || (PlaceCode < 900 && PlaceCode % 100 == next)) {
      btAction->setText(QStringLiteral("次の旅行地に行く"));
      btAction->setEnabled(TitleTag >= 0);
      btAction->setVisible(true);
      Shortfall = std::max(0, Mes1Tag - PointTag);
      NeedsRadar = false;
    } else {
      btAction->setVisible(false);
    }
  }
  memoCity->moveCursor(QTextCursor::Start);
  memoCity->hide();
  PlaceButton();
  if (btAction->isVisible() && btAction->isEnabled()) btAction->setFocus();
}

// The drawing methods change only `composite`. The label gets it here, so a frame appears
// complete.
void TripCityWindow::Show() { imCityOmote->setPixmap(QPixmap::fromImage(composite)); }

void TripCityWindow::DrawAt(const QImage& cell, int x, int y) {
  // A missing cell leaves the frame as it is.
  if (cell.isNull()) return;
  QPainter(&composite).drawImage(x, y, cell);
}

void TripCityWindow::DrawParty(int x, int y, int f) {
  QPainter p(&composite);
  // Two rows of three, 70 pixels apart. The second loop subtracts 200, so its children stand at x
  // + 10, x + 80 and x + 150, slightly right of the lower row, and are painted after it.
  for (int i = 0; i < 3; ++i) p.drawImage(x + 70 * i, y + 70, ChildPicture(i, f).scaled(60, 70));
  for (int i = 3; i < 6; ++i) p.drawImage(x + 70 * i - 200, y, ChildPicture(i, f).scaled(60, 70));
}

void TripCityWindow::DrawSpeechAt(int x, int y, const QString& text) {
  QPainter p(&composite);
  QFont f = font();
  f.setPixelSize(16);
  f.setBold(true);
  p.setFont(f);
  // The box is as wide as the text itself; the blanks at the ends of the lines form its margin.
  const QRect r(x, y, p.fontMetrics().horizontalAdvance(text), p.fontMetrics().height());
  p.fillRect(r, QColor(255, 255, 0));
  p.setPen(QColor(0, 0, 255));
  p.drawText(r, Qt::AlignCenter, text);
}

// Centres the text between `left` and the right edge of the picture. With left 170, a width of 400
// and a text of 100 pixels, it starts at 170 + 130 / 2 = 235.
void TripCityWindow::DrawSpeechCentred(int left, int y, const QString& text) {
  QFont f = font();
  f.setPixelSize(16);
  f.setBold(true);
  const int w = QFontMetrics(f).horizontalAdvance(text);
  DrawSpeechAt(left + (composite.width() - left - w) / 2, y, text);
}

void TripCityWindow::PartyAndCharacter(int f) {
  DrawParty(170, 80, f);
  DrawAt(character, 10, 120);
}

// Carries out the outcome of a skit: 910 opens the digging, 930 ends the chance, and 931 adds the
// bonus points and opens the journey. Only 930 is written to the record and saved here; the other
// two change the window's own fields.
void TripCityWindow::AdvancePlaceCode(int outcome) {
  if (outcome == 910) {
    // Keeps the last digit and with it the character: 904 becomes 914, and 914 stays 914.
    PlaceCode = static_cast<std::uint16_t>(PlaceCode % 10 + 910);
    btAction->setEnabled(true);
    btAction->setFocus();
  } else if (outcome == 930) {
    PlaceCode = 930;
    if (host_.record) {
      TripRecord& r = host_.record();
      r.PlaceCodes[static_cast<std::size_t>(r.PlaceIndex)] = 930;
    }
    if (host_.saveTrip) host_.saveTrip();
  } else if (outcome == 931) {
    PlaceCode = 931;
    // The bonus can close the gap, so the shortfall is worked out again: 420 held plus 100 against
    // 500 asked leaves 0, and the button stops running away.
    PointTag += TitleTag;
    Shortfall = std::max(0, Mes1Tag - PointTag);
    ShowRestPoints(PointTag);
    btAction->setText(QStringLiteral("次の旅行地に行く"));
    btAction->setEnabled(true);
    btAction->setFocus();
    NeedsRadar = false;
  }
}

void TripCityWindow::OfferNextTravel() {
  // AdvancePlaceCode(930) leaves the button alone; the skits call this some steps later, when the
  // talk has come far enough to offer the journey.
  if (PlaceCode != 930) return;
  Shortfall = std::max(0, Mes1Tag - PointTag);
  btAction->setText(QStringLiteral("次の旅行地に行く"));
  btAction->setEnabled(true);
  btAction->setVisible(true);
  btAction->setFocus();
  NeedsRadar = false;
}

// One tick of the usual arrival skit: the party flies in during steps 0 to 16, talks during 17 to
// 36, and step 37 draws the closing frame and stops the timer. An interval set in a step is the
// time its frame stays, and it holds until another step changes it.
void TripCityWindow::Timer1Timer() {
  const int s = SceneStep[0];
  composite = picture;
  QTimer* t = Timer[0];
  if (s <= 16) {
    // Starts at x = 410, outside the 400 pixel picture, and reaches the standing place 170 at step
    // 16.
    DrawParty(410 - 15 * s, 80, s % 2);
    DrawAt(character, 10, 120);
    if (s >= 3 && s <= 14) {
      // The two lines alternate every three steps: 3-5 the first, 6-8 the second, and so on. The
      // left bound falls by 30 a step because centring halves it, so the text moves 15 pixels,
      // just as the party does.
      if ((s / 3) % 2 == 1)
        DrawSpeechCentred(520 - 30 * s, 10, QString::fromStdString(FlyLine1));
      else
        DrawSpeechCentred(540 - 30 * s, 40, QString::fromStdString(FlyLine2));
    }
  } else if (s <= 36) {
    int f = 0;
    bool withItem = false;
    const bool fresh = PlaceCode <= 906;
    switch (s) {
      case 17:
        DrawSpeechCentred(170, 40, Q(" こんにちはー "));
        t->setInterval(1500);
        break;
      case 18:
      case 20:
      case 22:
        t->setInterval(1000);
        break;
      case 19:
        DrawSpeechAt(10, 55,
                     fresh         ? Q(" こんにちは♪ ")
                     : Rnd(2) == 0 ? Q(" 待ってたぞ～ ")
                                   : Q(" また来たかー "));
        t->setInterval(1500);
        break;
      case 21: {
        DrawSpeechCentred(170, 10, Q(" 発掘チャンス "));
        static const char* const lines[3] = {" わくわくー！ ", " いいですか～ ", " いきまーす！ "};
        DrawSpeechCentred(170, 40, fresh ? Q(" 見ませんでした？ ") : Q(lines[Rnd(3)]));
        t->setInterval(2000);
        break;
      }
      case 23: {
        // Sub first marks the short cut past step 24; step 25 reads it and then draws it afresh to
        // choose later lines.
        Sub = 0;
        if (!fresh) {
          DrawSpeechAt(10, 55, Q(" どーぞ！ "));
        } else if (Scenario != 1 || Rnd(6) != 0) {
          static const char* const lines[3] = {" あ～，あれだ。 ", " そーいえば… ", " ふふふ♪ "};
          DrawSpeechAt(10, 55, Q(lines[Rnd(3)]));
        } else {
          DrawSpeechAt(10, 55, Q(" 鉄ぱーーん。 "));
          Sub = 1;
        }
        t->setInterval(Sub == 1 ? 2000 : 1500);
        break;
      }
      case 24:
        t->setInterval(fresh ? 3000 : 1000);
        break;
      default:
        if (Scenario == 1) {
          if (s == 25) {
            if (fresh)
              DrawSpeechAt(10, 55, Sub == 1 ? Q(" どーぞ！ ") : Q(" イエ～ス！ "));
            else
              DrawSpeechAt(10, 55, Rnd(2) == 0 ? Q(" たのんだぞ～ ") : Q(" ファイト～！ "));
            t->setInterval(2000);
            Sub = Rnd(2);
            // Step 26 lifts the code above 906, so the later frames must look at the code from
            // before to keep their choice of lines.
            RememberedCode = PlaceCode;
          } else {
            f = s % 2;
            if (RememberedCode > 906)
              DrawSpeechCentred(170, 40, Sub != 0 ? Q(" いくぞー！ ") : Q(" まかせてー！ "));
            else if (Sub != 0)
              DrawSpeechCentred(130, 40, Q(" やったー！ "));
            else
              DrawSpeechCentred(170, 40, Q(" ありがとー！ "));
            if (s == 26) {
              t->setInterval(500);
              AdvancePlaceCode(910);
            }
          }
          withItem = true;
        } else if (s == 25) {
          Sub = Rnd(3);
          DrawSpeechAt(10, 55,
                       Sub == 0      ? Q(" ☆■∋○♭◆□▲ ")
                       : Rnd(2) == 0 ? Q(" ない。 ")
                                     : Q(" ワカリマセンエ～ン "));
          t->setInterval(2000);
          // The loss is recorded while the skit still runs, so it stands even when the dialog is
          // closed early. In scenario 2 the window goes on to 931 at step 28.
          AdvancePlaceCode(930);
        } else if (s == 26) {
          t->setInterval(1000);
          // Drawn once and kept, so the line stays the same in the frames that follow.
          Second = Rnd(2);
        } else if (Scenario == 2) {
          if (s == 27) {
            DrawSpeechAt(10, 55, Q(" でも，ボーナス！ "));
            t->setInterval(2000);
          } else {
            f = s % 2;
            DrawSpeechCentred(170, 40, Q(" ファイトふっかつ～！ "));
            if (s == 28) {
              t->setInterval(500);
              AdvancePlaceCode(931);
            }
          }
          withItem = true;
        } else {
          DrawSpeechCentred(170, 40,
                            Sub == 0   ? (Second == 0 ? Q(" わからん！ ") : Q(" 伝わらないー "))
                            : Sub == 1 ? Q(" もーーー！ ")
                                       : Q(" なんやねん，それ！ "));
          if (s == 27) {
            OfferNextTravel();
            t->setInterval(500);
          }
        }
        break;
    }
    // Painted before the party and the character, which therefore cover it where they overlap.
    if (withItem) DrawAt(itemA, 90, 145);
    DrawParty(170, 80, f);
    DrawAt(character, 10, 120);
  } else {
    // The party is no longer drawn; what remains is the picture, with the item at the character's
    // place if one was handed over.
    if (Scenario != 0) DrawAt(itemA, 10, 145);
    t->stop();
  }
  Show();
  // " 鉄ぱーーん。 " leaves out the pause after it.
  SceneStep[0] = s == 23 && Sub == 1 ? 25 : s + 1;
}

// One tick of the longer skit, in which the character brings an item. It shares SceneStep[0] with
// Timer1Timer, which works because Prepare starts only one of the two. After the greeting the
// scenario decides: 0 parts without an item, 4 takes the item back, and 1, 2 and 3 talk about it
// first.
void TripCityWindow::Timer5Timer() {
  const int s = SceneStep[0];
  composite = picture;
  QTimer* t = Timer[4];
  if (s <= 16) {
    DrawParty(410 - 15 * s, 80, s % 2);
    DrawAt(character, 10, 120);
    if (s >= 3 && s <= 14) {
      if ((s / 3) % 2 == 1)
        DrawSpeechCentred(520 - 30 * s, 10, QString::fromStdString(FlyLine1));
      else
        DrawSpeechCentred(540 - 30 * s, 40, QString::fromStdString(FlyLine2));
    }
  } else if (s <= 20) {
    if (s == 17) DrawSpeechCentred(170, 40, Q(" こんにちはー "));
    if (s == 19) DrawSpeechAt(10, 55, Q(" こんにちは♪ "));
    t->setInterval(s % 2 == 1 ? 1500 : 1000);
    PartyAndCharacter(0);
  } else if (s <= 45) {
    if (Scenario == 0) {
      // The two walk past each other, the party to the left and the character to the right, with a
      // hop of 3 pixels on odd steps.
      DrawParty(170 - 15 * (s - 20), 80, s % 2);
      DrawAt(character, 15 * (s - 20) + 10, 120 - 3 * (s % 2));
      if (s == 21) {
        t->setInterval(500);
        AdvancePlaceCode(930);
      }
      if (s == 23) OfferNextTravel();
    } else if (s <= 27) {
      PartyAndCharacter(0);
      // The item slides in from x = -50 at step 21 to 70 at step 27, then rests at 90.
      DrawAt(itemA, 20 * (s - 20) - 70, 145 - 3 * (s % 2));
      if (s == 21) t->setInterval(500);
    } else if (s <= 29) {
      if (s == 28) DrawSpeechCentred(170, 40, Rnd(2) == 0 ? Q(" じゃじゃーん！ ") : Q(" 出てきたしー！ "));
      PartyAndCharacter(1);
      DrawAt(itemA, 90, 145);
      t->setInterval(s == 28 ? 2000 : 1000);
    } else if (Scenario == 4) {
      if (s <= 38) {
        PartyAndCharacter(1);
        // The same way back: from 90 at step 30 to -70 at step 38, out of the picture.
        DrawAt(itemA, 90 - 20 * (s - 30), 145 - 3 * (s % 2));
        if (s == 30) {
          t->setInterval(500);
          AdvancePlaceCode(930);
        }
      } else {
        if (s == 39) {
          // Both draws are made once at step 39, so that the remark and the answer from step 40 on
          // fit together and do not change between frames.
          Sub = Rnd(2);
          Second = Rnd(2);
          t->setInterval(2000);
        }
        if (Sub == 0)
          DrawSpeechCentred(170, 40, Second == 0 ? Q(" ...... ") : Q(" あ～あ！あ～あ！ "));
        else
          DrawSpeechCentred(170, 25, Q(" そーきたかー "));
        if (s >= 40) DrawSpeechAt(10, 55, Sub == 0 ? Q(" ふふふ ") : Q(" わははのは～ "));
        if (s == 41) {
          OfferNextTravel();
          t->setInterval(500);
        }
        PartyAndCharacter(0);
      }
    } else {
      int f = 0;
      // Scenarios 1, 2 and 3 share steps 30 to 33, so the outcome stays open until step 34. Step
      // 31 sets no interval and keeps the 2000 ms of step 30.
      switch (s) {
        case 30:
          DrawSpeechCentred(170, 10, Q(" いい展開ー！ "));
          t->setInterval(2000);
          break;
        case 31: {
          static const char* const lines[3] = {" それがあったら～ ", " それ、ほしいな～！ ",
                                               " ボクたち友だちー！ "};
          DrawSpeechCentred(170, 10, Q(" いい展開ー！ "));
          DrawSpeechCentred(170, 40, Q(lines[Rnd(3)]));
          break;
        }
        case 32:
          DrawSpeechAt(10, 55, Q(" わかった！ "));
          t->setInterval(2000);
          break;
        case 33:
          t->setInterval(3000);
          break;
        default:
          if (Scenario == 1) {
            if (s == 34) {
              DrawSpeechAt(10, 55, Q(" オッケー！ "));
              t->setInterval(2000);
            } else {
              DrawSpeechCentred(170, 40, Q(" さすがですー！ "));
              f = s % 2;
              if (s == 35) {
                t->setInterval(500);
                AdvancePlaceCode(910);
              }
            }
          } else if (s == 34) {
            DrawSpeechAt(10, 55, Q(" けど，わからん。 "));
            t->setInterval(2000);
            // Scenarios 2 and 3 both lose here. Scenario 3 then offers the journey at step 38,
            // while scenario 2 turns to the bonus and reaches 931 at step 39.
            AdvancePlaceCode(930);
          } else if (s == 35 || s == 37) {
            t->setInterval(1000);
          } else if (s == 36) {
            DrawSpeechCentred(130, 40, Q(" なんでー！ "));
            t->setInterval(2000);
          } else if (Scenario == 3) {
            if (s == 38) {
              OfferNextTravel();
              t->setInterval(500);
            }
          } else if (s == 38) {
            DrawSpeechAt(10, 55, Q(" でも，ボーナス！ "));
            t->setInterval(2000);
          } else {
            DrawSpeechCentred(170, 40, Q(" ありがたや～！ "));
            f = s % 2;
            if (s == 39) {
              t->setInterval(500);
              AdvancePlaceCode(931);
            }
          }
          break;
      }
      PartyAndCharacter(f);
      // The first item is shown up to step 37; from step 38 scenario 2 shows the second one in its
      // place.
      if (s < 38)
        DrawAt(itemA, 90, 145);
      else if (Scenario == 2)
        DrawAt(itemB, 90, 145);
    }
  } else {
    if (Scenario == 1) DrawAt(itemA, 10, 145);
    if (Scenario == 2) DrawAt(itemB, 10, 145);
    t->stop();
  }
  Show();
  SceneStep[0] = s + 1;
}

// Hands the picture over to Timer2Timer. The arrival skit has to stop first, since both draw into
// `composite`. Callers come here only when points or a radar are lacking, so a shortfall of 0
// means the radar, and the host's guide is called.
void TripCityWindow::StartSkit() {
  StopEffectSound();
  Timer[0]->stop();
  Timer[2]->stop();
  SceneStep[1] = 0;
  Timer[1]->start();
  if (Shortfall == 0 && host_.radarGuide) host_.radarGuide();
}

void TripCityWindow::Jump(bool fromPicture) {
  const QWidget* area = this;
  if (fromPicture) {
    // Keeps the button below the middle of the picture: top is 60 + 112 = 172 and the range 500 -
    // 172 - 112 - 30 = 186, so y lies between 172 and 357.
    const int top = imCityOmote->y() + imCityOmote->height() / 2;
    btAction->move(Rnd(area->width() - btAction->width()),
                   top + Rnd(area->height() - top - imCityOmote->height() / 2 - btAction->height()));
  } else {
    btAction->move(Rnd(area->width() - btAction->width()), Rnd(area->height() - btAction->height()));
  }
}

void TripCityWindow::btActionClick() {
  // Each click moves the button, but the skit begins only once; a running Timer[1] shows that it
  // has.
  if (Shortfall > 0 || NeedsRadar) {
    Jump(true);
    if (Timer[1]->isActive()) return;
    StartSkit();
    return;
  }
  if (PlaceCode <= 900 || PlaceCode > 916) {
    done(kCityTravel);
    return;
  }
  if (PlaceCode >= 911 && PlaceCode <= 916) {
    // The new code is stored and saved before the dialog closes with the dig result, so the record
    // already says Digging when the caller takes over.
    PlaceCode = PlaceCode::Digging;
    if (host_.record) {
      TripRecord& r = host_.record();
      r.PlaceCodes[static_cast<std::size_t>(r.PlaceIndex)] = PlaceCode::Digging;
    }
    if (host_.saveTrip) host_.saveTrip();
    done(kCityDig);
  }
}

void TripCityWindow::btActionMouseMove() {
  if (Shortfall <= 0 && !NeedsRadar) return;
  Jump(false);
  if (Timer[1]->isActive()) return;
  // The Timer5Timer skit draws into the same picture and must end before the new one begins.
  Timer[4]->stop();
  // Takes the keyboard focus off the button that runs away.
  btClose->setFocus();
  StartSkit();
}

// One tick of the skit about the missing points or radar, at one frame a second. Steps 6 and 15
// show no line and act as pauses. From step 16 the advice stays, with the party still moving,
// until done stops the timer.
void TripCityWindow::Timer2Timer() {
  const int s = SceneStep[1];
  composite = picture;
  if (s == 0) PlaySoundOrResource("MapCityStory.wav", "MAPCITYSTORY", nullptr, SndAsync | SndLoop);
  if (s <= 2) {
    DrawSpeechCentred(0, 40, Q(" どうしよう... "));
  } else if (s <= 5) {
    DrawSpeechCentred(0, 40, Q(" ボタンが押せませ～ん！ "));
  } else if (s >= 7 && s <= 12) {
    // Points come first: when both are lacking, the talk and the advice mention only the points.
    if (Shortfall > 0) {
      DrawSpeechCentred(0, 20, QStringLiteral(" そっか！ あと%1ポイント ").arg(Shortfall));
      DrawSpeechCentred(0, 55, Q(" たりないじゃ～ん！ "));
    } else {
      DrawSpeechCentred(0, 20, Q(" あ，そーいえば，"));
      DrawSpeechCentred(0, 55, Q(" レーダーなかった！ "));
    }
  } else if (s == 13 || s == 14) {
    DrawSpeechCentred(0, 20, Q(" ということで... "));
  } else if (s >= 16) {
    QPainter p(&composite);
    QFont f = font();
    f.setPixelSize(16);
    f.setBold(true);
    p.setFont(f);
    const QString text =
        Shortfall > 0 ? Q("♪テストでポイントを貯めましょう♪") : Q("♪vuにレーダーをもらいましょう♪");
    // 0x9900FF in 0xBBGGRR: a purple band with white letters.
    p.fillRect(QRect(QPoint(0, 20), QPoint(composite.width(), 40 + p.fontMetrics().height())),
               QColor(0xFF, 0, 0x99));
    p.setPen(Qt::white);
    p.drawText((composite.width() - p.fontMetrics().horizontalAdvance(text)) / 2,
               30 + p.fontMetrics().ascent(), text);
  }
  DrawParty(95, 80, s % 2);
  if (Scenario != 0) DrawAt(itemA, 10, 145);
  Show();
  SceneStep[1] = s + 1;
}

void TripCityWindow::bbCityClick() {
  // F5 also leads here, so a hidden button must be ruled out by hand.
  if (bbCity->isHidden()) return;
  // The caption decides the action: with this text the button fast-forwards, otherwise it asks the
  // host for the players at this place.
  if (bbCity->text() == QStringLiteral("早送り")) {
    FastForward();
    return;
  }
  if (host_.listPlayers) host_.listPlayers(PlaceIndex);
}

void TripCityWindow::bbRadarClick() {
  RadarCheckWindow check(this);
  // Stays at four zeros when there is no trip record.
  std::array<int, 4> counts{};
  if (host_.record) {
    const TripRecord& r = host_.record();
    for (int k = 0; k < 4; ++k)
      counts[static_cast<std::size_t>(k)] = r.Measurements[static_cast<std::size_t>(k)];
  }
  check.SetCounts(host_.measurementNames, counts);
  check.setFont(QFont(font().family()));
  // The window is placed above the button by its height, so it must have its final size before the
  // move.
  check.adjustSize();
  const QPoint at = mapToGlobal(bbRadar->pos());
  check.move(at.x() + 10, at.y() - check.height() - 4);
  check.exec();
}

void TripCityWindow::ToggleStory() { memoCity->setVisible(memoCity->isHidden()); }

// Returns the link in angle brackets around the caret, or an empty string. Only a bracket followed
// by "http" opens a link, and the stack pairs each closing bracket with the latest opening. In
// "x<http:abc>" the brackets stand at 1 and 10, so a caret from 1 to 10 gives "http:abc".
QString FindLinkAtCaret(const QString& line, int caret) {
  std::vector<int> open;
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] == u'<' && line.mid(i + 1, 4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
      open.push_back(i);
    } else if (line[i] == u'>' && !open.empty()) {
      const int from = open.back();
      open.pop_back();
      // Inner spans close first: the first one round the caret is the innermost.
      if (from <= caret && caret <= i) {
        const QString text = line.mid(from + 1, i - from - 1);
        return text.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ? text : QString();
      }
    }
  }
  return QString();
}

void TripCityWindow::memoCityDblClick() {
  QTextCursor c = memoCity->textCursor();
  // A double click selects a word and moves the caret. Going back to the position noted at the
  // last mouse release drops the selection and looks for the link where the click fell.
  c.setPosition(caretAtMouseUp_);
  memoCity->setTextCursor(c);
  if (!host_.teacherEditMode || !host_.openWebPage) return;
  const QTextBlock block = c.block();
  // The caret counts from the start of the document, the search from the start of the line.
  const QString address = FindLinkAtCaret(block.text(), c.position() - block.position());
  if (!address.isEmpty()) host_.openWebPage(address.toStdString());
}

bool TripCityWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove) {
    if (watched == btAction)
      btActionMouseMove();
    else if (watched == imCityOmote)
      PlaceButton();
  } else if (event->type() == QEvent::MouseButtonPress) {
    if (watched == lbCityTitle || watched == lbCountryTitle || watched == imCityOmote) {
      ToggleStory();
      return true;
    }
    if (watched == lbCityMes1 || watched == lbCityMes2 || watched == lbTre || watched == lbRadar ||
        watched == imCityPoint)
      memoCity->hide();
  } else if (event->type() == QEvent::MouseButtonRelease && watched == memoCity->viewport()) {
    // The first release of a double click comes before the double click event, so memoCityDblClick
    // finds the position already noted.
    caretAtMouseUp_ = memoCity->textCursor().position();
  } else if (event->type() == QEvent::MouseButtonDblClick && watched == memoCity->viewport()) {
    memoCityDblClick();
    return true;
  } else if (event->type() == QEvent::Wheel && watched == memoCity->viewport()) {
    // One line a notch.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    QScrollBar* bar = memoCity->verticalScrollBar();
    // The size of the turn does not matter, only its direction. Returning true keeps the text box
    // from scrolling a second time.
    bar->setValue(bar->value() + (delta < 0 ? bar->singleStep() : -bar->singleStep()));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TripCityWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Control:
      // The key calls the handler directly, so the state of the button has to be checked here; a
      // disabled or hidden button would not stop it.
      if (btAction->isVisible() && btAction->isEnabled()) btActionClick();
      return;
    case Qt::Key_Alt:
      event->accept();
      bbRadarClick();
      return;
    case Qt::Key_Escape:
      // Left to QDialog, Escape would close with its own result instead of kCityCancel.
      done(kCityCancel);
      return;
    case Qt::Key_F1:
      if (host_.showHelp) host_.showHelp();
      return;
    case Qt::Key_F5:
      bbCityClick();
      return;
    case Qt::Key_F6:
      ToggleStory();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter ends here even when the story is hidden; passed on, QDialog could press a default
      // button with it.
      if (memoCity->isVisible()) memoCityDblClick();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void TripCityWindow::keyReleaseEvent(QKeyEvent* event) {
  if (host_.mainKeyUp) host_.mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

// The single way out, used by the buttons, Escape and the title bar. If the question is not
// answered with yes, nothing has been changed and the skit goes on.
void TripCityWindow::done(int result) {
  if (ConfirmClose && ShowMessage(MsgKind::Confirmation,
                                  "ストーリーを閉じます。いいですか。\r\n\r\n※現在のポイントは消去されます。",
                                  MsgButtons::YesNo, Beep::Warning) != MsgResult::Yes)
    return;
  for (QTimer* t : Timer) t->stop();
  prepared_ = false;
  QDialog::done(result);
}

void TripCityWindow::closeEvent(QCloseEvent* event) {
  // done hides the dialog itself, or leaves it open after a no, so the event must not close it as
  // well.
  event->ignore();
  done(kCityCancel);
}

}  // namespace pm
