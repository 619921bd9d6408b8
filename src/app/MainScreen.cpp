#include "app/MainScreen.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <cstring>
#include <optional>

#include "app/QuestionDisplay.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/platform/Messages.h"
#include "markup/LoadedTest.h"
#include "settings/SettingsValues.h"
#include "testrun/RunState.h"

namespace pm {
namespace {

template <typename T>
T* Make(QWidget* parent, const char* name, int x, int y, int w, int h, const QString& text = {}) {
  auto* widget = new T(parent);
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel> ||
                std::is_same_v<T, QLineEdit>) {
    if (!text.isEmpty()) widget->setText(text);
  }
  return widget;
}

QWidget* Panel(QWidget* parent, const char* name, int x, int y, int w, int h) {
  auto* panel = Make<QWidget>(parent, name, x, y, w, h);
  panel->setAutoFillBackground(true);
  return panel;
}

QWidget* Page(QTabWidget* tabs, const char* name, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  tabs->addTab(page, caption);
  return page;
}

QColor DarkBox() { return QColor(0x20, 0x40, 0x80); }

// A combo box makes its drop-down list when its font changes, to hand the
// list the font; a list made when the box first drops down takes the box's
// font too. A box that has not dropped down yet takes its font without the
// notice, and its list is made when it is first needed.
class FontNoticeHeld : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::FontChange; }
};

void SetFontOfNewControl(QWidget* widget, const QFont& font) {
  auto* box = qobject_cast<QComboBox*>(widget);
  if (!box) {
    widget->setFont(font);
    return;
  }
  FontNoticeHeld held;
  box->installEventFilter(&held);
  box->setFont(font);
  box->removeEventFilter(&held);
}

}  // namespace

MainScreen::MainScreen(MainScreenHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)), display_(std::make_unique<QuestionDisplay>(*this)) {
  setObjectName(QStringLiteral("MainScreen"));
  resize(1024, 738);
  if (!host_.actions) host_.actions = std::make_shared<MainScreenActions>();
  // Made in the main font of settings that name none: settings that keep it
  // find every control laid out in it already, instead of laying them all
  // out a second time.
  QFont mainFont = font();
  mainFont.setFamily(QString::fromUtf8(SettingsValues::kDefaultMainFontName));
  mainFont.setPointSize(SettingsValues::kDefaultMainFontSize);
  setFont(mainFont);
  BuildControls();
  PreviewKeysOf(this);
}

MainScreen::~MainScreen() = default;

ScreenModeState& MainScreen::Mode() { return host_.mode ? *host_.mode : ownMode_; }
MainScreenActions& MainScreen::Actions() { return *host_.actions; }

int MainScreen::WindowWidth() const { return Metrics.WindowWidth; }
int MainScreen::WindowHeight() const { return Metrics.WindowHeight; }
int MainScreen::ClientWidth() const { return Metrics.WindowWidth - Metrics.FrameWidth; }
int MainScreen::ClientHeight() const {
  return Metrics.WindowHeight - Metrics.FrameHeight - StatusBarHeight();
}
int MainScreen::StatusBarHeight() const { return host_.statusBarHeight ? host_.statusBarHeight() : 0; }

void MainScreen::BuildControls() {
  BuildUpperArea();
  BuildQuestionArea();
  BuildLowerArea();
  BuildRecordsPanel();
  SetFixedCaptionSizes();
  // The records and rest-time pages cover the character columns but for
  // their top rows (the columns start above the pages).
  recordsPanel->installEventFilter(this);
  SetHints();
}

void MainScreen::BuildUpperArea() {
  topStripPanel = Make<QWidget>(this, "Panel5", 0, 0, 465, 8);
  testNameCaption = Make<QLabel>(this, "lbTitle0", 14, 16, 70, 24, QStringLiteral("テスト名"));
  edTitle = Make<QLineEdit>(this, "edTitle", 90, 14, 704, 30);
  edTitle->setReadOnly(true);
  bbSW = Make<QPushButton>(this, "bbSW", 802, 14, 44, 30, QStringLiteral("◷"));
  questionCountCaption = Make<QLabel>(this, "lbTitle1", 853, 16, 76, 24, QStringLiteral("問題数"));
  questionCountEdit = Make<QLineEdit>(this, "edMondaisuu", 933, 14, 84, 30);
  questionCountEdit->setReadOnly(true);
  questionCountEdit->setAlignment(Qt::AlignRight);
  recordCaption = Make<QLabel>(this, "lbTitle2", 14, 60, 70, 24, QStringLiteral("記録"));
  recordCombo = Make<QComboBox>(this, "cobKiroku", 90, 58, 617, 30);
  recordGradeCombo = Make<QComboBox>(this, "cobKirokuGakunen", 713, 58, 80, 30);
  recordGradeCombo->addItems({QStringLiteral("全学年")});
  recordClassCombo = Make<QComboBox>(this, "cobKirokuKumi", 713, 96, 80, 30);
  recordClassCombo->setVisible(false);
  askCountCaption = Make<QLabel>(this, "lbTitle3", 853, 60, 76, 24, QStringLiteral("出題数"));
  askCountCombo = Make<QComboBox>(this, "cobSyutudaisuu", 933, 58, 84, 30);
  askInOrderCheck = Make<QCheckBox>(this, "cbSyutudaiJun", 864, 92, 150, 24, QStringLiteral("内容順に出題"));
  testChoiceButton =
      Make<QPushButton>(this, "btMondaiSentaku", 214, 100, 150, 38, QStringLiteral("テスト選択"));
  btPlayer = Make<QPushButton>(this, "btPlayer", 373, 100, 270, 38, QStringLiteral("プレイヤー選択"));
  personalRecordsButton =
      Make<QPushButton>(this, "btKojinKiroku", 651, 100, 130, 38, QStringLiteral("個人成績"));
  contestButton = Make<QPushButton>(this, "bbtZenkoku", 785, 100, 76, 38, QStringLiteral("全国"));
  for (QWidget* w : {static_cast<QWidget*>(edTitle), static_cast<QWidget*>(questionCountEdit),
                     static_cast<QWidget*>(recordCombo), static_cast<QWidget*>(recordGradeCombo),
                     static_cast<QWidget*>(recordClassCombo), static_cast<QWidget*>(askCountCombo)}) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Base, DarkBox());
    palette.setColor(QPalette::Button, DarkBox());
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    w->setPalette(palette);
  }
}

