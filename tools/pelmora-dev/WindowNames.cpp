/*
 * Turns the class name of a window into its form name, first by a fixed table and then by the
 * descriptions of the game windows. The other two functions both go through FormNameOfClass and
 * read an empty result as "not a form", upon which they hand back the name they started from. The
 * table is a compile-time constant, so no state is carried from one lookup to the next. A window
 * that is not a game needs a row of its own here, or its class name is passed on untranslated.
 */
#include "WindowNames.h"

#include <QMetaObject>
#include <QWidget>
#include <array>
#include <utility>

#include "games/GameKinds.h"

namespace pmdev {
namespace {

// Class name, form name; the game windows' are in their descriptions
// (games/GameKinds.h).
constexpr std::array<std::pair<std::string_view, std::string_view>, 66> kFormNames = {{
    {"MainWindow", "TForm1"},
    {"TestSelectionWindow", "TForm2"},
    {"PlayerWindow", "TForm4"},
    {"AlarmWindow", "TFormAlarm"},
    {"ContestBrowserWindow", "TFormBrowser"},
    {"CalendarDialog", "TFormCalendar"},
    {"FuriganaFileCheckWindow", "TFormCheckFuriFile"},
    {"TestFileChoiceDialog", "TFormChooseTest"},
    {"TripCityWindow", "TFormCity"},
    {"TestMaterialFixDialog", "TFormCorrectTest"},
    {"DownloadWindow", "TFormDownload"},
    {"EditorWindow", "TFormEditor"},
    {"SettingsWindow", "TFormEditorIni"},
    {"TestPropertiesDialog", "TFormEditorPara"},
    {"MaterialManagerWindow", "TFormFolderSeiri"},
    {"FunctionMarkAssistDialog", "TFormFuncAssist"},
    {"FunctionMarkDeletionDialog", "TFormFuncDelete"},
    {"GradeNamesDialog", "TFormGakunenMei"},
    {"GameHubWindow", "TFormGame"},
    {"LeagueStandingsWindow", "TFormGameData"},
    {"GameResultWindow", "TFormGameWinMes"},
    {"RadarBonusWindow", "TFormGetRadar"},
    {"WidthConversionDialog", "TFormHanZenSettei"},
    {"ContestInfoChangeDialog", "TFormHenkouZenkokuInfo"},
    {"FeedbackWindow", "TFormHyouka"},
    {"ClassNameInputDialog", "TFormInputClzName"},
    {"CommaListInputDialog", "TFormInputCommaText"},
    {"FuriganaInputDialog", "TFormInputFuri"},
    {"NumberInputDialog", "TFormInputNumber"},
    {"MultiLineInputDialog", "TFormInputReturnText"},
    {"TextInputDialog", "TFormInputStr"},
    {"SetPhraseInputDialog", "TFormInputTeikei"},
    {"OutsideToolInputDialog", "TFormInputTool"},
    {"TeamPictureChoiceDialog", "TFormJusinFNSelect"},
    {"PlayersAtPlaceWindow", "TFormMapPlayer"},
    {"FileWaitWindow", "TFormMes"},
    {"AllResultsWindow", "TFormObserve"},
    {"PasswordDialog", "TFormPW"},
    {"PlayerPictureAdjustDialog", "TFormPicAdjust"},
    {"PrintPreviewWindow", "TFormPreview"},
    {"WorksheetPrintWindow", "TFormPrint"},
    {"ProgressWindow", "TFormProBar"},
    {"RadarWindow", "TFormRadar"},
    {"RadarCheckWindow", "TFormRadarKakunin"},
    {"ReferencePageWindow", "TFormRefPage"},
    {"PictureViewerWindow", "TFormRefPic"},
    {"SoundPlayerWindow", "TFormRefSound"},
    {"TextViewerWindow", "TFormRefText"},
    {"SerialRenameWindow", "TFormRenbanRename"},
    {"PracticeEndWindow", "TFormRensyuuEnd"},
    {"RouletteWindow", "TFormRuretChance"},
    {"OutsideToolChoiceDialog", "TFormSelectApp"},
    {"BgmFolderDialog", "TFormSelectDir"},
    {"SettingsFileChoiceDialog", "TFormSelectIni"},
    {"ResultListDialog", "TFormShowRes"},
    {"MaterialInfoWindow", "TFormShowSozaiInfo"},
    {"SpecialCalculationAssistDialog", "TFormSpeCalAssist"},
    {"ChatterSettingsWindow", "TFormTalkSettei"},
    {"SetPhraseSettingsWindow", "TFormTeikeiSettei"},
    {"TestSearchWindow", "TFormTestFind"},
    {"WatchListWindow", "TFormTyuumokuSeiri"},
    {"UploadWindow", "TFormUpload"},
    {"GuideMarker", "TFormWelNum1"},
    {"WelcomeWindow", "TFormWelcome"},
    {"ContestWindow", "TFormZenkoku"},
    {"ContestMessageWindow", "TFormZenkokuMes"},
}};

}  // namespace

// Takes the class name with or without "pm::" in front, so "pm::MainWindow" and "MainWindow" both
// give "TForm1". The comparison is exact, upper and lower case included.
std::string_view FormNameOfClass(std::string_view className) {
  // This one prefix is cut and nothing deeper: a name such as "pm::games::X" goes on as
  // "games::X".
  if (className.starts_with("pm::")) className.remove_prefix(4);
  // The rows hold string literals, so a form name returned from here stays valid after the
  // caller's className is gone.
  for (const auto& [cls, form] : kFormNames)
    if (cls == className) return form;
  // The game descriptions are asked with the prefix already cut off, and after the table, so a
  // table row wins over a game of the same name.
  if (const pm::games::GameKindInfo* game = pm::games::FindGameKindByShot(className)) return game->window;
  return {};
}

// Translates the part before the first dot and keeps the rest, dot included: "MainWindow.records"
// is cut at position 10 and becomes "TForm1" + ".records".
std::string ShotKeyOf(const std::string& name) {
  // Without a dot this is npos, and substr(0, npos) below then takes the whole name as the class
  // part.
  const std::size_t dot = name.find('.');
  const std::string_view form = FormNameOfClass(std::string_view(name).substr(0, dot));
  if (form.empty()) return name;
  return std::string(form) + (dot == std::string::npos ? std::string() : name.substr(dot));
}

// The window must not be null. The class name comes from Qt's meta object, so a class without
// Q_OBJECT reports the nearest base class that has it. A class unknown to FormNameOfClass comes
// back just as Qt spells it, with no "pm::" added.
std::string QualifiedFormNameOf(const QWidget* window) {
  const char* className = window->metaObject()->className();
  const std::string_view form = FormNameOfClass(className);
  return form.empty() ? std::string(className) : "pm::" + std::string(form);
}

}  // namespace pmdev
