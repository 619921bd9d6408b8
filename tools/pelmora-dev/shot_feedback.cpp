// The test feedback window for `shot`: FeedbackWindow with the main window's
// children cheering (--test NAME for the test's file name).
#include <QFile>
#include <QStringList>
#include <memory>

#include "Command.h"
#include "ShotOptions.h"
#include "app/ScreenPictures.h"
#include "app/ScreenSettings.h"
#include "contest/ContestClient.h"
#include "contest/feedback/FeedbackWindow.h"
#include "foundation/random/SimpleRandom.h"

namespace {

using namespace pm;

// Opens the feedback window on a contest object whose host answers from fixed in-memory values
// instead of a running main window. The lambdas capture nothing and several hand out references,
// so the settings, the player and the two bytes are static and outlive this call. The window is
// prepared with the test's name first and only then gets one cheer tick by hand.
PELMORA_DEV_WINDOW("TFormHyouka", [](const std::string&) -> QWidget* {
  static SettingsValues settings;
  static User user = BlankPlayer();
  static std::uint8_t state = 0;
  static std::uint8_t flag = 0;
  settings.ContestParticipation = true;
  settings.HomePage = "http://127.0.0.1:9/";
  ContestHost h;
  h.settings = []() -> const SettingsValues& { return settings; };
  h.currentUser = [] { return user; };
  // Both bytes are returned by reference, so whoever holds the host can write them as well as read
  // them; the player just above goes out as a copy.
  h.contestState = []() -> std::uint8_t& { return state; };
  h.playerFlag = []() -> std::uint8_t& { return flag; };
  h.online = [] { return true; };
  h.characterFrames = [] {
    return MakeCharacterFrames(BuiltinPicture("MAIN_CHARA"), BuiltinPicture("MAIN_CHARA"),
                               [](int n) { return Random(n); });
  };
  auto* contest = new NationalContest(h);  // lives as long as the shot
  auto* window = new FeedbackWindow(*contest);
  const QString test = pmdev::ShotOption(QStringLiteral("--test"));
  window->Prepare(window->font().family(), test.isEmpty() ? QStringLiteral("九九の表.txt") : test);
  window->cheerTimerTick();
  return window;
});

}  // namespace