// The time strip, the characters and the question view.
void MainScreen::BuildQuestionArea() {
  // The two title pictures: narrow strips beside the question, tall enough
  // for the mascots and the item towers the title animation draws in them.
  leftCharacterColumn = Make<QLabel>(this, "imAnime0", 2, 132, 73, 410);
  rightCharacterColumn = Make<QLabel>(this, "imAnime1", 949, 132, 73, 410);
  leftCharacterColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  rightCharacterColumn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  imTime = Make<QLabel>(this, "imTime", 84, 142, 858, 105);
  imTitle = Make<QLabel>(this, "imTitle", 0, 0, 790, 130);
  imTitle->setVisible(false);  // drawn into the question view
  questionViewPanel = Make<QWidget>(this, "pnImage1", 84, 248, 858, 316);
  questionView = Make<QLabel>(questionViewPanel, "Image1", 0, 0, 858, 316);
  questionView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  autoProgressPauseMark =
      Make<QLabel>(questionViewPanel, "imAutoKakurenPause", 405, 140, 48, 48, QStringLiteral("⏸"));
  autoProgressRestartMark =
      Make<QLabel>(questionViewPanel, "imAutoKakurenRestart", 405, 140, 48, 48, QStringLiteral("▶"));
  autoProgressPauseMark->setVisible(false);
  autoProgressRestartMark->setVisible(false);
  progressGauge = new ValueGauge(this);
  progressGauge->setObjectName(QStringLiteral("MyGauge1"));
  progressGauge->setGeometry(84, 567, 858, 22);
}

