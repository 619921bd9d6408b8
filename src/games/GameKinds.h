#pragma once
// The games, each described once: the stored kind number, its names and
// captions, the hub button, the enabled bit, how the hub hands it its
// window, its columns in the league table and how the driver plays and
// shoots it. The hub's grid, the play routines' table, the enabled bits,
// best of three, the league table and the contest log are all made from
// this list; docs/ARCHITECTURE.md ("Adding a game") lists what else a new
// game touches.
#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace pm::games {

// The number of a game, as stored in result codes, record files and
// contest tags.
enum class GameKind : int {
  None = 0,
  PK = 1,
  HideAndSeek = 2,
  FootRace = 3,
  Golf = 4,
  TargetKick = 5,
  Hurdles = 6,
  BaseBall = 7,
  Soccer = 8,
  BestOfThree = 9,
};

// How the hub shows a game's window: the caption suffix after the match
// label and how the automatic play box and the open-settings box are handed
// over. A kind without a window of its own (best of three) has an empty
// suffix.
struct PlayRoutineInfo {
  std::string_view captionSuffix;
  int optionItem;      // -1: no preset item
  bool autoBox;        // the game has its own "自動進行" box set from cbAuto
  bool readsBackAuto;  // cbAuto := the game's choice afterwards
  bool openSettings;   // the game takes the open-settings flag
  bool autoRule;       // ... off in an automatic match (GameCount > 1)
};

// A kind's page of the league table: its setting items (the first naming
// them; "" none), the statistics titles ("#" splits a title) and what is
// written after each statistics value.
struct GameTableColumns {
  const char* settings;
  const char* titles;
  const char* suffixes;
};

struct GameKindInfo {
  int kind;
  std::string_view name;     // GameKindNames: records, contest log, league table
  std::string_view window;   // the game window's object name
  std::string_view button;   // the hub button's object name
  std::string_view picture;  // the hub picture's object name (GameButtonPicture draws it)
  std::string_view caption;  // the hub button's caption
  std::string_view hint;     // the hub button's tool tip
  int hubPlace;              // place in the hub's grid, row by row, three a row
  int enabledBit;            // bit of EnabledGames
  int randomBlock;           // B of GameRandom (0: that of each game)
  bool quick;                // a quick game: drawn for best of three
  PlayRoutineInfo play;
  GameTableColumns table;
  std::string_view command;  // `pelmora-dev game COMMAND` plays it ("" none)
  std::string_view shot;     // `pelmora-dev shot CLASS`: the window's class ("" none)
};

