/*
 * Checks the two steps between a downloaded body and what the browser shows: DecodePageText finds
 * the encoding and yields Unicode text, and PageTitleOf reads the title out of such text.
 */
#include <gtest/gtest.h>

#include "contest/browser/ContestBrowserWindow.h"
#include "foundation/text/Cp932.h"

using namespace pm;

TEST(BrowserText, PagesAreDecodedByTheirCharsetOrTheirBytes) {
  const std::string text = "ぺるもらランド";
  const QByteArray utf8 = QByteArray::fromStdString("<p>" + text + "</p>");
  const QByteArray sjis = QByteArray::fromStdString("<p>" + Utf8ToCp932(text) + "</p>");
  const QString expected = QString::fromStdString("<p>" + text + "</p>");
  struct Case {
    const char* name;
    QByteArray body;
    QByteArray type;
  };
  const Case cases[] = {
      {"header utf-8", utf8, "text/html; charset=UTF-8"},
      {"header Shift_JIS", sjis, "text/html; charset=Shift_JIS"},
      {"header quoted windows-31j", sjis, "text/html; charset=\"windows-31j\""},
      {"meta charset", QByteArray("<meta charset=\"shift_jis\">") + sjis, "text/html"},
      {"no charset, UTF-8 bytes", utf8, "text/html"},
      {"no charset, Shift_JIS bytes", sjis, ""},
  };
  for (const Case& c : cases) {
    const QString page = DecodePageText(c.body, c.type);
    // The meta case has its tag in front of the paragraph, so only the end of the page is
    // compared.
    EXPECT_TRUE(page.endsWith(expected)) << c.name << ": " << page.toStdString();
  }
}

TEST(BrowserText, TheTitleIsTheTitleElementsText) {
  EXPECT_EQ(PageTitleOf(QStringLiteral("<html><head><TITLE>ぺるもらランド｜全国大会</TITLE></head></html>")),
            QStringLiteral("ぺるもらランド｜全国大会"));
  // Entities are decoded and the white space around the text goes. Without a title element the
  // result is empty; QString compares null and empty as equal.
  EXPECT_EQ(PageTitleOf(QStringLiteral("<title>\n  A &amp; B\n</title>")), QStringLiteral("A & B"));
  EXPECT_EQ(PageTitleOf(QStringLiteral("<html><body>no title</body></html>")), QString());
}
