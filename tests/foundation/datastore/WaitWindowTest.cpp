// The wait window FileWaitWindow and the store's access wait.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <cmath>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/datastore/FileWaitWindow.h"

using namespace pm;

namespace {
// A closed window stays among the top-level widgets until its deferred delete runs, so only the
// visible ones are counted.
int VisibleWaitWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<FileWaitWindow*>(w) && w->isVisible()) ++n;
  return n;
}
}  // namespace

TEST(WaitWindow, ShowTwiceGivesOneWindowAndHideWithoutOneDoesNothing) {
  HideAccessWait();  // nothing shown: nothing happens
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  ShowAccessWait();
  // QPointer turns null when the window is destroyed, which lets the test see the deletion without
  // touching freed memory.
  QPointer<FileWaitWindow> first = AccessWaitWindow();
  ASSERT_TRUE(first);
  ShowAccessWait();
  EXPECT_EQ(AccessWaitWindow(), first.data());
  EXPECT_EQ(VisibleWaitWindows(), 1);
  EXPECT_EQ(first->lbMes->text(), QStringLiteral("ファイルにアクセスしています．．．"));
  EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);

  HideAccessWait();
  EXPECT_EQ(AccessWaitWindow(), nullptr);
  // Qt only queues a deferred delete, and no event loop runs here, so it is flushed by hand before
  // the pointer is checked.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(first) << "the window frees itself on close";
  EXPECT_EQ(VisibleWaitWindows(), 0);
  HideAccessWait();
}

TEST(WaitWindow, LayoutOnShowAndTheGrowingBar) {
  QWidget parent;
  parent.resize(800, 600);
  auto* form = new FileWaitWindow(&parent);
  QPointer<FileWaitWindow> guard = form;
  EXPECT_EQ(form->height(), 103);
  EXPECT_EQ(form->font().pixelSize(), 21);
  EXPECT_EQ(form->palette().color(QPalette::Window), QColor(0xE0, 0xFF, 0xFF));
  EXPECT_EQ(form->barTimer->interval(), 1000);
  EXPECT_TRUE(form->barTimer->isActive());
  EXPECT_EQ(form->lbNum->geometry(), QRect(0, 67, 337, form->lbNum->height()));

  form->lbMes->setText(QStringLiteral("データを読み込んでいます．．．"));
  // Twenty marks are put in beforehand, so the empty bar after the show proves that showing resets
  // it.
  form->lbBar->setText(QString(20, QLatin1Char('*')));
  parent.show();
  form->show();
  const int w = form->width();
  // The width follows the message: a label 200 wide would give a window of 240 with the label at x
  // = 20.
  EXPECT_EQ(w, static_cast<int>(std::lround(form->lbMes->width() * 1.2)));
  EXPECT_EQ(form->lbMes->x(), (w - form->lbMes->width()) / 2);
  EXPECT_EQ(form->lbMes->y(), 18);
  EXPECT_EQ(form->lbBar->y(), 44);
  EXPECT_TRUE(form->lbBar->text().isEmpty());
  EXPECT_TRUE(form->lbNum->text().isEmpty());
  EXPECT_EQ(form->geometry().center().x(), parent.rect().center().x());
  // Halving whole pixels can put the vertical centre one off, so a difference of 1 is allowed.
  EXPECT_LE(std::abs(form->geometry().center().y() - parent.rect().center().y()), 1);

  // The ticks are made by direct calls, so the test need not wait out the one-second timer. Tick
  // 20 fills the bar and the 21st empties it.
  for (int tick = 1; tick <= 20; ++tick) {
    form->GrowBar();
    EXPECT_EQ(form->lbBar->text(), QString(tick, QLatin1Char('*')));
  }
  form->GrowBar();
  EXPECT_TRUE(form->lbBar->text().isEmpty()) << "after twenty marks the bar starts again";

  form->SetCount(QStringLiteral("3/10"));
  EXPECT_EQ(form->lbNum->text(), QStringLiteral("3/10"));
  form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(guard);
}
