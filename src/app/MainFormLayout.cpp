#include "app/MainFormLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "app/MainScreen.h"
#include "app/QuestionDisplay.h"
#include "foundation/controls/ValueGauge.h"
#include "foundation/platform/PelmoraApplication.h"
#include "foundation/platform/ScreenFit.h"
#include "trip/MapData.h"

namespace pm {

ScreenFacts ScreenFactsFromGeometry(const QRect& full, const QRect& available) {
  ScreenFacts f;
  f.screenWidth = full.width();
  f.screenHeight = full.height();
  const int left = available.left() - full.left();
  const int top = available.top() - full.top();
  const int right = full.right() - available.right();
  const int bottom = full.bottom() - available.bottom();
  const int widest = std::max({left, top, right, bottom});
  if (widest <= 0) {
    // No strip taken: the taskbar hides itself (or there is none).
    f.taskbarAutoHide = true;
    f.taskbarEdge = 3;
    return f;
  }
  if (widest == bottom) {
    f.taskbarEdge = 3;
    f.taskbarWidth = full.width();
    f.taskbarHeight = bottom;
  } else if (widest == top) {
    f.taskbarEdge = 1;
    f.taskbarWidth = full.width();
    f.taskbarHeight = top;
  } else if (widest == left) {
    f.taskbarEdge = 0;
    f.taskbarWidth = left;
    f.taskbarHeight = full.height();
  } else {
    f.taskbarEdge = 2;
    f.taskbarWidth = right;
    f.taskbarHeight = full.height();
  }
  return f;
}

ScreenFacts ScreenFactsOf(const QScreen* screen) {
  if (!screen) return {};
  return ScreenFactsFromGeometry(screen->geometry(), WorkArea(screen));
}

int VerticalCompression(int workHeight) {
  if (workHeight >= kMainWindowMinHeight) return 0;
  const int t = kMainWindowMinHeight - workHeight;
  return t > 12 ? 7 : (t + 1) / 2;
}

MainFormMetrics ComputeMainFormMetrics(const ScreenFacts& f) {
  MainFormMetrics m;
  m.TaskbarAutoHide = f.taskbarAutoHide;
  m.TaskbarWidth = f.taskbarWidth;
  m.TaskbarHeight = f.taskbarHeight;
  m.TaskbarEdge = f.taskbarEdge;
  m.WorkWidth = f.screenWidth;
  m.WorkHeight = f.screenHeight;
  if (!f.taskbarAutoHide) {
    if (f.taskbarEdge == 0 || f.taskbarEdge == 2)
      m.WorkWidth -= f.taskbarWidth;
    else
      m.WorkHeight -= f.taskbarHeight;
  }
  m.WindowWidth = m.WorkWidth;
  m.WindowHeight = std::max(m.WorkHeight, kMainWindowMinHeight);
  m.WindowLeft = (m.WorkWidth - m.WindowWidth) / 2;
  m.WindowTop = (m.WorkHeight - m.WindowHeight) / 2;
  m.Compression = VerticalCompression(m.WorkHeight);
  m.CompressionD = m.Compression / 3 + 2 * m.Compression;
  m.StripTop = 142 - m.CompressionD;
  m.PictureTop = 248 - m.CompressionD;
  return m;
}

namespace {
void SetLeft(QWidget* w, int left) { w->move(left, w->y()); }
void SetTop(QWidget* w, int top) { w->move(w->x(), top); }
void SetWidth(QWidget* w, int width) { w->resize(std::max(0, width), w->height()); }
void CentreOver(QWidget* w, const QWidget* over) { SetLeft(w, over->x() + (over->width() - w->width()) / 2); }

// The size of a page control whose pages are `page` big: its tabs above, its
// frame around.
QSize TabWidgetAround(const QTabWidget* tabs, QSize page) {
  const int frame = 2 * (tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs) + 1);
  return QSize(page.width() + frame, page.height() + frame + tabs->tabBar()->sizeHint().height());
}

// The records and rest-time pages sized for their contents in the fonts they
// have: the test records around the graph at its own size with its scroll bar
// and the note under them; the graph or ranking selector and the impressions
// button above the tabs, clear of the graph's headline; the rest-time panel
// around the whole world map; the buttons under the taller of the two.
void FitRecordsPages(MainScreen& s) {
  const QRect graph = s.MyGraphScroll1->geometry();
  const QSize graphPage(graph.right() + 1 + graph.left(),
                        s.ScrollBar1->geometry().bottom() + 1 + graph.top());
  s.pcTest->resize(TabWidgetAround(s.pcTest, graphPage));
  s.pnKirokuTest->resize(s.pcTest->x() + s.pcTest->width(), s.pcTest->height());
  s.reZentaiJuni->resize(graph.width(), graphPage.height() - s.reZentaiJuni->y() - graph.top());
  s.lbKojinKirokuMes->setGeometry(s.lbKojinKirokuMes->x(), s.pnKirokuTest->y() + s.pnKirokuTest->height() + 4,
                                  s.pcTest->width(), s.lbKojinKirokuMes->sizeHint().height() + 2);
  SetTop(s.pnSelectGraph, s.pnKirokuTest->y() - s.pnSelectGraph->height() - 2);
  SetTop(s.pnSelectJuni, s.pnKirokuTest->y() - s.pnSelectJuni->height() - 2);
  SetTop(s.bbHyouka, s.pnKirokuTest->y() - s.bbHyouka->height() - 2);

  s.pcFruit->resize(TabWidgetAround(s.pcFruit, QSize(kMapWidth, kMapHeight)));
  s.pnKirokuFruit->resize(s.pcFruit->x() * 2 + s.pcFruit->width(), s.pcFruit->height());
  SetLeft(s.pnKirokuFruit, (s.pnKojinKiroku->width() - s.pnKirokuFruit->width()) / 2);

  const int buttons = std::max(s.lbKojinKirokuMes->y() + s.lbKojinKirokuMes->height(),
                               s.pnKirokuFruit->y() + s.pnKirokuFruit->height()) +
                      6;
  for (QWidget* w : {static_cast<QWidget*>(s.bbYasumijikan), static_cast<QWidget*>(s.bbZenkokuJuni),
                     static_cast<QWidget*>(s.btKojinKirokuClose)})
    SetTop(w, buttons);
  SetTop(s.bbTalk, s.bbYasumijikan->y() + s.bbYasumijikan->height() - s.bbTalk->height());
}
}  // namespace

