/*
 * Places the main window and its controls in code from one measured screen. The screen's full and
 * free rectangles become a ScreenFacts, ComputeMainFormMetrics turns that into plain numbers
 * without touching a widget, and ReadTaskbarMetrics stores the numbers, sizes the window and sets
 * the upper controls and the records panel. LayoutMainForm then lets ResizeQuestionArea fit the
 * gauge and the question panel to the window height, and hangs the lower controls from the gauge.
 * That second half starts from the panel top and width set by the first, so ReadTaskbarMetrics has
 * to run before it.
 */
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

// Compares the two rectangles edge by edge and keeps just the widest strip; narrower strips at
// other edges are dropped. With a full area of 1920 x 1080 and an available one of 1920 x 1040 at
// the same origin, bottom is 1079 - 1039 = 40, which gives edge 3, width 1920 and height 40.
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
    // Width and height stay 0 here, so the edge takes nothing from the work area.
    f.taskbarEdge = 3;
    return f;
  }
  // Equal strips are settled by the order of these tests: bottom, top, left, then right.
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

// Without a screen the defaults of ScreenFacts stand: 1024 x 768 and a taskbar of no size.
ScreenFacts ScreenFactsOf(const QScreen* screen) {
  if (!screen) return {};
  return ScreenFactsFromGeometry(screen->geometry(), WorkArea(screen));
}

// Half of the missing height, rounded up and capped at 7: a work height of 728 lacks 6 and gives
// 3, one of 722 lacks 12 and gives 6, and anything lower gives 7.
int VerticalCompression(int workHeight) {
  if (workHeight >= kMainWindowMinHeight) return 0;
  const int t = kMainWindowMinHeight - workHeight;
  return t > 12 ? 7 : (t + 1) / 2;
}