void MainScreen::BuildLowerArea() {
  bbUp = Make<QToolButton>(this, "bbUp", 938, 567, 26, 24, QStringLiteral("▲"));
  bbDown = Make<QToolButton>(this, "bbDown", 965, 567, 26, 24, QStringLiteral("▼"));
  questionNumberLabel = Make<QLabel>(this, "lbMondaiIndex", 441, 592, 120, 20);
  questionNumberLabel->setAlignment(Qt::AlignCenter);
  roundLabel = Make<QLabel>(this, "lbMondaiTry", 290, 592, 80, 20);
  // The two switches end above the answer row.
  cbPicLock = Make<QCheckBox>(this, "cbPicLock", 585, 593, 66, 19, QStringLiteral("PicLock"));
  cbPicLock->setChecked(true);
  cbNumLock = Make<QCheckBox>(this, "cbNumLock", 652, 593, 76, 19, QStringLiteral("NumLock"));
  cbBGM = Make<QCheckBox>(this, "cbBGM", 10, 597, 60, 22, QStringLiteral("BGM"));
  bbBGM = Make<QPushButton>(this, "bbBGM", 70, 597, 40, 24, QStringLiteral("♪"));
  udVolume = Make<QSpinBox>(this, "udVolume", 114, 599, 50, 22);
  udVolume->setRange(0, 10);
  udVolume->setValue(5);
  // Wide enough for "音量　100", and short of bbSnd below its right end.
  lbVolume = Make<QLabel>(this, "lbVolume", 168, 600, 66, 20, QStringLiteral("音量　***"));
  bbSnd = Make<QToolButton>(this, "bbSnd", 236, 612, 40, 40, QStringLiteral("♫"));
  bbSnd->setVisible(false);
  memoAns = Make<QPlainTextEdit>(this, "memoAns", 280, 612, 442, 44);
  memoAns->setTabChangesFocus(true);
  // One line in the question's text size fills the box: no scroll bars, and
  // the text close to the frame.
  memoAns->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoAns->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoAns->document()->setDocumentMargin(1);
  showAnswerButton = Make<QPushButton>(this, "btRensyuuKotae", 722, 612, 80, 44, QStringLiteral("答え"));
  checkModeButton = Make<QPushButton>(this, "bbKakunin", 824, 612, 88, 44, QStringLiteral("確認"));
  practiceModeButton = Make<QPushButton>(this, "bbRensyuu", 915, 612, 100, 44, QStringLiteral("練習"));
  mtbBGMPos = Make<QSlider>(this, "mtbBGMPos", 10, 616, 200, 20);
  mtbBGMPos->setOrientation(Qt::Horizontal);
  cbPassword = Make<QCheckBox>(this, "cbPassword", 10, 645, 113, 22, QStringLiteral("パスワード保持"));
  bbBeginner = Make<QPushButton>(this, "bbBeginner", 124, 646, 36, 28, QStringLiteral("?"));
  bbHint = Make<QPushButton>(this, "bbHint", 162, 646, 36, 28, QStringLiteral("H"));
  bbHint->setCheckable(true);
  bbKB = Make<QPushButton>(this, "bbKB", 200, 646, 36, 28, QStringLiteral("KB"));
  checkRangePanel = Panel(this, "pnKakunin", 821, 659, 200, 30);
  checkRangeStartSpin = Make<QSpinBox>(checkRangePanel, "udKakuninStart", 4, 3, 60, 24);
  checkRangeStartSpin->setRange(1, 9999);
  Make<QLabel>(checkRangePanel, "lbKakuninKara", 68, 3, 28, 24, QStringLiteral("～"));
  checkRangeEndSpin = Make<QSpinBox>(checkRangePanel, "udKakuninEnd", 96, 3, 60, 24);
  checkRangeEndSpin->setRange(1, 9999);
  checkRangePanel->setVisible(false);
  bbPrev = Make<QToolButton>(this, "bbPrev", 722, 662, 40, 30, QStringLiteral("◀"));
  bbNext = Make<QToolButton>(this, "bbNext", 765, 662, 40, 30, QStringLiteral("▶"));
  btEditor = Make<QPushButton>(this, "btEditor", 280, 663, 100, 30, QStringLiteral("編集"));
  bbPrint = Make<QPushButton>(this, "bbPrint", 384, 674, 80, 30, QStringLiteral("印刷"));
  bbClose = Make<QPushButton>(this, "bbClose", 124, 674, 112, 30, QStringLiteral("終了"));
}

// The records panel (closed until the records page opens).
void MainScreen::BuildRecordsPanel() {
  recordsPanel = Panel(this, "pnKojinKiroku", 0, 142, 1024, 596);
  // The records and rest-time page was laid out for 12 points; the main font
  // gives it only its name (the settings load), so its buttons, tabs and
  // lists keep fitting whatever size the main font has. Given before its
  // controls are made, which take it as they are made instead of all being
  // measured and laid out again for a change of font.
  {
    QFont f = recordsPanel->font();
    f.setPointSize(12);
    recordsPanel->setFont(f);
  }
  personalRecordsCaption =
      Make<QLabel>(recordsPanel, "lbKojinKiroku", 33, 8, 300, 24, QStringLiteral("個人記録"));
  personalRecordsText = Make<QTextEdit>(recordsPanel, "reKojinKiroku", 33, 36, 300, 380);
  personalRecordsText->setReadOnly(true);
  allResultsButton =
      Make<QPushButton>(recordsPanel, "btAllTestHyouji", 113, 424, 140, 30, QStringLiteral("全成績表示"));
  // The records pages hold the graph at its own size (618 x 381) with its
  // scroll bar below; the layout fits the page control around them.
  testRecordsPanel = Make<QWidget>(recordsPanel, "pnKirokuTest", 355, 36, 657, 460);
  pcTest = Make<QTabWidget>(testRecordsPanel, "pcTest", 17, 0, 640, 460);
  tsGraph = Page(pcTest, "tsGraph", QStringLiteral("個人成績"));
  everyonesRankingPage = Page(pcTest, "tsZentaiJuni", QStringLiteral("みんなの成績"));
  graphView = Make<QWidget>(tsGraph, "MyGraphScroll1", 8, 8, 618, 381);
  graphScrollBar = Make<QScrollBar>(tsGraph, "ScrollBar1", 8, 391, 618, 18);
  graphScrollBar->setOrientation(Qt::Horizontal);
  everyonesRankingText = Make<QTextEdit>(everyonesRankingPage, "reZentaiJuni", 8, 40, 618, 370);
  everyonesRankingText->setReadOnly(true);
  recordsMessageLabel = Make<QLabel>(recordsPanel, "lbKojinKirokuMes", 372, 500, 640, 22);
  pnSelectGraph = Make<QWidget>(recordsPanel, "pnSelectGraph", 743, 66, 160, 30);
  normalGraphRadio = Make<QRadioButton>(pnSelectGraph, "rgGraph0", 0, 0, 70, 30, QStringLiteral("通常"));
  allGraphRadio = Make<QRadioButton>(pnSelectGraph, "rgGraph1", 74, 0, 80, 30, QStringLiteral("すべて"));
  normalGraphRadio->setChecked(true);
  rankingFilterPanel = Make<QWidget>(recordsPanel, "pnSelectJuni", 673, 66, 300, 30);
  cbIncludeMyName =
      Make<QCheckBox>(rankingFilterPanel, "cbIncludeMyName", 0, 0, 90, 30, QStringLiteral("自分も"));
  rankingGradeCombo = Make<QComboBox>(rankingFilterPanel, "cobSelectGakunen", 92, 2, 70, 26);
  rankingClassCombo = Make<QComboBox>(rankingFilterPanel, "cobSelectKumi", 166, 2, 60, 26);
  spbtnTest = Make<QSpinBox>(rankingFilterPanel, "spbtnTest", 230, 2, 60, 26);
  rankingFilterPanel->setVisible(false);
  restTimeButton =
      Make<QPushButton>(recordsPanel, "bbYasumijikan", 733, 470, 120, 32, QStringLiteral("休み時間"));
  contestRankingButton =
      Make<QPushButton>(recordsPanel, "bbZenkokuJuni", 601, 470, 120, 32, QStringLiteral("全国順位"));
  testFeedbackButton =
      Make<QPushButton>(recordsPanel, "bbHyouka", 497, 17, 100, 32, QStringLiteral("テスト感想"));
  bbTalk = Make<QPushButton>(recordsPanel, "bbTalk", 509, 470, 80, 32, QStringLiteral("設定"));
  recordsCloseButton =
      Make<QPushButton>(recordsPanel, "btKojinKirokuClose", 870, 470, 100, 32, QStringLiteral("閉じる"));
  BuildRestTimePanel();
  adFrameTopLeft = Make<QLabel>(recordsPanel, "imCM1", 10, 12, 165, 266);
  adFrameBottomLeft = Make<QLabel>(recordsPanel, "imCM2", 10, 290, 165, 266);
  adFrameTopRight = Make<QLabel>(recordsPanel, "imCM3", 849, 12, 165, 266);
  adFrameBottomRight = Make<QLabel>(recordsPanel, "imCM4", 849, 290, 165, 266);
  recordsPanel->setVisible(false);
}

