#pragma once
// The folders and files of one installation, all below the program folder.
//
// Paths are UTF-8 with "/" and are kept exactly as the main window builds
// them: with or without a trailing "/" as each name says (the "...Slash"
// fields and the folders documented with one end in "/").
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct DataPaths {
  std::string ProgramFolder;            // E, without a trailing "/"
  std::string SettingsFolder;           // E/設定/
  std::string SettingsIniFolder;        // E/設定/環境設定/
  std::string StandardSettingsFile;     // E/設定/環境設定/ぺるもら環境設定.now
  std::string SettingsPrefix;           // E/設定/ぺるもら
  std::string SpecialTrainingListFile;  // SettingsPrefix + "特訓テスト.txt"
  std::string PicturesSoundsFolder;     // E/画像と音声/
  std::string MapFilesFolder;           // E/画像と音声/マップファイル
  std::string MapPicturesFolder;        // E/画像と音声/マップ画像
  std::string TestsFolder;              // E/テスト
  std::string ContestTestsFolder;       // E/テスト/90 全国大会
  std::string HelpTestsFolder;          // E/テスト/ヘルプ
  std::string MaterialsFolder;          // E/テスト素材
  std::string MaterialsFolderSlash;     // E/テスト素材/
  std::string FuriganaFolder;           // E/テスト素材/ふりがな
  std::string FuriganaFolderSlash;      // E/テスト素材/ふりがな/
  std::string RecordsFolder;            // E/テスト成績
  std::string RecordsFolderSlash;       // E/テスト成績/
  std::string WorkInProgressFolder;     // E/作りかけテスト
  std::string ScratchFolder;            // E/ちょい置き
  std::string JunkFolder;               // E/がらくた置き場
  std::string ParcelFolder;             // E/小包ファイル
  std::string DownloadFolder;           // E/小包ファイル/ダウンロード
  std::string RestTimeFolder;           // E/休み時間/
  std::string ContestQueueFolder;       // E/休み時間/全国大会
  std::string LeagueFolder;             // E/休み時間/リーグ戦/
  std::string HelpFilePath;             // help file "ぺるもらヘルプ.chm"

  // The paths of the program folder; helpFolder (the first command-line
  // parameter) names the folder of the help file when it is not empty.
  static DataPaths ForProgramFolder(const std::string& programFolder, const std::string& helpFolder = {});

  // The data folders the main window's creation makes when they are missing,
  // in the order it makes them. "設定", "設定/環境設定", "テスト" and
  // "画像と音声" are not among them: they come with the installation.
  std::vector<std::string> CreatableFolders() const;
};

// A path that the settings give relative to a folder, joined to it; "\" in
// the setting is read as "/". The window's checks and the settings load both
// use it, so that what the window accepts is what the program opens.
std::string JoinSettingsPath(const std::string& folder, std::string_view relative);

}  // namespace pm
