/*
 * Runs the game hub as a modal dialog: a request is copied into the Hub state and the option
 * boxes, games are played from the grid, and the answer is read back from the same places. A game
 * button leads through PlaySingleGame or PlayBestOfThree to PlayGame, which looks up the game's
 * routine and hands it a preset. Results come in through ReportGameResult, which books them in Hub
 * and shows the result window. One game or one match ends the dialog, and done() does the tidying
 * up. Keys pressed in the controls are seen first by FormKeyDown, by way of the event filter.
 */
#include "games/hub/GameHubWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "foundation/platform/Messages.h"
#include "games/GameBooking.h"
#include "games/GamePlacement.h"
#include "games/GameResults.h"
#include "games/GameText.h"
#include "games/hub/GameHubHost.h"
#include "games/hub/GameResultWindow.h"
#include "games/hub/HubPictures.h"
#include "games/hub/PictureTool.h"
#include "games/hub/TeamPictureChoiceDialog.h"

namespace pm::games {
namespace {
constexpr int kClientWidth = 568;
constexpr int kClientHeight = 424;

// The grid of the game buttons: a picture and its button a cell, three
// cells a row (kHubColumns).
constexpr int kGridLeft = 14;
constexpr int kGridTop = 36;
constexpr int kCellWidth = 184;
constexpr int kCellHeight = 58;
// The window is laid out for three rows; each further row moves what lies
// below the grid down by a row.
constexpr int kLaidOutRows = 3;
// With four rows this is 1 * 58 = 58 pixels, with three it is 0. It is added to the window height
// and to the y of everything under the grid, so the two stay in step.
constexpr int kBelowGrid = (HubRows() - kLaidOutRows) * kCellHeight;

// A string_view need not end in a zero byte, so its length, counted in bytes, is passed along.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FileNameOf(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

// The size is in pixels, not points, because the controls have fixed pixel positions that the text
// must fit.
QFont HubFont(const QString& face, int pixels = 12) {
  QFont font(face);
  font.setPixelSize(pixels);
  return font;
}
}  // namespace

std::optional<QString> ShowPictureDialog(QWidget* parent, const PictureDialogRequest& request) {
  QFileDialog dialog(parent, request.title, request.folder, request.filter);
  // Qt's own dialog is needed here: its parts are child widgets that can be found by name and
  // hidden, which the system's dialog does not offer.
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(request.defaultSuffix);
  dialog.selectNameFilter(request.selectedFilter);
  if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
  // The folder stays the team pictures' folder: no folder box, no new
  // folder, no folder up; the name is typed only in teacher edit mode.
  for (const char* name : {"lookInCombo", "backButton", "forwardButton", "toParentButton", "newFolderButton",
                           "sidebar", "detailModeButton", "listModeButton"})
    if (QWidget* w = dialog.findChild<QWidget*>(name)) w->setVisible(false);
  // These names belong to widgets inside Qt, so a lookup may find nothing; each result is tested
  // before use.
  if (auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit")) edit->setReadOnly(!request.teacherEditMode);
  const QString home = request.folder;
  // Hiding the buttons does not stop a double click on a subfolder, so entering any other folder
  // jumps straight back to the starting one.
  QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, home](const QString& dir) {
    if (QDir(dir) != QDir(home)) dialog.setDirectory(home);
  });
  if (!request.teacherEditMode) dialog.setContextMenuPolicy(Qt::NoContextMenu);
  // Cancelling and accepting without a file both count as no choice.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front();
}

GameHubWindow::GameHubWindow(GameHubHost& host, DrawGenerators& generators, QWidget* parent)
    : QDialog(parent), host_(host), draws_(Hub, generators) {
  setObjectName("TFormGame");
  setWindowTitle("ゲーム対決");
  setFixedSize(kClientWidth, kClientHeight + kBelowGrid);
  setFont(HubFont("ＭＳ ゴシック"));
  // All sixteen bits are set, so the games stay open until Fill brings the caller's own mask.
  Hub.EnabledGames = 0xFFFF;
  // Drawn once, in the order of kGameKinds, because UpdateGameButtons pairs scene i with table
  // entry i.
  for (const GameKindInfo& info : kGameKinds) buttonScenes_.push_back(GameButtonPicture(info.kind));
  stopPicture_ = StopGamePicture();
  BuildControls();
  resultWindow_ = std::make_unique<GameResultWindow>(*this, this);
  pictureChoice = new TeamPictureChoiceDialog(host_, this);
  autoCloseTimer = new QTimer(this);
  autoCloseTimer->setObjectName("tmAutoClose");
  // The timer repeats every five seconds until it is stopped, so each path that ends its use has
  // to stop it.
  autoCloseTimer->setInterval(5000);
  connect(autoCloseTimer, &QTimer::timeout, this, &GameHubWindow::CloseResultAutomatically);
}