// Pure arithmetic, so it can be checked without a window. For 1024 x 768 with a 40 high taskbar at
// the bottom, WorkHeight is 728 and WindowHeight stays at the minimum of 734, so WindowTop is (728
// - 734) / 2 = -3. Compression is then 3, CompressionD 3 / 3 + 6 = 7, StripTop 135 and PictureTop
// 241.
MainFormMetrics ComputeMainFormMetrics(const ScreenFacts& f) {
  MainFormMetrics m;
  m.TaskbarAutoHide = f.taskbarAutoHide;
  m.TaskbarWidth = f.taskbarWidth;
  m.TaskbarHeight = f.taskbarHeight;
  m.TaskbarEdge = f.taskbarEdge;
  m.WorkWidth = f.screenWidth;
  m.WorkHeight = f.screenHeight;
  if (!f.taskbarAutoHide) {
    // A taskbar at the left or right edge costs width, one at the top or bottom costs height. An
    // auto-hidden one costs nothing, whatever size the facts give it.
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
  // Integer division: the largest Compression, 7, gives 2 + 14 = 16, so the strip and the picture
  // rise by 16 at most.
  m.CompressionD = m.Compression / 3 + 2 * m.Compression;
  m.StripTop = 142 - m.CompressionD;
  m.PictureTop = 248 - m.CompressionD;
  return m;
}

namespace {
void SetLeft(QWidget* w, int left) { w->move(left, w->y()); }
void SetTop(QWidget* w, int top) { w->move(w->x(), top); }
// Several widths are the window width minus a constant; on a narrow window that can fall below
// zero, so it is held at 0.
void SetWidth(QWidget* w, int width) { w->resize(std::max(0, width), w->height()); }
// Uses the positions of both widgets as they are now, so `over` must already have its final place
// and width, and both must lie in the same parent.
void CentreOver(QWidget* w, const QWidget* over) { SetLeft(w, over->x() + (over->width() - w->width()) / 2); }

// The size of a page control whose pages are `page` big: its tabs above, its
// frame around.
QSize TabWidgetAround(const QTabWidget* tabs, QSize page) {
  // The style's frame plus one pixel, on both sides: a frame width of 1 adds 4 to the page's width
  // and height.
  const int frame = 2 * (tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs) + 1);
  return QSize(page.width() + frame, page.height() + frame + tabs->tabBar()->sizeHint().height());
}

// The records and rest-time pages sized for their contents in the fonts they
// have: the test records around the graph at its own size with its scroll bar
// and the note under them; the graph or ranking selector and the impressions
// button above the tabs, clear of the graph's headline; the rest-time panel
// around the whole world map; the buttons under the taller of the two.
void FitRecordsPages(MainScreen& s) {
  // The page repeats the graph's left margin on its right and its top margin at the bottom. A
  // graph at x 8 and 600 wide has right() 607, so the page is 607 + 1 + 8 = 616 wide.
  const QRect graph = s.graphView->geometry();
  const QSize graphPage(graph.right() + 1 + graph.left(),
                        s.graphScrollBar->geometry().bottom() + 1 + graph.top());
  // From here each size feeds the next: the tabs give the panel's size, the panel's lower edge
  // gives the note's top, and the panel's top gives the tops of the selectors and the button above
  // it.
  s.pcTest->resize(TabWidgetAround(s.pcTest, graphPage));
  s.testRecordsPanel->resize(s.pcTest->x() + s.pcTest->width(), s.pcTest->height());
  s.everyonesRankingText->resize(graph.width(),
                                 graphPage.height() - s.everyonesRankingText->y() - graph.top());
  s.recordsMessageLabel->setGeometry(s.recordsMessageLabel->x(),
                                     s.testRecordsPanel->y() + s.testRecordsPanel->height() + 4,
                                     s.pcTest->width(), s.recordsMessageLabel->sizeHint().height() + 2);
  SetTop(s.pnSelectGraph, s.testRecordsPanel->y() - s.pnSelectGraph->height() - 2);
  SetTop(s.rankingFilterPanel, s.testRecordsPanel->y() - s.rankingFilterPanel->height() - 2);
  SetTop(s.testFeedbackButton, s.testRecordsPanel->y() - s.testFeedbackButton->height() - 2);

  s.pcFruit->resize(TabWidgetAround(s.pcFruit, QSize(kMapWidth, kMapHeight)));
  // The tabs' left margin is counted twice so that it appears on the right as well. The panel is
  // centred again below because its width has just changed.
  s.restTimePanel->resize(s.pcFruit->x() * 2 + s.pcFruit->width(), s.pcFruit->height());
  SetLeft(s.restTimePanel, (s.recordsPanel->width() - s.restTimePanel->width()) / 2);

  // Whichever ends lower, the note or the rest-time panel, decides the button row, with 6 pixels
  // between them.
  const int buttons = std::max(s.recordsMessageLabel->y() + s.recordsMessageLabel->height(),
                               s.restTimePanel->y() + s.restTimePanel->height()) +
                      6;
  for (QWidget* w : {static_cast<QWidget*>(s.restTimeButton), static_cast<QWidget*>(s.contestRankingButton),
                     static_cast<QWidget*>(s.recordsCloseButton)})
    SetTop(w, buttons);
  // Lines up the lower edges of the two buttons, whose heights may differ; it needs the
  // restTimeButton's new top.
  SetTop(s.bbTalk, s.restTimeButton->y() + s.restTimeButton->height() - s.bbTalk->height());
}
}  // namespace

