// shot TFormTalkSettei OUT.png [--data DIR]: the talk settings window filled
// from the chatter's start values, the file edits blank (the standard files
// of DIR's tests folder named in their hints).
#include <QDir>

#include "Command.h"
#include "settings/DataPaths.h"
#include "trip/Chatter.h"
#include "trip/TFormTalkSettei.h"

namespace {

using namespace pm;

ChatterPlaces PlacesOf(const std::string& dir) {
  const DataPaths paths = DataPaths::ForProgramFolder(dir);
  ChatterPlaces p;
  p.testsFolder = paths.TestsFolder;
  p.chatterFolder = paths.TestsFolder;
  p.standardMain = paths.TestsFolder + "/99 ヘルプ/02 おしゃべり/メインキャラ_01.txt";
  p.standardRuma = paths.TestsFolder + "/99 ヘルプ/02 おしゃべり/vu_01.txt";
  return p;
}

}  // namespace

PELMORA_DEV_WINDOW("TFormTalkSettei", [](const std::string& dataDir) -> QWidget* {
  const std::string dir = dataDir.empty() ? QDir::currentPath().toStdString() : dataDir;
  static TChatter chatter;
  chatter.host.places = [dir] { return PlacesOf(dir); };
  chatter.Main.FileName = PlacesOf(dir).standardMain;
  chatter.Ruma.FileName = PlacesOf(dir).standardRuma;
  TFormTalkSettei::Host host;
  host.places = [dir] { return PlacesOf(dir); };
  auto* form = new TFormTalkSettei(host);
  FillTalkSettings(*form, chatter);
  return form;
});
