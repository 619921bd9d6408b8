// The game's tick and its flow: the opening, the commitment of the own
// choice, the end of a play, the end rules, the side change and the end of
// the game; the set-up of each plate appearance and the computer's choices.
#include "ballgames/baseball/BaseballGame.h"

#include <cstdlib>

#include "games/GameHubState.h"
#include "games/GameResults.h"

namespace pm::baseball {

namespace {
// Compared with tickCounter, so the unit is ticks of the opening and not plays.
constexpr int kPlaysBeforeOpeningEnds = 40;
constexpr int kGameEndTicks = 45;
constexpr int kCelebrationEndTicks = 55;
}  // namespace

BaseballGame::BaseballGame(BaseballDraws& draws, pm::games::GameHubState& hub, BaseballHost& host)
    : draws_(&draws), hub_(&hub), host_(&host) {
  draws_->SetRandomBlock(100);
  // A higher rate makes the batting side in ChooseCourse pick the special cell 0 more readily late
  // in the game.
  mishapRate = G(3) + 2;
}

void BaseballGame::Sound(std::string_view name) {
  if (soundEffectsOn) host_->PlaySound(name);
}

void BaseballGame::Cheer() {
  if (cheersOn) host_->PlaySound("KANSEI");
}

void BaseballGame::ResetState() {
  // In the score table -2 marks a half not begun and -1 one under way; zero and above are runs.
  for (auto& c : cells) c = {-2, -2};
  cells[0][0] = -1;
  runs = hits = errors = {0, 0};
  extraInnings.clear();
  // The second team starts at -1 because NextPlateAppearance raises the counter after the sides
  // have changed, which brings its first batter to 0.
  batterCounter = {0, -1};
  winner = 255;
  endPlayCountdown = endGameCountdown = -1;
  outs = 0;
  outMarks.clear();
  inning = 0;
  batting = 0;
  fielding = 1;
  bases = {false, false, false};
  tagUpFlags = {0, 0};
  celebration = false;
  opening = true;
  tickCounter = 0;
  records = {};
  records[0].everyInning = records[1].everyInning = 1;
  batterAtBats = {};
  batterHits = {};
  hitsThisHalf = 0;
  lastPlayFoul = false;
  finished = false;
  finalEntryMade = false;
  runnerSprites = {0, 0, 0};
}

// The order matters: the powers must exist before SetUpAtBat reads the batter's power, and
// ApplyStartInning is accepted only while the opening flag set by ResetState holds.
void BaseballGame::Start(int item, bool automaticPlay) {
  automatic = automaticPlay;
  ResetState();
  RollBatterPowers();
  Sound("OPENING");
  SetUpAtBat();
  UpdateBattingRecord(true);
  hub_->ResultDigits = BuildResultDigits(1);
  ApplyStartInning(item);
}

// The starting inning can be changed only during the opening. An item outside the list falls back
// to the first one.
bool BaseballGame::ApplyStartInning(int item) {
  if (!opening) return false;
  if (item < 0 || item >= static_cast<int>(kStartInnings.size())) item = 0;
  startItem = item;
  inning = kStartInnings[item];
  // Skipped innings show 0 for both teams; starting at index 6 fills columns 0 .. 5. The index
  // must stay below 10, the number of columns.
  for (int c = 0; c < 10; ++c) cells[c] = c < inning ? std::array<int, 2>{0, 0} : std::array<int, 2>{-2, -2};
  cells[inning][0] = -1;
  lateStart = item == kLateStartItem;
  hub_->OptionIndex = static_cast<std::uint8_t>(item);
  return true;
}

void BaseballGame::SetAutomatic(bool on) {
  automatic = on;
  if (on) {
    // Choices for team 1 are made at once, so that a plate appearance waiting for the player goes
    // on.
    if (batting == 1) tagUpFlags[1] = ChooseTagUp(1);
    pendingChoice = static_cast<std::uint8_t>(ChooseCourse(1));
  } else {
    BaseballActor& pitcher = actors[kPitcher];
    bool windUpBegun = pitcher.action == acPitching && pitcher.counter > 10;
    if (ball.holder == kPitcher && swingStep < 3 && !windUpBegun) {
      // The player chooses now; a pitch not yet wound up waits for him.
      ownChoice = pendingChoice = computerChoice = kUnsetCell;
      gridPhase = 0;
      if (pitcher.action == acPitching) {
        pitcher.action = acNone;
        pitcher.counter = 0;
      }
    }
  }
  // A value of 0 is not raised again here, so a game that was played automatically for a while no
  // longer counts as manual.
  if (hub_->ManualPlay != 0) hub_->ManualPlay = on ? 0 : 1;
}

void BaseballGame::ChoosePendingCell(int cell) {
  // The first choice stands until it is used up; later ones are ignored, as are cells outside 0 ..
  // 9.
  if (automatic || pendingChoice != kUnsetCell || cell < 0 || cell > 9) return;
  pendingChoice = static_cast<std::uint8_t>(cell);
  gridPhase = 1;
}

void BaseballGame::ToggleTagUp() { tagUpFlags[1] = tagUpFlags[1] ? 0 : 1; }

// --- The tick ---

void BaseballGame::Step() {
  if (finished) return;
  if (opening) {
    StepOpening();
    return;
  }
  ++tickCounter;
  ++playTick;
  // The actors act before the ball, so their catch tests see the ball where the previous tick left
  // it. SortChasers then uses the distances they have just stored, and RunFlow judges the finished
  // tick.
  int count = celebration ? kActorCount : 13;
  for (int i = 0; i < count; ++i) StepActor(i);
  StepBall();
  SortChasers();
  RunFlow();
  if (!finished) CommitOwnChoice();
}

void BaseballGame::StepOpening() {
  // An open start list holds the opening for as long as it stays open, because the inning may
  // still change.
  if (tickCounter < kPlaysBeforeOpeningEnds || startListOpen) {
    ++tickCounter;
    return;
  }
  opening = false;
  // Written only now, since the mode and the starting inning can change up to the end of the
  // opening.
  hub_->ManualPlay = automatic ? 0 : 1;
  hub_->OptionIndex = static_cast<std::uint8_t>(startItem);
  if (hub_->ContestGame) {
    host_->RecordPlayStart(4, pm::games::ContestStartTag(7, startItem, hub_->ManualPlay));
  }
}

// Starts the pitch once a choice is there. The counter normally begins at 3 and lets it through at
// once; after ChooseTagUp has set it to 0, the choice waits until the third tick.
void BaseballGame::CommitOwnChoice() {
  if (ownChoice != kUnsetCell || endGameCountdown != -1) return;
  ++commitCounter;
  if (commitCounter > 2 && pendingChoice != kUnsetCell) {
    ownChoice = pendingChoice;
    actors[kPitcher].action = acPitching;
    actors[kPitcher].counter = 0;
  }
}

// Orders the first 13 actors by distance and keeps the nearest three, which StepNone reads in the
// next tick.
void BaseballGame::SortChasers() {
  std::array<int, 13> order{};
  for (int i = 0; i < 13; ++i) order[i] = i;
  for (int i = 0; i < 13; ++i)
    for (int j = i + 1; j < 13; ++j)
      if (actors[order[j]].ballDistance < actors[order[i]].ballDistance) std::swap(order[i], order[j]);
  chasers = {order[0], order[1], order[2]};
}

// --- The end of a play and of the game ---

bool BaseballGame::PlayFinished() const {
  // Before swing step 7 nothing can end the play, whatever the done flags say.
  if (swingStep < 7) return false;
  int first = plan.first;
  const BaseballActor& r = actors[first];
  // With no throw planned, first is 0 and the done flag of actor 0 stands for the end of the play.
  // Otherwise the planned receiver must be done and have the ball.
  if (r.done && (first == 0 || ball.holder == first)) return true;
  if (ball.kind == bkHomeRun && foul == 0 && !(fenceCatcher >= 0 && fenceCatchSucceeds)) return true;
  if (ball.holder == kBallThrown && ball.position.x >= ball.limits.right &&
      ball.position.y >= ball.limits.bottom)
    return true;
  return false;
}

bool BaseballGame::BatterHasFinished() const {
  // The pause before the next batter starts only when the batter has arrived. On a home run
  // nothing else counts; otherwise a finished tag-up runner will do as well.
  if (actors[kBatter].done) return true;
  if (homeRunUnderWay) return false;
  for (int r = 0; r < 2; ++r)
    if ((tagUpState[r] == 2 || tagUpState[r] == 3) && actors[r == 0 ? kRunnerThird : kRunnerSecond].done)
      return true;
  return false;
}

// Books the outs that the play did not book on the way. A tag-up means that the fly was caught,
// which is one out even if the verdict now says safe; state 3 adds the runner's own out, so from
// none out the side has two.
void BaseballGame::FinishPlay() {
  if (foul == 0) {
    bool tagUpOut = tagUpState[0] == 2 || tagUpState[0] == 3 || tagUpState[1] == 2 || tagUpState[1] == 3;
    bool sacrifice = ball.kind == bkBunt && buntKind != 1;
    if (verdict == bvOut || verdict == bvStrikeout || tagUpOut || sacrifice) AddOut();
    if (tagUpState[0] == 3) AddOut();
  }
  // Keeps RunFlow from booking the same play again while it waits for the runners.
  endProcessed = true;
}

void BaseballGame::AddOut() {
  // The limit keeps a double or triple play from going past three.
  if (outs < 3) ++outs;
}

int BaseballGame::NextPlateAppearanceCount() const {
  if (foul == 1 || foul == 2) return 18;
  if (foul == 5 || foul == 6) return 30;
  if (foul == 3 || foul == 4) return 36;
  if (foul == 7) return 12;
  if (runScored) return 22;
  return 12;
}

// Leads each play through its stages: wait for its end, book it, check for the end of the game,
// let the runners finish, pause, set up the next batter. A countdown of -1 means that it is not
// running.
void BaseballGame::RunFlow() {
  if (endGameCountdown == -1) {
    if (endPlayCountdown == -1) {
      if (!endProcessed) {
        if (PlayFinished()) FinishPlay();
        return;
      }
      if (CheckGameEnd()) return;
      bool corner = ball.holder == kBallThrown && ball.position.x >= ball.limits.right &&
                    ball.position.y >= ball.limits.bottom;
      // A ball that has left the picture needs no full pause. Starting at 30, the next tick
      // already passes a limit of 12, while a foul with limit 36 still takes six ticks.
      if (corner)
        endPlayCountdown = 30;
      else if (BatterHasFinished())
        endPlayCountdown = 0;
      return;
    }
    ++endPlayCountdown;
    if (endPlayCountdown >= NextPlateAppearanceCount() || endPlayCountdown >= 36) NextPlateAppearance();
    return;
  }
  // This part runs in one tick only, since the countdown is raised right below.
  if (endGameCountdown == 0) {
    if (!finalEntryMade) {
      if (onPlateAppearanceEnd) onPlateAppearanceEnd(*this);
      UpdateBattingRecord(false);
      // CloseEarly checks this flag, so the last plate appearance is not recorded twice.
      finalEntryMade = true;
    }
    Cheer();
    if (winner == fielding) {
      for (int i = 0; i <= kRightFielder; ++i) {
        BaseballActor& a = actors[i];
        int pick = G(2);
        if (a.sprite >= 0) a.sprite = (a.sprite & ~1) + pick;
        UpdateActorFacing(i);
      }
      BaseballActor& c = actors[kCatcher];
      c.target = places[plHomePlate];
      // StepNone leaves speeds alone once the countdown runs, so he really walks to the plate.
      c.speed = 3;
      c.standing = false;
      c.action = acNone;
    } else {
      for (int i = kBatter; i < kActorCount; ++i) {
        BaseballActor& a = actors[i];
        if (a.sprite < 0) continue;
        a.sprite = (a.sprite & ~1) + G(2);
        UpdateActorFacing(i);
      }
    }
  }
  ++endGameCountdown;
  if (endGameCountdown >= (celebration ? kCelebrationEndTicks : kGameEndTicks)) {
    finished = true;
    hub_->ResultDigits = BuildResultDigits(1);
    hub_->ResultCode = ResultCode();
    host_->ReportGameResult(hub_->ResultCode);
  }
}

void BaseballGame::CloseEarly() {
  if (finished) return;
  finished = true;
  if (!finalEntryMade) {
    UpdateBattingRecord(false);
    finalEntryMade = true;
  }
  // Leaving early without a win forfeits the every-inning mark, and this must happen before the
  // digits are built from the records.
  if (winner != 1) records[1].everyInning = 0;
  hub_->ResultDigits = BuildResultDigits(1);
  hub_->ResultCode = ResultCode();
  host_->ReportGameResult(hub_->ResultCode);
}

int BaseballGame::ResultCode() const {
  // Only a win of team 1 gives the winning code; a game without a winner gives the same code as a
  // loss.
  return pm::games::GameModeBits(*hub_) + (winner == 1 ? 0x2007 : 0x1007);
}

bool BaseballGame::CheckGameEnd() {
  if (outs < 3 || winner != 255) return false;
  int col = CurrentCellColumn();
  // The home side leads after the top of the ninth, index 8, so its own half is not played and is
  // entered as 0.
  if (batting == 0 && inning == 8 && runs[1] > runs[0]) {
    if (cells[col][0] == -1) cells[col][0] = 0;
    if (cells[col][1] < 0) cells[col][1] = 0;
    EndGameNow(1);
    return true;
  }
  // Here the visitors win after a completed last half. A lead gained by the home side in that half
  // is handled by ReachHome, and a tie lets the game go on.
  if (batting == 1 && inning >= 8 && runs[0] > runs[1]) {
    if (cells[col][1] == -1) cells[col][1] = 0;
    EndGameNow(0);
    return true;
  }
  return false;
}

void BaseballGame::EndGameNow(int winnerTeam) {
  // The first decision stands; later calls change neither the winner nor the countdown.
  if (winner != 255) return;
  winner = static_cast<std::uint8_t>(winnerTeam);
  endGameCountdown = 0;
}

void BaseballGame::NextPlateAppearance() {
  // The callback and the record come first, because they belong to the play that just ended and
  // everything after this overwrites its state.
  if (onPlateAppearanceEnd) onPlateAppearanceEnd(*this);
  UpdateBattingRecord(false);
  bool wasFoul = foul != 0;
  if (wasFoul) {
    // The runners go back to the bases they stood on; the same batter bats
    // again.
  } else if (outs >= 3) {
    ChangeSides();
  } else {
    outMarks.clear();
    for (int i = 0; i < outs; ++i) outMarks += "●";
    int frames = TeamFrameCount(batting);
    // A base counts as occupied if its flag allows it and a visible runner, the batter included,
    // has come to rest there. His picture is kept as the unmirrored first frame of its pair, so he
    // looks the same after the set-up.
    for (int b = 0; b < 3; ++b) {
      bool occupied = false;
      if (baseFlags[b]) {
        for (int r = kBatter; r <= kRunnerThird; ++r) {
          const BaseballActor& a = actors[r];
          if (a.basesToGo != kNotOnField && a.baseReached == b + 1 && a.action == acNone && a.sprite >= 0) {
            occupied = true;
            runnerSprites[b] = (a.sprite % frames) & ~1;
            break;
          }
        }
      }
      bases[b] = occupied;
    }
  }
  // Comes after ChangeSides, so it picks the next batter of the team that bats now. A foul leaves
  // the same man at bat.
  if (!wasFoul) ++batterCounter[batting];
  lastPlayFoul = wasFoul;
  // A celebration that did not end the game (the runs fell short) is over.
  celebration = false;
  SetUpAtBat();
}

void BaseballGame::ChangeSides() {
  outs = 0;
  outMarks.clear();
  int col = CurrentCellColumn();
  // A half that ended without a run still has its marker and becomes 0.
  if (cells[col][batting] == -1) cells[col][batting] = 0;
  bases = {false, false, false};
  if (batting == 1) {
    ++inning;
    batting = 0;
    fielding = 1;
    RollBatterPowers();
    // After ten innings the columns are full; they are stored in extraInnings and the table starts
    // empty.
    if (inning % 10 == 0) {
      for (const auto& c : cells) extraInnings.push_back(c);
      for (auto& c : cells) c = {-2, -2};
    }
  } else {
    batting = 1;
    fielding = 0;
  }
  // The inning may have gone up, so the column has to be looked up again before the new half is
  // marked as under way.
  col = CurrentCellColumn();
  if (cells[col][batting] == -2) cells[col][batting] = -1;
  hitsThisHalf = 0;
  // Repeated until the sound device takes it; without a device the host
  // answers at once that it counts as played.
  if (soundEffectsOn)
    while (!host_->PlaySound("CHANGE")) {
    }
}

// --- The set-up of a plate appearance and the computer's choices ---

void BaseballGame::RollBatterPowers() {
  // One of the two formulas can give a very weak batter, the other adds 4: a G(7) of 2 becomes
  // power 6.
  for (int t = 0; t < 2; ++t)
    for (int j = 0; j < 9; ++j) powers[t][j] = G(5) == 4 ? G(11) : G(7) + 4;
}

PixelPoint BaseballGame::HeldBallPoint(int actor) const {
  const BaseballActor& a = actors[actor];
  const PictureOffsets& o = offsets[a.team];
  // The mask keeps the index within the four hand offsets.
  return Add(a.position, o.ball[a.frame & 3]);
}

// Rebuilds all that belongs to one plate appearance from what carries over: score, outs, occupied
// bases, runner pictures and the batter counters. After a foul the batter's power carries over
// too.
void BaseballGame::SetUpAtBat() {
  hands = ComputeHandPoints(offsets[fielding], offsets[batting]);
  const FieldPlaces& defaults = DefaultFieldPlaces();
  // A play may have moved these two places, and the fielders are positioned from them below.
  places[plCatcher] = defaults[plCatcher];
  places[plCentreFielder] = defaults[plCentreFielder];
  centreFielderMoved = false;
  holdBallAway = false;
  fenceWait = 0;
  flyCameDown = false;
  baseBits = 0;
  int batPairs = PairCount(batting);
  // Adding the pair count before the second remainder keeps the index from going negative: -1 with
  // 9 pairs gives 8.
  int batterPair = ((batterCounter[batting] % batPairs) + batPairs) % batPairs;

  for (int i = 0; i < kActorCount; ++i) actors[i] = BaseballActor{};
  int fieldPairs = PairCount(fielding);
  for (int i = 0; i <= kRightFielder; ++i) {
    BaseballActor& a = actors[i];
    a.team = fielding;
    a.position = a.target = places[i];
    a.place = i;
    a.sprite = (i % fieldPairs) * 2;
    a.action = acNone;
    a.facing = Bearing(a.position, places[plHomePlate]);
  }
  BaseballActor& batter = actors[kBatter];
  batter.team = batting;
  batter.position = batter.target = places[plBattersBox];
  batter.action = acBatting;
  batter.place = plRunnerFirst;
  batter.heading = Bearing(batter.position, places[plRunnerFirst]);
  batter.sprite = batterPair * 2;
  batter.facing = Bearing(batter.position, places[plPitcher]);
  std::vector<int> pairsInUse{batterPair};
  for (int b = 0; b < 3; ++b) {
    BaseballActor& r = actors[kRunnerFirst + b];
    r.team = batting;
    if (bases[b]) {
      r.position = r.target = places[plRunnerFirst + b];
      r.place = plRunnerFirst + b;
      r.baseReached = static_cast<std::uint8_t>(b + 1);
      r.basesToGo = 0;
      r.sprite = runnerSprites[b];
      // The upper bits name the occupied bases and the lower ones count them. First and third give
      // 17 + 65 = 82, or 0x52.
      baseBits = static_cast<std::uint8_t>(baseBits + (16 << b) + 1);
      pairsInUse.push_back(runnerSprites[b] / 2);
    } else {
      r.position = r.target = places[plCatcher];
      r.sprite = -1;
      r.basesToGo = kNotOnField;
    }
  }
  int nextPair = 0;
  for (int w = 0; w < 5; ++w) {
    BaseballActor& a = actors[kFirstWaiting + w];
    a.team = batting;
    a.position = a.target = Add(places[plCatcher], -150, 0);
    a.sprite = -1;
    int pair = nextPair % batPairs;
    // Looks for a picture that neither the batter nor a runner wears. With 9 pairs and only pair 1
    // in use, the five get pairs 0, 2, 3, 4 and 5. The limit on tries ends the search when every
    // pair is taken.
    for (int tries = 0; tries < batPairs; ++tries) {
      bool inUse = false;
      for (int p : pairsInUse) inUse = inUse || p == pair;
      if (!inUse) break;
      pair = ++nextPair % batPairs;
    }
    waitingPairs[w] = pair * 2;
    ++nextPair;
  }
  // Sets each actor's frame, which HeldBallPoint needs for the pitcher's hand below.
  for (int i = 0; i < kActorCount; ++i) {
    UpdateActorFacing(i);
    UpdateBoxes(i, actors[i]);
  }

  ball = BaseballBall{};
  ball.position = HeldBallPoint(kPitcher);
  ball.target = ball.position;
  ball.holder = kPitcher;
  ball.receiver = kCatcher;
  ballStart = ball.position;
  batImage = 0;
  batPoint = Add(batter.position, hands.bat[0]);
  swingStep = 0;

  plates = {};
  playTick = 0;
  plan = {};
  chaseMask = 0;
  divingFielder = -1;
  fenceCatcher = -1;
  fencePoint = -1;
  fenceCatchSucceeds = false;
  homeRunPoint = -1;

  // After a foul the same batter keeps his power, including a raise already given. Otherwise a
  // weak batter of the trailing side gets a little more from the fifth inning on: 5 with a G(2) of
  // 1 becomes 7.
  if (!lastPlayFoul) {
    currentPower = powers[batting][BatterIndex(batting)];
    if (inning > 3 && currentPower < 6 && runs[batting] < runs[fielding]) {
      currentPower += G(2) + 1;
      if (currentPower > 10) currentPower = 10;
    }
  }

  homeRunUnderWay = false;
  foul = 0;
  foulPoint = {-1, -1};
  errorPending = false;
  walk = false;
  buntKind = 0;
  tagUpState = {0, 0};
  runScored = false;
  basesToAdvance = 1;
  baseFlags = {true, true, true};
  hitMayCount = runsMayCount = runCredited = true;
  heldBackRunDone = false;
  goodThrow = true;
  relay = false;
  sprint = true;
  walkOff = false;
  ballDead = false;
  cheerAllowed = true;
  pendingCheer = false;
  verdict = bvOut;
  endProcessed = false;
  endPlayCountdown = -1;
  batterRunning = false;
  gridPhase = 0;
  computerChoice = ownChoice = kUnsetCell;
  // Has to come before the choices below, because ChooseTagUp may set the counter back to 0.
  commitCounter = 3;

  if (automatic) {
    if (batting == 1) tagUpFlags[1] = ChooseTagUp(1);
    pendingChoice = static_cast<std::uint8_t>(ChooseCourse(1));
  } else {
    pendingChoice = kUnsetCell;
  }
  if (batting == 0) tagUpFlags[0] = ChooseTagUp(0);
}

// Picks a cell 1 .. 9, or the special cell 0 when the situation speaks for it. The batting side
// weighs a weak batter followed by a strong one, the fielding side the reverse.
int BaseballGame::ChooseCourse(int team) {
  bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  int next = powers[batting][(BatterIndex(batting) + 1) % 9];
  if (team == batting) {
    int difference = std::abs(runs[0] - runs[1]);
    bool empty = !r1 && !r2 && !r3;
    if (outs == 2 || empty || difference > 1 || inning < 3 || (outs == 1 && r1 && !r2 && !r3))
      return draws_->Random(9) + 1;
    if (next < currentPower) return draws_->Random(9) + 1;
    int lateInning = 8 + (lateStart ? 1 : 0);
    // Only a batter of power 4 or less with one above 7 behind him gets this far. A late start
    // moves the threshold one inning back.
    if (inning >= lateInning && G(10) <= mishapRate + 3 && currentPower <= 4 && next > 7) {
      if (outs == 0 && r2 && G(14) >= currentPower) return 0;
      if (outs == 0 && r1 && G(8) >= currentPower) return 0;
      if (outs < 2 && r3 && G(12) >= currentPower) return 0;
    }
    return draws_->Random(10);
  }
  // The special cell is chosen only if the next batter is weaker, and below only with first base
  // empty.
  bool f = next >= currentPower;
  bool intentional = false;
  if (r2 && r3 && !r1) {
    if (outs == 0)
      intentional = currentPower >= G(25) && !f;
    else if (outs == 1)
      intentional = currentPower >= G(20) && !f;
  } else if (r3 && !r1 && !r2) {
    if (outs == 0)
      intentional = currentPower >= G(40) && !f;
    else if (outs == 1)
      intentional = currentPower >= G(50) && !f;
  }
  if (intentional) return 0;
  return draws_->Random(9) + 1;
}

std::uint8_t BaseballGame::ChooseTagUp(int team) {
  std::uint8_t result = 0;
  bool r1 = bases[0], r2 = bases[1], r3 = bases[2];
  // A tag-up needs a runner on third, and with two outs the catch would already end the half.
  if (outs < 2 && r3) {
    bool yes = true;
    if (r2) {
      if (outs == 0)
        yes = G(3) == 0;
      else
        yes = G(4) == 0;
    } else if (r1) {
      if (outs == 0)
        yes = G(2) == 0;
      else
        yes = G(3) == 0;
    }
    if (yes) {
      // The wider the gap in runs, the larger the argument: a tie asks G(1), a gap of four asks
      // G(5).
      int d = std::abs(runs[0] - runs[1]);
      yes = G(d + 1) == 0;
    }
    result = yes ? 1 : 0;
  }
  // Compared with the old flag before the caller stores the new one. A change restarts the
  // counter, so CommitOwnChoice holds the pitch for a moment.
  if (team == 1) commitCounter = result != tagUpFlags[1] ? 0 : 3;
  return result;
}

std::string FormatGameClock(long long milliseconds, int step) {
  // Keeps the remainder below from dividing by zero.
  if (step < 1) step = 1;
  long long seconds = milliseconds / 1000;
  // Hours are dropped, so the clock starts again at 00:00 after 60 minutes. Seconds are rounded
  // down to the step: 754000 ms with step 10 gives 12:30.
  int minutes = static_cast<int>((seconds / 60) % 60);
  int secs = static_cast<int>(seconds % 60);
  secs -= secs % step;
  char text[16];
  std::snprintf(text, sizeof text, "%.2d:%.2d", minutes, secs);
  return text;
}

}  // namespace pm::baseball
