#pragma once
// The hub's state shared with the games. The hub window owns it and resets it
// each time it is shown; openers (league, tournament) fill their fields
// before showing the hub, the game windows read and write theirs, and the
// result window and the record keeper read the result.
#include <cstdint>
#include <string>

namespace pm::games {

// Value of ResultCode when no game was played (set on every showing of the
// hub and by its close button).
inline constexpr int kNoGamePlayed = 2;
// Value of ResultCode while a best-of-three match goes on.
inline constexpr int kMatchGoesOn = 0;

struct GameHubState {
  // "リーグ戦" or "トーナメント戦"; every game caption begins with it.
  std::string MatchLabel;
  std::string PlayerName;
  // Full paths of the own and the opponent team picture sheets.
  std::string MyPicturePath;
  std::string OpponentPicturePath;
  std::string SamplePicturePath;
  // The folder "画像と音声" of the program folder, with a trailing separator.
  std::string GamePictureFolder;
  // Put behind "ゲーム対決" in the hub caption.
  std::string CaptionSuffix;

  // GameKind of the game chosen (9 during best of three); 0 before a choice.
  int CurrentKind = 0;
  // 1 for a single game, 3 for best of three.
  int GameCount = 1;
  int Wins = 0;
  int Losses = 0;
  bool MatchDecided = false;
  // 1 while the game has been played by hand throughout.
  std::uint8_t ManualPlay = 1;
  // The game's main option, 0-7.
  std::uint8_t OptionIndex = 0;
  // The game counts for the nationwide contest.
  bool ContestGame = false;

  // B of GameRandom: set by each game window when it is created.
  int RandomBlock = 0;
  // Draws made by GameRandom since the program started; never reset.
  std::uint64_t DrawCount = 0;

  // Bits of the game table that enable the hub's buttons.
  std::uint16_t EnabledGames = 0xFFFF;

  // A GameResultCode, kNoGamePlayed or kMatchGoesOn.
  int ResultCode = kNoGamePlayed;
  // GameResultDigits of the last finished game.
  std::string ResultDigits;

  // The resets of each showing of the hub; DrawCount, RandomBlock and what
  // the opener filled stay.
  void ResetForShowing() {
    CurrentKind = 0;
    GameCount = 1;
    Wins = 0;
    Losses = 0;
    MatchDecided = false;
    ManualPlay = 1;
    OptionIndex = 0;
    ResultCode = kNoGamePlayed;
    ResultDigits.clear();
  }
};

// 0x0800 when ManualPlay is 0, plus OptionIndex x 256.
int GameModeBits(const GameHubState& hub);

}  // namespace pm::games