void ReadTaskbarMetrics(MainScreen& s, const ScreenFacts& facts) {
  MainFormMetrics& m = s.Metrics;
  m = ComputeMainFormMetrics(facts);
  // The window keeps exactly this size.
  QWidget* window = s.Host().window ? s.Host().window : &s;
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  const int frameW = window->isWindow() ? frame.width() - inner.width() : 0;
  const int frameH = window->isWindow() ? frame.height() - inner.height() : 0;
  m.FrameWidth = frameW;
  m.FrameHeight = frameH;
  const QSize client(m.WindowWidth - frameW, m.WindowHeight - frameH);
  window->setFixedSize(client);
  if (window->isWindow()) {
    window->move(m.WindowLeft, m.WindowTop);
    // A window higher than the screen's work area (a small screen, a large
    // scale) keeps its title bar on the screen.
    if (window->isVisible()) KeepOnScreen(window);
  }

  const int W = s.WindowWidth();
  const int C = s.ClientWidth();
  SetWidth(s.Panel5, 465);
  SetLeft(s.btPlayer, (W - s.btPlayer->width()) / 2 - 4);
  SetLeft(s.btMondaiSentaku, s.btPlayer->x() - 159);
  SetLeft(s.btKojinKiroku, s.btPlayer->x() + 278);
  s.bbtZenkoku->move(s.btPlayer->x() + 412, s.btPlayer->y());
  s.imAnime0->setGeometry(2, s.imAnime0->y(), 73, s.imAnime0->height());
  s.imAnime1->setGeometry(C - s.imAnime0->width() - 2, s.imAnime1->y(), s.imAnime0->width(),
                          s.imAnime1->height());
  const int picLeft = s.imAnime0->x() + s.imAnime0->width() + 9;
  s.pnImage1->setGeometry(picLeft, s.pnImage1->y(), C - 2 * picLeft + 2, s.pnImage1->height());
  SetWidth(s.Image1, s.pnImage1->width());
  s.imTime->setGeometry(s.pnImage1->x(), s.imTime->y(), s.pnImage1->width(), s.imTime->height());
  s.MyGauge1->setGeometry(s.pnImage1->x(), s.MyGauge1->y(), s.pnImage1->width(), s.MyGauge1->height());
  // Without a window frame the gauge would reach under the page buttons.
  SetWidth(s.MyGauge1, std::min(s.MyGauge1->width(), W - 86 - 2 - s.MyGauge1->x()));
  SetLeft(s.lbTitle1, W - 171);
  SetLeft(s.lbTitle3, W - 171);
  SetLeft(s.edMondaisuu, W - 91);
  SetLeft(s.cobSyutudaisuu, W - 91);
  SetLeft(s.cbSyutudaiJun, W - 160);
  SetWidth(s.edTitle, W - 320);
  SetWidth(s.cobKiroku, W - 407);
  SetWidth(s.memoAns, W - 582);
  SetLeft(s.memoAns, W - 302 - s.memoAns->width());
  CentreOver(s.lbMondaiIndex, s.memoAns);
  SetLeft(s.btRensyuuKotae, W - 302);
  SetLeft(s.bbPrev, W - 302);
  SetLeft(s.bbNext, W - 259);
  SetLeft(s.bbKakunin, W - 200);
  SetLeft(s.bbRensyuu, W - 109);
  SetLeft(s.pnKakunin, W - 203);
  SetLeft(s.bbUp, W - 86);
  SetLeft(s.bbDown, W - 59);
  SetLeft(s.cbPicLock, W - 439);
  SetLeft(s.cbNumLock, W - 372);
  SetLeft(s.bbSW, W - 222);
  // The records-time combo boxes stand right of the records box.
  SetLeft(s.cobKirokuGakunen, s.cobKiroku->x() + s.cobKiroku->width() + 6);
  SetLeft(s.cobKirokuKumi, s.cobKirokuGakunen->x());

  // The records panel.
  s.pnKojinKiroku->setGeometry(0, s.pnKojinKiroku->y(), C, s.pnKojinKiroku->height());
  const int L = (s.pnKojinKiroku->width() - 958) / 2;
  SetLeft(s.lbKojinKiroku, L);
  SetLeft(s.reKojinKiroku, L);
  CentreOver(s.btAllTestHyouji, s.reKojinKiroku);
  SetLeft(s.pnKirokuTest, L + 322);
  SetLeft(s.pcTest, 17);
  SetLeft(s.pnSelectGraph, L + 710);
  SetLeft(s.pnSelectJuni, L + 640);
  SetLeft(s.ScrollBar1, s.MyGraphScroll1->x());
  SetLeft(s.lbKojinKirokuMes, s.pnKirokuTest->x() + s.pcTest->x());
  SetLeft(s.bbYasumijikan, L + 700);
  SetLeft(s.bbZenkokuJuni, s.bbYasumijikan->x() - 12 - s.bbZenkokuJuni->width());
  SetLeft(s.bbHyouka, s.bbZenkokuJuni->x() - 4 - s.bbHyouka->width());
  SetLeft(s.bbTalk, s.bbZenkokuJuni->x() - 12 - s.bbTalk->width());
  SetLeft(s.btKojinKirokuClose, L + 837);
  SetLeft(s.pnKirokuFruit, (s.pnKojinKiroku->width() - s.pnKirokuFruit->width()) / 2);
  SetLeft(s.pcFruit, 17);
  SetLeft(s.imAutoKakurenPause, (s.pnImage1->width() - s.imAutoKakurenPause->width()) / 2);
  SetLeft(s.imAutoKakurenRestart, (s.pnImage1->width() - s.imAutoKakurenRestart->width()) / 2);

  // Vertical compression for short screens.
  const int e = m.Compression;
  const int D = m.CompressionD;
  SetTop(s.lbTitle0, 16 - e);
  SetTop(s.lbTitle1, 16 - e);
  SetTop(s.edTitle, s.lbTitle0->y() - 2);
  SetTop(s.bbSW, s.lbTitle0->y() - 2);
  SetTop(s.edMondaisuu, s.lbTitle0->y() - 2);
  SetTop(s.lbTitle2, 60 - 2 * e);
  SetTop(s.lbTitle3, 60 - 2 * e);
  SetTop(s.cobKirokuGakunen, s.lbTitle2->y() - 2);
  SetTop(s.cobKiroku, s.lbTitle2->y() - 2);
  SetTop(s.cobSyutudaisuu, s.lbTitle2->y() - 2);
  SetTop(s.cobKirokuKumi, s.cobKirokuGakunen->y() + 38);
  SetTop(s.cbSyutudaiJun, s.cobSyutudaisuu->y() + 34);
  for (QWidget* w : {static_cast<QWidget*>(s.btMondaiSentaku), static_cast<QWidget*>(s.btPlayer),
                     static_cast<QWidget*>(s.btKojinKiroku), static_cast<QWidget*>(s.bbtZenkoku)})
    SetTop(w, 100 - D);
  SetTop(s.pnImage1, m.PictureTop);
  s.imTime->setGeometry(s.imTime->x(), m.StripTop, s.imTime->width(), m.PictureTop - m.StripTop - 1);
  SetTop(s.imAnime0, m.StripTop - 10);
  SetTop(s.imAnime1, m.StripTop - 10);
  s.pnKojinKiroku->setGeometry(s.pnKojinKiroku->x(), m.StripTop, s.pnKojinKiroku->width(),
                               s.ClientHeight() - m.StripTop);
  SetTop(s.pnKirokuFruit, 61);
  SetTop(s.pcFruit, 0);
  SetTop(s.pcTest, 0);
  SetTop(s.pnKirokuTest, s.reKojinKiroku->y());
  SetTop(s.pnSelectGraph, 66);
  SetTop(s.pnSelectJuni, 66);
  SetTop(s.bbTalk, s.bbYasumijikan->y() + s.bbYasumijikan->height() - s.bbTalk->height());
  SetTop(s.bbHyouka, 17);
  FitRecordsPages(s);

  // The advertisement frames.
  const int adHeight = 21 + 245;  // the frame title picture is 21 high
  const int pw = s.pnKojinKiroku->width();
  s.imCM1->setGeometry(10, 12, 165, adHeight);
  s.imCM2->setGeometry(10, 290, 165, adHeight);
  s.imCM3->setGeometry(pw - 175, 12, 165, adHeight);
  s.imCM4->setGeometry(pw - 175, 290, 165, adHeight);
  s.update();
}

