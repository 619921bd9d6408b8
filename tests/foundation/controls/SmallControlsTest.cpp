/*
 * Exercises small widgets directly: the width and keys of the drop-down boxes, scrolling a text
 * pane from code, and the arrow pictures of a spin button. Expected widths are measured with the
 * window's own font, so they hold whichever font is installed.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QScrollBar>
#include <QTest>

#include "foundation/controls/SmallControls.h"

using namespace pm;

TEST(KeyComboBox, DropDownIsAsWideAsTheLongestItem) {
  QWidget window;
  KeyComboBox box(&window);
  box.resize(40, 24);
  box.addItem(QStringLiteral("a"));
  box.addItem(QStringLiteral("とても長い項目のテキストです"));
  QFontMetrics metrics(window.font());
  EXPECT_EQ(box.DropDownWidth(),
            metrics.horizontalAdvance(QStringLiteral("とても長い項目のテキストです")) + 8);
  AzComboBox az(&window);
  az.addItem(QStringLiteral("a"));
  // This class measures the item with one full-width space added, so the text never fills the list
  // exactly.
  EXPECT_EQ(az.DropDownWidth(), metrics.horizontalAdvance(QStringLiteral("a　")) + 8);
}

TEST(KeyComboBox, RightOpensAndLeftClosesWithoutChangingTheChoice) {
  QWidget window;
  KeyComboBox box(&window);
  box.addItems({"x", "y", "z"});
  box.setCurrentIndex(1);
  window.show();
  QTest::keyClick(&box, Qt::Key_Right);
  EXPECT_TRUE(box.view()->isVisible());
  QTest::keyClick(&box, Qt::Key_Left);
  EXPECT_FALSE(box.view()->isVisible());
  // The list is already closed here, so this Left must not step the choice from 1 to 0.
  QTest::keyClick(&box, Qt::Key_Left);
  EXPECT_EQ(box.currentIndex(), 1);
}

TEST(ScrollReportingPane, ScrollMemoToMovesTheTargetAndRaisesItsEvent) {
  ScrollReportingPane target;
  // Without wrapping, 400 characters in a pane 100 pixels wide leave room to scroll past 120; a
  // wrapped text would keep the bar at 0.
  target.setLineWrapMode(QPlainTextEdit::NoWrap);
  target.resize(100, 60);
  target.setPlainText(QString(400, QChar(u'x')));
  target.show();
  int raised = 0;
  QObject::connect(&target, &ScrollReportingPane::OnHScroll, [&] { ++raised; });
  ScrollMemoTo(target, 120);
  EXPECT_EQ(target.horizontalScrollBar()->value(), 120);
  EXPECT_EQ(raised, 1);
}

TEST(SpinButton, GlyphsFollowTheActiveState) {
  SpinButton button;
  SetSpinButtonGlyphs(button, true);
  const QImage activeUp = button.UpGlyph().toImage();
  EXPECT_EQ(activeUp.pixelColor(4, 0), QColor(Qt::black));  // the tip of the up arrow
  // The same button is switched over, so the earlier black glyphs must be replaced, in both
  // directions, by grey ones.
  SetSpinButtonGlyphs(button, false);
  EXPECT_EQ(button.UpGlyph().toImage().pixelColor(4, 0), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(button.DownGlyph().toImage().pixelColor(4, 4), QColor(0x80, 0x80, 0x80));
}
