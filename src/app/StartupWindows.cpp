#include "app/StartupWindows.h"

#include "app/AboutLink.h"
#include "app/ContestLink.h"
#include "app/EditorAssistLink.h"
#include "app/GuideLink.h"
#include "app/EditorLink.h"
#include "app/EditorMarkCommands.h"
#include "app/GameHubLink.h"
#include "app/MaterialManagerLink.h"
#include "app/MediaViewersLink.h"
#include "app/PrintLink.h"
#include "app/SettingsWindowLink.h"
#include "app/MainWindowHost.h"
#include "app/MainState.h"
#include "app/WorkStateLink.h"
#include "parcels/download/DownloadLink.h"
#include "parcels/upload/UploadLink.h"
#include "players/PlayerWindow.h"
#include "records/allresults/AllResultsLink.h"
#include "testselect/TestSelectLink.h"

namespace pm {

const std::vector<StartupWindowEntry>& StartupWindowOrder() {
  static const std::vector<StartupWindowEntry> order = {
      {1, "TForm4",
       [](MainWindowHost& f) -> QWidget* { return new PlayerWindow(f.State().Paths.ProgramFolder, f.PlayerHost()); }},
      {2, "TFormTeikeiSettei", {}},
      {3, "TFormEditorIni", CreateSettingsWindow},
      {4, "TFormEditor", CreateEditorWindow},
      {5, "TFormFuncDelete", CreateFuncDeleteWindow},
      {6, "TFormFolderSeiri", CreateMaterialManagerWindow},
      {7, "TForm2", CreateTestSelectionWindow},
      {8, "TFormZenkoku", CreateContestWindow},
      {9, "TFormZenkokuMes", {}},
      {10, "TFormAlarm", {}},
      {11, "TFormGetRadar", {}},
      {12, "TFormRadarKakunin", {}},
      {13, "TFormRuretChance", {}},
      {14, "TFormCity", {}},
      {15, "TFormRadar", {}},
      {16, "TFormTalkSettei", {}},
      {17, "TFormMapPlayer", {}},
      {18, "TFormObserve", CreateAllResultsWindow},
      {19, "TFormEditorPara", {}},
      {20, "TFormInputTeikei", {}},
      {21, "TFormInputFuri", {}},
      {22, "TFormGame", CreateGameHub},
      {23, "TAboutBox", CreateAboutBox},
      {24, "TFormRefText", CreateRefTextWindow},
      {25, "TFormRefSound", CreateRefSoundWindow},
      {26, "TFormRensyuuEnd", {}},
      {27, "TFormChooseTest", CreateChooseTestWindow},
      {28, "TFormFuncAssist", CreateFuncAssistWindow},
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
      {39, "TFormDownload", CreateDownloadWindow},
      {40, "TFormUpload", CreateUploadWindow},
      {41, "TFormGameData", {}},
      {42, "TFormInputClzName", {}},
      {43, "TFormTestFind", {}},
      {44, "TFormShowSozaiInfo", CreateShowSozaiInfoWindow},
      {45, "TFormSpeCalAssist", CreateSpeCalAssistWindow},
      {46, "TFormWelcome", CreateGuideTaskList},
      {47, "TFormHyouka", CreateFeedbackWindow},
      {48, "TFormRefPic", CreateRefPicWindow},
      {49, "TFormInputTool", {}},
      {50, "TFormSelectIni", CreateSettingsChooser},
      {51, "TFormRenbanRename", CreateRenbanRenameWindow},
      {52, "TFormShowRes", CreateShowResWindow},
      {53, "TFormCorrectTest", CreateCorrectTestWindow},
  };
  return order;
}

std::vector<std::unique_ptr<QWidget>> CreateStartupWindows(MainWindowHost& form) {
  std::vector<std::unique_ptr<QWidget>> windows;
  for (const auto& entry : StartupWindowOrder()) {
    if (!entry.create) continue;
    QWidget* w = entry.create(form);
    if (!w) continue;
    windows.emplace_back(w);
  }
  return windows;
}

}  // namespace pm
