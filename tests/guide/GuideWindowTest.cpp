// The operation guide on a real main window (offscreen): the task list, the
// markers in the main window and in the test selection window, the hop, the
// marker texts and the ways the guide ends.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "app/GuideLink.h"
#include "app/RunWindowSupport.h"
#include "foundation/platform/Messages.h"
#include "guide/GuideMarker.h"
#include "guide/OperationGuide.h"
#include "guide/WelcomeWindow.h"
#include "testselect/TestSelectionWindow.h"

namespace pm {
namespace {

using runtest::RunWindow;

// Runs `act` once the modal window of type W shows (inside its own loop).
template <typename W>
void WhenShown(std::function<void(W*)> act) {
  QTimer::singleShot(0, [act] {
    W* window = nullptr;
    const bool shown = QTest::qWaitFor([&window] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible()) window = found;
      return window != nullptr;
    });
    ASSERT_TRUE(shown);
    act(window);
  });
}

QPoint Bottom(const QWidget* w) { return QPoint(w->x() + w->width() / 2, w->y() + w->height()); }

// A main window with its guide (a struct of the namespace pm, so that the
// fixture's test names stay readable).
struct GuideWindow : RunWindow {
  GuideWindow() {
    guide = GuideOf(*form);
    EXPECT_NE(guide, nullptr);
  }
  GuideMarker* Marker(int tag) { return guide->Marker(tag); }
  // The guide button, with the task list answered by `inList`.
  void ClickGuideButton(std::function<void(WelcomeWindow*)> inList) {
    WhenShown<WelcomeWindow>(std::move(inList));
    QTest::mouseClick(Screen().bbBeginner, Qt::LeftButton);
  }
  void ChooseInList(int row) {
    ClickGuideButton([row](WelcomeWindow* list) {
      QListWidget* box = list->taskList;
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
      QTest::mouseClick(list->btOK, Qt::LeftButton);
    });
  }
  OperationGuide* guide = nullptr;
};

TEST(GuideWindow, TaskListWarnsWithoutAChoiceThenStartsTheTask) {
  GuideWindow w;
  MessageTestHook hook;
  bool stayed = false;
  w.ClickGuideButton([&](WelcomeWindow* list) {
    QTest::mouseClick(list->btOK, Qt::LeftButton);
    stayed = list->isVisible();
    QListWidget* box = list->taskList;
    EXPECT_EQ(box->count(), 18);
    EXPECT_EQ(box->item(1)->text(), QStringLiteral("テストを選択する"));
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(1)).center());
    QTest::keyClick(box, Qt::Key_F4);
  });
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(hook.saw("「操作案内」の項目を選択して下さい。"));
  EXPECT_FALSE(w.guide->TaskList()->isVisible());
  EXPECT_EQ(w.form->State().GuideTask, 3);
  EXPECT_EQ(w.guide->BeginnerPicture(), 0);

  // "1/4" above the test choice button, which hops on the timer's ticks.
  QPushButton* choice = w.Screen().testChoiceButton;
  GuideMarker* one = w.Marker(1);
  ASSERT_TRUE(one->isVisible());
  EXPECT_EQ(one->Caption(), QStringLiteral("1/4"));
  EXPECT_EQ(one->parentWidget(), w.form.get());
  const QPoint tip = Bottom(one);
  const QPoint top = choice->mapTo(w.form.get(), QPoint(choice->width() / 2, 0));
  EXPECT_EQ(tip.y() + 8, top.y());
  EXPECT_LE(std::abs(tip.x() - top.x()), 1);
  EXPECT_FALSE(w.Marker(2)->isVisible());
  const int y = choice->y();
  std::vector<int> tops;
  for (int i = 0; i < 4; ++i) {
    w.guide->tmWelcomeTimer();
    tops.push_back(choice->y());
  }
  EXPECT_EQ(tops, (std::vector<int>{y, y - 2, y, y - 2}));

  // The real test selection window: its tree, list and OK.
  std::vector<QString> captions;
  std::vector<QWidget*> parents;
  WhenShown<TestSelectionWindow>([&](TestSelectionWindow* selection) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.Marker(3)->isVisible(); }));
    for (int tag = 1; tag <= 3; ++tag) {
      captions.push_back(w.Marker(tag)->Caption());
      parents.push_back(w.Marker(tag)->parentWidget());
    }
    // The tree's marker stands on the tree; the list's at the same height.
    const QPoint tree = selection->ftvTestFolder->mapTo(selection, QPoint(0, 0));
    EXPECT_LE(Bottom(w.Marker(1)).y(), tree.y());
    EXPECT_EQ(w.Marker(2)->y(), w.Marker(1)->y());
    const QPoint ok = selection->btOK->mapTo(selection, QPoint(0, 0));
    EXPECT_EQ(Bottom(w.Marker(3)).y() + 8, ok.y());
    QTest::mouseClick(selection->btCancel, Qt::LeftButton);
  });
  QTest::mouseClick(choice, Qt::LeftButton);
  EXPECT_EQ(captions, (std::vector<QString>{"2/4", "3/4", "最後"}));
  for (QWidget* p : parents) EXPECT_EQ(p->objectName(), QStringLiteral("TForm2"));
  // The window closed: back to step 1, the marker on the main window again.
  ASSERT_TRUE(w.Marker(1)->isVisible());
  EXPECT_EQ(w.Marker(1)->Caption(), QStringLiteral("1/4"));
  EXPECT_EQ(w.Marker(1)->parentWidget(), w.form.get());

  // A right click on the hint button ends the guide: every hopped control
  // back at its recorded top.
  w.guide->tmWelcomeTimer();
  const int recorded = w.guide->GuideHops().at(0).place.y();
  QTest::mouseClick(w.Screen().bbHint, Qt::RightButton);
  EXPECT_EQ(w.form->State().GuideTask, 0);
  EXPECT_FALSE(w.Marker(1)->isVisible());
  EXPECT_TRUE(w.guide->GuideHops().empty());
  EXPECT_EQ(choice->y(), recorded);
  EXPECT_EQ(w.guide->BeginnerPicture(), 1);
}

