/*
 * Runs the contest dialog: four pages of queued or already sent records, an animated picture, two
 * status panels and the buttons that talk to the service. On showing, the queue files of the
 * current player fill the lists, and the request text of each row is held in requests_ at the same
 * index. Sending resets the scene, hands the request to the shared sender and takes the record out
 * of its queue; a failure puts it back. The 100 ms timer feeds the sender's answer to StepScene
 * and repaints the picture. Ranking pages are opened through a separate web session.
 */
#include "contest/ContestWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>

#include "contest/ContestInfoChangeDialog.h"
#include "contest/ContestTexts.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/random/SimpleRandom.h"
#include "foundation/sound/EffectSound.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "players/ClassNames.h"
#include "players/Prefectures.h"
#include "players/UserRegistry.h"

namespace pm {
namespace {

// These three tables share the index page tag - 1. kDivisions translates a page into the kind the
// sender expects, so tag 1 sends as kind 2 and tag 3 stands for kind 5; changing the page order
// means changing all three.
constexpr const char* kPageCaptions[4] = {" テスト ", "アイテム", " 宝探し ", "リーグ戦"};
constexpr const char* kFolders[4] = {"テスト", "アイテム", "宝探し", "リーグ戦"};
constexpr int kDivisions[4] = {2, 1, 5, 4};

// Serves as a change stamp: the modification time in milliseconds, or -1 when there is no such
// file.
qint64 FileAge(const std::string& path) {
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, QRect geometry,
                    const char* hint) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setGeometry(geometry);
  b->setToolTip(QString::fromUtf8(hint));
  return b;
}

// The rows of the page lists: every row of the same fixed height, as wide as
// the list's horizontal extent (the widest row + 20 pixels), so that the
// list scrolls sideways exactly that far. The lists of the item, treasure and
// league pages are drawn here: the date and time before " > " in a quiet
// colour, the rest in the text colour.
class RecordRowDelegate : public QStyledItemDelegate {
 public:
  // ownerDrawn is false for the test page, whose rows keep the standard painting but still use the
  // fixed size from sizeHint.
  RecordRowDelegate(bool ownerDrawn, QObject* parent)
      : QStyledItemDelegate(parent), ownerDrawn_(ownerDrawn) {}
  // Set by SetHorizontalExtent after the rows change; until then the rows have no width of their
  // own.
  int extent = 0;
  static constexpr int kRowHeight = 18;

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(extent, kRowHeight);
  }

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!ownerDrawn_) {
      QStyledItemDelegate::paint(p, option, index);
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(option.rect, selected ? pal.highlight() : pal.base());
    p->setFont(option.font);
    const QString text = index.data().toString();
    const int cut = text.indexOf(QStringLiteral(" > "));
    const QRect r = option.rect.adjusted(2, 0, 0, 0);
    // Centres the text vertically: with a row of 18, an ascent of 12 and a descent of 3 the
    // baseline lies (18 + 12 - 3) / 2 = 13 pixels below the top.
    const int baseline =
        r.top() + (r.height() + option.fontMetrics.ascent() - option.fontMetrics.descent()) / 2;
    int x = r.left();
    if (cut >= 0) {
      // The 3 is the length of " > ", so the separator is painted in the colour of the time.
      const QString when = text.left(cut + 3);
      p->setPen(selected ? pal.highlightedText().color() : QColor(0x40, 0x60, 0x90));
      p->drawText(x, baseline, when);
      x += option.fontMetrics.horizontalAdvance(when);
    }
    p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    p->drawText(x, baseline, cut >= 0 ? text.mid(cut + 3) : text);
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(selected ? pal.highlightedText().color() : pal.text().color(), 1, Qt::DotLine));
      // A one-pixel outline extends one pixel beyond the given rectangle to the right and below,
      // hence the reduction.
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  bool ownerDrawn_;
};

// State 0 is registered and 1 is not; other values, such as the initial 2, are shown as unknown.
std::string OkNg(int state) { return state == 0 ? "ＯＫ" : state == 1 ? "ＮＧ" : "不明"; }
std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

}  // namespace

