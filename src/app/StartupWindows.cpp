/*
 * Makes the program's secondary windows from one fixed table and keeps them in a set that owns
 * them. CreateStartupWindows walks the table in order: entries without atFirstUse are made at
 * once, the others only have their join run, if they have one. A window left for later is made by
 * the first Window or StartupWindow call for it, together with the entries whose madeWith names
 * it. The set registers itself in gLiveSet, through which the free function StartupWindow finds
 * it.
 */
#include "app/StartupWindows.h"

#include "app/AboutLink.h"
#include "app/AllResultsLink.h"
#include "app/ContestLink.h"
#include "app/DownloadLink.h"
#include "app/EditorAssistLink.h"
#include "app/EditorLink.h"
#include "app/EditorMarkCommands.h"
#include "app/GameHubLink.h"
#include "app/GuideLink.h"
#include "app/MainState.h"
#include "app/MainWindowHost.h"
#include "app/MaterialManagerLink.h"
#include "app/MediaViewersLink.h"
#include "app/PrintLink.h"
#include "app/SettingsWindowLink.h"
#include "app/TestSelectLink.h"
#include "app/UploadLink.h"
#include "app/WorkStateLink.h"
#include "players/PlayerWindow.h"

namespace pm {

// Window looks an entry up at index order - 1, so the numbers must run from 1 without gaps and in
// step with the rows. An entry with an empty create keeps its place and yields null.
const std::vector<StartupWindowEntry>& StartupWindowOrder() {
  // The windows no control of the main window reaches before it is used are
  // made at that use (`atFirstUse`).
  static const std::vector<StartupWindowEntry> order = {
      {1, "TForm4",
       [](MainWindowHost& f) -> QWidget* {
         return new PlayerWindow(f.State().Paths.ProgramFolder, f.PlayerHost());
       }},
      {2, "TFormTeikeiSettei", {}},
      {3, "TFormEditorIni", CreateSettingsWindow, true, [](MainWindowHost& f) { JoinSettingsWindow(f); }},
      {4, "TFormEditor", CreateEditorWindow, true, [](MainWindowHost& f) { JoinEditorWindow(f); }},
      {5, "TFormFuncDelete", CreateFuncDeleteWindow, true, {}, kEditorOrder},
      {6, "TFormFolderSeiri", CreateMaterialManagerWindow, true, {}, kEditorOrder},
      {7, "TForm2", CreateTestSelectionWindow},
      {8, "TFormZenkoku", CreateContestWindow, true},
      {9, "TFormZenkokuMes", {}},
      {10, "TFormAlarm", {}},
      {11, "TFormGetRadar", {}},
      {12, "TFormRadarKakunin", {}},
      {13, "TFormRuretChance", {}},
      {14, "TFormCity", {}},
      {15, "TFormRadar", {}},
      {16, "TFormTalkSettei", {}},
      {17, "TFormMapPlayer", {}},
      {18, "TFormObserve", CreateAllResultsWindow, true},
      {19, "TFormEditorPara", {}},
      {20, "TFormInputTeikei", {}},
      {21, "TFormInputFuri", {}},
      {22, "TFormGame", CreateGameHub, true, [](MainWindowHost& f) { JoinGameHub(f); }},
      {23, "TAboutBox", CreateAboutBox, true, [](MainWindowHost& f) { JoinAboutBox(f); }},
      {24, "TFormRefText", CreateRefTextWindow, true, {}, kEditorOrder},
      {25, "TFormRefSound", CreateRefSoundWindow},
      {26, "TFormRensyuuEnd", {}},
      {27, "TFormChooseTest", CreateChooseTestWindow, true},
      {28, "TFormFuncAssist", CreateFuncAssistWindow, true, {}, kEditorOrder},
      {29, "TFormPreview", {}},
      {30, "TFormPrint", CreatePrintWindow},
      {31, "TFormTyuumokuSeiri", CreateWatchListOrganiser},
      {32, "TFormSelectDir", CreateBgmChooser},
      {33, "TFormJusinFNSelect", {}},
      {34, "TFormGameWinMes", {}},
      {35, "TFormPackKind", {}},
      {36, "TFormInputNumber", {}},
      {37, "TFormCheckFuriFile", {}},
      {38, "TFormPW", {}},
      {39, "TFormDownload", CreateDownloadWindow, true, {}, kMaterialManagerOrder},
      {40, "TFormUpload", CreateUploadWindow, true, {}, kMaterialManagerOrder},
      {41, "TFormGameData", {}},
      {42, "TFormInputClzName", {}},
      {43, "TFormTestFind", {}},
      {44, "TFormShowSozaiInfo", CreateMaterialInfoWindow, true},
      {45, "TFormSpeCalAssist", CreateSpeCalAssistWindow, true, {}, kEditorOrder},
      {46, "TFormWelcome", CreateGuideTaskList},
      {47, "TFormHyouka", CreateFeedbackWindow, true},
      {48, "TFormRefPic", CreateRefPicWindow},
      {49, "TFormInputTool", {}},
      {50, "TFormSelectIni", CreateSettingsChooser, true},
      {51, "TFormRenbanRename", CreateSerialRenameWindow, true},
      {52, "TFormShowRes", CreateShowResWindow, true},
      {53, "TFormCorrectTest", CreateCorrectTestWindow, true},
  };
  return order;
}

namespace {
// Not owning; the set made last, until that set is destroyed.
StartupWindowSet* gLiveSet = nullptr;
}  // namespace

StartupWindowSet::StartupWindowSet(MainWindowHost& form)
    : form_(form), windows_(StartupWindowOrder().size()), made_(StartupWindowOrder().size(), false) {
  // Registered before any window is made, so a create function can already reach earlier windows
  // through StartupWindow.
  gLiveSet = this;
}

StartupWindowSet::~StartupWindowSet() {
  // Cleared first, so a window's destructor that calls StartupWindow gets null and not a
  // half-destroyed set.
  if (gLiveSet == this) gLiveSet = nullptr;
  // Reset one by one because the vector's own destruction promises no order.
  for (std::unique_ptr<QWidget>& w : windows_) w.reset();
}

QWidget* StartupWindowSet::Window(int order) {
  const auto& table = StartupWindowOrder();
  if (order < 1 || order > static_cast<int>(table.size())) return nullptr;
  const auto i = static_cast<std::size_t>(order - 1);
  // Asking for entry 5 first runs Window(kEditorOrder), whose loop makes 5 along with the editor's
  // other joined windows. If the editor is itself being made at that moment, it is already marked,
  // this branch is skipped and entry 5 is made directly, so the two calls do not recurse without
  // end.
  if (!made_[i] && table[i].madeWith != 0 && !made_[static_cast<std::size_t>(table[i].madeWith - 1)]) {
    // Made with the window it joins, as the start made them.
    Window(table[i].madeWith);
    if (made_[i]) return windows_[i].get();
  }
  if (!made_[i]) {
    // Marked first: a window whose making asks for itself gets null.
    made_[i] = true;
    // A create that returns null is not tried again, since the mark stays.
    if (table[i].create) windows_[i].reset(table[i].create(form_));
    // The windows that join this one, in their order.
    for (const auto& entry : table)
      if (entry.madeWith == order) Window(entry.order);
  }
  return windows_[i].get();
}

std::unique_ptr<StartupWindowSet> CreateStartupWindows(MainWindowHost& form) {
  auto set = std::make_unique<StartupWindowSet>(form);
  // A join runs at its entry's place in the order, when the windows made at the start before it
  // already exist.
  for (const auto& entry : StartupWindowOrder()) {
    if (!entry.atFirstUse)
      set->Window(entry.order);
    else if (entry.join)
      entry.join(form);
  }
  return set;
}

QWidget* StartupWindow(int order) { return gLiveSet ? gLiveSet->Window(order) : nullptr; }

}  // namespace pm
