// points get --data DIR NAME: the computer player's rest-time points, or -1.
// points add --data DIR NAME AMOUNT [--times N] [--contest-ready]: adds to
//   them under the lock (a gain reaches the total file too), N times (default
//   1), each addition its own locked update; prints ok=1|0 for each.
// points age --data DIR FILE: the age of a rest-time file (ns, -1 missing).
// points save --data DIR --player NAME [--code C --year Y --class K]
//   [--remembered ITEMAGE,TOTALAGE] [--contest-ready] count.K=V|total.K=V...:
//   loads the player's values as the items page does, changes the given ones,
//   saves both files as one (both or neither) and prints item=1|0 and
//   total=1|0 (a refusal's box on standard error).
// points add|save ... --kill-at journal|first|second: the process kills
//   itself (SIGKILL) at that step of the update of both files as one: once
//   the journal is written, once the item file or the total file is
//   replaced; the next access of either file makes both writes.
// news add --data DIR KIND TEXT [--name N] [--group G] [--count C]
//   [--index I] [--player NAME --year I] [--now YYYY-MM-DDTHH:MM]
//   [--weights W0,..,W9] [--news-count N] [--only news|talk]: one event.
// news show --data DIR --player NAME [--boxes 111111]: the rows of the news
//   page, then first=INDEX.
#include <QDateTime>
#include <csignal>
#include <iostream>

#include "Command.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "foundation/text/Fields.h"
#include "rewards/News.h"
#include "rewards/RestPoints.h"
#include "settings/DataPaths.h"