ContestWindow::ContestWindow(NationalContest& contest, QWidget* parent)
    : QDialog(parent), contest_(contest), session_(WebWindow::Contest, this) {
  setObjectName(QStringLiteral("FormZenkoku"));
  setWindowTitle(QStringLiteral("全国大会"));
  setFixedSize(620, 472);
  lbTitle = new QLabel(this);
  lbTitle->setObjectName(QStringLiteral("lbTitle"));
  lbTitle->setGeometry(15, 4, 450, 24);
  lbTitle->setAlignment(Qt::AlignCenter);
  sceneImage = new QLabel(this);
  sceneImage->setObjectName(QStringLiteral("im1"));
  sceneImage->setGeometry(15, 32, 590, 214);
  registrationStatusImage = new QLabel(this);
  registrationStatusImage->setObjectName(QStringLiteral("imTourokuInfo"));
  registrationStatusImage->setGeometry(15, 250, 520, 36);
  settingsStatusImage = new QLabel(this);
  settingsStatusImage->setObjectName(QStringLiteral("imSetteiInfo"));
  settingsStatusImage->setGeometry(15, 286, 520, 46);

  divisionTabs = new QTabBar(this);
  divisionTabs->setObjectName(QStringLiteral("PageControl1"));
  divisionTabs->setGeometry(15, 336, 420, 26);
  divisionTabs->setDrawBase(false);
  for (const char* caption : kPageCaptions) divisionTabs->addTab(QString::fromUtf8(caption));
  lbCap = new QLabel(this);
  lbCap->setObjectName(QStringLiteral("lbCap"));
  lbCap->setGeometry(15, 362, 420, 18);
  for (int i = 0; i < 4; ++i) {
    lbox[i] = new QListWidget(this);
    lbox[i]->setObjectName(QStringLiteral("lbox%1").arg(i + 1));
    lbox[i]->setGeometry(15, 380, 420, 84);
    lbox[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lbox[i]->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lbox[i]->setUniformItemSizes(true);
    // The delegate is a child of its list and is destroyed with it. SetHorizontalExtent and
    // HorizontalExtent cast the list's delegate to this type, so a replacement would have to
    // derive from it.
    lbox[i]->setItemDelegate(new RecordRowDelegate(i > 0, lbox[i]));
    // Wheel events reach the viewport and not the list itself, so eventFilter has to be installed
    // there.
    lbox[i]->viewport()->installEventFilter(this);
    lbox[i]->setToolTip(
        i < 2 ? QStringLiteral("全国大会に送信する記録を選択します。")
              : QStringLiteral("全国大会に送信された記録を選択します。 ※記録の送信はすでに完了しています。"));
    lbox[i]->hide();
  }
  // The sent pages show a record as soon as it is clicked; the first two pages merely select, and
  // sending waits for the button.
  connect(lbox[2], &QListWidget::itemClicked, this, [this] { sentRecordClick(); });
  connect(lbox[3], &QListWidget::itemClicked, this, [this] { sentRecordClick(); });

  bbEntry = Button(this, "bbEntry", "▼記録を送信", QRect(464, 384, 141, 40), "全国大会に記録を送信します。");
  bbCheck = Button(
      this, "bbCheck", "記録消去", QRect(527, 388, 78, 36),
      "全国大会に送信された記録を消去します。 ※記録の送信はすでに完了しています。送信結果の確認ができなくなるだけです。");
  bbClear = Button(
      this, "bbClear", "すべて消去", QRect(444, 388, 80, 36),
      "全国大会に送信された記録をすべて消去します。 ※記録の送信はすでに完了しています。送信結果の確認ができなくなるだけです。");
  bbCheck->hide();
  bbClear->hide();
  btCode = Button(
      this, "btCode", "全国大会の登録", QRect(470, 2, 135, 26),
      "プレイヤーの名前，学年，パスワードなどの情報を，全国大会に登録したり，登録されている情報を更新します。");
  btCheckCode = Button(
      this, "btCheckCode", "再確認", QRect(538, 328, 67, 28),
      "ぺるもらランドに接続して，参加コードの登録とプレイヤーの登録を再確認します。ぺるもら起動時，全国大会に参加しているのに，メイン画面の［全国大会］ﾎﾞﾀﾝが赤色のときは，ここをクリックして再確認して下さい。");
  bbShowRanking = Button(
      this, "bbHyouji", "ランキングを見る", QRect(444, 430, 100, 34),
      "ぺるもらランドに接続して，上の部門ボタンで選択している全国大会ページを開きます。　【ｷｰﾎﾞｰﾄﾞ】<F4>");
  btClose = Button(this, "btClose", "閉じる", QRect(545, 430, 60, 34),
                   "このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<Esc>");
  registrationStatusImage->setToolTip(
      "全国大会の登録状況です。 ※ここが赤色のときは，全国大会に参加できません。”ＮＧ”の項目を確認して下さい。参加コードの登録は環境設定で，プレイヤーの登録は右上の［" +
      btCode->text() + "］で行います。");
  settingsStatusImage->setToolTip(QStringLiteral(
      "全国大会に関係する環境設定の状況です。 ※ここが赤色のときは，【登録状況】の確認や，全国大会への記録の送信ができない状態です。環境設定で”OFF”になっている項目を確認して下さい。"));

  // tabBarClicked is emitted for the current tab as well, so clicking it again brings the guidance
  // back. A click beside the tabs arrives as -1.
  connect(divisionTabs, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0) return;
    divisionTabs->setCurrentIndex(index);
    divisionTabsChange(true);
  });
  connect(bbEntry, &QPushButton::clicked, this, [this] { bbEntryClick(); });
  connect(bbCheck, &QPushButton::clicked, this, [this] { bbCheckClick(); });
  connect(bbClear, &QPushButton::clicked, this, [this] { bbClearClick(); });
  connect(btCode, &QPushButton::clicked, this, [this] { btCodeClick(); });
  connect(btCheckCode, &QPushButton::clicked, this, [this] { btCheckCodeClick(); });
  connect(bbShowRanking, &QPushButton::clicked, this, [this] { bbShowRankingClick(); });
  connect(btClose, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  sceneTimer = new QTimer(this);
  sceneTimer->setInterval(100);
  connect(sceneTimer, &QTimer::timeout, this, [this] { sceneTimerTick(); });
  // Two sounds follow each other here without blocking: this timer polls until the first one has
  // ended.
  fanfare_ = new QTimer(this);
  fanfare_->setInterval(100);
  connect(fanfare_, &QTimer::timeout, this, [this] {
    // "PIYO6" plays to its end first, the window going on meanwhile.
    if (EffectSoundPlaying()) return;
    fanfare_->stop();
    Play("FAN3");
  });

  // A send of the test or items page that failed: the button back, the
  // scene stopped with the error lines, the record back in its queue.
  contest_.Sender().onRecordSendFailed = [this] {
    bbEntry->setEnabled(true);
    sceneTimer->stop();
    PutBackRecord();
    DrawContestPicture();
  };
  // After a successful send the kept line is forgotten, so a later failure cannot put a delivered
  // record back into the queue.
  contest_.Sender().onFinished = [this] {
    if (!contest_.Sender().SendFailed) sentLine_.clear();
  };
  session_.OnFinished = [this] { SessionFinished(); };

  Scene.textOffset = -60;
  Scene.lineGap = 5;
  Randomize();
  divisionTabs->setCurrentIndex(0);
  // Brings buttons, lists and caption in line with page 0; the picture is left to FormShow, which
  // has the player's data.
  divisionTabsChange(false);
}

