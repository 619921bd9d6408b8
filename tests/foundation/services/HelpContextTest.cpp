/*
 * Checks which help topic belongs to a state of the program, and what the user is told when the
 * help folder is missing. The topic is worked out from a plain state value, so no window has to be
 * opened for it. The message is caught by a hook and compared word for word.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/platform/Messages.h"
#include "foundation/services/HelpContext.h"

using namespace pm;

TEST(HelpContext, TheTableDecidesTheTopic) {
  struct Case {
    HelpState state;
    int id;
  };
  // Starts from a default state and applies the change, so each row names only the fields that
  // matter to it.
  auto with = [](auto change) {
    HelpState s;
    change(s);
    return s;
  };
  Case cases[] = {
      {with([](HelpState& s) { s.activeWindow = "TFormEditorIni", s.page = "TabSheet6"; }), 116},
      {with([](HelpState& s) { s.activeWindow = "TFormEditorIni", s.page = "TabSheetX"; }), 102},
      {with([](HelpState& s) { s.activeWindow = "TForm4"; }), 30},
      {with([](HelpState& s) { s.activeWindow = "TForm1"; }), 26},
      {with([](HelpState& s) { s.activeWindow = "TForm1", s.checkOrPracticeMode = true; }), 28},
      {with([](HelpState& s) { s.activeWindow = "TForm1", s.guideTask = 1; }), 16},
      // A guide task chosen from the list wins over any window.
      {with([](HelpState& s) { s.activeWindow = "TForm4", s.guideTask = 2, s.guideListIndex = 7; }), 138},
      {with([](HelpState& s) { s.activeWindow = "TForm4", s.guideTask = 2, s.guideListIndex = 2; }), 26},
      {with([](HelpState& s) { s.activeWindow = "TFormDownload", s.downloadFromTestSelection = true; }), 18},
      {with([](HelpState& s) { s.activeWindow = "TFormEditor", s.editorHasTestFile = true; }), 54},
      {with([](HelpState& s) {
         // TForm1 alone would give 26. With both panels shown, the page of the fruit panel leads
         // to 80.
         s.activeWindow = "TForm1", s.recordsPanelShown = true, s.fruitPanelShown = true,
         s.fruitPage = "tsNews";
       }),
       80},
      {with([](HelpState& s) { s.activeWindow = "TForm1", s.stopwatchActive = true; }), 44},
  };
  // An unknown page still has an answer: "TabSheetX" falls back to the window's own topic, 102.
  for (const auto& c : cases) EXPECT_EQ(HelpContextId(c.state), c.id) << c.state.activeWindow << c.state.page;
}

// Without the help folder the message names the files this program has: the
// help folder and the program folder it belongs in, on a server and a client.
TEST(HelpContext, MissingHelpNamesTheHelpFolderAndTheProgramFolder) {
  // The folder is empty, so the lookup of the help folder is bound to fail.
  QTemporaryDir dir;
  for (const bool server : {false, true}) {
    // A new hook for each round, so that the count of one message holds for both the server and
    // the client.
    MessageTestHook hook;
    EXPECT_FALSE(ShowHelpContext(dir.path().toStdString(), 30, server));
    ASSERT_EQ(hook.records().size(), 1u);
    EXPECT_EQ(hook.records()[0].text,
              "ヘルプのフォルダ\"ぺるもらヘルプ\"が見つかりません。\r\n\r\nプログラムフォルダ\"" +
                  dir.path().toStdString() + "\"の中にあるか確認して下さい。");
    EXPECT_EQ(hook.records()[0].caption, "警告");
    EXPECT_FALSE(hook.saw(".exe"));
    EXPECT_FALSE(hook.saw(".chm"));
  }
}
