/*
 * Works out the paths of one installation from its program folder and joins folder-relative
 * settings to a folder. ForProgramFolder fills a DataPaths value by joining text alone and touches
 * no disk. CreatableFolders then derives from those fields the list of folders to make, while
 * JoinSettingsPath stands apart and needs no DataPaths.
 */
#include "settings/DataPaths.h"

#include <algorithm>

namespace pm {

DataPaths DataPaths::ForProgramFolder(const std::string& programFolder, const std::string& helpFolder) {
  // Trailing "/" are dropped so that the parts appended below give no double slash: "D:/app//"
  // becomes "D:/app". A lone "/" is kept.
  std::string e = programFolder;
  while (e.size() > 1 && e.back() == '/') e.pop_back();
  DataPaths p;
  p.ProgramFolder = e;
  // Later fields are built from earlier ones, so the order of these assignments matters.
  p.SettingsFolder = e + "/設定/";
  p.SettingsIniFolder = p.SettingsFolder + "環境設定/";
  p.StandardSettingsFile = p.SettingsIniFolder + "ぺるもら環境設定.now";
  p.SettingsPrefix = p.SettingsFolder + "ぺるもら";
  p.SpecialTrainingListFile = p.SettingsPrefix + "特訓テスト.txt";
  p.PicturesSoundsFolder = e + "/画像と音声/";
  p.MapFilesFolder = p.PicturesSoundsFolder + "マップファイル";
  p.MapPicturesFolder = p.PicturesSoundsFolder + "マップ画像";
  p.TestsFolder = e + "/テスト";
  p.ContestTestsFolder = p.TestsFolder + "/90 全国大会";
  p.HelpTestsFolder = p.TestsFolder + "/ヘルプ";
  p.MaterialsFolder = e + "/テスト素材";
  p.MaterialsFolderSlash = p.MaterialsFolder + "/";
  p.FuriganaFolder = p.MaterialsFolderSlash + "ふりがな";
  p.FuriganaFolderSlash = p.FuriganaFolder + "/";
  p.RecordsFolder = e + "/テスト成績";
  p.RecordsFolderSlash = p.RecordsFolder + "/";
  p.WorkInProgressFolder = e + "/作りかけテスト";
  p.ScratchFolder = e + "/ちょい置き";
  p.JunkFolder = e + "/がらくた置き場";
  p.ParcelFolder = e + "/小包ファイル";
  p.DownloadFolder = p.ParcelFolder + "/ダウンロード";
  p.RestTimeFolder = e + "/休み時間/";
  p.ContestQueueFolder = p.RestTimeFolder + "全国大会";
  p.LeagueFolder = p.RestTimeFolder + "リーグ戦/";
  // helpFolder is used as given; its trailing "/" is not trimmed as the program folder's is.
  p.HelpFilePath = (helpFolder.empty() ? e : helpFolder) + "/ぺるもらヘルプ.chm";
  return p;
}

// Parents come before their children, as ParcelFolder before DownloadFolder, so the folders can be
// made one by one in list order.
std::vector<std::string> DataPaths::CreatableFolders() const {
  return {PicturesSoundsFolder + "BGM",
          RecordsFolder,
          MaterialsFolder,
          MaterialsFolderSlash + "音声",
          MaterialsFolderSlash + "画像",
          FuriganaFolder,
          WorkInProgressFolder,
          ScratchFolder,
          ParcelFolder,
          DownloadFolder,
          RestTimeFolder,
          RestTimeFolder + "リーグ戦",
          ContestQueueFolder,
          ContestQueueFolder + "/テスト",
          ContestQueueFolder + "/アイテム",
          ContestQueueFolder + "/リーグ戦",
          ContestQueueFolder + "/宝探し",
          LeagueFolder,
          JunkFolder};
}

std::string JoinSettingsPath(const std::string& folder, std::string_view relative) {
  std::string rel(relative);
  // Done before the leading "/" are stripped, so a leading "\" goes too: "\a\b" under "E" gives
  // "E/a/b".
  std::replace(rel.begin(), rel.end(), '\\', '/');
  while (!rel.empty() && rel.front() == '/') rel.erase(rel.begin());
  if (folder.empty()) return rel;
  return folder.back() == '/' ? folder + rel : folder + "/" + rel;
}

}  // namespace pm