ContestWindow::~ContestWindow() {
  // The hooks capture this window while the sender belongs to the contest object, so they are
  // removed before the window goes.
  contest_.Sender().onRecordSendFailed = nullptr;
  contest_.Sender().onFinished = nullptr;
}

// A random function set from outside takes precedence, which makes the scene's course repeatable.
int ContestWindow::Draw(int n) { return random ? random(n) : Random(n); }

void ContestWindow::Play(const std::string& sound) {
  if (playSound)
    playSound(sound);
  else
    PlayEffectResource(sound, SndAsync);
}

// The path depends on the current player's code as well as on the page, so it has to be asked for
// again after a change of player. Tags run from 1 to 4.
std::string ContestWindow::QueuePath(int tag) const {
  return contest_.ContestFilePath(kFolders[tag - 1], contest_.Host().currentUser().PlayerCode);
}

int ContestWindow::DivisionOf(int tag) const { return kDivisions[tag - 1]; }

void ContestWindow::showEvent(QShowEvent* event) {
  // Centred over the main window, 8 pixels above its middle.
  if (QWidget* main = contest_.Host().mainWindow ? contest_.Host().mainWindow() : nullptr) {
    const QRect m = main->frameGeometry();
    move(m.center().x() - width() / 2, m.center().y() - height() / 2 - 8);
  }
  QDialog::showEvent(event);
  // Each showing goes through FormShow, so a window that is reused starts again from the guidance
  // with fresh data.
  FormShow();
}

void ContestWindow::FormShow() {
  const ContestHost& host = contest_.Host();
  if (!artMade_ || host.background || host.characterFrames) {
    art_ = MakeContestArt(host.background ? host.background() : QImage(),
                          host.characterFrames ? host.characterFrames() : std::vector<QImage>{});
    artMade_ = true;
  }
  if (host.fontName) {
    QFont f = font();
    f.setFamily(QString::fromStdString(host.fontName()));
    for (QWidget* w : std::initializer_list<QWidget*>{this, bbEntry, bbCheck, bbShowRanking, lbTitle, lbCap})
      w->setFont(f);
  }
  // Without an address from a send, the ranking button opens the general contest page.
  rankingAddress.clear();
  bbEntry->setEnabled(true);
  bbCheck->setEnabled(true);
  contest_.Sender().QueryText.clear();
  const User user = host.currentUser();
  if (user.PlayerCode != kBlankPlayerCode) {
    // Prefectures are numbered from 1 and years from 0, hence the different index; values outside
    // the tables leave the name empty.
    const std::string ken =
        user.Prefecture >= 1 && user.Prefecture <= 47 ? PrefectureNames[user.Prefecture - 1] : "";
    const std::string year =
        user.Year >= 0 && user.Year < static_cast<int>(YearNames.size()) ? YearNames[user.Year] : "";
    lbTitle->setText(QString::fromStdString(user.Name + "さん (" + ken + "・" + year + ")"));
    btCode->show();
  } else {
    lbTitle->setText(QStringLiteral("<< プレイヤー未選択 >>"));
    btCode->hide();
  }
  for (int tag = 1; tag <= 4; ++tag) LoadPage(tag);
  Scene.mode = 0;
  const int last = contest_.LastKindSent;
  // Returns to the page of the last sent kind: 1 gives the items, 4 the league, 5 the treasure
  // page, and everything else the tests.
  divisionTabs->setCurrentIndex(last == 1 ? 1 : last == 4 ? 3 : last == 5 ? 2 : 0);
  divisionTabsChange(false);
  // The order matters: ResetJudging copies the guidance into the visible lines, and the drawing
  // then shows those lines.
  MakeGuidanceLines();
  ResetJudging();
  DrawContestPicture();
  DrawRegistrationStatus();
  DrawSettingsStatus();
  sceneTimer->start();
}

void ContestWindow::LoadPage(int tag) {
  const std::string path = QueuePath(tag);
  const qint64 age = FileAge(path);
  // An unchanged stamp means the list already shows this file, so decrypting and splitting it
  // again is avoided.
  if (age != -1 && age != fileAges_[tag - 1]) {
    QListWidget* list = lbox[tag - 1];
    list->clear();
    requests_[tag - 1].clear();
    for (const std::string& line : SplitQueueLines(ReadCryptFile(path))) {
      const std::vector<std::string> f = SplitCommaText(line);
      // Lines without exactly eight fields are skipped for the list and for requests_ alike, which
      // keeps the two indexes equal.
      if (f.size() != 8) continue;
      std::string row;
      if (tag == 1)
        row = f[4] + " > " + f[5] + " " + f[3];
      else if (tag == 2)
        row = f[4] + " > " + f[3] + "：" + f[5];
      else
        row = f[4] + " > " + f[3] + " " + f[5] + " [" + GetDelimitedItem("\t", f[7], 1) + "]";
      list->addItem(QString::fromStdString(row));
      // Field 7 is the request on the first two pages and the TAB-separated answer on the sent
      // ones. Row i of the list must match entry i here, as the click handlers look the text up by
      // row.
      requests_[tag - 1].push_back(f[7]);
    }
    SetHorizontalExtent(tag);
    // New lines are appended to the file, so the latest records are at the bottom.
    list->scrollToBottom();
  }
  fileAges_[tag - 1] = age;
}

