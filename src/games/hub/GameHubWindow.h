#pragma once
// "ゲーム対決": the game hub. The league and the tournament fill the hub's
// state, show it modally and read back the result: the player changes the
// team pictures (or makes one with the picture tool), sets five options and
// plays one game or a best-of-three match. The hub is also the service that
// every game window calls: the counted draws, the sounds, the records, the
// result window, help, BGM pause and the volume keys.
#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "games/GameDraws.h"
#include "games/GameHubState.h"
#include "games/GameSounds.h"
#include "games/hub/GameWindows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pm::games {

class GameHubHost;
class GameRecordServices;
class GameResultWindow;
class TeamPictureChoiceDialog;

// Option bits of the opener: bit 0 "BGM一時停止" ... bit 4 "開始時設定表示".
enum GameOptionBit : int {
  kOptionBgmPause = 1,
  kOptionNoEffects = 2,
  kOptionNoCheers = 4,
  kOptionAuto = 8,
  kOptionOpenSettings = 16,
};

// What an opener hands to the hub.
struct GameHubRequest {
  std::string CaptionSuffix;
  std::string MatchLabel;
  std::string PlayerName;
  std::string MyPicturePath;
  std::string OpponentPicturePath;
  int OptionBits = 0;
  bool ContestGame = false;
  std::uint16_t EnabledGames = 0xFFFF;
  std::vector<QImage> imlAnime;
};

// What it reads back.
struct GameHubAnswer {
  int ResultCode = kNoGamePlayed;
  std::string ResultDigits;
  std::string MyPictureFile;  // file names without folder
  std::string OpponentPictureFile;
  std::string MyPicturePath;  // and the full paths
  std::string OpponentPicturePath;
  int OptionBits = 0;
};

// The hub's picture dialog: title, start folder, filter, the current name;
// the chosen file or nothing.
struct PictureDialogRequest {
  QString title;
  QString folder;
  QString filter;
  QString selectedFilter;
  QString defaultSuffix;
  QString fileName;
  bool teacherEditMode = false;
};
using PictureDialog = std::function<std::optional<QString>(QWidget* parent, const PictureDialogRequest&)>;
// The non-native file dialog with folder changes off and path typing only
// in teacher edit mode.
std::optional<QString> ShowPictureDialog(QWidget* parent, const PictureDialogRequest& request);

class GameHubWindow : public QDialog {
  Q_OBJECT
 public:
  explicit GameHubWindow(GameHubHost& host, DrawGenerators& generators = ProcessGenerators::Instance(),
                         QWidget* parent = nullptr);
  ~GameHubWindow() override;

  // The opener's one call: fills the hub, shows it modally, reads it back.
  GameHubAnswer Run(const GameHubRequest& request);
  // Filling and reading back apart (for openers and tests that show the hub
  // themselves).
  void Fill(const GameHubRequest& request);
  GameHubAnswer Answer() const;

  // The shared state (Hub.ResultCode, ...).
  GameHubState Hub;
  std::vector<QImage> imlAnime;

  // Services of the hub to the game windows.
  GameHubHost& Host() { return host_; }
  GameDraws& Draws() { return draws_; }
  int GameRandom(int n) { return draws_.GameRandom(n); }
  GameRecordServices& Records();
  // The game's sounds with "効果音なし" and "歓声なし" as they are now (read
  // by a game window when it is created).
  GameSounds MakeGameSounds();
  GameResultWindow& ResultWindow() { return *resultWindow_; }
  // Books a finished game and shows the result window modally; returns when
  // it has closed.
  void ReportGameResult(int code);
  void ShowGameHelp();
  void PauseBgmForGame();
  void ToggleBgmPause();
  // The hub's key handler; game windows forward Shift+F5 and Shift+F6.
  void FormKeyDown(QKeyEvent& event);
  // The open soccer or baseball window behind the result window.
  LongGameWindow* OpenLongGame() const { return openLongGame_; }
  void SetOpenLongGame(LongGameWindow* game) { openLongGame_ = game; }

  // The buttons' actions.
  void PlaySingleGame(int kind);
  void PlayBestOfThree();
  void ChooseOwnPicture();
  void ChooseOpponentPicture();
  void MakePictureWithTool();
  void CloseWithoutGame();
  void CloseResultAutomatically();
  void UpdateGameButtons();

  // The picture dialog (tests put their answer here).
  PictureDialog pictureDialog = ShowPictureDialog;
  // The picture tool; the program folder's "プレイヤー画像作成" unless set.
  QString PictureToolPath;
  // The last name the tool sent.
  std::string ReceivedFileName;
  // The games of the running best-of-three match not yet played: positions
  // in QuickGameKinds().
  std::set<int> RemainingGames;
  // Kinds played in this showing, in order (for tests and drivers).
  std::vector<int> PlayedKinds;

  // The button and the picture of a listed kind in the hub's grid.
  QPushButton* GameButton(int kind) const;
  QLabel* GamePicture(int kind) const;
  QPushButton* GameButton(GameKind kind) const { return GameButton(static_cast<int>(kind)); }
  QLabel* GamePicture(GameKind kind) const { return GamePicture(static_cast<int>(kind)); }

  QLabel* chooseGameCaption = nullptr;
  QLabel* ownTeamCaption = nullptr;
  QLabel* opponentTeamCaption = nullptr;
  QLabel* teamPicturesCaption = nullptr;
  QLineEdit* ownPictureEdit = nullptr;
  QPushButton* ownPictureButton = nullptr;
  QLineEdit* opponentPictureEdit = nullptr;
  QPushButton* opponentPictureButton = nullptr;
  QPushButton* pictureToolButton = nullptr;
  QCheckBox* bgmPauseBox = nullptr;
  QCheckBox* noEffectsBox = nullptr;
  QCheckBox* noCheersBox = nullptr;
  QCheckBox* autoPlayBox = nullptr;
  QCheckBox* openSettingsBox = nullptr;
  QLabel* pauseKeyNote = nullptr;
  QLabel* quitLosesNote = nullptr;
  QPushButton* closeButton = nullptr;
  QTimer* autoCloseTimer = nullptr;
  TeamPictureChoiceDialog* pictureChoice = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildGameGrid();
  void FormShow();
  GameModal PlayGame(int kind);
  void PlayRandomQuickGame();
  void ChooseTeamPicture(bool own);
  void ShowPictureNames();
  void KeepCheersOffWithoutEffects();

  GameHubHost& host_;
  GameDraws draws_;
  std::unique_ptr<GameResultWindow> resultWindow_;
  LongGameWindow* openLongGame_ = nullptr;
  // The grid's buttons, pictures and scenes by GameKind - 1.
  std::vector<QPushButton*> gameButtons_;
  std::vector<QLabel*> gamePictures_;
  std::vector<QImage> buttonScenes_;
  QImage stopPicture_;
};

}  // namespace pm::games