GameHubWindow::~GameHubWindow() = default;

// Controls are created in reading order, since Qt takes the tab order from the order of creation.
// Positions below the grid are written for three rows and shifted by kBelowGrid.
void GameHubWindow::BuildControls() {
  chooseGameCaption = new QLabel("ゲームを選んで下さい。", this);
  chooseGameCaption->setObjectName("Label1");
  chooseGameCaption->setGeometry(14, 10, 400, 20);

  // Built at this point so that the tab key reaches the games before the picture and option
  // controls.
  BuildGameGrid();

  teamPicturesCaption = new QLabel("選手の画像", this);
  teamPicturesCaption->setObjectName("Label4");
  teamPicturesCaption->setGeometry(14, 214 + kBelowGrid, 120, 18);
  ownTeamCaption = new QLabel("自分", this);
  ownTeamCaption->setObjectName("Label2");
  ownTeamCaption->setGeometry(24, 238 + kBelowGrid, 36, 22);
  opponentTeamCaption = new QLabel("相手", this);
  opponentTeamCaption->setObjectName("Label3");
  opponentTeamCaption->setGeometry(24, 266 + kBelowGrid, 36, 22);
  const char* picHintOwn = "ゲームで使用する自分チームの画像を指定します。";
  const char* picHintOpp = "ゲームで使用する相手チームの画像を指定します。";
  ownPictureEdit = new QLineEdit(this);
  ownPictureEdit->setObjectName("edMyPic");
  ownPictureEdit->setGeometry(62, 236 + kBelowGrid, 300, 24);
  // The box shows only the file name while the full path stays in Hub, so typed text would have
  // nowhere to go.
  ownPictureEdit->setReadOnly(true);
  ownPictureEdit->setToolTip(picHintOwn);
  ownPictureButton = new QPushButton("参照", this);
  ownPictureButton->setObjectName("btMyPic");
  ownPictureButton->setGeometry(366, 236 + kBelowGrid, 60, 24);
  ownPictureButton->setToolTip(picHintOwn);
  connect(ownPictureButton, &QPushButton::clicked, this, [this] { ChooseOwnPicture(); });
  opponentPictureEdit = new QLineEdit(this);
  opponentPictureEdit->setObjectName("edAitePic");
  opponentPictureEdit->setGeometry(62, 264 + kBelowGrid, 300, 24);
  opponentPictureEdit->setReadOnly(true);
  opponentPictureEdit->setToolTip(picHintOpp);
  opponentPictureButton = new QPushButton("参照", this);
  opponentPictureButton->setObjectName("btAitePic");
  opponentPictureButton->setGeometry(366, 264 + kBelowGrid, 60, 24);
  opponentPictureButton->setToolTip(picHintOpp);
  connect(opponentPictureButton, &QPushButton::clicked, this, [this] { ChooseOpponentPicture(); });
  pictureToolButton = new QPushButton("画像作成", this);
  pictureToolButton->setObjectName("bbPlayer");
  pictureToolButton->setGeometry(440, 236 + kBelowGrid, 112, 52);
  pictureToolButton->setIcon(QIcon(QPixmap::fromImage(PictureToolIcon())));
  pictureToolButton->setIconSize(QSize(32, 32));
  pictureToolButton->setToolTip("画像作成 … ゲームで使用する選手の画像を作ります。");
  connect(pictureToolButton, &QPushButton::clicked, this, [this] { MakePictureWithTool(); });

  // Takes the member pointer by reference, so the call both creates the box and stores it. The y
  // is the one of the three-row layout.
  const auto check = [this](QCheckBox*& box, const char* name, const char* caption, const char* hint, int x,
                            int y) {
    box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setGeometry(x, y + kBelowGrid, 150, 22);
    box->setToolTip(hint);
  };
  check(bgmPauseBox, "cb1", "BGM一時停止", "ぺるもらのBGMが流れていても，ゲーム中だけBGMを一時停止します。",
        14, 302);
  check(noEffectsBox, "cb2", "効果音なし", "ゲームの効果音を消します。", 170, 302);
  check(noCheersBox, "cb3", "歓声なし", "ゲームの歓声を消します。", 326, 302);
  check(
      autoPlayBox, "cbAuto", "自動進行",
      "チェック枠のあるゲーム(瞬発系ミニゲーム)で，あらかじめ自動進行にしておくことができます。（※ゲーム開始時に決めることもできます。）",
      14, 326);
  check(openSettingsBox, "cbSetUpOpenStart", "開始時設定表示",
        "ゲームのスタート時に，設定メニューを開いた状態にします。", 170, 326);
  // clicked fires for the user's clicks but not for setChecked, so options set by Fill are kept as
  // the caller sent them, even effects off with cheers on.
  connect(noEffectsBox, &QCheckBox::clicked, this, [this] { KeepCheersOffWithoutEffects(); });
  connect(openSettingsBox, &QCheckBox::clicked, this, [this] { KeepCheersOffWithoutEffects(); });

  pauseKeyNote = new QLabel("●<Esc>ｷｰで一時停止・再開します。使い方(<F1>ｷｰ)を読むときなどにどうぞ。", this);
  pauseKeyNote->setObjectName("Label5");
  pauseKeyNote->setTextFormat(Qt::PlainText);
  pauseKeyNote->setGeometry(14, 358 + kBelowGrid, 540, 18);
  quitLosesNote = new QLabel("●ゲームの途中で終了すると負けになります。 ", this);
  quitLosesNote->setObjectName("Label6");
  quitLosesNote->setGeometry(14, 380 + kBelowGrid, 400, 18);
  closeButton = new QPushButton("閉じる", this);
  closeButton->setObjectName("btClose");
  closeButton->setGeometry(464, 384 + kBelowGrid, 88, 28);
  closeButton->setToolTip("このフォームを閉じます。　【ｷｰﾎﾞｰﾄﾞ】<F4>, <Esc>");
  connect(closeButton, &QPushButton::clicked, this, [this] { CloseWithoutGame(); });

  // Has to come after all controls exist: one created later would get no filter, and its keys
  // would skip the hub's preview.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void GameHubWindow::BuildGameGrid() {
  // Made in the order of the grid, so that the tab order runs row by row.
  std::vector<const GameKindInfo*> byPlace;
  // Pointers are sorted instead of the table itself, because the order of kGameKinds is also used
  // as an index elsewhere.
  for (const GameKindInfo& info : kGameKinds) byPlace.push_back(&info);
  std::sort(byPlace.begin(), byPlace.end(),
            [](const GameKindInfo* a, const GameKindInfo* b) { return a->hubPlace < b->hubPlace; });
  // Sized beforehand because the loop runs by place in the grid but stores by kind, so the slots
  // are not filled in order.
  gameButtons_.assign(kGameKinds.size(), nullptr);
  gamePictures_.assign(kGameKinds.size(), nullptr);
  QFont buttonFont = font();
  buttonFont.setPixelSize(14);
  buttonFont.setBold(true);
  for (const GameKindInfo* info : byPlace) {
    // Places count from 0, row by row. With three columns, place 4 is column 1 of row 1: x = 14 +
    // 184 = 198 and y = 36 + 58 = 94.
    const int x = kGridLeft + (info->hubPlace % kHubColumns) * kCellWidth;
    const int y = kGridTop + (info->hubPlace / kHubColumns) * kCellHeight;
    auto* picture = new QLabel(this);
    picture->setObjectName(Text(info->picture));
    picture->setGeometry(x, y, kButtonPictureWidth, kButtonPictureHeight);
    auto* button = new QPushButton(Text(info->caption), this);
    button->setObjectName(Text(info->button));
    button->setGeometry(x + 68, y, 104, kButtonPictureHeight);
    button->setFont(buttonFont);
    button->setToolTip(Text(info->hint));
    // A copy for the lambda, which runs long after this loop has ended.
    const int kind = info->kind;
    if (kind == static_cast<int>(GameKind::BestOfThree))
      connect(button, &QPushButton::clicked, this, [this] { PlayBestOfThree(); });
    else
      connect(button, &QPushButton::clicked, this, [this, kind] { PlaySingleGame(kind); });
    // Kinds count from 1 and the vectors from 0, so kind 1 sits in slot 0.
    gameButtons_[static_cast<std::size_t>(kind - 1)] = button;
    gamePictures_[static_cast<std::size_t>(kind - 1)] = picture;
  }
}

