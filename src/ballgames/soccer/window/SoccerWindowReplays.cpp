// The soccer window's goal replays: the ring file of a decided match, the
// manual save, and the past-replay mode that browses the scenes of a replay
// file, steps through the ring slots and opens a file.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QTimer>
#include <QToolButton>
#include <filesystem>

#include "ballgames/soccer/window/SoccerWindow.h"
#include "foundation/controls/FileDialogs.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "games/GameText.h"
#include "games/hub/GameHubWindow.h"
#include "games/penalty/PenaltyKickWindow.h"

namespace pm::soccer {
namespace {
constexpr const char* kReplayFilter = "過去リプレイ(*.pms)|*.pms";

// The error_code overload reports a path that cannot be queried as false instead of throwing; an
// empty path and a folder are false as well.
bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}
}  // namespace

// The slot falls back to 0 before anything is read, so a missing or invalid index file leaves slot
// 0 and keeps the file name and the texts as they were.
void SoccerWindow::ReadReplayIndex() {
  ReplaySlot = 0;
  const std::string index = replayFolder_.toStdString() + "/" + kReplayIndexName;
  if (!FileExists(index)) return;
  const ReplayIndex parsed = ParseReplayIndex(ReadRawFile(index));
  if (!parsed.valid) return;
  ReplaySlot = parsed.slot;
  ReplayFileName = replayFolder_.toStdString() + "/" + RingFileName(ReplaySlot, parsed.namePart);
  // Two digits at least: slot 3 becomes "03".
  char slot[8];
  std::snprintf(slot, sizeof slot, "%02d", ReplaySlot);
  LatestSlotText = slot;
  ReplayDisplayName = BuildReplayDisplayName(ReplayFileName, ReplaySlot);
}

// Writes nothing while Decided is negative or no goal scene was recorded. A negative return from
// SaveGoalReplay leaves ReplaySlot where it was.
void SoccerWindow::SaveRingReplay() {
  if (match_->Decided < 0 || match_->GoalSceneStream.empty()) return;
  const int slot =
      SaveGoalReplay(replayFolder_.toStdString(), match_->GoalSceneStream, match_->CurrentReplayHeader(),
                     PlayerName, match_->TeamStats[0][0], match_->TeamStats[1][0], ReplaySlot);
  if (slot >= 0) ReplaySlot = slot;
}

void SoccerWindow::SaveReplayManually() {
  if (match_->GoalSceneStream.empty()) return;
  // A name is built only while none is proposed; a score of 2 to 1 makes it end in "_2-1".
  if (SaveFileName.empty())
    SaveFileName = "リプレイ手動保存_" + PlayerName + "_" + std::to_string(match_->TeamStats[0][0]) + "-" +
                   std::to_string(match_->TeamStats[1][0]);
  SaveFileDialog dialog(this);
  dialog.Title = "リプレイ手動保存 （リプレイに名前を付けて保存）";
  dialog.InitialDir = replayFolder_.toStdString();
  dialog.Filter = kReplayFilter;
  dialog.DefaultExt = "pms";
  dialog.FileName = SafeReplayName(SaveFileName);
  // The dialog asks before it closes on a file that exists; No keeps it open.
  for (;;) {
    if (!dialog.Execute()) return;
    if (!FileExists(dialog.FileName)) break;
    const std::string name = std::filesystem::path(dialog.FileName).filename().string();
    if (AskYesNo(name + "\r\n" + "ファイルはすでに存在します。上書き保存しますか。")) break;
  }
  // Forcing the extension can turn the name checked in the loop into another one, so the final
  // path is tested once more before it is written.
  const std::string path = games::ForceExtension(dialog.FileName, "pms");
  if (FileExists(path) && !AskYesNo("指定したファイル名はすでに存在します。上書きしてもいいですか。")) return;
  // Until the window has closed with Yes or No, a header of the present state overwrites the front
  // of the stream. It replaces exactly as many bytes as it is long, so the scene data must begin
  // at that offset or it would be damaged.
  if (result() != games::kModalYes && result() != games::kModalNo) {
    const std::string header = WriteReplayHeader(match_->CurrentReplayHeader());
    match_->GoalSceneStream.replace(0, header.size(), header);
  }
  WriteRawBytes(path, match_->GoalSceneStream);
}

