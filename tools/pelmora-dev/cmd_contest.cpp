// contest --data DIR [--player NAME] [--now YYYY-MM-DDTHH:MM:SS]: a session
// over the main window's contest state of a program folder, steps on
// standard input (see ContestSteps below). Requests go to the service the
// folder's "ホームページ" names (the stand-in on loopback in tests).
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <iostream>
#include <iterator>
#include <sstream>

#include "Command.h"
#include "app/LoadSettings.h"
#include "app/MainState.h"
#include "contest/ContestClient.h"
#include "contest/ContestInfoChangeDialog.h"
#include "contest/ContestTexts.h"
#include "contest/ContestWindow.h"
#include "contest/RankingPages.h"
#include "contest/feedback/FeedbackWindow.h"
#include "contest/records/ContestGameRecords.h"
#include "contest/records/GameRecordFile.h"
#include "contest/records/RewardRecords.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/services/SystemFacts.h"
#include "foundation/text/Fields.h"
#include "games/GameHubState.h"
#include "players/UserRegistry.h"

namespace {

using pmdev::Args;
using pmdev::UsageError;

// Runs contest steps against a real NationalContest without the main window. The constructor loads
// the settings and player into state, then builds the contest with the callbacks from Host().
// Step() reads a verb, acts on these members and prints what changed. The callbacks capture this,
// so a session must stay at its address: copying or moving it would leave them pointing at the old
// object.
struct ContestSession {
  // The order matters: the paths come first because the settings file, the player registry and the
  // queue folders are found through them, and the contest is built last, over a filled state.
  // Members are initialised before this body runs, so hook already exists while the settings load.
  explicit ContestSession(Args& a) : args(a) {
    const std::string dir = args.get("data");
    if (dir.empty()) throw UsageError("--data DIR is required");
    state.Paths = pm::DataPaths::ForProgramFolder(dir);
    state.CurrentSettingsFile = state.Paths.StandardSettingsFile;
    pm::LoadSettingsEnvironment env = pm::LoadSettingsEnvironment::System();
    state.LoadingAtStart = true;
    pm::ReadSettingsInto(state, state.Paths.StandardSettingsFile, env);
    state.CurrentUser = pm::BlankPlayer();
    // Without --player the blank player stays current. With it, the registry lines are parsed one
    // by one and the first whose Name equals the option exactly wins; a name that is not found
    // ends the run instead of going on with the blank player.
    if (args.has("player")) {
      pm::UserRegistry registry(state.Paths.ProgramFolder + "/設定");
      bool found = false;
      for (const std::string& line : registry.AllLines()) {
        pm::User user;
        pm::UserFromLine(line, user);
        if (user.Name == args.get("player")) {
          state.CurrentUser = user;
          found = true;
          break;
        }
      }
      if (!found) throw UsageError("no player named " + args.get("player"));
    }
    // Without --now the member stays an invalid QDateTime, which Host() and RunGameRecord take as
    // "use the current time".
    if (args.has("now")) {
      now = QDateTime::fromString(QString::fromStdString(args.get("now")), Qt::ISODate);
      if (!now.isValid()) throw UsageError("--now must be YYYY-MM-DDTHH:MM:SS");
    }
    // One queue folder per division; mkpath also creates missing parents and succeeds when the
    // folder is already there, so repeated runs on the same data folder work.
    for (const char* division : {"テスト", "アイテム", "リーグ戦", "宝探し"})
      QDir().mkpath(QString::fromStdString(state.Paths.ContestQueueFolder + "/" + division));
    contest = std::make_unique<pm::NationalContest>(Host());
    // A notice is reported and then closed through its own button, so the session does not depend
    // on somebody clicking it away.
    contest->Sender().noticeShown = [this](pm::ContestMessageWindow& w) {
      Print("dialog=TFormZenkokuMes");
      w.btClose->click();
    };
  }