void ContestWindow::SetHorizontalExtent(int tag) {
  QListWidget* list = lbox[tag - 1];
  const QFontMetrics metrics(list->font());
  int widest = 0;
  for (int i = 0; i < list->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(list->item(i)->text()));
  static_cast<RecordRowDelegate*>(list->itemDelegate())->extent = widest + 20;
  // The view is not told that the delegate's extent has changed; without a new layout it would
  // keep the old row widths.
  list->doItemsLayout();
}

int ContestWindow::HorizontalExtent(int tag) const {
  return static_cast<RecordRowDelegate*>(lbox[tag - 1]->itemDelegate())->extent;
}

void ContestWindow::divisionTabsChange(bool fromUser) {
  // The page tag is one more than the tab index, and an index of -1 is treated as the first page.
  const int index = std::max(0, divisionTabs->currentIndex());
  pageTag_ = index + 1;
  const bool entry = pageTag_ <= 2;
  bbEntry->setVisible(entry);
  bbCheck->setVisible(!entry);
  bbClear->setVisible(!entry);
  lbCap->setText(entry ? QStringLiteral("全国大会に送信できる記録")
                       : QStringLiteral("全国大会に送信された記録"));
  for (int i = 0; i < 4; ++i) lbox[i]->setVisible(i == index);
  // ResetJudging carries the blink over, so a pending one must be cancelled here or it would
  // appear on the next page.
  Scene.blink = 0;
  // Sending and deleting both require a selection, so after a page change nothing can be sent or
  // deleted that was chosen earlier.
  CurrentList()->clearSelection();
  CurrentList()->setCurrentRow(-1);
  divisionTabs->setFocus();
  // FormShow and the constructor pass false because they prepare or draw the scene themselves.
  if (fromUser) {
    Scene.mode = 0;
    MakeGuidanceLines();
    DrawSettingsStatus();
    ResetJudging();
    DrawContestPicture();
  }
}

void ContestWindow::bbEntryClick() {
  QListWidget* list = CurrentList();
  if (list->count() == 0) {
    ShowNotice("全国大会に送信できる記録はありません。");
    return;
  }
  const int row = list->currentRow();
  // A list can have a current row that is not selected, so both are checked before a record is
  // sent.
  if (row < 0 || !list->item(row)->isSelected()) {
    ShowNotice("\"全国大会に送信できる記録\" を選択して下さい。");
    return;
  }
  const SettingsValues& v = contest_.Host().settings();
  const bool divisionOn = pageTag_ == 1 ? v.ContestTests : v.ContestItems;
  // The unknown state 2 blocks sending just as 1 does; both registrations must be 0 and the page's
  // own division switched on.
  if (contest_.Host().contestState() != 0 || contest_.Host().playerFlag() != 0 || !divisionOn) {
    ShowNotice(
        "「参加コードの登録」または「プレイヤーの登録」が \"OK\" ではないため，\r\n記録を送信できません。");
    return;
  }
  // The mode comes first because ResetJudging chooses its lines by it. The reset also clears the
  // sender's Ranked, and so has to happen before StartSend.
  Scene.mode = 2;
  ResetJudging();
  DrawContestPicture();
  Play("WHISTLE");
  // A copy is needed: RemoveSelectedRecord erases this entry below, while the request is still
  // being read for the ranking address.
  const std::string request = requests_[pageTag_ - 1][row];
  contest_.Sender().StartSend(DivisionOf(pageTag_), request, {});
  // The ranking of this record: the test code and the question count.
  std::string address = v.ServiceScheme + "//" + v.ServiceHost + "/room3/ranking_1.cgi?testcode=";
  // 10 is the length of "&testcode="; up to 40 characters are taken from there.
  if (const auto at = request.find("&testcode="); at != std::string::npos)
    address += request.substr(at + 10, 40);
  int count = 0;
  if (const auto at = request.find("&testkiroku="); at != std::string::npos) {
    // Skips the 12 characters of "&testkiroku=" and 15 of its value, then reads up to four digits:
    // "0020" gives 20, and "20&x" also stops at 20. The length test keeps substr from being called
    // with a start past the end.
    const std::string digits =
        request.size() > at + 12 + 15 ? request.substr(at + 12 + 15, 4) : std::string();
    for (char c : digits) {
      if (c < '0' || c > '9') break;
      count = count * 10 + (c - '0');
    }
  }
  rankingAddress = address + "&e=" + std::to_string(count);
  bbEntry->setEnabled(false);
  sceneTimer->start();
  // The player may change the page before the answer arrives, so the page of the record is
  // remembered together with its line for PutBackRecord.
  sentTag_ = pageTag_;
  sentLine_ = RemoveSelectedRecord();
}

// Takes the selected record out of file, list and requests_ together and returns its complete
// line. The result is empty when nothing is selected, the file cannot be locked or the record is
// no longer in it.
std::string ContestWindow::RemoveSelectedRecord() {
  QListWidget* list = CurrentList();
  const int row = list->currentRow();
  if (row < 0) return {};
  const std::string path = QueuePath(pageTag_);
  if (!PushLockedFile(path)) return {};
  const std::string request = requests_[pageTag_ - 1][row];
  // The file is read again under the lock and the record found by its request text, not by its
  // row, because the file may have changed since the list was filled.
  std::vector<std::string> lines = SplitQueueLines(ReadLockedCrypt());
  std::string removed;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string> f = SplitCommaText(lines[i]);
    if (f.size() > 7 && f[7] == request) {
      removed = lines[i];
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
      requests_[pageTag_ - 1].erase(requests_[pageTag_ - 1].begin() + row);
      // takeItem hands the item over to the caller, so it has to be deleted here.
      delete list->takeItem(row);
      break;
    }
  }
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  WriteLockedCrypt(text);
  PopLockedFile(path);
  if (lines.empty()) QFile::remove(QString::fromStdString(path));
  // The new stamp records this window's own change, so LoadPage does not read the file again
  // because of it.
  fileAges_[pageTag_ - 1] = FileAge(path);
  list->clearSelection();
  list->setCurrentRow(-1);
  return removed;
}

