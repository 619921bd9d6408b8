#pragma once
// The tournament's bracket picture: the eight seats and seven brackets, the
// winners' paths in red, the result animation (places, sparkles, rays, flag,
// crown and medals) and the rules picture. The flag, crown and medals are
// drawn by the program.
#include <QColor>
#include <QImage>
#include <QPoint>
#include <array>
#include <functional>
#include <string>

#include "league/tournament/Tournament.h"

namespace pm {

// The picture's size (TournamentBitmap and imTm's picture).
inline constexpr int kBracketWidth = 480;
inline constexpr int kBracketHeight = 250;

// The 30 fixed points of the bracket.
const std::array<QPoint, 30>& BracketPoints();

// The program's own pictures: the flag before (0) and after the final (1),
// the crown, the medals of places 1-3 (0 gold, 1 silver, 2 bronze).
QImage TournamentFlag(int index);
QImage TournamentCrown();
QImage TournamentMedal(int index);

struct BracketStyle {
  std::string fontName;
  QColor background = Qt::white;  // the records text's colour
};

// The empty bracket with the seats' names and flag 0.
void DrawEmptyBracket(QImage& bitmap, const TournamentState& t, const BracketStyle& style);
// DrawBracketWinners: the paths of the winners of `round` among seats
// first..last in `colour` and `width`; round 1 writes the names again and
// the blue note, round 3 takes the note away.
void DrawBracketWinners(QImage& bitmap, const TournamentState& t, int round, int first, const QColor& colour,
                        int width, int last, const BracketStyle& style);
// DrawTournamentRules on `picture` (its size kept).
void DrawTournamentRules(QImage& picture, const BracketStyle& style);
// The picture after the final: cleared with the background, the framed
// title "今回のトーナメント結果".
void DrawResultTitle(QImage& picture, const BracketStyle& style);

// One step of tmTm (0-4): places 1-3 written on `shown`, a pause, then
// the finished bracket on `bitmap` with sparkles, rays, flag, crown and
// medals, copied into `shown`. True when the animation is over.
bool TournamentAnimationStep(QImage& shown, QImage& bitmap, const TournamentState& t, int step,
                             const BracketStyle& style, const std::function<int(int)>& draw);

}  // namespace pm
