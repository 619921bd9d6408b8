// The settings window's side of the table of setting descriptions: the
// values its pages load from a file without keys, the keys added to a file
// that lacks them and every help line of the window are exactly those the
// fixtures under settings/window/ recorded before the table held them; each
// described control is on the page the table names.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <algorithm>

#include "settings/SettingDescriptions.h"
#include "settings/window/SettingsWindow.h"
#include "settings/window/SettingsWindowTestSupport.h"

using namespace pm;
using namespace pm::test;

namespace help_lines_fixture {

// Builds a host whose paths all lie in the fixture folder and whose callbacks give fixed answers,
// so that a window built from it does not depend on the machine or on the day. The setter ignores
// its argument: the current settings file is the standard one whatever the window reports.
SettingsWindowHost HostFor(const SettingsProgramFolder& folder) {
  SettingsWindowHost h;
  h.programFolder = folder.path();
  h.standardSettingsFile = folder.standard();
  h.settingsFolder = folder.path() + "/設定";
  h.picturesSoundsFolder = folder.path() + "/画像と音声/";
  h.testsFolder = folder.path() + "/テスト";
  h.mapFilesFolder = folder.path() + "/画像と音声/マップファイル";
  h.restTimeFolder = folder.path() + "/休み時間/";
  // The callback keeps its own copy of the path, so it holds no reference to the folder object
  // once this function has returned.
  h.currentSettingsFile = [path = folder.standard()] { return path; };
  h.setCurrentSettingsFile = [](const std::string&) {};
  h.teacherEditMode = [] { return true; };
  h.serverFlag = [] { return true; };
  h.today = [] { return QDate(2026, 12, 14); };
  return h;
}

}  // namespace help_lines_fixture
using namespace help_lines_fixture;

TEST(SettingDescriptionsWindow, PagesLoadTheDefaultsOfTheFixture) {
  SettingsProgramFolder folder;
  const std::string bare = folder.iniFolder() + "/bare.ini";
  // The password key is the only one in the file and has no value, so any other setting that
  // reaches the values map must come from a default.
  SettingsProgramFolder::WriteSettings(bare, "[編集モード]\r\n先生用編集パスワード=\r\n");
  PageValues values;
  SettingsFormContext context;
  context.today = QDate(2026, 12, 14);
  // The two colours differ in every channel, so a default that took one for the other would change
  // the compared text.
  context.windowTextColour = QColor(1, 2, 3);
  context.windowColour = QColor(250, 251, 252);
  ASSERT_TRUE(LoadSettingsForm(values, bare, context));
  std::string text = "# loaded from a file without keys\n";
  for (const auto& [name, value] : values) text += name + "=" + value + "\n";
  IniText added = IniText::FromBytes("");
  AddMissingWrittenKeys(added);
  // The second half starts from an empty text, not from bare.ini. Its bytes are CP932 and are
  // converted first, because both halves are compared as one UTF-8 string.
  text += "# added to a file without keys\n" + Cp932ToUtf8(added.ToBytes());
  EXPECT_EQ(text, FixtureText("loaded-defaults.txt"));
}

TEST(SettingDescriptionsWindow, HelpLinesAreThoseOfTheFixture) {
  SettingsProgramFolder folder;
  SettingsWindow form(HostFor(folder));
  std::vector<std::string> lines;
  // findChildren searches the whole tree, so controls nested in the tab pages are reached as well.
  // A widget is listed if it has either of the two texts.
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (w->toolTip().isEmpty() && w->statusTip().isEmpty()) continue;
    lines.push_back(w->objectName().toStdString() + "\t" + w->toolTip().toStdString() + "\t" +
                    w->statusTip().toStdString());
  }
  for (QAction* a : form.findChildren<QAction*>()) {
    // Qt derives an action's tool tip from its text when none is set, so that test alone would let
    // many actions through. Requiring an object name leaves out the unnamed ones.
    if (a->toolTip().isEmpty() || a->objectName().isEmpty()) continue;
    lines.push_back(a->objectName().toStdString() + "\t" + a->toolTip().toStdString() + "\t" +
                    a->statusTip().toStdString());
  }
  // Sorting after both loops makes the result independent of the order in which the window creates
  // its children; widgets and actions end up mixed by name.
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  EXPECT_EQ(text, FixtureText("help-lines.txt"));
}

TEST(SettingDescriptionsWindow, EachControlIsOnItsPage) {
  SettingsProgramFolder folder;
  SettingsWindow form(HostFor(folder));
  // The numbers in the sheet names do not follow the order of the pages: EditMode is on TabSheet1
  // and MainScreen on TabSheet2. A new page needs a row here, or the lookup below ends the test.
  const std::pair<SettingsPage, const char*> sheets[] = {
      {SettingsPage::MainScreen, "TabSheet2"}, {SettingsPage::Question, "TabSheet3"},
      {SettingsPage::Judging, "TabSheet4"},    {SettingsPage::MainCharacter, "TabSheet5"},
      {SettingsPage::RestTime, "TabSheet7"},   {SettingsPage::EditMode, "TabSheet1"},
      {SettingsPage::Other, "TabSheet6"}};
  for (const SettingDescription& d : SettingDescriptions()) {
    if (d.kind == FormControlKind::NoControl) continue;
    QWidget* control = form.Control(d.control);
    ASSERT_NE(control, nullptr) << d.control;
    const auto sheet =
        std::find_if(std::begin(sheets), std::end(sheets), [&](const auto& s) { return s.first == d.page; });
    ASSERT_NE(sheet, std::end(sheets)) << d.control;
    QWidget* page = form.findChild<QWidget*>(QString::fromUtf8(sheet->second));
    // isAncestorOf accepts any depth, so a control inside a group box on the page passes. A page
    // that is not found counts as a failure for that control, and the loop goes on.
    EXPECT_TRUE(page && page->isAncestorOf(control)) << d.control;
  }
}
