/*
 * Keeps the BGM player, its play order and the tool strip's controls in step, reaching them
 * through the pointers and callbacks of BgmControlsHost. PlayBgm turns play method and path into a
 * run mode and a file, opens it and fits the bar to its length. The box plays or stops an open
 * file and calls PlayBgm when none is open; the next button only jumps to the end of the file. A
 * seek needs moved_ set before mtbBGMPosChange runs. The pointers player, bgmFile, runMode and
 * order are used untested, so the host must set them.
 */
#include "bgm/BgmControls.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QSignalBlocker>
#include <algorithm>

#include "foundation/platform/Messages.h"

namespace pm {

// Methods 3 and 4 split by path: method 3 gives 2 for a file and 3 for a folder, method 4 gives 5
// and 6. An unknown method counts as no playback.
int BgmRunModeFor(int playMethod, bool pathIsFile) {
  switch (playMethod) {
    case 1:
      return 1;
    case 2:
      return 4;
    case 3:
      return pathIsFile ? 2 : 3;
    case 4:
      return pathIsFile ? 5 : 6;
    default:
      return 0;
  }
}

// Goes by the name alone without asking the disk: "a.mp3" is a file, "Jazz" a folder.
bool BgmPathIsFile(const std::string& path) {
  return !QFileInfo(QString::fromStdString(path)).suffix().isEmpty();
}

// With the folder "/p", the path "Jazz\a.mp3" becomes "/p/BGM/Jazz/a.mp3"; the slash is added only
// where it is missing.
std::string BgmFileOfPath(const std::string& path, const std::string& picturesSoundsFolder) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  if (!p.empty() && p[0] == '/') return p;
  std::string folder = picturesSoundsFolder;
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "BGM/" + p;
}

int BarPositionAt(int x, int thumbLength, int width, int maximum) {
  // A bar no wider than its thumb has no travel, and the division below would be by zero or a
  // negative width.
  if (width <= thumbLength) return 0;
  // Trunc, not a rounding: the fraction is cut off (towards zero).
  const double pos = (x - thumbLength / 2.0) * maximum / static_cast<double>(width - thumbLength);
  // With x 60, thumb 20, width 220 and maximum 1000, (60 - 10) * 1000 / 200 gives 250. At x 0 it
  // gives -50, which is cut to 0.
  return std::clamp(static_cast<int>(pos), 0, maximum);
}

BgmControls::BgmControls(BgmControlsHost host) : host_(std::move(host)) {}

void BgmControls::SetBar(int max) {
  if (!host_.bar) return;
  const QSignalBlocker block(host_.bar);  // a position set by the program never seeks
  host_.bar->setMaximum(max);
  // A tenth of the length, but at least 1, so a very short file can still be stepped.
  host_.bar->setSingleStep(std::max(1, max / 10));
  host_.bar->setPageStep(std::max(1, max / 10));
  host_.bar->setValue(0);
}

bool BgmControls::PlayBgm(bool showMissing) {
  MediaPlayer& player = *host_.player;
  std::string& file = *host_.bgmFile;
  if (host_.repaint) host_.repaint();
  // The old list is dropped before PlayNextBgm picks a file from the folder.
  host_.order->BgmFileList.clear();
  const int method = host_.playMethod ? host_.playMethod() : 4;
  const std::string path = host_.bgmPath ? host_.bgmPath() : std::string();
  const bool isFile = BgmPathIsFile(path);
  const std::string extensions = host_.soundExtensions ? host_.soundExtensions() : std::string("mp3,wav");
  if (method <= 0) {
    if (player.IsOpen() && player.Mode() == MediaMode::Playing) {
      player.Wait = true;
      player.Stop();
    }
  } else {
    *host_.runMode = BgmRunModeFor(method, isFile);
    if (isFile)
      file = BgmFileOfPath(path, host_.picturesSoundsFolder ? host_.picturesSoundsFolder() : std::string());
    else
      file = PlayNextBgm(*host_.order, path, extensions, nullptr);
    if (player.IsOpen()) {
      player.Wait = true;
      if (file.empty()) {
        player.Close();
        if (host_.cbBGM) host_.cbBGM->setChecked(false);
      } else {
        player.Stop();
      }
    }
    // The file may have gone since it was named, and a player that is still playing is not given a
    // new one.
    if (!file.empty() && QFileInfo::exists(QString::fromStdString(file)) &&
        player.Mode() != MediaMode::Playing) {
      player.FileName = file;
      player.Wait = true;
      if (!player.Open()) {
        if (isFile) {
          ShowNotice("指定したBGMファイルは再生できません。");
        } else {
          host_.order->BgmFileList.clear();
          file = PlayNextBgm(*host_.order, path, extensions, nullptr);
        }
      } else {
        SetBar(static_cast<int>(player.Length()));
        if (host_.cbBGM && host_.cbBGM->isChecked()) player.Play();
      }
    }
  }
  if (showMissing && file.empty()) {
    if (host_.cbBGM) {
      // Blocked so that this untick is not handled as a click of the user.
      const QSignalBlocker block(host_.cbBGM);
      host_.cbBGM->setChecked(false);
    }
    if (host_.showBgmNotFound) host_.showBgmNotFound(false);
  }
  return host_.player->IsOpen() && !file.empty();
}

