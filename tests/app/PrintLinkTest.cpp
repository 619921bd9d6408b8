// The print button of the main window: who may print, and the refusals
// before the print window opens.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>
#include <memory>

#include "app/MainWindow.h"
#include "app/PrintLink.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Cp932.h"
#include "settings/SettingsFile.h"
#include "support/MainWindowEnvironment.h"
#include "support/TestSupport.h"
#include "testrun/worksheet/print/WorksheetPrintWindow.h"

namespace pm {
namespace {

struct PrintFixture {
  explicit PrintFixture(bool server, const char* other = "") {
    QDir root(dir.path());
    for (const char* sub : {"テスト", "画像と音声", "設定/環境設定"}) root.mkpath(QString::fromUtf8(sub));
    const std::string settings = dir.path().toStdString() + "/設定/環境設定/ぺるもら環境設定.now";
    DataStore().DataMarkerPath = settings;
    DataStore().MarkerCheckOff = true;
    // An installed folder (the information section), so that a client
    // takes the settings too.
    WriteSettingsFile(
        settings,
        test::WholeSettings(
            std::string("[その他]\r\n") + other +
            "[編集モード]\r\n先生用編集パスワード=\r\n[ぺるもら情報]\r\nコード=251201123000ABCDEFGH\r\nバージョン=200\r\n"));
    DataStore().MarkerCheckOff = false;
    StartOptions o;
    o.programFolder = dir.path().toStdString();
    o.server = server;
    form = std::make_unique<MainWindow>(o);
    print.reset(CreatePrintWindow(*form));
  }
  QTemporaryDir dir;
  MessageTestHook boxes;
  std::unique_ptr<MainWindow> form;
  std::unique_ptr<QWidget> print;
};

using test::LibraryLoaded;

// First in the file, so that a run of the whole file in one process has not
// printed anything yet. The window is made as at the start (with the blank
// player's settings); Qt's print support comes with the first printer list.
TEST(PrintButton, ThePrintSupportIsLoadedOnlyAtTheFirstPrinterList) {
  PrintFixture f(true);
  auto* print = static_cast<WorksheetPrintWindow*>(f.print.get());
  EXPECT_FALSE(LibraryLoaded("libpelmora-print-device"));
  EXPECT_FALSE(LibraryLoaded("libQt6PrintSupport"));
  print->show();
  EXPECT_TRUE(LibraryLoaded("libpelmora-print-device"));
  EXPECT_TRUE(LibraryLoaded("libQt6PrintSupport"));
  EXPECT_EQ(print->printerCombo->currentText(), DefaultPrinterName());
}

TEST(PrintButton, AClientMayPrintOnlyWhenTheSettingAllows) {
  struct Case {
    bool server;
    const char* setting;
    bool may;
  };
  for (const Case& c :
       {Case{true, "", true}, Case{false, "", false}, Case{false, "クライアント側でも印刷=1\r\n", true}}) {
    PrintFixture f(c.server, c.setting);
    EXPECT_EQ(IsPrintServer(f.form->State()), c.may) << c.server << c.setting;
  }
}

TEST(PrintButton, RefusalsBeforeTheWindowOpens) {
  {
    PrintFixture client(false);
    client.boxes.clear();
    bbPrintClick(*client.form);
    ASSERT_FALSE(client.boxes.records().empty());
    EXPECT_EQ(client.boxes.records().back().text, "サーバーではないので，プリント印刷はできません。");
  }
  {
    PrintFixture server(true);
    server.boxes.clear();
    bbPrintClick(*server.form);
    ASSERT_FALSE(server.boxes.records().empty());
    EXPECT_EQ(server.boxes.records().back().text,
              "印刷する本文がありません。\r\n\r\nテストを選択するか，編集モードで本文を入力して下さい。");
    EXPECT_FALSE(server.print->isVisible());
  }
}

TEST(PrintButton, OpeningATestSetsThePrintRange) {
  PrintFixture f(true);
  auto* print = static_cast<WorksheetPrintWindow*>(f.print.get());
  f.form->TestChoice().setPrintRange(40);
  EXPECT_EQ(print->lastQuestionSpin->value(), 40);
  EXPECT_EQ(print->firstQuestionSpin->value(), 1);
}

// The editor hands over its saved text: a test other than the one whose
// range the print window holds sets the range from its questions; the same
// test handed over again keeps the range the teacher chose.
TEST(PrintButton, TheEditorsHandOverOfAnotherTestSetsThePrintRange) {
  PrintFixture f(true);
  auto* print = static_cast<WorksheetPrintWindow*>(f.print.get());
  auto write = [&](const char* name, int questions) {
    std::string text = "20026CE910005JL42FA5J3177DYRB4A6B1Y3DC7K,0,0,0,0,0,0,1,0,0,0:3,3,0000\r\n";
    for (int i = 1; i <= questions; ++i) text += std::to_string(i) + "+1=[" + std::to_string(i + 1) + "]\r\n";
    const std::string path = f.dir.path().toStdString() + "/テスト/" + name;
    test::WriteBytes(path, Utf8ToCp932(text));
    return std::make_pair(path, text);
  };
  struct Step {
    const char* name;
    int questions;
    int chosenEnd;  // the teacher's last question before the hand-over (0: none)
    int end;        // the print range's end after it
  };
  for (const Step& step : {Step{"ひとつ.txt", 1, 0, 1}, Step{"じゅう.txt", 10, 0, 10},
                           Step{"じゅう.txt", 10, 4, 4}, Step{"みっつ.txt", 3, 0, 3}}) {
    SCOPED_TRACE(step.name);
    const auto [path, text] = write(step.name, step.questions);
    if (step.chosenEnd) print->lastQuestionSpin->setValue(step.chosenEnd);
    f.form->Test().testPath = path;
    ASSERT_TRUE(f.form->TestChoice().OpenTest(text, false));
    EXPECT_EQ(print->firstQuestionSpin->value(), 1);
    EXPECT_EQ(print->lastQuestionSpin->value(), step.end);
    EXPECT_EQ(print->lastQuestionSpin->maximum(), step.questions);
  }
}

}  // namespace
}  // namespace pm
