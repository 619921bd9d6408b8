#pragma once
// A league duel: the league button's refusals, the cost, the game hub and
// its answer, and the booking of the result together with the computer
// players' own league games; the league rules picture.
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "games/hub/GameHubWindow.h"
#include "league/LeagueFiles.h"

namespace pm {

using DrawBelow = std::function<int(int n)>;

// Books one finished duel of the current player (0x2000 of the result code
// is a win) and lets the computer players play theirs: `pcs` is the number
// of active PCs of the league list, `draw` the simple generator. Nothing
// when `ownLineShown` is set and the league file has gone (the season was
// closed meanwhile), or when the file cannot be locked. True when written.
bool RecordLeagueResult(const RestTimeState& s, const LeagueSettings& cfg, int resultCode, int pcs,
                        const DrawBelow& draw, bool ownLineShown);

// What the league button works on.
struct LeagueDuelContext {
  RestTimeState* state = nullptr;  // the player's points: fruits[16].Count
  LeagueSettings cfg;
  int duelsToday = 0;               // DuelsToday
  int gameOptions = 0;              // GameOptions: the hub's five boxes
  std::string myPictureFile;        // MyPictureFile
  std::string opponentPictureFile;  // OpponentPictureFile
  std::string picturesFolder;       // "画像と音声/" (with the slash)
  bool contestGame = false;
  bool ownLineShown = false;  // OwnLineShown of the league file
  std::vector<QImage> imlAnime;
  // The hub shown modally (the one-call opener); tests script it.
  std::function<games::GameHubAnswer(const games::GameHubRequest&)> openHub;
  // RegisterConnectedPC(4); 1 without it.
  std::function<int()> connectedPCs;
  DrawBelow draw;
  // tmMap stopped and the guide told before the hub; the opposite after.
  std::function<void()> beforeHub;
  std::function<void()> afterHub;
};

struct LeagueDuelOutcome {
  std::string refusal;  // the box text when the duel was refused
  games::GameHubRequest request;
  int resultCode = -1;  // the hub's answer (-1: the hub was not opened)
  bool booked = false;
};

// MainWindow.bbLgGameClick without the window: refusals (their boxes shown),
// the cost taken and saved, the hub, the values taken back, the refund on
// 2, else the booking and DuelsToday + 1.
LeagueDuelOutcome PlayLeagueDuel(LeagueDuelContext& c);

// The hub's fields of a duel (the tournament changes a few): the match
// label, the player, the two picture paths, the five option boxes, the
// contest flag, the enabled games and the animation pictures.
games::GameHubRequest MakeDuelHubRequest(const LeagueDuelContext& c);
// The picture file names and the option boxes taken back from the hub.
void TakeHubAnswerBack(LeagueDuelContext& c, const games::GameHubAnswer& a);

// The league rules picture on `picture` (its size kept): the framed title,
// how to play and the final-rank conditions.
void DrawLeagueRules(QImage& picture, const std::string& fontName, std::uint32_t background,
                     int minimumGames);

}  // namespace pm