// Works in dependent steps: metrics, window size, horizontal places, vertical places, then
// FitRecordsPages, which needs the left edges and the top of the test records to be set. Several
// tops set before that call are therefore provisional, such as the 66 of the two selectors.
void ReadTaskbarMetrics(MainScreen& s, const ScreenFacts& facts) {
  MainFormMetrics& m = s.Metrics;
  m = ComputeMainFormMetrics(facts);
  // The window keeps exactly this size.
  QWidget* window = s.Host().window ? s.Host().window : &s;
  // Lifts the fixed size that an earlier run left on the window.
  window->setMinimumSize(0, 0);
  window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QRect frame = window->frameGeometry();
  const QRect inner = window->geometry();
  // Qt sizes a window without its frame, while WindowWidth and WindowHeight include it. The
  // frame's share is therefore measured and taken off: a frame geometry 16 wider than the inner
  // one makes the client 16 narrower. A widget inside another window has no frame, hence 0.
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
  SetWidth(s.topStripPanel, 465);
  SetLeft(s.btPlayer, (W - s.btPlayer->width()) / 2 - 4);
  SetLeft(s.testChoiceButton, s.btPlayer->x() - 159);
  SetLeft(s.personalRecordsButton, s.btPlayer->x() + 278);
  s.contestButton->move(s.btPlayer->x() + 412, s.btPlayer->y());
  s.leftCharacterColumn->setGeometry(2, s.leftCharacterColumn->y(), 73, s.leftCharacterColumn->height());
  s.rightCharacterColumn->setGeometry(C - s.leftCharacterColumn->width() - 2, s.rightCharacterColumn->y(),
                                      s.leftCharacterColumn->width(), s.rightCharacterColumn->height());
  // The left column gives 2 + 73 + 9 = 84. For a client width of 1024 the panel is then 1024 - 168
  // + 2 = 858 wide and ends at 942, 7 pixels before the right column at 949.
  const int picLeft = s.leftCharacterColumn->x() + s.leftCharacterColumn->width() + 9;
  s.questionViewPanel->setGeometry(picLeft, s.questionViewPanel->y(), C - 2 * picLeft + 2,
                                   s.questionViewPanel->height());
  SetWidth(s.questionView, s.questionViewPanel->width());
  s.imTime->setGeometry(s.questionViewPanel->x(), s.imTime->y(), s.questionViewPanel->width(),
                        s.imTime->height());
  s.progressGauge->setGeometry(s.questionViewPanel->x(), s.progressGauge->y(), s.questionViewPanel->width(),
                               s.progressGauge->height());
  // Without a window frame the gauge would reach under the page buttons.
  SetWidth(s.progressGauge, std::min(s.progressGauge->width(), W - 86 - 2 - s.progressGauge->x()));
  SetLeft(s.questionCountCaption, W - 171);
  SetLeft(s.askCountCaption, W - 171);
  SetLeft(s.questionCountEdit, W - 91);
  SetLeft(s.askCountCombo, W - 91);
  SetLeft(s.askInOrderCheck, W - 160);
  SetWidth(s.edTitle, W - 320);
  SetWidth(s.recordCombo, W - 407);
  SetWidth(s.memoAns, W - 582);
  // The right edge is tied to the showAnswerButton at W - 302. As the width is W - 582, the left
  // edge comes out at 280 on every window at least 582 wide, and the box grows to the right. The
  // width must be set first.
  SetLeft(s.memoAns, W - 302 - s.memoAns->width());
  CentreOver(s.questionNumberLabel, s.memoAns);
  SetLeft(s.showAnswerButton, W - 302);
  SetLeft(s.bbPrev, W - 302);
  SetLeft(s.bbNext, W - 259);
  SetLeft(s.checkModeButton, W - 200);
  SetLeft(s.practiceModeButton, W - 109);
  SetLeft(s.checkRangePanel, W - 203);
  SetLeft(s.bbUp, W - 86);
  SetLeft(s.bbDown, W - 59);
  SetLeft(s.cbPicLock, W - 439);
  SetLeft(s.cbNumLock, W - 372);
  SetLeft(s.bbSW, W - 222);
  // The records-time combo boxes stand right of the records box.
  SetLeft(s.recordGradeCombo, s.recordCombo->x() + s.recordCombo->width() + 6);
  SetLeft(s.recordClassCombo, s.recordGradeCombo->x());

  // The records panel.
  s.recordsPanel->setGeometry(0, s.recordsPanel->y(), C, s.recordsPanel->height());
  // Left edge of a block 958 wide centred in the panel: a panel of 1024 gives 33. The L offsets
  // below are measured from it, so the block moves as one.
  const int L = (s.recordsPanel->width() - 958) / 2;
  SetLeft(s.personalRecordsCaption, L);
  SetLeft(s.personalRecordsText, L);
  CentreOver(s.allResultsButton, s.personalRecordsText);
  SetLeft(s.testRecordsPanel, L + 322);
  SetLeft(s.pcTest, 17);
  SetLeft(s.pnSelectGraph, L + 710);
  SetLeft(s.rankingFilterPanel, L + 640);
  SetLeft(s.graphScrollBar, s.graphView->x());
  SetLeft(s.recordsMessageLabel, s.testRecordsPanel->x() + s.pcTest->x());
  SetLeft(s.restTimeButton, L + 700);
  // This row is chained from right to left, each button placed by the width and position of one
  // already set; moving a line up would use an old position.
  SetLeft(s.contestRankingButton, s.restTimeButton->x() - 12 - s.contestRankingButton->width());
  SetLeft(s.testFeedbackButton, s.contestRankingButton->x() - 4 - s.testFeedbackButton->width());
  SetLeft(s.bbTalk, s.contestRankingButton->x() - 12 - s.bbTalk->width());
  SetLeft(s.recordsCloseButton, L + 837);
  SetLeft(s.restTimePanel, (s.recordsPanel->width() - s.restTimePanel->width()) / 2);
  SetLeft(s.pcFruit, 17);
  SetLeft(s.autoProgressPauseMark, (s.questionViewPanel->width() - s.autoProgressPauseMark->width()) / 2);
  SetLeft(s.autoProgressRestartMark, (s.questionViewPanel->width() - s.autoProgressRestartMark->width()) / 2);

  // Vertical compression for short screens.
  const int e = m.Compression;
  // The rows rise by growing amounts, so the squeeze is spread over the gaps: with e = 3 and D = 7
  // the first row goes from 16 to 13, the second from 60 to 54, the buttons from 100 to 93 and the
  // strip from 142 to 135.
  const int D = m.CompressionD;
  SetTop(s.testNameCaption, 16 - e);
  SetTop(s.questionCountCaption, 16 - e);
  SetTop(s.edTitle, s.testNameCaption->y() - 2);
  SetTop(s.bbSW, s.testNameCaption->y() - 2);
  SetTop(s.questionCountEdit, s.testNameCaption->y() - 2);
  SetTop(s.recordCaption, 60 - 2 * e);
  SetTop(s.askCountCaption, 60 - 2 * e);
  SetTop(s.recordGradeCombo, s.recordCaption->y() - 2);
  SetTop(s.recordCombo, s.recordCaption->y() - 2);
  SetTop(s.askCountCombo, s.recordCaption->y() - 2);
  SetTop(s.recordClassCombo, s.recordGradeCombo->y() + 38);
  SetTop(s.askInOrderCheck, s.askCountCombo->y() + 34);
  for (QWidget* w : {static_cast<QWidget*>(s.testChoiceButton), static_cast<QWidget*>(s.btPlayer),
                     static_cast<QWidget*>(s.personalRecordsButton), static_cast<QWidget*>(s.contestButton)})
    SetTop(w, 100 - D);
  SetTop(s.questionViewPanel, m.PictureTop);
  // Strip and picture rise by the same D, so the strip's height stays 248 - 142 - 1 = 105 at any
  // compression.
  s.imTime->setGeometry(s.imTime->x(), m.StripTop, s.imTime->width(), m.PictureTop - m.StripTop - 1);
  SetTop(s.leftCharacterColumn, m.StripTop - 10);
  SetTop(s.rightCharacterColumn, m.StripTop - 10);
  s.recordsPanel->setGeometry(s.recordsPanel->x(), m.StripTop, s.recordsPanel->width(),
                              s.ClientHeight() - m.StripTop);
  SetTop(s.restTimePanel, 61);
  SetTop(s.pcFruit, 0);
  SetTop(s.pcTest, 0);
  SetTop(s.testRecordsPanel, s.personalRecordsText->y());
  SetTop(s.pnSelectGraph, 66);
  SetTop(s.rankingFilterPanel, 66);
  SetTop(s.bbTalk, s.restTimeButton->y() + s.restTimeButton->height() - s.bbTalk->height());
  SetTop(s.testFeedbackButton, 17);
  FitRecordsPages(s);

  // The advertisement frames.
  const int adHeight = 21 + 245;  // the frame title picture is 21 high
  const int pw = s.recordsPanel->width();
  // Each side holds two frames 266 high: the upper one ends at 12 + 266 = 278 and the lower starts
  // at 290. The right pair starts at pw - 175, which leaves the same margin of 10 as on the left.
  s.adFrameTopLeft->setGeometry(10, 12, 165, adHeight);
  s.adFrameBottomLeft->setGeometry(10, 290, 165, adHeight);
  s.adFrameTopRight->setGeometry(pw - 175, 12, 165, adHeight);
  s.adFrameBottomRight->setGeometry(pw - 175, 290, 165, adHeight);
  s.update();
}