namespace {

pm::RestTimeState StateFrom(pmdev::Args& args) {
  pm::DataStore().MarkerCheckOff = true;
  pm::RestTimeState s;
  s.restTimeFolder = pm::DataPaths::ForProgramFolder(args.get("data", ".")).RestTimeFolder;
  s.contestState = args.has("contest-ready") ? 0 : 2;
  s.playerName = args.get("player");
  s.playerCode = args.get("code", "ABCDEFGHIJ0123456789");
  s.schoolYear = static_cast<int>(args.getInt("year", 0));
  s.classIndex = static_cast<int>(args.getInt("class", 0));
  return s;
}

int BoxesToStderr(const pm::MessageTestHook& hook) {
  for (const std::string& t : hook.texts()) std::cerr << t << "\n";
  return 0;
}

int RunPoints(pmdev::Args& args) {
  const std::string action = args.at(0);
  pm::MessageTestHook hook;
  hook.answerQuestionsOnly(true);
  pm::RestTimeState s = StateFrom(args);
  if (args.has("kill-at")) {
    const std::string step = args.get("kill-at");
    if (step != "journal" && step != "first" && step != "second")
      throw pmdev::UsageError("--kill-at is journal, first or second");
    pm::DataStore().PairStepHook = [step](const char* at) {
      if (step == at) ::raise(SIGKILL);
    };
  }
  if (action == "get") {
    pmdev::WriteOutputLine(args, std::to_string(pm::GetRestPoints(s, args.at(1))));
  } else if (action == "add") {
    const long long amount = pmdev::IntArgument(args.at(2), "AMOUNT");
    const long long times = args.has("times") ? pmdev::IntArgument(args.get("times"), "N") : 1;
    for (long long i = 0; i < times; ++i)
      pmdev::WriteOutputLine(args, pm::AddRestPoints(s, args.at(1), amount) ? "ok=1" : "ok=0");
  } else if (action == "age") {
    pmdev::WriteOutputLine(args, std::to_string(pm::FileAge(s.restTimeFolder + args.at(1))));
  } else if (action == "save") {
    pm::ResetRewardsForPlayer(s);
    if (args.has("remembered")) {
      const std::string r = args.get("remembered");
      s.itemFileAge = std::stoll(pm::GetField(',', r, 0));
      s.itemTotalFileAge = std::stoll(pm::GetField(',', r, 1));
    }
    pm::LoadRestPoints(s);
    for (std::size_t i = 1; i < args.positional().size(); ++i) {
      const std::string& w = args.positional()[i];
      const std::string key = pm::KeyValuePart(w, true);
      const long long v = pmdev::IntArgument(pm::KeyValuePart(w, false), w.c_str());
      const bool total = key.rfind("total.", 0) == 0;
      if (!total && key.rfind("count.", 0) != 0)
        throw pmdev::UsageError("points save: count.K=V or total.K=V");
      const int k = static_cast<int>(pmdev::IntArgument(key.substr(total ? 6 : 6), w.c_str()));
      if (k < 0 || k > 16) throw pmdev::UsageError("points save: K is 0-16");
      (total ? s.fruits[k].Total : s.fruits[k].Count) = static_cast<std::int32_t>(v);
    }
    // Both files as one, as the program saves them.
    const bool both = pm::SaveRestPointsBoth(s);
    const bool item = both;
    const bool total = both;
    pmdev::WriteOutputLine(args, item ? "item=1" : "item=0");
    pmdev::WriteOutputLine(args, total ? "total=1" : "total=0");
  } else {
    throw pmdev::UsageError("points: unknown action " + action);
  }
  return BoxesToStderr(hook);
}

int RunNews(pmdev::Args& args) {
  const std::string action = args.at(0);
  pm::MessageTestHook hook;
  hook.answerQuestionsOnly(true);
  pm::RestTimeState s = StateFrom(args);
  if (action == "add") {
    pm::NewsSettings cfg;
    cfg.newsCount = static_cast<int>(args.getInt("news-count", 100));
    if (args.has("now"))
      cfg.now =
          QDateTime::fromString(QString::fromStdString(args.get("now")), QStringLiteral("yyyy-MM-ddTHH:mm"));
    if (args.has("weights")) {
      std::array<int, 10> w{};
      for (int j = 0; j < 10; ++j)
        w[j] = static_cast<int>(pmdev::IntArgument(pm::GetField(',', args.get("weights"), j), "weights"));
      cfg.itemWeights = pm::CumulativeItemWeights(w);
    }
    pm::NewsEvent e;
    e.kind = static_cast<int>(pmdev::IntArgument(args.at(1), "KIND"));
    e.text = args.positional().size() > 2 ? args.positional()[2] : std::string();
    if (args.has("name")) e.name = args.get("name");
    if (args.has("group")) e.group = args.get("group");
    e.count = static_cast<int>(args.getInt("count", 0));
    e.index = static_cast<int>(args.getInt("index", 0));
    const std::string only = args.get("only");
    bool ok = true;
    if (only != "talk" && e.kind != pm::NewsTalkOnly) ok = pm::AddNews(s, cfg, e) && ok;
    if (only != "news") ok = pm::AddNewsTalk(s, cfg, e) && ok;
    pmdev::WriteOutputLine(args, ok ? "ok=1" : "ok=0");
  } else if (action == "show") {
    const std::string b = args.get("boxes", "111111");
    std::array<bool, 6> boxes{};
    for (int i = 0; i < 6; ++i) boxes[i] = i < static_cast<int>(b.size()) && b[i] == '1';
    int first = -1;
    const std::string path = s.restTimeFolder + pm::kNewsFileName;
    const std::string text = pm::FileAge(path) >= 0 ? pm::ReadRawFile(path) : std::string();
    for (const std::string& row : pm::NewsRows(text, boxes, s.playerName, first))
      pmdev::WriteOutputLine(args, row);
    pmdev::WriteOutputLine(args, "first=" + std::to_string(first));
  } else {
    throw pmdev::UsageError("news: unknown action " + action);
  }
  return BoxesToStderr(hook);
}

}  // namespace

PELMORA_DEV_COMMAND(
    "points",
    "points get|add|age|save --data DIR [NAME AMOUNT [--times N] | FILE | --player P "
    "[--remembered A,B] count.K=V|total.K=V...] [--contest-ready] [--code C] [--year I] [--class I] "
    "[--kill-at journal|first|second]",
    "rest-time points in the two item files", pmdev::AppKind::Core, {"contest-ready"}, RunPoints);
PELMORA_DEV_COMMAND("news",
                    "news add|show --data DIR [KIND TEXT --name N --group G --count C --index I --now T "
                    "--weights W --only news|talk | --player P --boxes 111111] [--year I] [--news-count N]",
                    "adds a news event or lists the news page", pmdev::AppKind::Core, {}, RunNews);