// A missing file empties the stream, so the bytes of the file shown before cannot be taken for its
// scenes. The callers here ignore the result and test GoalList instead.
bool SoccerWindow::LoadReplayFileIntoStream() {
  if (!FileExists(ReplayFileName)) {
    match_->GoalSceneStream.clear();
    return false;
  }
  match_->GoalSceneStream = ReadRawBytes(ReplayFileName);
  return true;
}

// Loads the whole file again and plays its first scene.
void SoccerWindow::ShowScene(int scene) {
  ScenePlaying = false;
  restAfterScene_ = false;
  LoadReplayFileIntoStream();
  // The call with -1 must come before the test of GoalList. SceneIndex then leaves 0 only for a
  // scene that really loaded.
  match_->LoadGoalReplay(-1);
  match_->SceneIndex = 0;
  if (!match_->GoalList.empty() && match_->LoadGoalReplay(scene)) {
    match_->SceneIndex = scene;
    match_->ApplyReplayFrame(true);
  }
  frameTimer->setInterval(cbReplaySpeed->isChecked() ? 107 : 200);
  DrawSoccerScene();
}

void SoccerWindow::StartPastReplays() {
  replaysStarted_ = true;
  LoadReplayFileIntoStream();
  match_->LoadGoalReplay(-1);
  match_->SceneIndex = 0;
  if (!match_->GoalList.empty() && sounds_.Effect("CHANGE", games::SoundWay::IfFree).started &&
      match_->LoadGoalReplay(0)) {
    match_->ApplyReplayFrame(false);
  }
  frameTimer->setInterval(cbReplaySpeed->isChecked() ? 107 : 200);
  DrawSoccerScene();
}

void SoccerWindow::PlayGoalBgm() {
  if (match_->SoundOn) sounds_.Effect("GOALFILEBGM", games::SoundWay::IfFree);
}

// One step of the browsing mode. A tick either ends the rest and loads the next scene, applies a
// frame, starts the rest at the ring's end, or counts a held frame. FrameHoldTicks is -1 while
// frames may move; counting up from 0 it takes seven ticks to pass 6 and return to -1.
void SoccerWindow::PastReplayTick() {
  // With no scene loaded there is nothing to step through.
  if (match_->GoalList.empty()) return;
  const int scenes = static_cast<int>(match_->GoalList.size());
  ++match_->Tick;
  if (restAfterScene_) {
    // The rest after a scene ended without a choice: the next scene.
    restAfterScene_ = false;
    // Wraps round: after scene 4 of five comes (4 + 1) % 5 = 0.
    match_->SceneIndex = (match_->SceneIndex + 1) % scenes;
    if (match_->LoadGoalReplay(match_->SceneIndex)) match_->ApplyReplayFrame(true);
    DrawSoccerScene();
    // Added rather than assigned, so a hold still waiting is lengthened and not lost.
    holdMs_ += 1100;
    return;
  }
  ReplayRing& ring = match_->Ring;
  if (ring.FrameHoldTicks == -1) {
    if (ScenePlaying) match_->ApplyReplayFrame(true);
    // Tested after the frame was applied, so the last frame is painted before the rest begins.
    if (ring.Cursor == ring.End) {
      DrawSoccerScene();
      ScenePlaying = true;
      PlayGoalBgm();
      // About 1.6 s for a choice; a click chooses at once.
      restAfterScene_ = true;
      holdMs_ += 1600;
      return;
    }
  } else if (++ring.FrameHoldTicks > 6) {
    ring.FrameHoldTicks = -1;
  }
  DrawSoccerScene();
}