  // Builds the callback table and, as side effects, records, rewards and the starting trip. It
  // runs before contest is assigned, so the two record objects get a callback that fetches the
  // pointer when called instead of the pointer itself, which is still null here.
  pm::ContestHost Host() {
    pm::ContestHost h;
    // The written return type is needed: without it the lambda would return a copy of the
    // settings. With the reference, later "set" steps are seen by the contest at once.
    h.settings = [this]() -> const pm::SettingsValues& { return state.Settings; };
    h.installCode = [this] { return state.Install.Code; };
    h.macAddress = [] { return pm::GetMacAddress(false); };
    h.currentUser = [this] { return state.CurrentUser; };
    // Returned by reference so that the contest can write the state as well as read it; the same
    // holds for playerFlag below.
    h.contestState = [this]() -> std::uint8_t& { return state.ContestState; };
    h.playerFlag = [this]() -> std::uint8_t& { return state.PlayerContestState; };
    h.contestFolder = [this] { return state.Paths.ContestQueueFolder; };
    h.currentTest = [this] { return test; };
    // A time given with --now stands still for the whole session, which keeps the output of
    // time-dependent steps repeatable.
    h.now = [this] { return now.isValid() ? now : QDateTime::currentDateTime(); };
    h.settingsFolder = [this] { return state.Paths.ProgramFolder + "/設定"; };
    // The old player is saved before being overwritten; in the reverse order PreviousUser would
    // become the new player.
    h.switchCurrentUser = [this](const pm::User& user) {
      state.PreviousUser = state.CurrentUser;
      state.CurrentUser = user;
    };
    // No page is opened. The finished address is kept in lastUrl, from where the steps url and
    // ranking, and webinfo in FeedbackSession, print it.
    h.openWebPage = [this](const pm::WebPageRequest& r) {
      lastUrl = pm::BuildWebPageUrl(r.address, r.h, r.idText).toString().toStdString();
    };
    pm::ContestGameRecords::Host r;
    r.contest = [this] { return contest.get(); };
    r.leagueFolder = [this] { return state.Paths.LeagueFolder; };
    // The sync works on a copy so that the old and new place can be compared. The message is
    // printed just when the sync reports Moved and the place index really differs; the copy is
    // then stored whatever the result was.
    r.syncTreasure = [this](const std::string& data) {
      pm::TripRecord moved = trip;
      if (pm::SyncTripWithContest(moved, data, QDate::currentDate()) == pm::TripSync::Moved &&
          moved.PlaceIndex != trip.PlaceIndex)
        Print("box=現在の旅行地が，全国大会での旅行地とちがうので，\r\n\r\n全国大会と同じにします。");
      trip = moved;
    };
    records = std::make_shared<pm::ContestGameRecords>(std::move(r));
    h.records = records;
    pm::ContestRewardRecords::Host rh;
    rh.contest = [this] { return contest.get(); };
    rh.lastItemTotals = [this] { return lastItemTotals; };
    rh.setLastItemTotals = [this](const std::string& t) { lastItemTotals = t; };
    rewards = std::make_shared<pm::ContestRewardRecords>(rh);
    h.clearPendingTreasure = [this] { rewards->ClearPendingTreasure(); };
    // The date of the first place is emptied, so a trip that has not been synced prints "-" as its
    // first date.
    trip = pm::TripRecord::NewTrip();
    trip.PlaceDates[0].clear();
    return h;
  }

  void Print(const std::string& line) { pmdev::WriteOutputLine(args, pmdev::EscapeControls(line)); }
  // Prints the message boxes caught since the last call and clears them, so that each is reported
  // once. Steps that print a result of their own call it first, which puts the boxes ahead of that
  // result.
  void PrintBoxes() {
    for (const auto& record : hook.records()) Print("box=" + record.text);
    hook.clear();
  }

  // Hands out the setting itself, so the caller assigns through the returned reference. An unknown
  // name throws before anything has been changed.
  bool& Switch(const std::string& name) {
    pm::SettingsValues& v = state.Settings;
    if (name == "participation") return v.ContestParticipation;
    if (name == "test") return v.ContestTests;
    if (name == "items") return v.ContestItems;
    if (name == "games") return v.ContestGames;
    if (name == "treasure") return v.ContestTreasure;
    throw UsageError("set: unknown switch " + name);
  }

