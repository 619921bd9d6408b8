#pragma once
// The BGM controls of the main window's tool strip: `PlayBgm`, the box
// "ＢＧＭ" (`cbBGMClick`), the next-file button `bbBGM` (the right button
// plays the previous file), the position bar `mtbBGMPos`. The BGM player and
// its play order belong to the main window's media; BgmControls reaches
// them and the controls through BgmControlsHost.
#include <QCheckBox>
#include <QSlider>
#include <functional>
#include <string>

#include "foundation/sound/MediaPlayer.h"
#include "foundation/sound/PicturesAndSounds.h"

namespace pm {

// How the player goes on (BgmRunMode) for a play method and a path that is
// a file or a folder; 0 for method 0 (no playback).
int BgmRunModeFor(int playMethod, bool pathIsFile);
// A BGM path names a file when its name has an extension.
bool BgmPathIsFile(const std::string& path);
// The file of a BGM file path: an absolute path as it is, else relative to
// the folder "BGM" of "画像と音声" ("\" read as "/").
std::string BgmFileOfPath(const std::string& path, const std::string& picturesSoundsFolder);
// The position under the mouse on a position bar: the fraction cut off.
int BarPositionAt(int x, int thumbLength, int width, int maximum);

struct BgmControlsHost {
  MediaPlayer* player = nullptr;         // mpBGM
  std::string* bgmFile = nullptr;        // BgmFile
  int* runMode = nullptr;                // BgmRunMode
  BgmPlayOrder* order = nullptr;         // BgmFileList, BgmOrder, BgmOrderPos, BgmRandom
  std::function<int()> playMethod;       // "BGM再生方法"
  std::function<std::string()> bgmPath;  // BgmPath
  std::function<std::string()> picturesSoundsFolder;
  std::function<std::string()> soundExtensions;
  std::function<bool()> loadingAtStart;
  QCheckBox* cbBGM = nullptr;
  QSlider* bar = nullptr;  // mtbBGMPos
  // ShowBgmNotFound of the main window's media (quiet: no box for a named
  // file); true when there is nothing at all to play.
  std::function<bool(bool quiet)> showBgmNotFound;
  std::function<void()> repaint;
};

class BgmControls {
 public:
  explicit BgmControls(BgmControlsHost host);
  BgmControlsHost& Host() { return host_; }

  // Loads (and, with the box ticked, plays) the BGM of BgmPath; true when a
  // file is loaded.
  bool PlayBgm(bool showMissing);
  // The box's check mark changed.
  void cbBGMClick();
  // The next file; with the player closed, ShowBgmNotFound.
  void bbBGMClick();
  // The right button released over the button: the click's step to the
  // next file plays the previous one.
  void bbBGMRightClick(bool pointerInside);
  // The position bar.
  void mtbBGMPosMouseUp(int x, int thumbLength, int width);
  bool mtbBGMPosKeyDown(int key);  // true when the key was handled here
  void mtbBGMPosKeyUp();
  void mtbBGMPosChange();
  bool PositionMoved() const { return moved_; }

 private:
  void SetBar(int max);
  BgmControlsHost host_;
  bool moved_ = false;
};

}  // namespace pm
