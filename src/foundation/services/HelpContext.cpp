/*
 * Maps a snapshot of the user interface to a help page number and opens that page in the browser.
 * HelpContextId runs through its tests from top to bottom and the first match decides, so the
 * order of the tests is part of the result. ShowHelpContext needs the help folder to exist, and
 * gets the page's path from HelpPagePath.
 */
#include "foundation/services/HelpContext.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <map>

#include "foundation/platform/Messages.h"

namespace pm {
namespace {

// The match is exact, including case; a page that is not listed gets the window's general id from
// `otherwise`.
int ByPage(const std::string& page, const std::map<std::string, int>& pages, int otherwise) {
  auto it = pages.find(page);
  return it == pages.end() ? otherwise : it->second;
}

// Neighbouring tasks can share a page. The default also takes index 2 and the -1 of an empty
// selection, which arrives here when a guide task above 1 is running.
int GuideListContext(int index) {
  switch (index) {
    case 0:
      return 30;
    case 1:
    case 9:
      return 32;
    case 3:
    case 15:
      return 50;
    case 4:
      return 122;
    case 5:
    case 6:
      return 74;
    case 7:
    case 8:
      return 138;
    case 10:
    case 11:
      return 126;
    case 12:
    case 13:
    case 14:
      return 28;
    case 16:
      return 70;
    case 17:
      return 102;
    default:
      return 26;
  }
}
}  // namespace

int HelpContextId(const HelpState& s) {
  const std::string& w = s.activeWindow;
  // The guide outranks the active window: with guideTask 3 and no selected task the answer is 26,
  // whichever window is in front.
  if ((s.guideListActive && s.guideListIndex >= 0) || s.guideTask > 1)
    return GuideListContext(s.guideListIndex);
  // Task 1 counts in this window alone; elsewhere the tests below choose the id.
  if (w == "TForm1" && s.guideTask == 1) return 16;
  if (w == "TFormCorrectTest") return 128;
  if (w == "TFormFolderSeiri")
    return ByPage(s.page, {{"ts5", 122}, {"tsK", 128}, {"ts2", 130}, {"ts4", 132}, {"ts3", 134}}, 126);
  if (w == "TFormSelectIni") return 102;
  if (w == "TFormEditorIni")
    return ByPage(s.page,
                  {{"TabSheet2", 104},
                   {"TabSheet3", 106},
                   {"TabSheet4", 108},
                   {"TabSheet5", 110},
                   {"TabSheet7", 112},
                   {"TabSheet1", 114},
                   {"TabSheet6", 116}},
                  102);
  if (w == "TFormDownload") return s.downloadFromTestSelection ? 18 : 126;
  if (w == "TFormUpload") return 126;
  if (w == "TFormEditorPara") return 58;
  if (w == "TFormFuncAssist" || w == "TFormSpeCalAssist" || w == "TFormInputFuri") return 60;
  // The reference page wins over a loaded test file, so both flags together give 66.
  if (w == "TFormEditor") return s.editorOnReferencePage ? 66 : (s.editorHasTestFile ? 54 : 50);
  if (w == "TForm2") return 32;
  if (w == "TForm4") return 30;
  if (w == "TFormPW") return 52;
  if (w == "TFormRuretChance") return 40;
  if (w == "TFormTalkSettei") return 82;
  if (w == "TFormCity" || w == "TFormGetRadar") return 76;
  if (w == "TAboutBox") return 4;
  if (w == "TFormGame") return 74;
  // From here on flags can match whatever the window's name is, but the windows tested above have
  // already returned: a focused print button gives 36, yet in "TFormGame" the answer stays 74.
  if (w == "TFormPrint" || s.printButtonFocused) return 36;
  if (w == "TFormZenkoku" || s.contestInfoWindowExists) return 138;
  if (s.bgmControlFocused || w == "TFormSelectDir") return 42;
  // With the records panel hidden, the stopwatch is asked before the mode, so 44 wins over 28.
  if (!s.recordsPanelShown) {
    if (s.stopwatchActive) return 44;
    return s.checkOrPracticeMode ? 28 : 26;
  }
  if (s.fruitPanelShown)
    return ByPage(s.fruitPage,
                  {{"tsFruit", 72}, {"tsLg", 74}, {"tsMap", 76}, {"tsWinner", 78}, {"tsNews", 80}}, 70);
  return 26;
}

std::string HelpPagePath(const std::string& programFolder, int contextId) {
  return programFolder + "/ぺるもらヘルプ/" + std::to_string(contextId) + ".html";
}

bool ShowHelpContext(const std::string& programFolder, int contextId, [[maybe_unused]] bool serverFlag) {
  const QString folder = QString::fromStdString(programFolder + "/ぺるもらヘルプ");
  if (!QFileInfo(folder).isDir()) {
    // The help of this program is a folder of pages in the program folder
    // (server and client alike).
    ShowNotice("ヘルプのフォルダ\"ぺるもらヘルプ\"が見つかりません。\r\n\r\nプログラムフォルダ\"" +
               programFolder + "\"の中にあるか確認して下さい。");
    return false;
  }
  QString page = QString::fromStdString(HelpPagePath(programFolder, contextId));
  // An id without a page of its own leads to the index page.
  if (!QFileInfo::exists(page)) page = folder + QStringLiteral("/index.html");
  return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace pm