// The gauge is placed up from the bottom of the window, and the panel takes what lies between its
// own top and 3 pixels above the gauge, or no height at all when there is no room. The repaint
// comes last because it needs the new view size, picture and strip bitmap.
void ResizeQuestionArea(MainScreen& s) {
  int top = s.WindowHeight() - 171;
  top -= s.StatusBarHeight();
  s.progressGauge->move(s.progressGauge->x(), top);
  s.questionViewPanel->resize(s.questionViewPanel->width(), std::max(0, top - 3 - s.questionViewPanel->y()));
  s.questionView->setGeometry(0, 0, s.questionViewPanel->width(), s.questionViewPanel->height());
  s.FitQuestionViewPicture(s.questionView->size(), s.Display().BackgroundColor());
  // At least 1 x 1, because a QImage of zero size is a null image that cannot be painted on. The
  // new image starts with undefined pixels, so the strip has to be drawn afresh.
  s.TimeStripBitmap = QImage(s.imTime->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  s.autoProgressPauseMark->move(s.autoProgressPauseMark->x(),
                                (s.questionViewPanel->height() - s.autoProgressPauseMark->height()) / 2);
  s.autoProgressRestartMark->move(s.autoProgressRestartMark->x(),
                                  (s.questionViewPanel->height() - s.autoProgressRestartMark->height()) / 2);
  s.RepaintQuestionView();
}

// The lower controls are set from the gauge's new top and not from their own old places, so
// repeated calls do not make them drift.
void LayoutMainForm(MainScreen& s) {
  // Has to be read before ResizeQuestionArea moves the gauge, or delta would be 0 every time.
  const int oldTop = s.progressGauge->y();
  ResizeQuestionArea(s);
  const int G = s.progressGauge->y();
  const int delta = G - oldTop;
  SetTop(s.bbUp, G);
  SetTop(s.bbDown, G);
  SetTop(s.questionNumberLabel, G + 25);
  SetTop(s.roundLabel, G + 25);
  SetTop(s.cbPicLock, G + 26);
  SetTop(s.cbNumLock, G + 26);
  SetTop(s.cbBGM, G + 30);
  SetTop(s.bbBGM, G + 30);
  SetTop(s.udVolume, G + 32);
  SetTop(s.lbVolume, G + 33);
  for (QWidget* w : {static_cast<QWidget*>(s.bbSnd), static_cast<QWidget*>(s.memoAns),
                     static_cast<QWidget*>(s.showAnswerButton), static_cast<QWidget*>(s.checkModeButton),
                     static_cast<QWidget*>(s.practiceModeButton)})
    SetTop(w, G + 45);
  // The music position slider stands clear of the music switch, button and
  // volume row above it (their controls are taller here than the layout's).
  SetTop(s.mtbBGMPos, G + 54);
  SetTop(s.cbPassword, G + 78);
  SetTop(s.bbBeginner, G + 79);
  // The hops are moved by a difference, unlike the controls around them: a gauge going from 541 to
  // 600 passes 59. The callback is optional.
  if (s.ShiftGuideHops) s.ShiftGuideHops(s.bbBeginner, delta);
  SetTop(s.bbHint, G + 79);
  SetTop(s.bbKB, G + 79);
  SetTop(s.checkRangePanel, G + 92);
  SetTop(s.bbPrev, G + 95);
  SetTop(s.bbNext, G + 95);
  SetTop(s.btEditor, G + 96);
  SetTop(s.bbClose, G + 107);
  SetTop(s.bbPrint, G + 107);
  // The answer box's state decides what is drawn again.
  const int mode = s.Mode().answerMode;
  // Mode 1 is left alone while the answer box has the focus, so a new layout does not disturb
  // someone typing; no focused widget at all counts as having left the box.
  if (mode == 2)
    s.Actions().ShowTestModeStart();
  else if (mode == 1 && QApplication::focusWidget() != s.memoAns)
    s.Actions().AnswerBoxLeft();
}

}  // namespace pm