// The rest-time panel on the records panel, with its pages.
void MainScreen::BuildRestTimePanel() {
  // The rest-time panel shows the whole world map (960 x 435) on its page;
  // the layout fits it to the page control's tabs.
  restTimePanel = Panel(recordsPanel, "pnKirokuFruit", 13, 61, 998, 475);
  pcFruit = Make<QTabWidget>(restTimePanel, "pcFruit", 17, 0, 964, 475);
  tsFruit = Page(pcFruit, "tsFruit", QStringLiteral("アイテム"));
  tsLg = Page(pcFruit, "tsLg", QStringLiteral("ボーナスゲーム"));
  tsMap = Page(pcFruit, "tsMap", QStringLiteral("世界旅行"));
  tsWinner = Page(pcFruit, "tsWinner", QStringLiteral("みんなの記録"));
  tsNews = Page(pcFruit, "tsNews", QStringLiteral("ニュース"));
  memoFruit = Make<QPlainTextEdit>(tsFruit, "memoFruit", 8, 8, 620, 300);
  memoSpRule = Make<QPlainTextEdit>(tsFruit, "memoSpRule", 8, 312, 620, 50);
  memoSpRule->setVisible(false);
  tournamentPointsEdit = Make<QLineEdit>(tsLg, "edTmSankaPoint", 8, 8, 120, 26);
  memoLg = Make<QPlainTextEdit>(tsLg, "memoLg", 8, 40, 620, 320);
  memoWinnerTre = Make<QPlainTextEdit>(tsWinner, "memoWinnerTre", 8, 8, 200, 350);
  memoWinnerT = Make<QPlainTextEdit>(tsWinner, "memoWinnerT", 214, 8, 200, 350);
  memoWinnerL = Make<QPlainTextEdit>(tsWinner, "memoWinnerL", 420, 8, 200, 350);
  reNews = Make<QTextEdit>(tsNews, "reNews", 8, 8, 620, 350);
  restTimePanel->setVisible(false);
  // The rest-time panel's lower edge reaches down to the buttons' tops: the
  // buttons stay in front of it.
  for (QWidget* w : {static_cast<QWidget*>(bbTalk), static_cast<QWidget*>(contestRankingButton),
                     static_cast<QWidget*>(restTimeButton)})
    w->raise();
}