// Finds the scene by the position of its rectangle in GoalListRects, the first hit winning. False
// means either a click beside the list or a scene that would not load.
bool SoccerWindow::SelectReplayScene(int x, int y) {
  int scene = -1;
  for (std::size_t i = 0; i < match_->GoalListRects.size(); ++i)
    if (match_->GoalListRects[i].Contains(x, y)) {
      scene = static_cast<int>(i);
      break;
    }
  if (scene < 0) return false;
  // Without this the next tick would treat the rest as run out and move on from the scene just
  // chosen.
  restAfterScene_ = false;
  if (!match_->LoadGoalReplay(scene)) {
    ScenePlaying = false;
    ShowNotice("リプレイデータを読み込めません。");
    return false;
  }
  match_->SceneIndex = scene;
  ScenePlaying = true;
  PlayGoalBgm();
  match_->ApplyReplayFrame(true);
  DrawSoccerScene();
  if (frameTimer->isActive()) Hold(1000);
  return true;
}

void SoccerWindow::bbtOpenGoalFileClick() {
  if (!PastReplayMode()) return;
  match_->Opening = 0;
  const bool running = frameTimer->isActive();
  // Stopped so that no tick steps the scenes while the dialog is open. It starts again below only
  // if it was running and the window is not paused.
  frameTimer->stop();
  OpenFileDialog dialog(this);
  dialog.Title = "過去リプレイの選択";
  dialog.InitialDir = replayFolder_.toStdString();
  dialog.Filter = kReplayFilter;
  dialog.DefaultExt = "pms";
  dialog.FileName = ReplayFileName;
  if (dialog.Execute()) {
    const std::string path = games::ForceExtension(dialog.FileName, "pms");
    if (FileExists(path)) {
      ReplayFileName = path;
      ReplayDisplayName = BuildReplayDisplayName(ReplayFileName, ReplaySlot);
      sounds_.Effect("CHANGE", games::SoundWay::IfFree).started;
    } else {
      ShowNotice("リプレイファイルが見つかりません。\r\n\r\n" + path);
    }
  }
  replaysStarted_ = true;
  // Also reached after a cancel, so the file in use starts again at its first scene.
  ShowScene(0);
  if (running && !paused_) frameTimer->start();
}

void SoccerWindow::udOpenGoalFileClick(int step) {
  if (!PastReplayMode()) return;
  match_->Opening = 0;
  const bool running = frameTimer->isActive();
  frameTimer->stop();
  // C++ keeps the sign of a remainder, hence the added 30: slot 0 with step -1 gives -1, then 29;
  // slot 29 with step +1 gives 0.
  const int wanted = ((ReplaySlot + step) % 30 + 30) % 30;
  const std::string found = FindRingFile(replayFolder_.toStdString(), wanted);
  // An empty slot changes nothing.
  if (!found.empty()) {
    sounds_.Effect("CHANGE", games::SoundWay::IfFree).started;
    ReplaySlot = wanted;
    ReplayFileName = found;
    ReplayDisplayName = BuildReplayDisplayName(ReplayFileName, ReplaySlot);
    replaysStarted_ = true;
    ShowScene(0);
  }
  if (running && !paused_) frameTimer->start();
}

void SoccerWindow::SceneKey(int step, bool shift) {
  if (shift) {
    if (udOpenGoalFileUp->isEnabled()) udOpenGoalFileClick(step);
    return;
  }
  const int scenes = static_cast<int>(match_->GoalList.size());
  if (scenes == 0) return;
  // The same wrap over the scenes: of five, index 0 with step -1 becomes 4.
  match_->SceneIndex = ((match_->SceneIndex + step) % scenes + scenes) % scenes;
  if (ScenePlaying) {
    // Goes through the click's path by handing in the rectangle's top left corner. This needs one
    // rectangle for each scene and a Contains that counts the left and top edges.
    const PixelRect& r = match_->GoalListRects[static_cast<std::size_t>(match_->SceneIndex)];
    SelectReplayScene(r.left, r.top);
  } else {
    DrawSoccerScene();
  }
}

}  // namespace pm::soccer