// The lookup guards the index: an unknown kind answers null instead of reading outside the vector.
QPushButton* GameHubWindow::GameButton(int kind) const {
  return FindGameKind(kind) ? gameButtons_[static_cast<std::size_t>(kind - 1)] : nullptr;
}

QLabel* GameHubWindow::GamePicture(int kind) const {
  return FindGameKind(kind) ? gamePictures_[static_cast<std::size_t>(kind - 1)] : nullptr;
}

GameRecordServices& GameHubWindow::Records() { return host_.Records(); }

// Reads the two boxes at the moment of the call, so a change made by the user counts for the next
// sounds created, not for those already handed out.
GameSounds GameHubWindow::MakeGameSounds() {
  return GameSounds(host_.Sounds(), noEffectsBox->isChecked(), noCheersBox->isChecked());
}

// Must run before the dialog is shown, because FormShow already uses the caption suffix, the game
// mask and the picture paths.
void GameHubWindow::Fill(const GameHubRequest& request) {
  Hub.CaptionSuffix = request.CaptionSuffix;
  Hub.MatchLabel = request.MatchLabel;
  Hub.PlayerName = request.PlayerName;
  Hub.MyPicturePath = request.MyPicturePath;
  Hub.OpponentPicturePath = request.OpponentPicturePath;
  Hub.ContestGame = request.ContestGame;
  Hub.EnabledGames = request.EnabledGames;
  bgmPauseBox->setChecked(request.OptionBits & kOptionBgmPause);
  noEffectsBox->setChecked(request.OptionBits & kOptionNoEffects);
  noCheersBox->setChecked(request.OptionBits & kOptionNoCheers);
  autoPlayBox->setChecked(request.OptionBits & kOptionAuto);
  openSettingsBox->setChecked(request.OptionBits & kOptionOpenSettings);
  imlAnime = request.imlAnime;
}