// Reverses RemoveSelectedRecord after a failed send. With no kept line, as after a successful
// send, there is nothing to do.
void ContestWindow::PutBackRecord() {
  if (sentLine_.empty() || sentTag_ == 0) return;
  const std::string path = QueuePath(sentTag_);
  if (!PushLockedFile(path)) return;
  std::string text = ReadLockedCrypt();
  // A last line without a line end would otherwise merge with the record that is added.
  if (!text.empty() && !text.ends_with("\n")) text += "\r\n";
  text += sentLine_ + "\r\n";
  WriteLockedCrypt(text);
  PopLockedFile(path);
  const std::vector<std::string> f = SplitCommaText(sentLine_);
  // The row is built in the same form as in LoadPage and goes to the end, where the record now
  // stands in the file.
  if (f.size() == 8) {
    const std::string row =
        sentTag_ == 1 ? f[4] + " > " + f[5] + " " + f[3] : f[4] + " > " + f[3] + "：" + f[5];
    lbox[sentTag_ - 1]->addItem(QString::fromStdString(row));
    requests_[sentTag_ - 1].push_back(f[7]);
    SetHorizontalExtent(sentTag_);
  }
  fileAges_[sentTag_ - 1] = FileAge(path);
  // Clearing the line keeps a second failure report from adding the same record twice.
  sentLine_.clear();
}

void ContestWindow::sentRecordClick() {
  QListWidget* list = CurrentList();
  if (list->count() == 0) {
    ShowNotice("全国大会に送信された記録はありません。");
    return;
  }
  const int row = list->currentRow();
  if (row < 0) {
    ShowNotice("\"全国大会に送信された記録\" を選択して下さい。");
    return;
  }
  Scene.mode = 1;
  // The reset comes before the lines are set, since it fills in the judging title for this mode.
  ResetJudging();
  const std::string& request = requests_[pageTag_ - 1][row];
  Scene.lines = {DivisionOf(pageTag_) == 5 ? "■「宝探し」送信された記録 ■" : "■「リーグ戦」送信された記録 ■",
                 GetDelimitedItem("\t", request, 2), GetDelimitedItem("\t", request, 3)};
  const std::string code = GetDelimitedItem("\t", request, 1);
  // The stored code decides how the old answer is shown: 91 sets the failure flag that Answer()
  // passes to the picture, 90 does not. Text that is no number counts as 0.
  if (std::atoi(code.c_str()) > 90) contest_.Sender().SendFailed = true;
  // With a blink pending the first drawing leaves the body out, so a click is visible even when
  // the new text equals the old one.
  Scene.blink = 1;
  DrawContestPicture();
  Play("CHANGE");
}

void ContestWindow::bbCheckClick() {
  QListWidget* list = CurrentList();
  if (list->count() == 0) {
    ShowNotice("全国大会に送信された記録はありません。");
    return;
  }
  if (list->currentRow() < 0) {
    ShowNotice("\"全国大会に送信された記録\" を選択して下さい。");
    return;
  }
  // A failed send stops this timer, so it is started again to keep the picture moving.
  sceneTimer->start();
  RemoveSelectedRecord();
}

void ContestWindow::bbClearClick() {
  QListWidget* list = CurrentList();
  if (list->count() == 0) {
    ShowMessage(MsgKind::Information, "全国大会に送信された記録はありません。", MsgButtons::Ok,
                Beep::Information);
    return;
  }
  // The question speaks of the results alone, because deleting the file does not affect what the
  // service has received.
  if (!AskYesNo("全国大会に送信された記録をすべて消去します。いいですか。\r\n\r\n"
                "※記録の送信はすでに完了しています。送信結果の確認ができなくなるだけです。"))
    return;
  QFile::remove(QString::fromStdString(QueuePath(pageTag_)));
  list->clear();
  requests_[pageTag_ - 1].clear();
  // This is the stamp of a missing file, so a file written later is recognised as new.
  fileAges_[pageTag_ - 1] = -1;
}

