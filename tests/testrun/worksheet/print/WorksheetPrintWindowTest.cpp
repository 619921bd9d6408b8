// The print window on the offscreen platform: the range and random rules,
// the answer-format switches, the refusals, and the player's settings with a
// printer that is gone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "foundation/platform/Messages.h"
#include "testrun/worksheet/WorksheetTestSupport.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"

namespace pm {
namespace {

TEST(WorksheetPrintWindow, RangeAndRandomFollowEachOther) {
  WorksheetPrintWindow w;
  w.SetQuestionCount(20);
  EXPECT_EQ(w.firstQuestionSpin->value(), 1);
  EXPECT_EQ(w.lastQuestionSpin->value(), 20);
  EXPECT_EQ(w.udRandom->maximum(), 20);
  EXPECT_EQ(w.udRandom->value(), 20);
  w.firstQuestionSpin->setValue(5);
  w.lastQuestionSpin->setValue(12);
  EXPECT_EQ(w.udRandom->maximum(), 8);  // the random maximum follows the range
  EXPECT_EQ(w.udRandom->value(), 8);
  // The first box cannot be left above the last: its maximum is the last.
  EXPECT_EQ(w.firstQuestionSpin->maximum(), 12);
  w.show();
  w.firstQuestionSpin->setFocus();
  w.firstQuestionSpin->selectAll();
  QTest::keyClicks(w.firstQuestionSpin, "15");
  w.lastQuestionSpin->setFocus();  // leaving the box
  w.firstQuestionSpinExit();
  EXPECT_LE(w.firstQuestionSpin->value(), w.lastQuestionSpin->value());
  QTest::mouseClick(w.btRangeDefault, Qt::LeftButton);
  EXPECT_EQ(w.firstQuestionSpin->value(), 1);
  EXPECT_EQ(w.lastQuestionSpin->value(), 20);
  // "出題数" only with random order.
  EXPECT_FALSE(w.udRandom->isEnabled());
  w.cbRandom->setChecked(true);
  EXPECT_TRUE(w.udRandom->isEnabled());
  EXPECT_TRUE(w.btRandom->isEnabled());
}

TEST(WorksheetPrintWindow, AnswerFormatNeedsAnswerCopiesAndThePicturePanelsSwitch) {
  WorksheetPrintWindow w;
  w.show();
  EXPECT_FALSE(w.cbUnderLine->isEnabled());
  EXPECT_FALSE(w.cbExplanation->isEnabled());
  w.udAns->setValue(1);
  EXPECT_TRUE(w.cbUnderLine->isEnabled());
  EXPECT_TRUE(w.cbExplanation->isEnabled());
  EXPECT_EQ(w.pnResizeByPercent->pos(), QPoint(44, 416));
  EXPECT_TRUE(w.udParamA->isVisible());
  EXPECT_FALSE(w.pnResizeByPercent->isVisible());
  w.rbResizeByPercent->setChecked(true);
  EXPECT_FALSE(w.udParamA->isVisible());
  EXPECT_TRUE(w.pnResizeByPercent->isVisible());
}

TEST(WorksheetPrintWindow, RefusalsComeBeforeAnythingIsBuilt) {
  MessageTestHook hook;
  WorksheetPrintWindow w;
  int built = 0;
  w.previewShown = [&](PrintPreviewWindow&) { ++built; };
  QTest::mouseClick(w.btPreview, Qt::LeftButton);
  QTest::mouseClick(w.btOK, Qt::LeftButton);
  EXPECT_EQ(hook.texts(),
            (std::vector<std::string>{"印刷部数を指定して下さい。", "印刷部数を指定して下さい。"}));
  hook.clear();
  w.udTest->setValue(1);
  w.SetBusy(true);
  w.btPreviewClick();
  w.btOKClick();
  EXPECT_EQ(hook.texts(), (std::vector<std::string>{"すでにプレビュー中，または，印刷中です。",
                                                    "すでに印刷中，または，プレビュー中です。"}));
  EXPECT_EQ(built, 0);
}

TEST(WorksheetPrintWindow, APlayersSettingsComeBackAndAGonePrinterGivesTheDefault) {
  test::SheetFiles files;
  WorksheetPrintWindow w;
  w.settingsFile = PrintSettingsFilePath(files.dir.filePath("ぺるもら").toStdString());
  PrintSettings s;
  s.testCopies = 2;
  s.answerCopies = 1;
  s.fontSize = 18;
  s.printer = "もう無いプリンタ";
  ASSERT_TRUE(pm::SavePrintSettings(w.settingsFile, "たろう", s, true));
  w.LoadPrintSettings("たろう");
  EXPECT_EQ(w.udTest->value(), 2);
  EXPECT_EQ(w.udAns->value(), 1);
  EXPECT_EQ(w.udFontSize->value(), 18);
  EXPECT_EQ(w.ChosenPrinter(), DefaultPrinterName());
  w.LoadPrintSettings("はなこ");  // no line: the defaults
  EXPECT_EQ(w.udTest->value(), 0);
  EXPECT_TRUE(w.cbUnderLine->isChecked());
  EXPECT_TRUE(w.cbNumbering->isChecked());
}

TEST(WorksheetPrintWindow, PreviewShowsTheBuiltPages) {
  test::SheetFiles files;
  LoadedTest state;
  WorksheetContext context;
  context.converted.test = &state;
  context.wait = [](int) {};
  WorksheetPrintWindow w;
  w.context = &context;
  w.source.testPath = files.Write("t.txt", {"1+1=[2]", "2+2=[4]"});
  w.SetQuestionCount(2);
  w.udTest->setValue(1);
  w.udAns->setValue(1);
  std::vector<std::string> seen;
  w.previewShown = [&](PrintPreviewWindow& preview) {
    for (int i = 0; i < preview.pageList->count(); ++i)
      seen.push_back(preview.pageList->item(i)->text().toStdString());
  };
  QTest::keyClick(&w, Qt::Key_Control);
  EXPECT_EQ(seen, (std::vector<std::string>{"プレビュー問題　ページ001", "プレビュー解答　ページ001"}));
  EXPECT_FALSE(w.Busy());
}

// A print window with its own job context that does not pause between
// sheets.
struct PrintWindowOfItsOwn {
  PrintWindowOfItsOwn() {
    context.converted.test = &state;
    context.wait = [](int) {};
    window.context = &context;
  }
  LoadedTest state;
  WorksheetContext context;
  WorksheetPrintWindow window;
};

// A range beyond the most questions one job prints is refused at once, with
// a box that says so, before the text is read; preview and print alike. The
// largest range is built.
TEST(WorksheetPrintWindow, ARangeBeyondTheMostPrintedIsRefusedAtOnce) {
  PrintWindowOfItsOwn print;
  WorksheetPrintWindow& w = print.window;
  int reads = 0;
  w.source.editorText = [&]() -> std::optional<std::string> {
    ++reads;
    return test::SheetProperty() + "\r\n1+1=[2]\r\n2+2=[4]\r\n3+3=[6]\r\n";
  };
  w.SetQuestionCount(kMostPrintedQuestions + 1);
  w.udTest->setValue(1);
  w.RefreshPrinters();
  w.ChoosePrinter(QString::fromUtf8(kPdfPrinterName));
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
  w.pdfFileName = [&] { return pdf.toStdString(); };
  int shown = 0;
  w.previewShown = [&](PrintPreviewWindow&) { ++shown; };
  MessageTestHook hook;
  QTest::keyClick(&w, Qt::Key_Control);
  QTest::keyClick(&w, Qt::Key_F4);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(reads, 0);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  ASSERT_EQ(hook.texts().size(), 2u);
  for (const std::string& text : hook.texts())
    EXPECT_NE(text.find("印刷する問題が多すぎます。"), std::string::npos);
  EXPECT_FALSE(hook.saw("印刷しました。"));
  EXPECT_FALSE(w.Busy());
  // From question 2 the range holds the most questions a job takes.
  w.firstQuestionSpin->setValue(2);
  QTest::keyClick(&w, Qt::Key_Control);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(reads, 1);
}

// A question line longer than a job takes (megabytes of one line, which no
// sheet can hold) is refused with a box that says so, not laid out for
// seconds.
TEST(WorksheetPrintWindow, AQuestionLineBeyondTheLongestPrintedIsRefused) {
  PrintWindowOfItsOwn print;
  WorksheetPrintWindow& w = print.window;
  std::string longLine;
  for (std::size_t i = 0; i <= kLongestPrintedLine; ++i) longLine += "あ";
  w.source.editorText = [&]() -> std::optional<std::string> {
    return test::SheetProperty() + "\r\n1+1=[2]\r\n" + longLine + "=[あ]\r\n";
  };
  w.SetQuestionCount(2);
  w.udTest->setValue(1);
  int shown = 0;
  w.previewShown = [&](PrintPreviewWindow&) { ++shown; };
  MessageTestHook hook;
  QTest::keyClick(&w, Qt::Key_Control);
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(hook.saw("印刷する問題の1行が長すぎます。"));
  EXPECT_FALSE(w.Busy());
}

}  // namespace
}  // namespace pm