GameHubAnswer GameHubWindow::Answer() const {
  GameHubAnswer a;
  a.ResultCode = Hub.ResultCode;
  a.ResultDigits = Hub.ResultDigits;
  a.MyPicturePath = Hub.MyPicturePath;
  a.OpponentPicturePath = Hub.OpponentPicturePath;
  a.MyPictureFile = FileNameOf(Hub.MyPicturePath).toStdString();
  a.OpponentPictureFile = FileNameOf(Hub.OpponentPicturePath).toStdString();
  // Adding works like a bitwise or here as long as each option has a bit of its own. Fill tests
  // the same bits, so the answer can serve as the next request's options.
  a.OptionBits =
      (bgmPauseBox->isChecked() ? kOptionBgmPause : 0) + (noEffectsBox->isChecked() ? kOptionNoEffects : 0) +
      (noCheersBox->isChecked() ? kOptionNoCheers : 0) + (autoPlayBox->isChecked() ? kOptionAuto : 0) +
      (openSettingsBox->isChecked() ? kOptionOpenSettings : 0);
  return a;
}

// exec() returns only after done(), so the answer is taken when no game is running any more.
GameHubAnswer GameHubWindow::Run(const GameHubRequest& request) {
  Fill(request);
  exec();
  return Answer();
}

void GameHubWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Prepares a fresh session when the dialog is shown: it refreshes folder, font and position from
// the host and clears what the last session left, while the request's paths and game mask stay in
// use.
void GameHubWindow::FormShow() {
  // The slash at the end matters, because file names are simply appended to this string.
  Hub.GamePictureFolder = QDir(host_.ProgramFolder()).filePath("画像と音声").toStdString() + "/";
  const QString face = host_.MainFontFace();
  for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(chooseGameCaption),
                     static_cast<QWidget*>(pauseKeyNote), static_cast<QWidget*>(quitLosesNote),
                     static_cast<QWidget*>(bgmPauseBox), static_cast<QWidget*>(noEffectsBox),
                     static_cast<QWidget*>(noCheersBox), static_cast<QWidget*>(autoPlayBox),
                     static_cast<QWidget*>(openSettingsBox)}) {
    // Only the face changes; each control keeps its own size and weight.
    QFont f = w->font();
    f.setFamily(face);
    w->setFont(f);
  }
  CenterAboveTaskbar(*this);
  const QRect main = host_.MainWindowGeometry();
  // Only x is changed; y stays as CenterAboveTaskbar left it. For a main window at left 100, 1000
  // wide, and a hub frame of 568, x is 100 + 432 / 2 = 316.
  if (!main.isEmpty()) move(main.left() + (main.width() - frameGeometry().width()) / 2, y());
  setWindowTitle(QString::fromStdString("ゲーム対決" + Hub.CaptionSuffix));
  UpdateGameButtons();
  Hub.ResetForShowing();
  PlayedKinds.clear();
  ShowPictureNames();
  Hub.SamplePicturePath = Hub.GamePictureFolder + "ゲームの選手画像/サンプル選手画像03.bmp";
  // Holds until a game reports something, so closing the hub at once answers that no game was
  // played.
  Hub.ResultCode = kNoGamePlayed;
  Hub.ResultDigits.clear();
  draws_.Generators().Randomize();
}

void GameHubWindow::ShowPictureNames() {
  ownPictureEdit->setText(FileNameOf(Hub.MyPicturePath));
  opponentPictureEdit->setText(FileNameOf(Hub.OpponentPicturePath));
}

// Buttons, pictures and scenes are all reached by the table index i, while BuildGameGrid stores by
// kind - 1. This fits only while kGameKinds lists the kinds in order from 1.
void GameHubWindow::UpdateGameButtons() {
  for (std::size_t i = 0; i < kGameKinds.size(); ++i) {
    // Moves the game's bit to the lowest place: for enabledBit 3, a mask of 0x0008 gives 1 and
    // 0x0007 gives 0.
    const bool enabled = (Hub.EnabledGames >> kGameKinds[i].enabledBit) & 1;
    gameButtons_[i]->setEnabled(enabled);
    // A copy, so the stop mark is painted on this picture only and the stored scene can be used
    // again when the game is enabled.
    QImage picture = buttonScenes_[i];
    if (!enabled) {
      QPainter p(&picture);
      p.drawImage(0, 0, stopPicture_);
    }
    gamePictures_[i]->setPixmap(QPixmap::fromImage(picture));
  }
}

// Does nothing unless the BGM is playing, so the second and third game of a match do not pause it
// twice.
void GameHubWindow::PauseBgmForGame() {
  if (!bgmPauseBox->isChecked() || host_.BgmState() != BgmPlayerState::Playing) return;
  // The choice matters at the end: done() resumes a paused BGM but leaves a stopped one alone.
  if (host_.BgmRunMode() == 1)
    host_.StopBgm();
  else
    host_.PauseBgm();
}

// Takes effect at once, also during a game: ticking the box pauses a playing BGM, and unticking it
// resumes one that is paused.
void GameHubWindow::ToggleBgmPause() {
  bgmPauseBox->setChecked(!bgmPauseBox->isChecked());
  if (bgmPauseBox->isChecked()) {
    PauseBgmForGame();
  } else if (host_.BgmState() == BgmPlayerState::Paused) {
    host_.ResumeBgm();
  }
}

void GameHubWindow::ShowGameHelp() { host_.ShowHelpContext(); }

// Plays one game and returns when its routine does. The result code does not travel by the return
// value but through ReportGameResult into Hub.
GameModal GameHubWindow::PlayGame(int kind) {
  PauseBgmForGame();
  const PlayRoutineInfo* info = FindPlayRoutine(kind);
  const GamePlayRoutine* routine = FindGameWindow(kind);
  // Noted before the lookup, so a kind without a routine is listed as well.
  PlayedKinds.push_back(kind);
  if (!info || !routine) return GameModal::Cancel;
  GamePreset preset;
  preset.kind = kind;
  preset.caption = Hub.MatchLabel + std::string(info->captionSuffix);
  preset.playerName = Hub.PlayerName;
  preset.characters = imlAnime;
  preset.autoPlay = autoPlayBox->isChecked();
  preset.optionItem = info->optionItem;
  // In an automatic match no game stops at its settings.
  preset.openSettingsAtStart = info->openSettings && openSettingsBox->isChecked() &&
                               !(info->autoRule && preset.autoPlay && Hub.GameCount > 1);
  preset.showChoiceFrame = kind == 1 && openSettingsBox->isChecked();
  GameReadBack readBack;
  GameModal result = GameModal::Cancel;
  try {
    result = (*routine)(*this, preset, readBack);
  } catch (...) {
    // Cleared on the way out of an exception too, so the pointer never outlasts the routine.
    openLongGame_ = nullptr;
    throw;
  }
  openLongGame_ = nullptr;
  // The value is optional: a game that reports nothing leaves the box alone. A changed box counts
  // for the next game of a match and for the final answer.
  if (info->readsBackAuto && readBack.autoPlay) autoPlayBox->setChecked(*readBack.autoPlay);
  return result;
}