void ContestWindow::btCodeClick() {
  const ContestHost& host = contest_.Host();
  const User current = host.currentUser();
  if (current.PlayerCode == kBlankPlayerCode) {
    ShowNotice("プレイヤーを選択して下さい。");
    return;
  }
  if (host.contestState() == 1) {
    ShowNotice(
        "全国大会の参加コードが登録されていないため，実行できません。\r\n\r\n"
        "環境設定で，参加コードを取得して，全国大会に登録して下さい。\r\n\r\n"
        "※操作案内に「全国大会の参加コードを取得・登録する」\r\nという項目があるので，手順がわからないときはご覧下さい。");
    return;
  }
  UserRegistry registry(host.settingsFolder ? host.settingsFolder() : std::string());
  User user;
  user.PlayerCode = current.PlayerCode;
  // The player is looked up before the service is asked, so that nothing is registered for someone
  // whose data could not be updated afterwards.
  if (registry.FindUser(user) < 0) {
    ShowNotice("プレイヤーのデータが見つかりません。");
    return;
  }
  ContestInfoChangeDialog dialog(this);
  if (host.guideStep) host.guideStep(3);
  // Equal player and home codes mean that the player is not unified; unifying replaces PlayerCode,
  // and undoing it restores HomeCode.
  dialog.SetUpChoices(host.contestState(), host.playerFlag(), current.PlayerCode == current.HomeCode);
  dialog.mainKeyUp = host.mainKeyUp;
  if (host.showHelp) dialog.showHelp = [&host] { host.showHelp("TFormHenkouZenkokuInfo"); };
  const bool ok = registrationAnswer ? registrationAnswer(dialog) : dialog.exec() == QDialog::Accepted;
  // The guide was set to step 3 for the dialog, so the exits from here on go through finish to
  // return it to step 2.
  auto finish = [&host] {
    if (host.guideStep) host.guideStep(2);
  };
  if (!ok || !contest_.CheckContestAvailable(true, true)) return finish();
  const auto choice = dialog.Chosen();
  std::string question;
  switch (choice) {
    case ContestInfoChangeDialog::Choice::Register:
      question = current.Name + " さんを，全国大会に登録します。";
      break;
    case ContestInfoChangeDialog::Choice::Update:
      question = "全国大会に登録されている " + current.Name + " さんの情報を更新します。";
      break;
    case ContestInfoChangeDialog::Choice::Unify:
      question = "全国大会の " + current.Name + " さんを一元化します。";
      break;
    case ContestInfoChangeDialog::Choice::Ununify:
      question = "全国大会の " + current.Name + " さんの一元化を解除します。";
      break;
    case ContestInfoChangeDialog::Choice::None:
      return finish();
  }
  if (!AskYesNo(question + "\r\nいいですか。")) return finish();

  // Changes go into the copy, while current keeps the old code under which the player is still
  // stored.
  User copy = current;
  std::uint32_t mask = 0;
  // The pair holds the registration state and the service's result code. The state starts as 2,
  // unknown.
  std::pair<int, int> answer{2, 0};
  if (choice == ContestInfoChangeDialog::Choice::Register) {
    answer = contest_.RegisterContestPlayer(copy, 1);
    // The code is taken elsewhere: new codes (the first 12 characters kept),
    // at most ten, so a service that always answers 10 cannot hang here.
    int retries = 0;
    while (answer.second == 10 && retries < 10) {
      // Lets the window handle its events between the attempts.
      QCoreApplication::processEvents();
      copy.PlayerCode = registry.NewPlayerCode(copy.PlayerCode.substr(0, 12));
      ++retries;
      answer = contest_.RegisterContestPlayer(copy, 1);
    }
    if (answer.second == 10) {
      const ContestMessageWindow& s = contest_.Sender();
      std::string text = s.Message1 + " (10)";
      if (!s.Message2.empty()) text += "\r\n\r\n" + s.Message2;
      if (!s.Message3.empty()) text += "\r\n\r\n" + s.Message3;
      ShowMessage(MsgKind::Information, text, MsgButtons::Ok, Beep::Information);
    }
    if (retries > 0) {
      // A player registered under a new code gets it as home code too, since undoing a later
      // unification returns to HomeCode.
      copy.HomeCode = copy.PlayerCode;
      mask = UserFieldMask::PlayerCode | UserFieldMask::HomeCode;
    }
  } else if (choice == ContestInfoChangeDialog::Choice::Update) {
    answer = contest_.RegisterContestPlayer(copy, 3);
    if (answer.first == 0)
      ShowMessage(MsgKind::Information, "登録情報を変更しました。", MsgButtons::Ok, Beep::Information);
  } else if (choice == ContestInfoChangeDialog::Choice::Unify) {
    answer = contest_.RegisterContestPlayer(copy, 2);
    if (answer.first == 0) {
      // The codes are fetched with the keyword once the player's own registration is confirmed. An
      // empty code leaves copy and mask unchanged.
      const auto [code, contestCode] = contest_.CheckContestPlayer(copy, dialog.Keyword());
      if (!code.empty()) {
        copy.PlayerCode = code;
        copy.PelmoCode = contestCode;
        mask = UserFieldMask::PlayerCode | UserFieldMask::PelmoCode;
      }
    }
  } else {
    // The registration is checked first; a failed check leaves the unified codes in place.
    answer = contest_.RegisterContestPlayer(copy, 2);
    if (answer.first == 0) {
      copy.PlayerCode = copy.HomeCode;
      copy.PelmoCode.clear();
      mask = UserFieldMask::PlayerCode | UserFieldMask::PelmoCode;
      ShowMessage(MsgKind::Information, "プレイヤーの一元化を解除しました。", MsgButtons::Ok,
                  Beep::Information);
    }
  }
  // playerFlag() gives access to the host's own state, so the assignment is seen by the main
  // window as well.
  host.playerFlag() = static_cast<std::uint8_t>(answer.first);
  // On a refused registration or result code 6 the stored player stays as it was, even if the copy
  // has been altered.
  if (host.playerFlag() == 1 || answer.second == 6) return finish();
  // The old code is the key, because copy.PlayerCode may already be the new one.
  if (registry.WriteUser(current.PlayerCode, copy, mask) < 0) {
    ShowNotice("プレイヤーのデータが見つかりません。");
    return finish();
  }
  MakeGuidanceLines();
  ResetJudging();
  DrawContestPicture();
  DrawRegistrationStatus();
  if (host.updateContestButtons) host.updateContestButtons();
  // The current player is switched after the registry has been written, so the program does not go
  // on with codes that were not stored.
  if (host.switchCurrentUser) host.switchCurrentUser(copy);
  finish();
}