// The list, by GameKind - 1.
inline constexpr std::array<GameKindInfo, 9> kGameKinds{{
    {
        .kind = 1,
        .name = "ＰＫ",
        .window = "TFormPK",
        .button = "bbPK",
        .picture = "imPK",
        .caption = "ＰＫ戦",
        .hint = "ＰＫ … ゴール内をクリックして，ボールやキーパーの方向を決めます。",
        .hubPlace = 0,
        .enabledBit = 0,
        .randomBlock = 30,
        .quick = true,
        .play = {.captionSuffix = " ＰＫ対決",
                 .optionItem = -1,
                 .autoBox = false,
                 .readsBackAuto = false,
                 .openSettings = false,
                 .autoRule = false},
        .table = {.settings = "",
                  .titles = "得点,得失差,シュート#成功率,セーブ率",
                  .suffixes = " 点, 点, %, %"},
        .command = "pk",
        .shot = "PenaltyKickWindow",
    },
    {
        .kind = 2,
        .name = "かくれんぼ",
        .window = "TFormKakure",
        .button = "bbKakure",
        .picture = "imKakure",
        .caption = "かくれんぼ",
        .hint = "かくれんぼ … かくれ場所をクリックして，選手のかくれる場所を決めます。",
        .hubPlace = 1,
        .enabledBit = 4,
        .randomBlock = 50,
        .quick = true,
        .play = {.captionSuffix = " かくれんぼ対決",
                 .optionItem = -1,
                 .autoBox = false,
                 .readsBackAuto = false,
                 .openSettings = false,
                 .autoRule = false},
        .table = {.settings = "",
                  .titles = "平均#ラウンド数,勝ち試合の#平均ラウンド数,セーフ率,ワープ率,平均#アクション",
                  .suffixes = " R, R, %, %,"},
        .command = "kakure",
        .shot = "HideAndSeekWindow",
    },
    {
        .kind = 3,
        .name = "かけっこ",
        .window = "TFormRun",
        .button = "bbRun",
        .picture = "imRun",
        .caption = "かけっこ",
        .hint = "かけっこ … コース上の番号をクリックすると，ランナーがダッシュするかしないかが決まります。",
        .hubPlace = 2,
        .enabledBit = 5,
        .randomBlock = 50,
        .quick = true,
        .play = {.captionSuffix = " かけっこ対決",
                 .optionItem = 1,
                 .autoBox = false,
                 .readsBackAuto = false,
                 .openSettings = true,
                 .autoRule = true},
        .table =
            {.settings = "▼走る距離,１周,２周,３周,５周,７周,１０周",
             .titles =
                 "最高連続#ダッシュ数,１試合最多#ダッシュ数,１試合平均#ダッシュ数,ダッシュ率,オールダッシュ#達成試合数",
             .suffixes = " 連, 回, 回, %, 試合"},
        .command = "race",
        .shot = "RaceWindow",
    },
    {
        .kind = 4,
        .name = "ゴルフ",
        .window = "TFormGolf",
        .button = "bbGolf",
        .picture = "imGolf",
        .caption = "ゴルフ",
        .hint = "ゴルフ … マウスドラッグでボールを打つ方向を決めて，次に左ボタンを放してボールを打ちます。",
        .hubPlace = 3,
        .enabledBit = 3,
        .randomBlock = 50,
        .quick = true,
        .play = {.captionSuffix = " ゴルフ対決",
                 .optionItem = 1,
                 .autoBox = true,
                 .readsBackAuto = true,
                 .openSettings = true,
                 .autoRule = true},
        .table =
            {.settings = "▼ホール数,５ホール,７ホール,９ホール,１１ホール,１５ホール",
             .titles =
                 "１試合平均#勝ちホール数,１試合平均#得失ホール差,勝ちホールでの#平均パット数,１打目での#カップイン率,オール１打目カップイン#達成試合数",
             .suffixes = " 回, up, 回, %, 試合"},
        .command = "golf",
        .shot = "GolfWindow",
    },
    {
        .kind = 5,
        .name = "まと当て",
        .window = "TFormMato",
        .button = "bbMato",
        .picture = "imMato",
        .caption = "まと当て",
        .hint = "まと当て … 画面上をクリックすると，的に向かってボールをけります。",
        .hubPlace = 4,
        .enabledBit = 2,
        .randomBlock = 30,
        .quick = true,
        .play = {.captionSuffix = " まと当て対決",
                 .optionItem = 0,
                 .autoBox = true,
                 .readsBackAuto = true,
                 .openSettings = true,
                 .autoRule = true},
        .table =
            {.settings = "▼決勝点,１０点,２０点,３０点",
             .titles =
                 "１試合平均#得失点差,#命中率,大だるま#命中率,中だるま#命中率,小だるま#命中率,金だるま#命中率",
             .suffixes = " 点, %, %, %, %, %"},
        .command = "mato",
        .shot = "TargetShootingWindow",
    },
    {
        .kind = 6,
        .name = "ハードル",
        .window = "TFormHur",
        .button = "bbHur",
        .picture = "imHur",
        .caption = "ハードル",
        .hint = "ハードル … 画面上をクリックすると，ランナーがジャンプします。",
        .hubPlace = 5,
        .enabledBit = 1,
        .randomBlock = 10,
        .quick = true,
        .play = {.captionSuffix = " ハードル対決",
                 .optionItem = 2,
                 .autoBox = true,
                 .readsBackAuto = true,
                 .openSettings = true,
                 .autoRule = true},
        .table =
            {.settings = "▼ハードル数,６台,８台,１０台",
             .titles =
                 "１試合平均#○ジャンプ数,１試合平均#△ジャンプ数,１試合平均#×ジャンプ数,オール○ジャンプ#達成率",
             .suffixes = " 回, 回, 回, %"},
        .command = "hurdle",
        .shot = "HurdleWindow",
    },
    {
        .kind = 7,
        .name = "野球",
        .window = "TFormBaseBall",
        .button = "bbBaseBall",
        .picture = "imBaseBall",
        .caption = "野球",
        .hint = "野球 … コース番号をクリックすると，選手が投げたり打ったりします。",
        .hubPlace = 7,
        .enabledBit = 6,
        .randomBlock = 100,
        .quick = false,
        .play = {.captionSuffix = " 野球対決",
                 .optionItem = 2,
                 .autoBox = true,
                 .readsBackAuto = true,
                 .openSettings = true,
                 .autoRule = false},
        .table =
            {.settings = "▼イニング,１回から,３回から,５回から,７回から,８回から,９回から",
             .titles =
                 "最多#得点,１試合最多#ホームラン,打率,チャンス#打率,出塁率,防御率,コース#的中率,毎回得点#試合数,完封#試合数,ﾉｰﾋｯﾄﾉｰﾗﾝ#試合数,ﾊﾟｰﾌｪｸﾄ#試合数",
             .suffixes = " 点, 本,,,, 点, %, 試合, 試合, 試合, 試合"},
        .command = "",
        .shot = "BaseballWindow",
    },
    {
        .kind = 8,
        .name = "サッカー",
        .window = "TFormSoccer",
        .button = "bbSoccer",
        .picture = "imSoccer",
        .caption = "サッカー",
        .hint =
            "サッカー … パスしたい選手をクリックするとパス，ゴール枠をクリックするとシュートします。 ※試合時間が「過去リプレイ」のときは，ポイントの増減はありません。",
        .hubPlace = 8,
        .enabledBit = 7,
        .randomBlock = 60,
        .quick = false,
        .play = {.captionSuffix = " サッカー対決",
                 .optionItem = 1,
                 .autoBox = true,
                 .readsBackAuto = true,
                 .openSettings = true,
                 .autoRule = false},
        .table =
            {.settings = "▼試合時間,前半から,後半から,サドンデス",
             .titles =
                 "得失差,最多#得点,１試合#平均得点,１試合#平均失点,シュート#成功率,ループ#成功率,ヘディング#成功率,ＰＫ#成功率,１試合平均#オフサイド",
             .suffixes = " 点, 点, 点, 点, %, %, %, %, 回"},
        .command = "",
        .shot = "SoccerWindow",
    },
    {
        .kind = 9,
        .name = "３本勝負",
        .window = "",
        .button = "bbKongou3",
        .picture = "imKongou3",
        .caption = "３本勝負",
        .hint =
            "３本勝負 … ランダムに選択されたゲーム（野球とサッカー以外）の３本勝負です。先に２勝した方が勝ちになります。",
        .hubPlace = 6,
        .enabledBit = 8,
        .randomBlock = 0,
        .quick = false,
        .play = {.captionSuffix = "",
                 .optionItem = -1,
                 .autoBox = false,
                 .readsBackAuto = false,
                 .openSettings = false,
                 .autoRule = false},
        .table = {.settings = "", .titles = "２勝０敗,２勝１敗,１勝２敗,０勝２敗", .suffixes = " %, %, %, %"},
        .command = "",
        .shot = "",
    },
}};

// The hub's grid: three a row.
inline constexpr int kHubColumns = 3;
constexpr int HubRows() { return static_cast<int>((kGameKinds.size() + kHubColumns - 1) / kHubColumns); }

// The entry of a listed kind; nullptr for any other number.
const GameKindInfo* FindGameKind(int kind);
// GameKindNames[kind - 1]; empty for a kind not listed.
std::string_view GameKindName(int kind);
// The quick games take part in best of three.
bool IsQuickGame(int kind);
// The quick games' kinds in kind order (best of three's draw positions).
const std::vector<int>& QuickGameKinds();
// The kind that bit `bit` of EnabledGames enables; 0 for none.
int KindOfEnabledBit(int bit);
// The entry of the game that `pelmora-dev shot CLASS` names; nullptr for none.
const GameKindInfo* FindGameKindByShot(std::string_view shotClass);

}  // namespace pm::games
