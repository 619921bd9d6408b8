#pragma once
// The place window of the world trip: the place picture with its arrival
// scene (the children meet the place's character), the title, the country,
// the story text, the points, radars and treasures, and one action button
// that walks on ("次の旅行地に行く") or digs ("宝を発掘する"). The story of
// the trip (TripStory.h) fills it, shows it modally and acts on the result.
#include <QDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <array>
#include <functional>

#include "trip/TripRecord.h"

namespace pm {

// The modal results the story acts on.
inline constexpr int kCityTravel = 1;  // OK: on to the next place
inline constexpr int kCityCancel = 2;
inline constexpr int kCityDig = 6;  // Yes: a dig chance

// The place's character sheet "MAP_CHARA": twelve 70 × 70 cells.
QImage PlaceCharacterSheet();
QImage PlaceCharacterCell(int n);
// The built-in place picture "JPG_nn" (400 × 225), drawn for each place.
QImage PlacePicture(int place);
// The built-in picture of a name of the place window; null otherwise.
QImage CityPictureResource(const std::string& name);

struct CityHost {
  std::function<int(int)> random;              // the simple generator
  std::function<TripRecord&()> record;         // the current trip
  std::function<void()> saveTrip;              // SaveTreasureData
  std::function<void(int place)> listPlayers;  // the players at the place
  std::function<void()> radarGuide;            // RadarGuideFlag := 1
  int bonusPercent = 10;                       // 宝探しボーナス条件, second value
  std::array<std::string, 4> measurementNames{"時短測定", "３軸測定", "距離測定", "広範囲発掘"};
  bool teacherEditMode = false;
  std::function<void(const std::string& address)> openWebPage;
  std::function<void()> departureSeen;        // DepartureStorySeen := 1
  std::function<void()> showHelp;             // the window's help page (F1)
  std::function<void(QKeyEvent*)> mainKeyUp;  // MainWindow.FormKeyUp
};

// A line of the departure or return dialogue: pair k, line 1 or 2; the
// return's first pair names the trip's days.
QString StoryDialogueLine(bool departure, int pair, int line, int days);

// "MAP_GOAL": the picture of the trip's goal, 400 × 225.
QImage GoalPicture();

// The web address of the innermost "<http…>" span round `caret` on `line`
// (the marks stripped); empty when there is none or it is no address.
QString FindLinkAtCaret(const QString& line, int caret);

class TripCityWindow : public QDialog {
 public:
  explicit TripCityWindow(CityHost host, QWidget* parent = nullptr);

  // --- Set by the caller before the showing.
  QLabel* lbCityTitle;  // its "tag": -1 departure, -2 return, else the bonus
  QLabel* lbCountryTitle;
  QLabel* imCityOmote;
  QLabel* lbCityMes1;  // "tag": points to travel on (days on the return)
  QLabel* lbCityMes2;  // "tag": points to dig
  QLabel* lbTre;
  QLabel* lbRadar;
  QLabel* imCityPoint;  // "tag": the rest-time points
  QPushButton* btClose;
  QPushButton* bbCity;
  QPushButton* btAction;  // "tag": 1 without a radar
  QPushButton* bbRadar;
  QTextEdit* memoCity;
  std::array<QTimer*, 5> Timer{};  // Timer1 ... Timer5

  int TitleTag = 0;
  int Mes1Tag = 0, Mes2Tag = 0, PointTag = 0, ActionTag = 0;
  std::string PicturePath;
  int PlaceIndex = 0;
  std::uint16_t PlaceCode = 900;
  std::string FlyLine1, FlyLine2;
  bool ConfirmClose = false;

  // --- The window's state.
  std::array<int, 3> SceneStep{};  // arrival scenes, the skit, the stories
  int Scenario = 0;
  std::uint16_t RememberedCode = 0;
  int Shortfall = 0;
  bool NeedsRadar = false;
  int Sub = 0, Second = 0;
  QImage composite, picture, character, itemA, itemB;

  void ShowRestPoints(int points);
  void AdvancePlaceCode(int outcome);
  void OfferNextTravel();
  // The timers' ticks (tests call them by hand).
  void Timer1Timer();
  void Timer2Timer();
  void Timer5Timer();
  // The departure (Timer3) and return (Timer4) stories at home.
  void Timer3Timer();
  void Timer4Timer();
  // "早送り" or <F5>: the dialogue every 300 ms.
  void FastForward();
  int StoryTag = 3000;       // the dialogue interval of the stories
  std::string TreasureText;  // Treasures + "個"
  void btActionClick();
  void btActionMouseMove();
  void bbCityClick();
  void bbRadarClick();
  void ToggleStory();
  // The story text's double click (and <Enter>): the caret back where the
  // mouse left it; in teacher edit mode a link there opens.
  void memoCityDblClick();
  // The window's set-up at its showing (FormShow).
  void Prepare();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Rnd(int n);
  void Show();
  void DrawParty(int x, int y, int f);
  void DrawAt(const QImage& cell, int x, int y);
  void DrawSpeechCentred(int left, int y, const QString& text);
  void DrawSpeechAt(int x, int y, const QString& text);
  void Dialogue(const char* const (*lines)[3], int e, bool lower);
  void Outlined(int x, int y, const QString& text, const QColor& outline, const QColor& colour);
  void StartLoop(const std::string& file, const std::string& resource);
  void PartyAndCharacter(int f);
  void Jump(bool fromPicture);
  void StartSkit();
  void PlaceButton();

  CityHost host_;
  bool prepared_ = false;
  int caretAtMouseUp_ = 0;
  int storyFontSize_ = 16;
};

}  // namespace pm
