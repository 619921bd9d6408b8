// shot DownloadWindow OUT.png: the parcel download window with a catalogue of
// a few folders, a chosen parcel and its description.
#include <QLabel>
#include <QListWidget>

#include "Command.h"
#include "parcels/download/DownloadWindow.h"

// Fills the window from literal reply texts with a default host: the folder list goes in first,
// because the node and parcel selections depend on it.
PELMORA_DEV_WINDOW("TFormDownload", [](const std::string&) -> QWidget* {
  auto* window = new pm::DownloadWindow(pm::DownloadHost{});
  window->ShowFolderListReply(
      "./download/小学校/算数/261214-0001-1001;九九の表.clz\r\n"
      "./download/小学校/算数/261214-0007-1007;わり算ドリル.clz\r\n"
      "./download/小学校/国語/261214-0008-1008;漢字２年.clz\r\n"
      "./download/中学校/算数/261214-0002-1002;正負の数.clz\r\n"
      "./download/マップ/261214-0003-2003;日本一周.clz\r\n");
  window->SelectNode(3);
  window->parcelList->setCurrentRow(0);
  // Repeats the name and code of the catalogue's first line, so the two must be changed together.
  window->lbInfo->setText(QStringLiteral("\"九九の表.clz\" の内容　（小包ｺｰﾄﾞ:261214-0001-1001）"));
  // Tabs part the fields and a newline ends each record, so the description carries its own line
  // break as %0D%0A.
  window->ShowFileInfoReply(
      "\tひまわり先生\t\t\t0\t1\t2026/12/14 10:00\n九九を%20おぼえよう%0D%0A２年生向けです。\n"
      "2A\t小包ファイル\\テスト\\算数\\九九の表.txt\t81\t81\t1\t9\t2\t0000\t0009\t小学校\t２年\t算数\t\t\t"
      "１の段から９の段まで\n"
      "2B\t小包ファイル\\テスト\\算数\\九九のまとめ."
      "txt\t40\t40\t0\t3\t0\t0000\t0009\t小学校\t２年\t算数\t\t\t\n");
  return window;
});