void GameHubWindow::PlaySingleGame(int kind) {
  // Kind and count are set first because PlayGame reads GameCount and the booking works on the
  // same Hub.
  Hub.CurrentKind = kind;
  Hub.GameCount = 1;
  PlayGame(kind);
  // The hub closes as accepted even if the game was cancelled; callers learn the outcome from the
  // result code.
  done(QDialog::Accepted);
}

void GameHubWindow::PlayBestOfThree() {
  Hub.CurrentKind = static_cast<int>(GameKind::BestOfThree);
  Hub.GameCount = 3;
  // The score has to start from zero before the first game, as the games' results are booked into
  // the same Hub.
  Hub.Wins = 0;
  Hub.Losses = 0;
  Hub.MatchDecided = false;
  RemainingGames.clear();
  // The set holds positions in QuickGameKinds, not the kinds themselves.
  for (std::size_t i = 0; i < QuickGameKinds().size(); ++i) RemainingGames.insert(static_cast<int>(i));
  PlayRandomQuickGame();
  PlayRandomQuickGame();
  // The third game is needed only when two games have not settled the match, as after one win
  // each.
  if (!Hub.MatchDecided) PlayRandomQuickGame();
  done(QDialog::Accepted);
}

void GameHubWindow::PlayRandomQuickGame() {
  // Without this test the loop below would never end once no game is left.
  if (RemainingGames.empty()) return;
  const std::vector<int>& quick = QuickGameKinds();
  int n;
  // Draws again until a game not yet played comes up: if positions 1 and 3 are used, a 3 is thrown
  // away and a 4 is taken. No game comes twice in a match.
  do {
    n = draws_.Generators().SimpleRandom(static_cast<int>(quick.size()));
  } while (!RemainingGames.count(n));
  PlayGame(quick[static_cast<std::size_t>(n)]);
  RemainingGames.erase(n);
}

void GameHubWindow::ReportGameResult(int code) {
  BookedResult booked = BookGameResult(Hub, code);
  // Started before exec(), which blocks until the result window closes; the timeout arrives inside
  // that call and closes the window. Any other request leaves the timer as it is.
  if (booked.autoClose == AutoCloseRequest::Start) autoCloseTimer->start();
  if (booked.autoClose == AutoCloseRequest::Stop) autoCloseTimer->stop();
  resultWindow_->SetFields(booked.window);
  resultWindow_->exec();
}

void GameHubWindow::CloseResultAutomatically() {
  if (resultWindow_->isVisible()) resultWindow_->close();
  // The timer would otherwise fire again five seconds later and could close the next result window
  // too early.
  autoCloseTimer->stop();
}

void GameHubWindow::KeepCheersOffWithoutEffects() {
  // No effect sounds means no cheers either; the cheers can be switched
  // back on by hand.
  if (noEffectsBox->isChecked()) noCheersBox->setChecked(true);
}

void GameHubWindow::ChooseTeamPicture(bool own) {
  PictureDialogRequest request;
  request.title = own ? "自分チームの画像" : "相手チームの画像";
  request.folder = QString::fromStdString(Hub.GamePictureFolder + "ゲームの選手画像");
  request.filter = "BMP ﾌｧｲﾙ (*.bmp);;JPEG ﾌｧｲﾙ (*.jpg);;全種類 (*.bmp *.jpg)";
  // Has to match one of the entries of the filter above letter for letter, or it selects nothing.
  request.selectedFilter = "全種類 (*.bmp *.jpg)";
  request.defaultSuffix = "bmp";
  request.fileName = QString::fromStdString(own ? Hub.MyPicturePath : Hub.OpponentPicturePath);
  request.teacherEditMode = host_.TeacherEditMode();
  const std::optional<QString> chosen = pictureDialog(this, request);
  // Cancelling leaves the old path in place.
  if (!chosen) return;
  const std::string path = ForceExtension(chosen->toStdString(), "bmp,jpg");
  (own ? Hub.MyPicturePath : Hub.OpponentPicturePath) = path;
  ShowPictureNames();
}