TEST(GuideWindow, HopHeightZeroKeepsTheControlsStill) {
  GuideWindow w;
  w.ClickGuideButton([](WelcomeWindow* list) {
    list->hopHeightCombo->setCurrentIndex(0);
    QListWidget* box = list->taskList;
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(2)).center());
    QTest::mouseClick(list->btOK, Qt::LeftButton);
  });
  EXPECT_EQ(w.guide->GuideHopHeight, 0);
  ASSERT_EQ(w.form->State().GuideTask, 4);
  std::vector<QWidget*> hopping = {w.Screen().btPlayer, w.Screen().testChoiceButton,
                                   w.Screen().checkModeButton, w.Screen().practiceModeButton};
  std::vector<int> tops;
  for (QWidget* c : hopping) tops.push_back(c->y());
  for (int i = 0; i < 3; ++i) {
    w.guide->tmWelcomeTimer();
    for (std::size_t k = 0; k < hopping.size(); ++k) EXPECT_EQ(hopping[k]->y(), tops[k]);
  }
  for (int tag = 1; tag <= 4; ++tag) EXPECT_TRUE(w.Marker(tag)->isVisible()) << tag;
  EXPECT_EQ(w.Marker(4)->Caption(), QStringLiteral("最後"));
}

TEST(GuideWindow, TheEnterThatStartsATestEndsTheGuide) {
  GuideWindow w;
  w.guide->StartTask(4);  // as the task list's OK does
  ASSERT_TRUE(w.Marker(1)->isVisible());
  w.Course().ShowTestModeStart(false);
  w.Enter();
  EXPECT_EQ(w.Course().AnswerBoxState.Mode, 1);
  EXPECT_EQ(w.form->State().GuideTask, 0);
  EXPECT_FALSE(w.Marker(1)->isVisible());
  EXPECT_TRUE(w.guide->GuideHops().empty());
}