  // Runs the event loop until the reply is in, the sending has failed or no exchange is running;
  // without the events the reply could not arrive. A ReplyDone left true by an earlier record
  // would end the wait at once, which is why GameStep and TreasureStep reset it before sending.
  void WaitSender() {
    pm::ContestMessageWindow& s = contest->Sender();
    while (!s.ReplyDone && !s.SendFailed && s.Exchange().Running())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  // The rest of a step's line, its first blank dropped and its control
  // characters unescaped.
  static std::string RestOfLine(std::istringstream& in) {
    std::string r;
    std::getline(in, r);
    if (!r.empty() && r.front() == ' ') r.erase(0, 1);
    return pmdev::UnescapeControls(r);
  }

  // "set state|flag N", "set test FILE COUNT", "set SWITCH 0|1".
  void SetStep(std::istringstream& in) {
    auto rest = [&in] { return RestOfLine(in); };
    std::string what;
    in >> what;
    if (what == "state" || what == "flag") {
      // Read as an int and then narrowed: extracting straight into a std::uint8_t would take a
      // character, so "set state 2" would store 50, the code of '2', instead of 2.
      int n = 0;
      in >> n;
      (what == "state" ? state.ContestState : state.PlayerContestState) = static_cast<std::uint8_t>(n);
    } else if (what == "test") {
      // "set test 0|1" is the switch of the test division; otherwise
      // "set test FILE COUNT", FILE the rest of the line before the count
      // (a path may hold blanks).
      const std::string words = rest();
      if (words == "0" || words == "1") {
        Switch(what) = words == "1";
        return;
      }
      // Splitting at the last blank keeps blanks inside the path: "/a b/t.dat 20" gives the file
      // "/a b/t.dat" and the count 20.
      const std::size_t blank = words.find_last_of(' ');
      if (blank == std::string::npos) throw UsageError("set test FILE COUNT | set test 0|1");
      const std::string file = words.substr(0, blank);
      const int count = pmdev::IntArgument(words.substr(blank + 1), "COUNT");
      test.path = file;
      test.questionCount = count;
      // The test's code is the first 40 characters of the decrypted file; a shorter file gives its
      // whole text. FeedbackSession derives the code in the same way, so both must change
      // together.
      const std::string body = pm::ReadCryptFile(file);
      test.code = body.substr(0, 40);
    } else {
      // A missing or unreadable number leaves 0, which turns the switch off; a number other than 0
      // turns it on.
      int on = 0;
      in >> on;
      Switch(what) = on != 0;
    }
  }

  // Sends nothing: it shows the sender's fields as the last exchange left them, so it belongs
  // after a step that has waited for the reply.
  void PrintSender() {
    const pm::ContestMessageWindow& s = contest->Sender();
    Print("result=" + s.ResultCode);
    Print("m1=" + s.Message1);
    Print("m2=" + s.Message2);
    Print("m3=" + s.Message3);
    Print(std::string("ranked=") + (s.Ranked ? "1" : "0"));
    Print(std::string("failed=") + (s.SendFailed ? "1" : "0"));
  }

  void GameStep(std::istringstream& in) {
    // A finished game of the hub: CODE (hexadecimal) and DIGITS, with the
    // hub's game kind, series counters and manual flag.
    std::string code, digits, word;
    in >> code >> digits;
    pm::games::GameHubState hub;
    // The kind is the low byte of the hexadecimal code: "0209" is 0x209, whose low byte is 9. A
    // --kind option read below replaces it.
    hub.CurrentKind = static_cast<int>(std::strtol(code.c_str(), nullptr, 16) & 0xFF);
    while (in >> word) {
      int value = 0;
      in >> value;
      if (word == "--kind")
        hub.CurrentKind = value;
      else if (word == "--wins")
        hub.Wins = value;
      else if (word == "--losses")
        hub.Losses = value;
      else if (word == "--manual")
        hub.ManualPlay = static_cast<std::uint8_t>(value);
      else
        throw UsageError("game CODE DIGITS [--kind K --wins W --losses L --manual 0|1]");
    }
    // Placed after the option loop so that a kind 9 set by --kind gets its game count too.
    if (hub.CurrentKind == 9) hub.GameCount = 3;
    const int value = static_cast<int>(std::strtol(code.c_str(), nullptr, 16));
    hub.ResultCode = value;
    contest->Sender().ReplyDone = false;
    // The word "-" stands for empty digits, because reading with >> cannot yield an empty word.
    records->RecordGameResult(hub, 4, value, digits == "-" ? std::string() : digits);
    WaitSender();
    // For kind 9 the code is read back from the hub after the call, for other kinds it is the code
    // given. It decides which record file PrintGameLine looks in.
    const int recorded = hub.CurrentKind == 9 ? hub.ResultCode : value;
    PrintGameLine(recorded);
  }

  void TreasureStep(std::istringstream& in) {
    // treasure T TR S R E P: the pending event; treasure send: sends it and
    // waits for the contest's answer.
    std::string first;
    in >> first;
    // The first word is read as text because it is either "send" or the first of six numbers.
    // After a send, pending=1 means that the record is still waiting.
    if (first == "send") {
      contest->Sender().ReplyDone = false;
      rewards->SendTreasureRecord();
      WaitSender();
      Print(std::string("pending=") + (rewards->TreasurePending() ? "1" : "0"));
    } else {
      // The array starts at zero, so numbers missing at the end of the step count as 0.
      int v[6] = {};
      v[0] = std::atoi(first.c_str());
      for (int i = 1; i < 6; ++i) in >> v[i];
      rewards->QueueTreasureRecord(v[0], v[1], v[2], v[3], v[4], v[5]);
      Print("record=" + rewards->PendingTreasureText());
    }
  }

  void PrintTrip() {
    // The trip as the treasure answers left it (it starts at home).
    Print("place=" + std::to_string(trip.PlaceIndex));
    std::string codes, dates;
    // At least the first two places are printed, even at home: PlaceIndex 0 gives places 0 and 1,
    // PlaceIndex 3 gives 0 to 3. The second condition keeps the index inside the arrays.
    for (int i = 0; i <= std::max(trip.PlaceIndex, 1) && i < pm::kTripPlaces; ++i) {
      codes += (i ? " " : "") + std::to_string(trip.PlaceCodes[i]);
      dates += (i ? " " : "") + (trip.PlaceDates[i].empty() ? std::string("-") : trip.PlaceDates[i]);
    }
    Print("codes=" + codes);
    Print("dates=" + dates);
  }

  // The contest button and the ranking buttons of the main window.
  void PrintButtons() {
    auto word = [](pm::ContestGlyph g) { return g == pm::ContestGlyph::Active ? "active" : "grey"; };
    Print(std::string("bbtZenkoku=") + word(contest->ContestButtonGlyph()));
    // The glyphs are asked for by division number, which does not follow the order of the pages:
    // test is 2, items 1, games 4 and trip 5.
    for (const auto& [page, division] :
         std::vector<std::pair<const char*, int>>{{"test", 2}, {"items", 1}, {"games", 4}, {"trip", 5}})
      Print(std::string("bbZenkokuJuni.") + page + "=" + word(contest->RankingButtonGlyph(division)));
  }

  // Runs one input line; blank lines and lines starting with # do nothing. Verbs not handled here
  // go to WindowStep as the condition of an empty branch: it does the work and returns true, and
  // false leads to the unknown word error. A new verb also has to be added to the list given to
  // that error.
  void Step(const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    auto rest = [&in] { return RestOfLine(in); };
    if (verb.empty() || verb.front() == '#') return;
    if (verb == "set") {
      SetStep(in);
    } else if (verb == "record") {
      int kind = 0;
      in >> kind;
      contest->SendContestRecord(kind, rest());
      // Kinds 4 and 5 wait for the sender before the step ends; the other kinds return right after
      // SendContestRecord, so a following sender step need not show their outcome.
      if (kind == 4 || kind == 5) WaitSender();
    } else if (verb == "sender") {
      PrintSender();
    } else if (verb == "queue") {
      const std::string division = rest();
      const std::string path = contest->ContestFilePath(division, state.CurrentUser.PlayerCode);
      if (!QFile::exists(QString::fromStdString(path))) return;
      for (const std::string& line : pm::SplitQueueLines(pm::ReadCryptFile(path))) Print("line=" + line);
    } else if (verb == "check") {
      // Two registration calls: mode 0 gives the contest state and mode 2 the player's flag. Just
      // the first value of each pair, the status, is kept.
      state.ContestState =
          static_cast<std::uint8_t>(contest->RegisterContestPlayer(state.CurrentUser, 0).first);
      // A pause of 300 ms between the two calls, spent in an event loop so that timers and network
      // events are still handled.
      QEventLoop pause;
      QTimer::singleShot(300, &pause, &QEventLoop::quit);
      pause.exec();
      state.PlayerContestState =
          static_cast<std::uint8_t>(contest->RegisterContestPlayer(state.CurrentUser, 2).first);
      Print("state=" + std::to_string(state.ContestState));
      Print("flag=" + std::to_string(state.PlayerContestState));
    } else if (verb == "register") {
      int mode = 0;
      in >> mode;
      const auto [status, code] = contest->RegisterContestPlayer(state.CurrentUser, mode);
      PrintBoxes();
      Print("status=" + std::to_string(status));
      Print("code=" + std::to_string(code));
    } else if (verb == "unify") {
      const auto [first, second] = contest->CheckContestPlayer(state.CurrentUser, rest());
      PrintBoxes();
      Print("first=" + first);
      Print("second=" + second);
    } else if (verb == "available") {
      int required = 0, messages = 0;
      in >> required >> messages;
      const bool ok = contest->CheckContestAvailable(required != 0, messages != 0);
      PrintBoxes();
      Print(std::string("available=") + (ok ? "1" : "0"));
    } else if (verb == "game") {
      GameStep(in);
    } else if (verb == "start") {
      int channel = 0;
      std::string tag;
      in >> channel >> tag;
      pm::games::GameHubState hub;
      // The kind is the two digits at positions 4 and 5 of the tag, so "xxxx07" gives 7. The
      // length test comes first because substr throws when its start lies beyond the end; a tag
      // that is too short gives kind 0.
      hub.CurrentKind = tag.size() >= 6 ? std::atoi(tag.substr(4, 2).c_str()) : 0;
      records->RecordPlayStart(hub, channel, tag);
      WaitSender();
    } else if (verb == "treasure") {
      TreasureStep(in);
    } else if (verb == "items") {
      // items T1 … T8 SUM: the items record queued when the totals changed.
      pm::ItemTotals totals{};
      long long sum = 0;
      for (long long& t : totals) in >> t;
      in >> sum;
      Print(std::string("queued=") + (rewards->SendItemRecord(totals, sum) ? "1" : "0"));
    } else if (verb == "trip") {
      PrintTrip();
    } else if (verb == "buttons") {
      PrintButtons();
    } else if (WindowStep(verb, in, rest)) {
    } else {
      throw pmdev::UnknownWord(
          "step", verb, {"set",       "record", "sender",  "queue",    "check",  "register",     "unify",
                         "available", "game",   "start",   "treasure", "items",  "trip",         "buttons",
                         "window",    "page",   "pick",    "click",    "answer", "registration", "wait",
                         "print",     "url",    "ranking", "scene",    "judge",  "tick",         "reply"});
    }
    PrintBoxes();
  }

  // Creates the window on first use, so a session without window steps never builds one. It needs
  // contest, which the constructor has set by then.
  pm::ContestWindow& Window() {
    if (!window) {
      window = std::make_unique<pm::ContestWindow>(*contest);
      window->playSound = [this](const std::string& sound) { sounds.push_back(sound); };
      // Answers the registration dialog with what the "registration" step stored: the radio button
      // whose object name matches, if it is enabled, and the keyword. The name is cleared before
      // OK is pressed, so one step answers one dialog; with no name stored the dialog counts as
      // cancelled.
      window->registrationAnswer = [this](pm::ContestInfoChangeDialog& d) {
        if (registration.empty()) return false;
        for (QRadioButton* r : {d.registerRadio, d.ununifyRadio, d.unifyRadio, d.updateRadio})
          if (r->objectName().toStdString() == registration) r->setChecked(r->isEnabled());
        d.edCode->setText(QString::fromStdString(keyword));
        registration.clear();
        return d.btOKClick();
      };
    }
    return *window;
  }

  // Returns false for a verb it does not know, so that Step can report it. For a known verb it
  // ends by printing the sounds collected meanwhile, after the step's own output.
  bool WindowStep(const std::string& verb, std::istringstream& in, const std::function<std::string()>& rest) {
    if (verb == "window") {
      Window().show();
      QCoreApplication::processEvents();
    } else if (verb == "page") {
      const std::string page = rest();
      if (page.size() != 3 || page.substr(0, 2) != "ts" || page[2] < '1' || page[2] > '4')
        throw UsageError("page ts1|ts2|ts3|ts4");
      // The tab index counts from 0, so "ts3" selects '3' - '1' = 2. Selecting the tab already in
      // front emits no change signal, so the handler is also called directly.
      Window().divisionTabs->setCurrentIndex(page[2] - '1');
      Window().divisionTabsChange(true);
    } else if (verb == "pick") {
      int row = 0;
      in >> row;
      QListWidget* list = Window().CurrentList();
      list->setCurrentRow(row);
      // Setting the row from code emits no itemClicked signal, so for page tags from 3 up the
      // click handler is called here.
      if (Window().PageTag() >= 3) Window().sentRecordClick();
    } else if (verb == "click") {
      const std::string name = rest();
      auto* button = Window().findChild<QPushButton*>(QString::fromStdString(name));
      if (!button) throw UsageError("no button " + name);
      button->click();
    } else if (verb == "answer") {
      const std::string word = rest();
      // Has to come before the step that raises the question, as the click step does not return to
      // the input while a question is open. Words other than yes, no and cancel answer Ok.
      hook.answer(word == "yes"      ? pm::MsgResult::Yes
                  : word == "no"     ? pm::MsgResult::No
                  : word == "cancel" ? pm::MsgResult::Cancel
                                     : pm::MsgResult::Ok);
    } else if (verb == "registration") {
      in >> registration;
      keyword = rest();
    } else if (verb == "wait") {
      pm::ContestWindow& w = Window();
      // First wait: until the entry button is enabled, the sending has failed or the scene timer
      // has stopped. The loop after it is limited to 400 rounds and looks for one of the two
      // result texts in the first line of the scene.
      while (!contest->Sender().SendFailed && w.sceneTimer->isActive() && !w.bbEntry->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      // The scene's end: the answer lines are up.
      for (int i = 0; i < 400 && w.sceneTimer->isActive() && !contest->Sender().SendFailed &&
                      (w.Scene.lines.empty() ||
                       (w.Scene.lines[0] != pm::kRankedIn && w.Scene.lines[0] != pm::kNotRankedIn));
           ++i)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    } else if (verb == "print") {
      const std::string what = rest();
      pm::ContestWindow& w = Window();
      if (what == "list") {
        for (int i = 0; i < w.CurrentList()->count(); ++i)
          Print("row=" + w.CurrentList()->item(i)->text().toStdString());
      } else if (what == "lines") {
        for (const std::string& line : w.Scene.lines) Print("line=" + line);
      } else if (what == "status") {
        Print("status=" + w.RegistrationText());
        const auto [first, second] = w.SettingsText();
        Print("status=" + first);
        Print("status=" + second);
      } else {
        throw UsageError("print list|lines|status");
      }
    } else if (verb == "url") {
      // The address is known once the window's web session has ended.
      if (window)
        while (window->SessionRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      Print("url=" + lastUrl);
    } else if (verb == "ranking") {
      // The records page's ranking button with that page in front: the
      // address put into the window, then its web session (window hidden).
      const std::string page = rest();
      pm::RankingPage which;
      if (page == "test")
        which = pm::RankingPage::Test;
      else if (page == "items")
        which = pm::RankingPage::Items;
      else if (page == "games")
        which = pm::RankingPage::Games;
      else if (page == "trip")
        which = pm::RankingPage::Trip;
      else
        throw UsageError("ranking test|items|games|trip");
      if (which == pm::RankingPage::Test && test.path.empty())
        throw UsageError("ranking test needs a current test (set test FILE COUNT)");
      pm::ContestWindow& w = Window();
      w.rankingAddress = pm::RankingPageAddress(state.Settings, which, test);
      // Emptied first, so that an address from an earlier step is not reported when this click
      // opens none.
      lastUrl.clear();
      w.bbShowRankingClick();
      while (w.SessionRunning()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
      Print("url=" + lastUrl);
    } else if (verb == "scene") {
      const pm::ContestScene& sc = Window().Scene;
      Print("mode=" + std::to_string(sc.mode) + " tick=" + std::to_string(sc.tick) +
            " target=" + std::to_string(sc.target) + " current=" + std::to_string(sc.current) +
            " ballx=" + std::to_string(sc.ballX) + " bally=" + std::to_string(sc.ballY) +
            " result=" + std::to_string(sc.result));
      for (const std::string& line : sc.lines) Print("line=" + line);
    } else if (verb == "judge") {
      pm::ContestWindow& w = Window();
      // Puts the scene at the start of mode 2 and then stops the timer, so that the following tick
      // steps decide how far it moves.
      w.Scene.mode = 2;
      w.ResetJudging();
      w.sceneTimer->stop();
    } else if (verb == "tick") {
      // Without a number the step makes one tick. The timer is stopped before the loop, so its own
      // ticks do not mix with the counted ones, and again afterwards in case a tick has started
      // it.
      int n = 1;
      in >> n;
      pm::ContestWindow& w = Window();
      w.sceneTimer->stop();
      for (int i = 0; i < n; ++i) w.sceneTimerTick();
      w.sceneTimer->stop();
    } else if (verb == "reply") {
      std::string ranked, target;
      in >> ranked >> target;
      // The rest of the line holds up to three messages separated by "|": "reply 1 - a|b|c" means
      // ranked, target unchanged, and the messages a, b and c.
      const std::string messages = rest();
      pm::SceneAnswer answer;
      answer.replyDone = true;
      answer.ranked = ranked == "1";
      answer.message1 = pm::GetDelimitedItem("|", messages, 0);
      answer.message2 = pm::GetDelimitedItem("|", messages, 1);
      answer.message3 = pm::GetDelimitedItem("|", messages, 2);
      Window().fakeAnswer = answer;
      if (target != "-") Window().Scene.target = std::atoi(target.c_str());
    } else {
      return false;
    }
    for (const std::string& sound : sounds) Print("sound=" + sound);
    sounds.clear();
    return true;
  }

  // The player's line of the game record file of a result code.
  void PrintGameLine(int code) {
    // The low byte of the code is the game kind and bits 8 to 10 are the option, which together
    // choose the file: 0x209 gives kind 9, option 2. A missing file prints nothing.
    const std::string path = state.Paths.LeagueFolder + pm::GameRecordFileOf(code & 0xFF, (code >> 8) & 7);
    if (!QFile::exists(QString::fromStdString(path))) return;
    // The player's name is the field at index 23, so a line needs at least 24 fields; the size is
    // tested first to keep the index valid.
    for (const std::string& line : pm::SplitQueueLines(pm::ReadRawFile(path)))
      if (pm::SplitCommaText(line).size() > 23 && pm::SplitCommaText(line)[23] == state.CurrentUser.Name)
        Print("line=" + line);
  }

  // A reference: the caller's Args must outlive the session, since every printed line goes through
  // it.
  Args& args;
  pm::MainState state;
  std::shared_ptr<pm::ContestGameRecords> records;
  std::shared_ptr<pm::ContestRewardRecords> rewards;
  pm::TripRecord trip;
  std::string lastItemTotals;
  pm::ContestTestInfo test;
  QDateTime now;
  pm::MessageTestHook hook;
  // The order of these members matters, since they are destroyed in reverse: the window, which was
  // given a reference to the contest, goes first, and the contest goes before the state and
  // records that its callbacks reach.
  std::unique_ptr<pm::NationalContest> contest;
  std::unique_ptr<pm::ContestWindow> window;
  std::vector<std::string> sounds;
  std::string registration, keyword, lastUrl;
};

// feedback --data DIR --player NAME --test FILE: the test feedback window
// over the same state. Steps: check and set state|flag N (as in contest),
// stars N (0 "今はつけない"), comment TEXT (\x0D\x0A between lines), send
// (the question answered Yes; waits for the reply), webinfo (→ url=).
struct FeedbackSession {
  // The inner session is built first and checks --data and --player. The test is then set before
  // the window is created, so the contest's currentTest callback already gives it when the window
  // is prepared.
  explicit FeedbackSession(Args& a) : contest(a) {
    const std::string file = a.get("test");
    if (file.empty()) throw UsageError("--test FILE is required");
    contest.test.path = file;
    contest.test.code = pm::ReadCryptFile(file).substr(0, 40);
    window = std::make_unique<pm::FeedbackWindow>(*contest.contest);
    window->Prepare(window->font().family(), QFileInfo(QString::fromStdString(file)).fileName());
  }

  void Step(const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    auto rest = [&in] {
      // The whole rest of the line: the input's \x0D\x0A are line breaks by now.
      std::string r((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!r.empty() && r.front() == ' ') r.erase(0, 1);
      return r;
    };
    if (verb.empty() || verb.front() == '#') return;
    // Passed on as the whole line, since the inner session parses the verb itself. It prints its
    // boxes too, hence the return.
    if (verb == "check" || verb == "set") {
      contest.Step(text);
      return;
    }
    if (verb == "stars") {
      // Starts at -1 so that a step without a number is refused instead of being taken as 0, which
      // selects the "no rating" button.
      int n = -1;
      in >> n;
      if (n < 0 || n > 5) throw UsageError("stars 0..5");
      if (n == 0)
        window->noRatingRadio->setChecked(true);
      else
        window->starsLabelClick(n);
    } else if (verb == "comment") {
      QString comment = QString::fromStdString(rest());
      window->commentMemo->setPlainText(comment.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (verb == "send") {
      // The answer is set before the click because the question comes up while the click is still
      // being handled. The loop after it waits for the sending to end, so boxes raised by the
      // reply are printed with this step.
      contest.hook.answer(pm::MsgResult::Yes);
      window->bbSendRating->click();
      while (window->Sending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    } else if (verb == "webinfo") {
      contest.lastUrl.clear();
      window->bbShowWebInfo->click();
      contest.PrintBoxes();
      contest.Print("url=" + contest.lastUrl);
    } else {
      throw pmdev::UnknownWord("step", verb, {"check", "set", "stars", "comment", "send", "webinfo"});
    }
    contest.PrintBoxes();
  }

  ContestSession contest;
  // Declared after contest so that it is destroyed before the contest it refers to.
  std::unique_ptr<pm::FeedbackWindow> window;
};

int RunFeedback(Args& args) {
  pmdev::UseDataOptionMarker(args);
  FeedbackSession session(args);
  for (const std::string& line : pmdev::ReadInputLines(args)) session.Step(line);
  return 0;
}

// gamerecord --data DIR --player NAME [--contest] [--now T] DATA: one result
// into the game record file (DATA "CODE\x09DIGITS", or the contest's data
// part with --contest); prints the player's line. gamerecord merge OLD NEW.
int RunGameRecord(Args& args) {
  // Merging needs just the two digit texts, so it is handled before a session is made and works
  // without --data.
  if (!args.positional().empty() && args.at(0) == "merge") {
    pmdev::WriteOutputLine(args, pm::MergeResultDigits(args.at(1), args.at(2)));
    return 0;
  }
  pmdev::UseDataOptionMarker(args);
  ContestSession session(args);
  const std::string data = pmdev::UnescapeControls(args.at(0));
  const QDateTime now = session.now.isValid() ? session.now : QDateTime::currentDateTime();
  if (!pm::SaveLocalGameRanking(session.state.Paths.LeagueFolder, args.has("contest"), data,
                                session.state.CurrentUser, now))
    throw std::runtime_error("the game record file could not be written");
  // Puts the key back into the code form that PrintGameLine takes apart: kind 9 and option 2 give
  // 9 | 512 = 521, which is 0x209.
  const pm::GameRecordKey key = pm::GameRecordKeyOf(data);
  session.PrintGameLine(key.gameKind | (key.option << 8));
  return 0;
}

int RunContest(Args& args) {
  pmdev::UseDataOptionMarker(args);
  ContestSession session(args);
  for (const std::string& line : pmdev::ReadInputLines(args)) session.Step(line);
  return 0;
}

}  // namespace

// Registered as a Gui command because the window steps create real widgets; the same holds for
// feedback, whose session always builds its window.
PELMORA_DEV_COMMAND("contest", "contest --data DIR [--player NAME] [--now YYYY-MM-DDTHH:MM:SS] < steps",
                    "a session over the contest state of a program folder (records, queues, checks)",
                    pmdev::AppKind::Gui, {}, RunContest);

PELMORA_DEV_COMMAND("feedback", "feedback --data DIR --player NAME --test FILE < steps",
                    "the test feedback window: check, set state|flag N, stars N, comment TEXT, send, webinfo",
                    pmdev::AppKind::Gui, {}, RunFeedback);

PELMORA_DEV_COMMAND(
    "gamerecord", "gamerecord --data DIR --player NAME [--contest] [--now T] DATA | gamerecord merge OLD NEW",
    "one game result in the player's line of the game record file, or two digit texts merged",
    pmdev::AppKind::Gui, {"contest"}, RunGameRecord);