// Captions of fixed size: they do not follow the main font's size.
void MainScreen::SetFixedCaptionSizes() {
  auto fixedSize = [](std::initializer_list<QWidget*> widgets, int pointSize) {
    for (QWidget* w : widgets) {
      QFont f = w->font();
      f.setPointSize(pointSize);
      SetFontOfNewControl(w, f);
    }
  };
  fixedSize({testNameCaption, questionCountCaption, recordCaption, askCountCaption, askInOrderCheck,
             recordGradeCombo, recordClassCombo},
            12);
  fixedSize({testChoiceButton, btPlayer, personalRecordsButton, contestButton, checkModeButton,
             practiceModeButton, showAnswerButton},
            14);
  fixedSize({questionNumberLabel,
             roundLabel,
             cbPicLock,
             cbNumLock,
             cbBGM,
             bbBGM,
             udVolume,
             lbVolume,
             cbPassword,
             bbBeginner,
             bbHint,
             bbKB,
             btEditor,
             bbClose,
             bbPrint,
             bbPrev,
             bbNext,
             bbUp,
             bbDown,
             checkRangeStartSpin,
             checkRangeEndSpin,
             mtbBGMPos},
            10);
}

// Hints of the controls the pupil uses most.
void MainScreen::SetHints() {
  btPlayer->setStatusTip(QStringLiteral("［プレイヤー選択］ … プレイヤーを選びます。　【ｷｰﾎﾞｰﾄﾞ】<F6>"));
  testChoiceButton->setStatusTip(QStringLiteral("［テスト選択］ … テストを選びます。　【ｷｰﾎﾞｰﾄﾞ】<F5>"));
  personalRecordsButton->setStatusTip(
      QStringLiteral("［個人成績］ … 個人成績のページを開きます。　【ｷｰﾎﾞｰﾄﾞ】<F7>"));
  checkModeButton->setStatusTip(QStringLiteral("［確認］ … 確認モードにします。　【ｷｰﾎﾞｰﾄﾞ】<F9>"));
  practiceModeButton->setStatusTip(QStringLiteral("［練習］ … 練習モードにします。　【ｷｰﾎﾞｰﾄﾞ】<F10>"));
}

QWidget* MainScreen::Control(const QString& name) const { return findChild<QWidget*>(name); }

void MainScreen::PreviewKeysOf(QWidget* widget) {
  widget->installEventFilter(this);
  for (QWidget* child : widget->findChildren<QWidget*>()) child->installEventFilter(this);
}

QImage& MainScreen::QuestionViewPicture() {
  // Not made with the screen: the layout gives the view its size before the
  // first paint, and a picture of the design size would only be replaced.
  if (questionViewPicture_.isNull()) FitQuestionViewPicture(questionView->size(), Qt::white);
  return questionViewPicture_;
}

void MainScreen::FitQuestionViewPicture(QSize size, const QColor& fill) {
  size = size.expandedTo(QSize(1, 1));
  if (questionViewPicture_.size() == size) return;
  // The picture of the old size goes first, so that the new one can take
  // its memory.
  questionViewPicture_ = QImage();
  questionViewPicture_ = QImage(size, QImage::Format_RGB32);
  questionViewPicture_.fill(fill);
}

void MainScreen::RepaintQuestionView() {
  // Shown in the picture's own format: the title animation draws the view on
  // a picture with an alpha channel, all of it opaque, which the default
  // conversion would scan and then copy whole (the picture is shared with its
  // drawer) to drop the alpha it does not use.
  questionView->setPixmap(QPixmap::fromImage(QuestionViewPicture(), Qt::NoFormatConversion));
}

namespace {

// The colour of a 32-bit picture whose pixels are all alike, if it is one.
std::optional<QRgb> OneColourOf(const QImage& picture) {
  if (picture.depth() != 32 || picture.isNull()) return std::nullopt;
  // The first row is one colour, and every other row is the first.
  const auto* top = reinterpret_cast<const QRgb*>(picture.constScanLine(0));
  const QRgb first = top[0];
  if (std::any_of(top, top + picture.width(), [first](QRgb pixel) { return pixel != first; }))
    return std::nullopt;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width()) * sizeof(QRgb);
  for (int y = 1; y < picture.height(); ++y)
    if (std::memcmp(picture.constScanLine(y), top, rowBytes) != 0) return std::nullopt;
  return first;
}