TEST(GuideWindow, AClickOnAMarkerShowsItsText) {
  GuideWindow w;
  w.ChooseInList(1);
  MessageTestHook hook;
  QTest::mouseClick(w.Marker(1)->badgeImage, Qt::LeftButton);
  ASSERT_EQ(hook.records().size(), 1u);
  EXPECT_EQ(hook.records()[0].caption, "操作案内 - 1/4");
  EXPECT_EQ(hook.records()[0].kind, MsgKind::Information);
  EXPECT_EQ(hook.records()[0].text, "［テスト選択］ボタンをクリックして下さい。");

  // The guide button ends the running task; the list's stop button too.
  QTest::mouseClick(w.Screen().bbBeginner, Qt::LeftButton);
  EXPECT_EQ(w.form->State().GuideTask, 0);
  w.ChooseInList(0);
  EXPECT_EQ(w.form->State().GuideTask, 2);
  QTest::mouseClick(w.Screen().bbBeginner, Qt::LeftButton);  // a running task: no list, the end
  EXPECT_EQ(w.form->State().GuideTask, 0);
  EXPECT_FALSE(w.guide->TaskList()->isVisible());
  w.guide->StartOpeningHop();
  EXPECT_EQ(w.form->State().GuideTask, 1);
  w.ClickGuideButton([](WelcomeWindow* list) { QTest::mouseClick(list->bbStop, Qt::LeftButton); });
  EXPECT_EQ(w.form->State().GuideTask, 0);
  EXPECT_TRUE(w.guide->GuideHops().empty());
}

TEST(GuideWindow, TheGuideButtonKeepsItsRowWhenTheStatusBarGoes) {
  GuideWindow w;
  // The first showing started the opening hop of the guide button.
  ASSERT_EQ(w.form->State().GuideTask, 1);
  MainScreen& s = w.Screen();
  EXPECT_FALSE(w.Marker(1)->isVisible());
  w.guide->tmWelcomeTimer();
  w.guide->tmWelcomeTimer();
  const bool barShown = w.form->HintBar()->isVisible();
  const int before = s.bbHint->y();
  QTest::mouseClick(s.bbHint, Qt::LeftButton);
  ASSERT_NE(w.form->HintBar()->isVisible(), barShown);
  ASSERT_NE(s.bbHint->y(), before);  // the lower controls moved with the gauge
  EXPECT_EQ(s.bbBeginner->y(), s.bbHint->y());
  std::vector<int> offsets;
  for (int i = 0; i < 4; ++i) {
    w.guide->tmWelcomeTimer();
    offsets.push_back(s.bbHint->y() - s.bbBeginner->y());
  }
  std::sort(offsets.begin(), offsets.end());
  EXPECT_EQ(offsets, (std::vector<int>{0, 0, 2, 2}));
  // A right click on the guide button ends the hop on the button's row.
  QTest::mouseClick(s.bbBeginner, Qt::RightButton);
  EXPECT_EQ(w.form->State().GuideTask, 0);
  EXPECT_EQ(s.bbBeginner->y(), s.bbHint->y());
}

}  // namespace
}  // namespace pm
namespace pm {
namespace {

// A task chosen before its window shows: the markers come with the showing.
TEST(GuideWindow, MarkersWaitForTheirWindowToShow) {
  QTemporaryDir scratch;
  QDir(scratch.path()).mkpath("設定/環境設定");
  test::WriteInstalledSettings(scratch.path().toStdString());
  StartOptions options;
  options.programFolder = scratch.path().toStdString();
  options.server = true;
  auto form = std::make_unique<MainWindow>(options);
  OperationGuide* guide = GuideOf(*form);
  ASSERT_NE(guide, nullptr);
  guide->StartTask(3);
  GuideMarker* marker = guide->Marker(1);
  EXPECT_FALSE(marker->isVisible());
  form->show();
  QApplication::processEvents();
  EXPECT_TRUE(marker->isVisible());
  EXPECT_EQ(marker->parentWidget(), form.get());
  EXPECT_EQ(marker->Caption(), QStringLiteral("1/4"));
  // The first showing left the running task alone (no opening hop over it).
  EXPECT_EQ(form->State().GuideTask, 3);
}

}  // namespace
}  // namespace pm