void ContestWindow::btCheckCodeClick() {
  const ContestHost& host = contest_.Host();
  // The button stays off during both requests, because the event loop below would otherwise accept
  // another click.
  btCheckCode->setEnabled(false);
  host.contestState() =
      static_cast<std::uint8_t>(contest_.RegisterContestPlayer(host.currentUser(), 0).first);
  // A local event loop puts 300 ms between the two requests while the window keeps painting.
  QEventLoop pause;
  QTimer::singleShot(300, &pause, &QEventLoop::quit);
  pause.exec();
  host.playerFlag() = static_cast<std::uint8_t>(contest_.RegisterContestPlayer(host.currentUser(), 2).first);
  DrawRegistrationStatus();
  if (host.updateContestButtons) host.updateContestButtons();
  btCheckCode->setEnabled(true);
}

void ContestWindow::bbShowRankingClick() {
  // A session still running is stopped first and the flag set afterwards, so the new request
  // starts with it on whatever the stop has done to it.
  if (sessionFlag_) session_.StopRequest();
  sessionFlag_ = true;
  const ContestHost& host = contest_.Host();
  const SettingsValues& v = host.settings();
  const User user = host.currentUser();
  session_.ApplyConfig(v.WebService);
  session_.SetBoundary(contest_.Sender().FormBoundary());
  // The names and codes are sent in CP932, the encoding from which SessionFinished reads the
  // reply. The fields are captured by value because the body is built later.
  const WireFields fields = {
      {"pw", v.WebService.listAccessValue},     {"ver", v.WebService.version},
      {"playercode", user.PlayerCode},          {"playername", Utf8ToCp932(user.Name)},
      {"teamcode", Utf8ToCp932(user.TeamCode)}, {"teamname", Utf8ToCp932(user.TeamName)},
      {"schcode", Utf8ToCp932(user.SchCode)},   {"schname", Utf8ToCp932(user.SchName)}};
  session_.StartRequest(ServiceEndpointFromHomePage(v.HomePage), "/room3/sessionpotetostart.php",
                        [this, fields]() -> std::optional<std::string> {
                          // Returning nothing here withholds the body when the request has been
                          // given up in the meantime.
                          if (!sessionFlag_) return std::nullopt;
                          return BuildFormBody(session_.Boundary(), fields);
                        });
}

void ContestWindow::SessionFinished() {
  const ContestHost& host = contest_.Host();
  switch (session_.CurrentOutcome()) {
    case WebServiceExchange::Outcome::Done: {
      // A session whose flag has been cleared must not open a page any more.
      if (!sessionFlag_) break;
      const std::string data = Cp932ToUtf8(session_.ReplyData());
      const std::string id = GetDelimitedItem("\t", data, 1);
      WebPageRequest request;
      request.builtInAllowed = true;
      request.idText = id;
      request.title = "ぺるもらランド｜全国大会";
      if (!rankingAddress.empty()) {
        request.address = rankingAddress;
        // The digit behind the first "h=" is passed on, so "h=3" gives 3. A missing parameter, or
        // one without a digit, gives 0.
        const auto at = rankingAddress.find("h=");
        request.h = at != std::string::npos && at + 2 < rankingAddress.size() &&
                            std::isdigit(static_cast<unsigned char>(rankingAddress[at + 2]))
                        ? rankingAddress[at + 2] - '0'
                        : 0;
      } else {
        request.address = host.settings().ContestPageUrl;
        // The general contest page opens at the division of the current tab.
        request.h = pageTag_;
      }
      if (host.openWebPage) host.openWebPage(request);
      break;
    }
    case WebServiceExchange::Outcome::ServiceError:
    case WebServiceExchange::Outcome::HttpError:
    case WebServiceExchange::Outcome::SocketError:
      ShowNotice(session_.ErrorText());
      break;
    default:
      break;
  }
  sessionFlag_ = false;
}

SceneAnswer ContestWindow::Answer() const {
  // An answer set from outside replaces the sender's, so the scene can run without the service.
  if (fakeAnswer) return *fakeAnswer;
  const ContestMessageWindow& s = contest_.Sender();
  return {s.ReplyDone, s.Ranked, s.SendFailed, s.Message1, s.Message2, s.Message3};
}

void ContestWindow::sceneTimerTick() {
  const SceneEffects fx = StepScene(Scene, Answer(), [this](int n) { return Draw(n); });
  if (fx.giveEntryBack) bbEntry->setEnabled(true);
  for (const std::string& sound : fx.sounds) {
    // StepScene reports "PIYO6" and "FAN3" in one step, but playback is asynchronous, so the
    // second is left to the fanfare timer. With playSound set, both are reported at once and in
    // order.
    if (sound == "FAN3" && !playSound) {
      fanfare_->start();
      continue;
    }
    Play(sound);
  }
  if (fx.focusShowRanking) bbShowRanking->setFocus();
  // The drawing follows the step, so the picture shows the state that the sounds belong to.
  DrawContestPicture();
}

void ContestWindow::MakeGuidanceLines() {
  const ContestHost& host = contest_.Host();
  const SettingsValues& v = host.settings();
  GuidanceFacts f;
  f.online = host.online ? host.online() : IsServiceOnline(v.HomePage);
  f.participation = v.ContestParticipation;
  f.contestState = host.contestState();
  f.playerFlag = host.playerFlag();
  f.tests = v.ContestTests;
  f.items = v.ContestItems;
  f.treasure = v.ContestTreasure;
  f.games = v.ContestGames;
  f.btCode = btCode->text().toStdString();
  // The qualified name reaches the free function, which this member hides. The lines become
  // visible at the next ResetJudging in mode 0.
  Scene.guidance = ::pm::MakeGuidanceLines(f);
}

void ContestWindow::ResetJudging() {
  ::pm::ResetJudging(Scene);
  // A Ranked left from an earlier send would make StepScene choose the basket for the next record.
  contest_.Sender().Ranked = false;
}

