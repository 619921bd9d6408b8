#pragma once
// Built-in pictures and sounds with their overrides, and the BGM play order.
//
// Every built-in picture and effect sound can be replaced by a file of a
// fixed name in the pictures-and-sounds folder "画像と音声". The main window
// sets that folder (MediaFolders) at start-up; every window then loads its
// pictures through LoadPictureOrResource and plays its sounds through
// PlaySoundOrResource.
#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "foundation/sound/EffectSound.h"
#include "foundation/sound/MediaPlayer.h"

namespace pm {

struct MediaFolderSettings {
  // The pictures-and-sounds folder "画像と音声", with or without the
  // closing "/"; empty: no overrides.
  std::string overrides;
  // Where a built-in sound is written for a media player; empty: the
  // private temporary folder.
  std::string temporary;
  // The pixel format of the question view, which every loaded picture takes.
  QImage::Format pictureFormat = QImage::Format_RGB32;
};
MediaFolderSettings& MediaFolders();

// The override file of a name: the pictures-and-sounds folder + the name.
// Empty when no folder is set or the name is empty.
std::string OverridePath(const std::string& fileName);

// Loads `path` into `target` when it is a readable JPEG or bitmap; else the
// built-in picture `resourceName` (names beginning with "JPG_" are the
// photographs). The target takes the question view's pixel format; with
// cellIndex -1 it takes the whole picture and its size, otherwise the 70 x 70
// cell at (70 × cellIndex, 0) is stretched over the target's own size. With
// `transparent` the colour of the picture's bottom-left pixel becomes
// transparent. An override that is not a JPEG or bitmap is passed over;
// when neither exists the target shows the "NO PIC" placeholder, so no window
// fails over a picture. `width` and `height` are not used: the target's own
// size decides.
void LoadPictureOrResource(const std::string& path, const std::string& resourceName, int width, int height,
                           QImage& target, int cellIndex, bool transparent);
// The same for a new picture of the whole file.
QImage LoadPictureOrResource(const std::string& path, const std::string& resourceName, bool transparent);

// A picture of an image list whose transparent colour is white: ARGB32 with
// its white pixels made transparent.
QImage WhiteMadeTransparent(const QImage& picture);

// Plays a sound that a file may replace. Without a player: the file
// `fileName` of the pictures-and-sounds folder when it exists, else the
// built-in sound `resourceName`, on the effect channel with `flags`; the
// result is empty. With a player: the override file when it exists, else a
// built-in tune (110 for "テスト新記録.wav", 111 for "テスト自己記録.wav",
// else 101 or 102 at random) written to the temporary folder under the name
// `resourceName` (such as "TempBest.wav"); an open player is closed (with
// notification) and plays that file, whose path is the result. Empty when
// nothing could be played.
std::string PlaySoundOrResource(const std::string& fileName, const std::string& resourceName,
                                MediaPlayer* player, SoundFlags flags = SndAsync);

// True when the file's extension is one of the comma-separated list (without
// dots), case ignored. Items are not trimmed: " mp3" never matches.
bool FileHasExtension(const std::string& fileName, const std::string& extensionList);

// Appends every file of the folder (and of its subfolders with
// `withSubfolders`) that carries one of the extensions, or every file when
// the list is empty, as folder + "/" + name. The list is not cleared first.
void ListFilesRecursive(const std::string& folder, const std::string& extensionList,
                        std::vector<std::string>& files, bool withSubfolders);

// The BGM play order of the main window: the folder's sound files by name,
// the order of their indexes (shuffled with BgmRandom) and the position in
// it (-1 for none).
struct BgmPlayOrder {
  std::vector<std::string> BgmFileList;
  std::vector<int> BgmOrder;
  int BgmOrderPos = -1;
  bool BgmRandom = false;
  // Shuffles an order; the main window passes the run's ShuffleDataList.
  std::function<void(std::vector<int>&)> shuffle;
};

// The next BGM file of `folder` (the caller passes the default BGM folder
// for an empty one), or empty; with nothing to play an open `bgmPlayer` is
// closed (with notification).
std::string PlayNextBgm(BgmPlayOrder& order, const std::string& folder, const std::string& extensionList,
                        MediaPlayer* bgmPlayer);

}  // namespace pm