void BgmControls::cbBGMClick() {
  if (!host_.playMethod || host_.playMethod() == 0) return;
  MediaPlayer& player = *host_.player;
  const bool ticked = host_.cbBGM && host_.cbBGM->isChecked();
  if (player.IsOpen()) {
    if (!ticked) {
      // Run modes 1 and 4 end with the untick: ticking again while the file is open finds mode 0
      // and does not play.
      if (*host_.runMode == 1 || *host_.runMode == 4) *host_.runMode = 0;
      player.Wait = true;
      player.Stop();
    } else if (*host_.runMode != 0) {
      // A single play that has ended is not started again.
      player.Play();
    }
  } else if (ticked && !(host_.loadingAtStart && host_.loadingAtStart())) {
    PlayBgm(true);
  }
}

void BgmControls::bbBGMClick() {
  MediaPlayer& player = *host_.player;
  if (player.IsOpen()) {
    // The file ends at once; the end-of-file rule of the run mode goes on.
    player.SetPosition(player.Length());
  } else if (host_.showBgmNotFound) {
    host_.showBgmNotFound(false);
  }
}

void BgmControls::bbBGMRightClick(bool pointerInside) {
  if (!pointerInside) return;
  if (!host_.player->IsOpen()) {
    if (host_.showBgmNotFound) host_.showBgmNotFound(false);
    return;
  }
  // Two steps back, so that the click's step forward lands on the previous file.
  BgmPlayOrder& o = *host_.order;
  const int n = static_cast<int>(o.BgmOrder.size());
  // With five entries and position 1 the loop gives 0, then 4, and one step forward is 0 again. An
  // empty order is left alone.
  for (int i = 0; i < 2 && n > 0; ++i) {
    --o.BgmOrderPos;
    if (o.BgmOrderPos < 0) o.BgmOrderPos = n - 1;
  }
  bbBGMClick();
}

void BgmControls::mtbBGMPosMouseUp(int x, int thumbLength, int width) {
  if (!host_.player->IsOpen() || !host_.bar) return;
  moved_ = true;
  // The bar's own signal is held back because mtbBGMPosChange is called directly below; the seek
  // happens once.
  const QSignalBlocker block(host_.bar);
  host_.bar->setValue(BarPositionAt(x, thumbLength, width, host_.bar->maximum()));
  mtbBGMPosChange();
}

bool BgmControls::mtbBGMPosKeyDown(int key) {
  if (!moved_) {
    moved_ = true;  // the first press marks; the bar moves its thumb itself
    return false;
  }
  if (!host_.player->IsOpen() || !host_.bar) return false;
  if (key != Qt::Key_Left && key != Qt::Key_Right) return false;
  const int step = host_.bar->singleStep();
  // Counts from the player's position, not the bar's: at 5000 with a step of 1000, Left asks for
  // 4000. The clamp keeps it within the file.
  const int pos = static_cast<int>(host_.player->Position()) + (key == Qt::Key_Left ? -step : step);
  host_.bar->setValue(std::clamp(pos, 0, host_.bar->maximum()));
  return true;
}

void BgmControls::mtbBGMPosKeyUp() { moved_ = false; }

void BgmControls::mtbBGMPosChange() {
  // Changes nobody marked as the user's do not seek. The mark is used up by one change.
  if (!moved_) return;
  MediaPlayer& player = *host_.player;
  if (player.IsOpen() && host_.bar) {
    player.Seek(host_.bar->value());
    player.Play();
  }
  moved_ = false;
}

}  // namespace pm