// `picture` stretched to `size`; a picture of one colour (the plain
// background) is filled at that size instead of smoothed pixel by pixel.
QImage StretchedPicture(const QImage& picture, QSize size) {
  if (const std::optional<QRgb> colour = OneColourOf(picture)) {
    QImage plain(size, picture.format());
    plain.fill(*colour);
    return plain;
  }
  return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

const QImage& MainScreen::StretchedBackground() {
  const QSize size = questionView->size().expandedTo(QSize(1, 1));
  if (backgroundPicture.isNull()) {
    stretchedBackground_ = QImage();
  } else if (stretchedBackground_.isNull() || stretchedBackground_.size() != size ||
             stretchedBackgroundSource_ != backgroundPicture.cacheKey()) {
    stretchedBackground_ = StretchedPicture(backgroundPicture, size);
    stretchedBackgroundSource_ = backgroundPicture.cacheKey();
  }
  return stretchedBackground_;
}

void MainScreen::DrawViewTitle() {
  viewTitleDue_ = false;
  // Drawn on a fresh picture: the one shown shares its pixels with the view,
  // and filling it would first copy them all.
  QImage& viewPicture = QuestionViewPicture();
  viewPicture = QImage(viewPicture.size(), viewPicture.format());
  viewPicture.fill(Display().BackgroundColor());
  {
    QPainter p(&viewPicture);
    if (const QImage& background = StretchedBackground(); !background.isNull()) p.drawImage(0, 0, background);
    const QImage& title = imTitlePicture;
    const QSize view = viewPicture.size();
    if (!title.isNull()) {
      const QImage shown =
          title.width() > view.width() ? title.scaledToWidth(view.width(), Qt::SmoothTransformation) : title;
      p.drawImage((view.width() - shown.width()) / 2, (view.height() - shown.height()) / 2, shown);
    }
  }
  RepaintQuestionView();
}

void MainScreen::LeaveViewTitleToShowing() {
  viewTitleDue_ = true;
  viewTitleLeftOn_ = QuestionViewPicture().cacheKey();
}

void MainScreen::DrawViewTitleIfStillDue() {
  if (!viewTitleDue_) return;
  if (QuestionViewPicture().cacheKey() == viewTitleLeftOn_)
    DrawViewTitle();
  else
    viewTitleDue_ = false;
}

void MainScreen::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void MainScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xF4, 0xF0, 0xE8));
  // The time strip: the clock or stopwatch display, under the strip's
  // picture. A picture without transparency over the whole strip hides it:
  // it is not drawn then (its large digits are a face of their own).
  const QRect strip = imTime->geometry();
  const QPixmap& picture = imTime->pixmap();
  if (imTime->isVisible() && !picture.isNull() && !picture.hasAlphaChannel() &&
      imTime->contentsRect() == imTime->rect() && picture.deviceIndependentSize().toSize() == strip.size())
    return;
  p.fillRect(strip, QColor(0xFF, 0xFF, 0xF8));
  p.setPen(QColor(0x90, 0x80, 0x60));
  p.drawRect(strip.adjusted(0, 0, -1, -1));
  QFont font = timeStripFont;
  font.setPixelSize(std::max(10, strip.height() * 3 / 4));
  p.setFont(font);
  p.setPen(QColor(0x30, 0x50, 0xA0));
  p.drawText(strip, Qt::AlignCenter, QStringLiteral("00:00.0"));
}

KeyMapState MainScreen::CurrentKeyState() const {
  const ScreenModeState& m = const_cast<MainScreen*>(this)->Mode();
  KeyMapState s;
  s.recordsOpen = recordsPanel->isVisible() || !recordsPanel->isHidden();
  s.restTimeShown = !restTimePanel->isHidden();
  s.fruitPage = static_cast<FruitPage>(std::max(0, pcFruit->currentIndex()));
  s.testPage = pcTest->currentIndex();
  s.selectGraphTag = pnSelectGraph->property("tag").toInt();
  s.rankingFocusTag = rankingFilterPanel->property("tag").toInt();
  QWidget* focus = QApplication::focusWidget();
  s.memoFruitFocused = focus == memoFruit;
  s.memoSpRuleVisible = !memoSpRule->isHidden();
  s.tournamentPointsEnabled = tournamentPointsEdit->isEnabled();
  s.tournamentPointsFocused = focus == tournamentPointsEdit;
  s.mapState = m.mapState;
  s.radarVisible = m.radarVisible;
  s.memoAnsFocused = focus == memoAns;
  s.checkMode = m.checkMode;
  s.practiceMode = m.practiceMode;
  s.bbSWTag = bbSW->property("tag").toInt();
  s.testClockRunning = m.testClockRunning;
  s.bannerRunning = m.bannerRunning;
  s.editorActive = m.editorActive;
  s.endOfTestKeyUp = m.endOfTestKeyUp;
  s.testOpen = host_.test && !host_.test->testPath.empty();
  s.playerChosen = btPlayer->text() != QStringLiteral("プレイヤー選択");
  s.answerMode = m.answerMode;
  s.showAnswerVisible = !showAnswerButton->isHidden();
  s.askInOrderEnabled = askInOrderCheck->isEnabled();
  return s;
}

bool MainScreen::AnswerShowsWrongColour() const {
  return memoAns->palette().color(QPalette::Base) == QColor(Qt::magenta);
}

