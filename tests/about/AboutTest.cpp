/*
 * Checks the about box from its texts up to its window: the strings made from a set of facts, the
 * label that changes colour under the pointer, and the filled dialog driven by key and mouse
 * events. The dialog's site-opening callback is replaced by a counter.
 */
#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "about/AboutBox.h"
#include "about/AboutTexts.h"
#include "foundation/controls/ColumnLabel.h"

namespace pm {
namespace {

TEST(AboutTexts, StatusNoteAndSite) {
  struct Case {
    const char* name;
    AboutFacts facts;
    const char* status;
    const char* note;
    bool red;
    const char* site;
  };
  // The site is the address cut before its last slash, so text without a slash gives an empty one.
  // Versions 201, 200 and 0 give the red note, the up-to-date note and the unconfirmed note.
  const Case cases[] = {
      {"no internet whatever the contest",
       {false, 0, "参加中", 201, "http://a.example/x/"},
       "-ｲﾝﾀｰﾈｯﾄ未接続",
       "※新しいバージョンがあります",
       true,
       "http://a.example/x"},
      {"not in the contest",
       {true, 2, "参加中", 200, "http://a.example/"},
       "全国大会未参加",
       "※最新バージョンです",
       false,
       "http://a.example"},
      {"the service's message",
       {true, 0, "ようこそ", 0, "noslash"},
       "ようこそ",
       "※最新バージョンは未確認です",
       false,
       ""},
  };
  for (const Case& c : cases) {
    const AboutTexts t = MakeAboutTexts(c.facts);
    EXPECT_EQ(t.message, c.status) << c.name;
    EXPECT_EQ(t.version, "2.00  ") << c.name;
    EXPECT_EQ(t.newVersion, c.note) << c.name;
    EXPECT_EQ(t.newVersionRed, c.red) << c.name;
    EXPECT_EQ(t.web, c.site) << c.name;
  }
}

TEST(ColumnLabel, TurnsItsColourOnHoverAndBack) {
  ColumnLabel label;
  QPalette p = label.palette();
  p.setColor(QPalette::WindowText, Qt::blue);
  label.setPalette(p);
  // Loaded runs after the palette is set; the blue chosen before it is the colour expected back on
  // leave.
  label.Loaded();
  label.EnterColor = Qt::red;
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&label, &enter);
  EXPECT_EQ(label.FontColor(), QColor(Qt::red));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&label, &leave);
  EXPECT_EQ(label.FontColor(), QColor(Qt::blue));
}

TEST(AboutBox, CtrlOpensTheSiteAndEscCloses) {
  AboutBox box;
  int opened = 0;
  box.openSite = [&] { ++opened; };
  box.Fill(MakeAboutTexts({true, 0, "ようこそ", 201, "http://a.example/top.html"}));
  EXPECT_EQ(box.lbWeb->text(), QStringLiteral("http://a.example"));
  EXPECT_EQ(box.lbNewVer->palette().color(QPalette::WindowText), QColor(Qt::red));
  box.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  QTest::keyClick(&box, Qt::Key_Control);
  EXPECT_EQ(opened, 1);
  // The click goes through the same callback as the Ctrl key, so the count rises from 1 to 2.
  QTest::mouseClick(box.lbWeb, Qt::LeftButton);
  EXPECT_EQ(opened, 2);
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
}

}  // namespace
}  // namespace pm
