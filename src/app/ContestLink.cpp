#include "app/ContestLink.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <map>
#include <typeinfo>

#include "app/LeagueLink.h"
#include "app/MainScreen.h"
#include "app/RunCourse.h"
#include "app/TForm1.h"
#include "contest/ContestClient.h"
#include "contest/TFormZenkoku.h"
#include "contest/feedback/TFormHyouka.h"
#include "foundation/services/HelpContext.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/sound/EffectSound.h"
#include "workstate/WorkState.h"

namespace pm {
namespace {

std::map<TForm1*, TZenkokuContest*>& Contests() {
  static std::map<TForm1*, TZenkokuContest*> contests;
  return contests;
}

class ContestExchange : public ExchangeServices {
 public:
  ContestExchange(TForm1& form, ContestHost host) : form_(form), contest_(std::move(host), &form) {
    Contests()[&form] = &contest_;
  }
  ~ContestExchange() override { Contests().erase(&form_); }

  std::pair<int, int> ZenkokuRegisterPlayer(const TUser& user, int mode) override {
    return contest_.ZenkokuRegisterPlayer(user, mode);
  }
  void ZenkokuSendRecord(int kind, const std::string& text) override {
    contest_.ZenkokuSendRecord(kind, text);
  }
  bool CheckZenkokuAvailable(bool contestRequired, bool message, bool /*participation*/) override {
    return contest_.CheckZenkokuAvailable(contestRequired, message);
  }
  void UpdateZenkokuButton() override {
    TMainScreen* screen = form_.Screen();
    if (!screen) return;
    auto apply = [](QPushButton* button, ContestGlyph glyph) {
      if (!button || glyph == ContestGlyph::Unchanged) return;
      button->setIcon(QIcon(ContestButtonPixmap(glyph == ContestGlyph::Active)));
    };
    apply(screen->bbtZenkoku, contest_.ContestButtonGlyph());
    int division = 0;
    if (screen->pnKirokuTest && screen->pnKirokuTest->isVisible()) {
      division = 2;
    } else if (screen->pcFruit) {
      QWidget* front = screen->pcFruit->currentWidget();
      division = front == screen->tsFruit ? 1 : front == screen->tsLg ? 4 : front == screen->tsMap ? 5 : 0;
    }
    apply(screen->bbZenkokuJuni, contest_.RankingButtonGlyph(division));
  }

  // The records panel's "テスト感想": the feedback window, shown modally
  // with the cheering animation running only while it is up.
  void ShowTestFeedback(const std::string& fontName, const std::string& testFileName) override {
    if (!feedback_) feedback_ = std::make_unique<TFormHyouka>(contest_, &form_);
    TFormHyouka& w = *feedback_;
    w.Prepare(QString::fromStdString(fontName), QString::fromStdString(testFileName));
    w.Timer1Timer();
    w.Timer1->start();
    w.exec();
    w.Timer1->stop();
  }

  TZenkokuContest& Contest() { return contest_; }
  TFormZenkoku& Window() {
    if (!window_) window_ = std::make_unique<TFormZenkoku>(contest_, &form_);
    return *window_;
  }

  // The main window's contest button.
  void bbtZenkokuClick() {
    form_.StopQuestionSound();
    form_.Services().guide->WelcomeGuideStep(0x10000, 2);
    Window().exec();
    form_.Services().guide->WelcomeGuideStep(0x10000, 1);
    TMainScreen* screen = form_.Screen();
    if (screen && !screen->pnKojinKiroku->isVisible() && !screen->memoAns->hasFocus())
      form_.Course().memoAnsExit(nullptr);
  }

 private:
  TForm1& form_;
  TZenkokuContest contest_;
  std::unique_ptr<TFormZenkoku> window_;
  std::unique_ptr<TFormHyouka> feedback_;
};

}  // namespace

TZenkokuContest* ContestOf(TForm1& form) {
  const auto it = Contests().find(&form);
  return it == Contests().end() ? nullptr : it->second;
}

void LinkContest(TForm1& form) {
  Neighbours& n = form.Services();
  if (typeid(*n.exchange) != typeid(ExchangeServices)) return;
  ContestHost host;
  MainState& s = form.State();
  host.settings = [&s]() -> const SettingsValues& { return s.Settings; };
  host.installCode = [&s] { return s.Install.Code; };
  host.macAddress = [] { return GetMacAddress(false); };
  host.currentUser = [&s] { return s.CurrentUser; };
  host.contestState = [&s]() -> std::uint8_t& { return s.ContestState; };
  host.playerFlag = [&s]() -> std::uint8_t& { return s.PlayerContestState; };
  host.contestFolder = [&s] { return s.Paths.ContestQueueFolder; };
  host.currentTest = [&form] {
    ContestTestInfo info;
    info.path = form.Test().testPath;
    info.code = form.Test().testKey;
    info.questionCount = static_cast<int>(form.Run().RunList.size());
    return info;
  };
  host.now = [] { return QDateTime::currentDateTime(); };
  host.mainWindow = [&form]() -> QWidget* { return &form; };
  host.settingsFolder = [&s] { return s.Paths.ProgramFolder + "/設定"; };
  host.switchCurrentUser = [&form](const TUser& user) {
    form.WorkState().PlayerSwitch->SwitchCurrentUser(user);
  };
  host.openWebPage = [&form](const WebPageRequest& r) { form.OpenWebPage(r); };
  host.fontName = [&s] { return s.Settings.MainFontName; };
  host.background = [&form] { return form.Screen() ? form.Screen()->imHaikei : QImage(); };
  host.characterFrames = [&form] { return form.Screen() ? form.Screen()->imlAnime : std::vector<QImage>{}; };
  host.guideStep = [&form](int step) { form.Services().guide->WelcomeGuideStep(0x10000, step); };
  host.showHelp = [&s](const std::string& window) {
    ShowHelpContext(s.Paths.ProgramFolder, HelpContextId({.activeWindow = window}), s.ServerFlag);
  };
  host.updateZenkokuButtons = [&form] { form.Services().exchange->UpdateZenkokuButton(); };
  host.applyZenkokuSettings = [&form](const std::string& data) { ApplyZenkokuSettings(form, data); };
  // TODO(pelmora): the rewards' chance sound plays "RURETCHANCE" on the first
  // call after a test starts; until they offer it the contest plays the entry chime.
  host.playChanceSound = [] { PlayEffectResource("ZENKOKUENTRY", SndAsync); };
  auto exchange = std::make_shared<ContestExchange>(form, std::move(host));
  exchange->serviceHomePage = n.exchange->serviceHomePage;
  n.exchange = exchange;
  ContestExchange* contest = exchange.get();
  // No reply is handled once the program closes.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &form,
                   [contest] { contest->Contest().Sender().SetClosing(); });
  if (TMainScreen* screen = form.Screen())
    QObject::connect(screen->bbtZenkoku, &QPushButton::clicked, &form,
                     [contest] { contest->bbtZenkokuClick(); });
  auto previous = form.featureKeyActions;
  form.featureKeyActions = [previous, contest](KeyAction action, Qt::KeyboardModifiers shift) {
    if (action == KeyAction::Contest) {
      contest->bbtZenkokuClick();
      return true;
    }
    return previous && previous(action, shift);
  };
}

}  // namespace pm