void MainScreen::RunKeyDecision(const KeyDecision& decision, int key, Qt::KeyboardModifiers shift) {
  (void)key;
  for (KeyAction a : decision.actions) {
    switch (a) {
      case KeyAction::FocusMemoFruit:
        memoFruit->setFocus();
        break;
      case KeyAction::FocusMemoSpRule:
        memoSpRule->setFocus();
        break;
      case KeyAction::FocusTournamentPoints:
        tournamentPointsEdit->setFocus();
        break;
      case KeyAction::LeagueGameAsk:
        if (AskYesNo("リーグ戦のゲーム対決を始めます。いいですか。"))
          Actions().Run(KeyAction::LeagueGame, shift);
        break;
      case KeyAction::TournamentEntryAsk:
        if (AskYesNo(
                "トーナメント戦（出場ポイント " + tournamentPointsEdit->text().toStdString() +
                " pt）を始めます。いいですか。\r\n\r\n［はい］を選んだときは，もう一度<Alt>でゲーム対決になります。"))
          Actions().Run(KeyAction::TournamentEntry, shift);
        break;
      case KeyAction::SwitchTestPage:
        pcTest->setCurrentIndex(pcTest->currentIndex() == 0 ? 1 : 0);
        Actions().Run(a, shift);  // pcTestChange
        break;
      case KeyAction::GraphViewToggle: {
        const bool all = pnSelectGraph->property("tag").toInt() == 0;
        (all ? allGraphRadio : normalGraphRadio)->setChecked(true);
        pnSelectGraph->setProperty("tag", all ? 1 : 0);
        Actions().Run(a, shift);  // SetGraphView
        personalRecordsText->setFocus();
        break;
      }
      case KeyAction::RankingFocusNext: {
        const int tag = rankingFilterPanel->property("tag").toInt();
        QWidget* order[] = {everyonesRankingText, cbIncludeMyName, rankingGradeCombo, rankingClassCombo,
                            spbtnTest};
        order[std::clamp(tag, 0, 4)]->setFocus();
        rankingFilterPanel->setProperty("tag", (tag + 1) % 5);
        CenterCursorOnFocus();
        break;
      }
      case KeyAction::RankingFocusFirst:
        personalRecordsText->setFocus();
        rankingFilterPanel->setProperty("tag", 0);
        CenterCursorOnFocus();
        break;
      case KeyAction::FocusAnswerBox:
        memoAns->setFocus();
        break;
      case KeyAction::MediaCycle:
        RunMediaCycle(shift.testFlag(Qt::AltModifier));
        break;
      case KeyAction::DropDownQuestionCount:
        askCountCombo->setFocus();
        if (askCountCombo->view() && askCountCombo->view()->isVisible())
          askCountCombo->hidePopup();
        else
          askCountCombo->showPopup();
        break;
      case KeyAction::ToggleContentOrder:
        askInOrderCheck->click();  // a click: the order handler runs
        break;
      case KeyAction::TogglePicLock:
        cbPicLock->toggle();
        break;
      case KeyAction::ToggleNumLockBox:
        cbNumLock->toggle();
        break;
      case KeyAction::TogglePasswordKeep:
        cbPassword->toggle();
        break;
      case KeyAction::TogglePracticeMode:
        if (!showAnswerButton->isHidden()) showAnswerButton->setFocus();
        Actions().Run(a, shift);
        break;
      case KeyAction::ToggleBgm:
        cbBGM->toggle();
        break;
      case KeyAction::VolumeDown:
        udVolume->setValue(udVolume->value() - 1);
        Actions().Run(a, shift);  // udVolumeClick
        break;
      case KeyAction::VolumeUp:
        udVolume->setValue(udVolume->value() + 1);
        Actions().Run(a, shift);
        break;
      case KeyAction::Hints:
        bbHint->toggle();
        Actions().Run(a, shift);
        break;
      case KeyAction::ScrollQuestionUp:
        if (!display_->ScrollQuestion(-20)) Actions().Run(a, shift);
        break;
      case KeyAction::ScrollQuestionDown:
        if (!display_->ScrollQuestion(20)) Actions().Run(a, shift);
        break;
      case KeyAction::AnswerColourNormal: {
        QPalette palette = memoAns->palette();
        const SettingsValues* s = host_.settings;
        palette.setColor(QPalette::Base,
                         s && s->AnswerBoxColour.isValid() ? s->AnswerBoxColour : QColor(Qt::white));
        memoAns->setPalette(palette);
        break;
      }
      case KeyAction::FocusViewer:
      case KeyAction::NumLockOn:
      default:
        Actions().Run(a, shift);
        break;
    }
  }
}

bool MainScreen::FormKeyDown(QObject* /*sender*/, int key, Qt::KeyboardModifiers shift) {
  const KeyDecision d = DecideFormKey(CurrentKeyState(), key, shift);
  RunKeyDecision(d, key, shift);
  return d.consumed;
}

void MainScreen::FormKeyUp(QObject* /*sender*/, int key, Qt::KeyboardModifiers /*shift*/) {
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) CenterCursorOnFocus();
}

bool MainScreen::MemoAnsKeyDown(int key, Qt::KeyboardModifiers shift) {
  const ScreenModeState& m = Mode();
  const KeyDecision d =
      DecideAnswerBoxKey(CurrentKeyState(), key, shift, memoAns->toPlainText().isEmpty(),
                         AnswerShowsWrongColour(), m.pictureViewerVisible || m.soundViewerVisible);
  RunKeyDecision(d, key, shift);
  return d.consumed;
}

bool MainScreen::MouseWheel(int delta, const QPoint& globalPos) {
  if (!recordsPanel->isHidden()) {
    // The records and rest-time pages scroll their own lists.
    return false;
  }
  const bool overQuestion = questionViewPanel->rect().contains(questionViewPanel->mapFromGlobal(globalPos));
  if (QApplication::focusWidget() == memoAns || overQuestion) {
    const KeyAction a = delta > 0 ? KeyAction::ScrollQuestionUp : KeyAction::ScrollQuestionDown;
    RunKeyDecision(KeyDecision{{a}, true}, 0, Qt::NoModifier);
    return true;
  }
  return false;
}

