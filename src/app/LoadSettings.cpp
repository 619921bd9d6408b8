#include "app/LoadSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

#include "foundation/platform/Messages.h"
#include "foundation/random/MTRandom.h"
#include "foundation/services/SystemFacts.h"
#include "settings/SettingsFile.h"

namespace pm {
namespace {

const char* const kNewerVersionMessage =
    "ぺるもらのバージョンが古くなっているため，ぺるもらを実行できません。";
const char* const kNoServerRunMessage =
    "サーバー（ぺるもらフォルダがインストールされているコンピュータ）で\r\n"
    "ぺるもらが一度も実行されていないため，ぺるもらの初期情報を取得できません。\r\n\r\n"
    "LANでぺるもらを実行するには，サーバー側で，ぺるもらを一度実行しておく\r\n必要があります。";

// The start cannot go on without the settings: they hold, among others, the
// teacher's edit password, which must never fall back to an empty one.
std::string SettingsRefusalMessage(SettingsFileProblem problem, const std::string& path) {
  const char* why = problem == SettingsFileProblem::Missing      ? "が見つからない"
                    : problem == SettingsFileProblem::Unreadable ? "を読み込めない"
                                                                 : "が壊れている";
  return std::string("環境設定ファイル") + why + "ため，ぺるもらを実行できません。\r\n\r\n\"" + path + "\"";
}

SettingsReadContext MakeContext(const MainState& state, const LoadSettingsEnvironment& env) {
  SettingsReadContext c;
  c.TestsFolder = state.Paths.TestsFolder;
  c.PicturesSoundsFolder = state.Paths.PicturesSoundsFolder;
  c.BgmPathHasExtension = !QFileInfo(QString::fromStdString(state.BgmPath)).suffix().isEmpty();
  c.WindowTextColour = env.windowTextColour;
  c.WindowColour = env.windowColour;
  c.Today = env.now ? env.now().date() : QDate::currentDate();
  c.IsFontInstalled = env.isFontInstalled;
  c.FileExists = [](const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); };
  return c;
}

// Steps 10 to 30: every value, and what goes with it.
void ReadValues(MainState& state, const IniText& ini, const LoadSettingsEnvironment& env, bool makeFolders) {
  const int newsCountBefore = state.Settings.NewsCount;
  const bool hadValues = state.SettingsRead;
  state.Settings = ReadSettingsValues(ini, MakeContext(state, env));
  state.SettingsRead = true;
  if (hadValues && state.Settings.NewsCount != newsCountBefore && state.BoardPosition != -1)
    state.BoardPosition = -1;
  if (!state.LoadingAtStart) {
    if (env.editor) env.editor->LoadBrowserMenuIcon();
    const std::string& home = state.Settings.HomePage;
    const std::size_t slash = home.rfind('/');
    state.AboutWebCaption = slash == std::string::npos ? home : home.substr(0, slash);
  }
  if (makeFolders) QDir().mkpath(QString::fromStdString(state.Settings.StudentSaveFolder));
}

}  // namespace

bool IsFontInstalled(const std::string& name) {
  if (name.empty()) return false;
  return QFontDatabase::families().contains(QString::fromStdString(name), Qt::CaseInsensitive);
}

LoadSettingsEnvironment LoadSettingsEnvironment::System() {
  LoadSettingsEnvironment env;
  env.computerName = [] { return GetComputerNameText(); };
  env.macAddress = [] { return GetMacAddress(false); };
  env.now = [] { return QDateTime::currentDateTime(); };
  env.randomCodeSuffix = [] { return RandomIdString(8, true); };
  env.isFontInstalled = IsFontInstalled;
  return env;
}

void LoadSettings(MainState& state, const LoadSettingsEnvironment& env) {
  state.StartupFlag = true;
  const std::string& path = state.CurrentSettingsFile;
  // The text is read and edited in memory; nothing of it goes to any other file.
  IniText ini;
  if (const SettingsFileProblem problem = ReadSettingsFileChecked(path, ini);
      problem != SettingsFileProblem::None) {
    // Nothing is read, applied or written. At the start the program does not
    // open its windows; a later load keeps the values it holds.
    if (state.LoadingAtStart) {
      ShowFatal(SettingsRefusalMessage(problem, path));
      state.StartupFlag = false;
    }
    return;
  }

  state.Install = ReadInstallInfo(ini);
  bool changed = false;
  bool read = false;
  bool refused = false;
  if (state.ServerFlag) {
    if (state.LoadingAtStart && state.Install.DataVersion > kDataVersion) {
      ShowFatal(kNewerVersionMessage);
      state.StartupFlag = false;
      refused = true;
    } else {
      // A fact is found out only for a key that has no value yet (the
      // network adapters are not looked at in every start).
      auto fill = [&](const char* key, std::string& value, const std::function<std::string()>& find) {
        if (!value.empty()) return;
        const std::string made = find ? find() : std::string();
        // Nothing is noted when the fact cannot be had (no network adapter):
        // the file is then not rewritten at every start.
        if (made.empty()) return;
        value = made;
        ini.WriteString(section::kInfo, key, made);
        changed = true;
      };
      fill("コード", state.Install.Code, [&env] {
        const QDateTime now = env.now ? env.now() : QDateTime::currentDateTime();
        return now.toString(QStringLiteral("yyMMddHHmmss")).toStdString() +
               (env.randomCodeSuffix ? env.randomCodeSuffix() : "");
      });
      if (state.Install.DataVersion == 0) {
        state.Install.DataVersion = kDataVersion;
        ini.WriteString(section::kInfo, "バージョン", std::to_string(kDataVersion));
        changed = true;
      }
      fill("ＰＣ", state.Install.ServerName, env.computerName);
      fill("ＭＡＣ", state.Install.ServerMac, env.macAddress);
    }
  }
  if (!refused && state.LoadingAtStart && state.Install.Code.empty()) {
    ShowFatal(kNoServerRunMessage);
    state.StartupFlag = false;
  }
  if (state.StartupFlag) {
    ReadValues(state, ini, env, true);
    read = true;
  }
  if (read && changed) WriteSettingsFile(path, ini);
  if (state.StartupFlag && read && env.applySettingsToScreen) env.applySettingsToScreen();
}

bool ReadSettingsInto(MainState& state, const std::string& settingsFile, const LoadSettingsEnvironment& env) {
  std::optional<IniText> file = ReadSettingsFile(settingsFile);
  if (!file) return false;
  state.Install = ReadInstallInfo(*file);
  ReadValues(state, *file, env, false);
  return true;
}

}  // namespace pm