void ResizeQuestionArea(MainScreen& s) {
  int top = s.WindowHeight() - 171;
  top -= s.StatusBarHeight();
  s.MyGauge1->move(s.MyGauge1->x(), top);
  s.pnImage1->resize(s.pnImage1->width(), std::max(0, top - 3 - s.pnImage1->y()));
  s.Image1->setGeometry(0, 0, s.pnImage1->width(), s.pnImage1->height());
  s.FitImage1Picture(s.Image1->size(), s.Display().BackgroundColor());
  s.TimeStripBitmap = QImage(s.imTime->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  s.imAutoKakurenPause->move(s.imAutoKakurenPause->x(),
                             (s.pnImage1->height() - s.imAutoKakurenPause->height()) / 2);
  s.imAutoKakurenRestart->move(s.imAutoKakurenRestart->x(),
                               (s.pnImage1->height() - s.imAutoKakurenRestart->height()) / 2);
  s.RepaintImage1();
}

void LayoutMainForm(MainScreen& s) {
  const int oldTop = s.MyGauge1->y();
  ResizeQuestionArea(s);
  const int G = s.MyGauge1->y();
  const int delta = G - oldTop;
  SetTop(s.bbUp, G);
  SetTop(s.bbDown, G);
  SetTop(s.lbMondaiIndex, G + 25);
  SetTop(s.lbMondaiTry, G + 25);
  SetTop(s.cbPicLock, G + 26);
  SetTop(s.cbNumLock, G + 26);
  SetTop(s.cbBGM, G + 30);
  SetTop(s.bbBGM, G + 30);
  SetTop(s.udVolume, G + 32);
  SetTop(s.lbVolume, G + 33);
  for (QWidget* w : {static_cast<QWidget*>(s.bbSnd), static_cast<QWidget*>(s.memoAns),
                     static_cast<QWidget*>(s.btRensyuuKotae), static_cast<QWidget*>(s.bbKakunin),
                     static_cast<QWidget*>(s.bbRensyuu)})
    SetTop(w, G + 45);
  // The music position slider stands clear of the music switch, button and
  // volume row above it (their controls are taller here than the layout's).
  SetTop(s.mtbBGMPos, G + 54);
  SetTop(s.cbPassword, G + 78);
  SetTop(s.bbBeginner, G + 79);
  if (s.ShiftGuideHops) s.ShiftGuideHops(s.bbBeginner, delta);
  SetTop(s.bbHint, G + 79);
  SetTop(s.bbKB, G + 79);
  SetTop(s.pnKakunin, G + 92);
  SetTop(s.bbPrev, G + 95);
  SetTop(s.bbNext, G + 95);
  SetTop(s.btEditor, G + 96);
  SetTop(s.bbClose, G + 107);
  SetTop(s.bbPrint, G + 107);
  // The answer box's state decides what is drawn again.
  const int mode = s.Mode().answerMode;
  if (mode == 2)
    s.Actions().ShowTestModeStart();
  else if (mode == 1 && QApplication::focusWidget() != s.memoAns)
    s.Actions().AnswerBoxLeft();
}

}  // namespace pm