QPoint MainScreen::CursorTargetFor(QWidget* focused) {
  if (!focused) return QCursor::pos();
  QTabBar* bar = qobject_cast<QTabBar*>(focused);
  if (auto* tabs = qobject_cast<QTabWidget*>(focused)) bar = tabs->tabBar();
  if (bar && bar->currentIndex() >= 0) {
    const QRect r = bar->tabRect(bar->currentIndex());
    return bar->mapToGlobal(QPoint(r.right() + 1 - 8, r.bottom() + 1 - 8));
  }
  return focused->mapToGlobal(QPoint(focused->width() / 2, focused->height() / 2));
}

void MainScreen::CenterCursorOnFocus() {
  // Where the platform lets a program move the pointer.
  QCursor::setPos(CursorTargetFor(QApplication::focusWidget()));
}

void MainScreen::RunMediaCycle(bool ctrlAlt) {
  const ScreenModeState& m = Mode();
  const QuestionDisplay& d = *display_;
  // The display sets the item at every question (255: none yet).
  int& item = display_->MediaCycleItem;
  const bool has[3] = {!d.PictureNames[0].empty(), !d.QuestionSoundPath.empty() && d.SoundUsePlayer == 1,
                       !d.PictureNames[1].empty()};
  if (!m.pictureViewerVisible && !m.soundViewerVisible) {
    for (int step = 0; step < 3; ++step) {
      const int next = (item + 1) % 3;
      if (!has[next] && !(next == 1 && !d.QuestionSoundPath.empty())) {
        if (!has[0] && !has[1] && !has[2]) break;  // nothing to open: stay
        item = next;
        continue;
      }
      item = next;
      break;
    }
  }
  const std::string materials = host_.paths ? std::string() : std::string();
  (void)materials;
  if ((item == 0 && has[0]) || (item == 2 && has[2])) {
    if (m.pictureViewerVisible) {
      Actions().Run(ctrlAlt ? KeyAction::FocusPictureViewer : KeyAction::ClosePictureViewer, Qt::NoModifier);
    } else {
      Actions().OpenMedia(item, d.PictureNames[item == 0 ? 0 : 1]);
    }
  } else if (item == 1 && has[1]) {
    if (m.soundViewerVisible) {
      Actions().Run(ctrlAlt ? KeyAction::FocusSoundViewer : KeyAction::CloseSoundViewer, Qt::NoModifier);
    } else {
      Actions().OpenMedia(1, d.QuestionSoundPath);
    }
  }
  if (!d.QuestionSoundPath.empty() && d.SoundUsePlayer == 0) Actions().PlayQuestionSound();
}

void MainScreen::ClipCharacterColumns() {
  const bool covered = !recordsPanel->isHidden();
  for (QLabel* column : {leftCharacterColumn, rightCharacterColumn}) {
    const int above = recordsPanel->y() - column->y();
    if (covered && above > 0 && above < column->height())
      column->setMask(QRegion(0, above, column->width(), column->height() - above));
    else
      column->clearMask();
  }
}

bool MainScreen::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
      if (watched == recordsPanel) ClipCharacterColumns();
      break;
    case QEvent::KeyPress: {
      // A key is seen once, where it arrives: at the focused control, or at
      // the screen when nothing inside it has the focus.
      QWidget* focus = QApplication::focusWidget();
      const bool focusInside = focus && (focus == this || isAncestorOf(focus));
      if (focusInside ? watched != focus : watched != this) break;
      auto* e = static_cast<QKeyEvent*>(event);
      if (FormKeyDown(watched, e->key(), e->modifiers())) return true;
      if (watched == memoAns && MemoAnsKeyDown(e->key(), e->modifiers())) return true;
      if (watched == memoAns && Actions().AnswerBoxKeyPress(e->key(), e->text())) return true;
      break;
    }
    case QEvent::KeyRelease: {
      QWidget* focus = QApplication::focusWidget();
      const bool focusInside = focus && (focus == this || isAncestorOf(focus));
      if (focusInside ? watched != focus : watched != this) break;
      auto* e = static_cast<QKeyEvent*>(event);
      if (!e->isAutoRepeat()) {
        FormKeyUp(watched, e->key(), e->modifiers());
        if (watched == memoAns) Actions().AnswerBoxKeyUp(e->key());
      }
      break;
    }
    case QEvent::FocusIn:
      if (watched == memoAns) Actions().AnswerBoxFocusIn();
      break;
    case QEvent::FocusOut:
      if (watched == memoAns) Actions().AnswerBoxFocusOut(QApplication::focusWidget());
      break;
    case QEvent::MouseButtonPress: {
      if (watched == memoAns->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Actions().AnswerBoxClicked();
      break;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      if (MouseWheel(e->angleDelta().y(), e->globalPosition().toPoint())) return true;
      break;
    }
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace pm