void GameHubWindow::ChooseOwnPicture() { ChooseTeamPicture(true); }
void GameHubWindow::ChooseOpponentPicture() { ChooseTeamPicture(false); }

void GameHubWindow::MakePictureWithTool() {
  ReceivedFileName.clear();
  // PictureToolPath takes precedence when set; otherwise the tool is looked for in the program's
  // folder.
  const QString tool = PictureToolPath.isEmpty() ? QDir(host_.ProgramFolder()).filePath("プレイヤー画像作成")
                                                 : PictureToolPath;
  ReceivedFileName = RunPictureTool(tool);
  // No file name means no new picture, so the user is not asked which team it is for.
  if (ReceivedFileName.empty()) return;
  PlayBeep(Beep::Warning);
  // Cancelling the question drops the new name and leaves both teams' pictures as they were.
  if (pictureChoice->exec() != QDialog::Accepted) return;
  switch (pictureChoice->Chosen()) {
    case TeamPictureChoiceDialog::Choice::Own:
      Hub.MyPicturePath = ForceExtension(ReceivedFileName, "bmp,jpg");
      break;
    case TeamPictureChoiceDialog::Choice::Opponent:
      Hub.OpponentPicturePath = ForceExtension(ReceivedFileName, "bmp,jpg");
      break;
    case TeamPictureChoiceDialog::Choice::None:
      break;
  }
  ShowPictureNames();
}

void GameHubWindow::CloseWithoutGame() {
  Hub.ResultCode = kNoGamePlayed;
  done(QDialog::Rejected);
}

// QDialog's own reject(), used by the title bar's close box, ends here as well, so timer and BGM
// are tidied up however the hub is closed.
void GameHubWindow::done(int result) {
  autoCloseTimer->stop();
  // A BGM paused for the games plays on; a stopped one stays stopped.
  if (host_.BgmState() == BgmPlayerState::Paused) host_.ResumeBgm();
  QDialog::done(result);
}

// Serves both keyPressEvent and eventFilter. The accepted flag is its answer: accepted means the
// key is used up, ignored means that it may go on.
void GameHubWindow::FormKeyDown(QKeyEvent& event) {
  const bool shift = event.modifiers() & Qt::ShiftModifier;
  switch (event.key()) {
    case Qt::Key_Alt:
      event.accept();
      return;
    case Qt::Key_Escape:
    case Qt::Key_F4:
      // Goes through the button so that the key and the mouse share one path, CloseWithoutGame.
      closeButton->click();
      event.accept();
      return;
    case Qt::Key_F1:
      ShowGameHelp();
      event.accept();
      return;
    case Qt::Key_F2:
      // F2 without Shift is not the hub's key and falls through to ignore(), as F5 and F6 do
      // below.
      if (shift) {
        ToggleBgmPause();
        event.accept();
        return;
      }
      break;
    case Qt::Key_F5:
    case Qt::Key_F6:
      if (shift) {
        host_.MainFormKeyDown(event);
        event.accept();
        return;
      }
      break;
    default:
      break;
  }
  // Needed because key events arrive marked as accepted; without it every key would look handled.
  event.ignore();
}

void GameHubWindow::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(*event);
  // Keys left over keep QDialog's normal behaviour, such as Enter pressing the default button.
  if (!event->isAccepted()) QDialog::keyPressEvent(event);
}

void GameHubWindow::keyReleaseEvent(QKeyEvent* event) { host_.MainFormKeyUp(*event); }

bool GameHubWindow::eventFilter(QObject* watched, QEvent* event) {
  // The hub previews the keys of all its controls.
  if (event->type() == QEvent::KeyPress && watched != this) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Cleared first, so that an accepted event afterwards can only mean that FormKeyDown took the
    // key.
    key->ignore();
    FormKeyDown(*key);
    // Returning true keeps the key from the control. Escape in a picture box, for example, closes
    // the hub and never reaches the box.
    if (key->isAccepted()) return true;
  } else if (event->type() == QEvent::KeyRelease && watched != this) {
    // The release is only reported to the host; the control still receives it.
    host_.MainFormKeyUp(*static_cast<QKeyEvent*>(event));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace pm::games