void ContestWindow::DrawContestPicture() {
  const ContestHost& host = contest_.Host();
  if (!artMade_) {
    art_ = MakeContestArt(QImage(), {});
    artMade_ = true;
  }
  PictureFacts facts;
  facts.online = host.online ? host.online() : IsServiceOnline(host.settings().HomePage);
  facts.fontName = host.fontName ? QString::fromStdString(host.fontName()) : font().family();
  // The scene is passed for changing: in mode 1 a drawing uses up a pending blink, so an extra
  // call is not without effect.
  picture_ = ::pm::DrawContestPicture(Scene, Answer(), art_, facts, [this](int n) { return Draw(n); });
  sceneImage->setPixmap(QPixmap::fromImage(picture_));
}

std::string ContestWindow::RegistrationText() const {
  const ContestHost& host = contest_.Host();
  return "【登録状況】参加コードの登録…" + OkNg(host.contestState()) + "，プレイヤーの登録…" +
         OkNg(host.playerFlag());
}

std::pair<std::string, std::string> ContestWindow::SettingsText() const {
  const ContestHost& host = contest_.Host();
  const SettingsValues& v = host.settings();
  const bool online = host.online ? host.online() : IsServiceOnline(v.HomePage);
  return {"【環境設定】全国大会の参加…" + OnOff(v.ContestParticipation) + "　(インターネットの接続…" +
              std::string(online ? "ＯＫ" : "ＮＧ") + ")",
          "　　　　　　テスト…" + OnOff(v.ContestTests) + ", アイテム…" + OnOff(v.ContestItems) +
              ", 宝探し…" + OnOff(v.ContestTreasure) + ", リーグ戦…" + OnOff(v.ContestGames)};
}

void ContestWindow::DrawRegistrationStatus() {
  const ContestHost& host = contest_.Host();
  QImage image(registrationStatusImage->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPointSize(11);
  p.setFont(f);
  const int h = QFontMetrics(f).height();
  // Green needs both states at 0, and a single 1 turns the panel magenta. The pale colour remains
  // for the rest, such as 0 with 2, where something is still unknown.
  const QColor colour = host.contestState() == 0 && host.playerFlag() == 0   ? QColor(0, 255, 0)
                        : host.contestState() == 1 || host.playerFlag() == 1 ? QColor(255, 0, 255)
                                                                             : QColor(224, 255, 255);
  p.setPen(colour);
  p.setBrush(colour);
  p.drawRoundedRect(QRect(QPoint(12, 2), QPoint(image.width() - 12, 2 * h - 2)), 3, 3);
  p.setPen(Qt::black);
  p.drawText(16, 7 + QFontMetrics(f).ascent() - 2, QString::fromStdString(RegistrationText()));
  registrationStatusImage->setPixmap(QPixmap::fromImage(image));
}

void ContestWindow::DrawSettingsStatus() {
  const ContestHost& host = contest_.Host();
  const SettingsValues& v = host.settings();
  QImage image(settingsStatusImage->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(palette().color(QPalette::Window));
  QPainter p(&image);
  QFont f(QStringLiteral("ＭＳ ゴシック"));
  f.setPointSize(11);
  p.setFont(f);
  const QFontMetrics m(f);
  const int h = m.height();
  // The colour follows the division of the current page, which is why a change of page draws this
  // panel again.
  const bool division = pageTag_ == 1   ? v.ContestTests
                        : pageTag_ == 2 ? v.ContestItems
                        : pageTag_ == 3 ? v.ContestTreasure
                                        : v.ContestGames;
  const QColor colour = v.ContestParticipation && division ? QColor(0, 255, 0) : QColor(255, 0, 255);
  p.setPen(colour);
  p.setBrush(colour);
  // The box is three line heights tall to hold two lines of text with a margin.
  p.drawRoundedRect(QRect(QPoint(12, 2), QPoint(image.width() - 11, 3 * h - 2)), 3, 3);
  p.setPen(Qt::black);
  const auto [first, second] = SettingsText();
  p.drawText(16, 7 + m.ascent() - 2, QString::fromStdString(first));
  p.drawText(17, h + 8 + m.ascent() - 2, QString::fromStdString(second));
  settingsStatusImage->setPixmap(QPixmap::fromImage(image));
}

void ContestWindow::closeEvent(QCloseEvent* event) {
  sceneTimer->stop();
  QDialog::closeEvent(event);
}

void ContestWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // This path calls done() directly, so the timer is stopped here as well as in closeEvent.
      sceneTimer->stop();
      done(QDialog::Rejected);
      return;
    case Qt::Key_F1:
      if (contest_.Host().showHelp) contest_.Host().showHelp("TFormZenkoku");
      return;
    case Qt::Key_F4:
      bbShowRankingClick();
      event->accept();
      return;
    default:
      QDialog::keyPressEvent(event);
  }
}

void ContestWindow::keyReleaseEvent(QKeyEvent* event) {
  // The main window is told of the key before the dialog handles it, so its own key handling also
  // works while this window is open.
  if (contest_.Host().mainKeyUp) contest_.Host().mainKeyUp(event);
  QDialog::keyReleaseEvent(event);
}

bool ContestWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && watched == CurrentList()->viewport()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    QScrollBar* bar = CurrentList()->verticalScrollBar();
    // One notch is 120 units. A delta of -240 gives -2 notches and moves the bar down by 6, while
    // a delta of 60 is rounded to 0.
    const int notches = wheel->angleDelta().y() / 120;
    bar->setValue(std::max(0, bar->value() - 3 * notches));
    // The event is consumed even when nothing moved, otherwise the list would add its own
    // scrolling.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm
