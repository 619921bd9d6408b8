// clock enter: the alarm the answer box's text gives on entering the clock
// view, as a table of cases, each line "mode text | stopwatch alarm | clock
// alarm | set time [| kept clock alarm]" (at 15:20).
// clock enter TEXT [--clock] [--now HH:MM:SS]: the clock view entered with
// TEXT in the answer box, in stopwatch mode (or clock mode), no alarm set
// before: stopwatch=, clock=, saved= after the conversion ("-" for none).
// clock figures [--pattern P] [--steps N]: the six figures of a pattern step
// by step, one line of "x,y" pairs and the counters per step.
#include <QTime>

#include "Command.h"
#include "clock/ClockEntry.h"
#include "clock/ClockFigures.h"
#include "testrun/ClockStrip.h"

namespace {

int RunClock(pmdev::Args& args) {
  const std::string action = args.at(0);
  if (action == "enter" && args.positional().size() > 1) {
    QTime now = QTime::currentTime();
    if (args.has("now")) {
      now = QTime::fromString(QString::fromStdString(args.get("now")), QStringLiteral("HH:mm:ss"));
      if (!now.isValid()) throw pmdev::UsageError("--now needs HH:MM:SS: " + args.get("now"));
    }
    pm::ClockAlarm a;
    a.stopwatchMode = !args.has("clock");
    pm::TakeAlarmOnEntry(a, args.at(1), now);
    const auto shown = [](const std::string& t) { return t.empty() ? std::string("-") : t; };
    pmdev::WriteOutputLine(args, "stopwatch=" + shown(a.stopwatchAlarm));
    pmdev::WriteOutputLine(args, "clock=" + shown(a.clockAlarm));
    pmdev::WriteOutputLine(args, "saved=" + shown(a.savedClockAlarm));
    return 0;
  }
  if (action == "enter") {
    const QTime now(15, 20, 0);
    const struct {
      bool stopwatch;
      const char* typed;
      const char* note;
    } cases[] = {
        {true, "0130", ""},         {true, "6000", "refused"}, {true, "0960", "refused"},
        {false, "2015", "refused"}, {false, "1259", ""},       {true, "０１３０", "full width"},
        {true, "013", "three"},     {true, "01305", "five"},   {false, "0300", "before the set time"}};
    for (const auto& c : cases) {
      pm::ClockAlarm a;
      a.stopwatchMode = c.stopwatch;
      for (const QChar ch : QString::fromUtf8(c.typed)) {
        const char16_t u = ch.unicode();
        const char d =
            u >= 0xFF10 && u <= 0xFF19 ? static_cast<char>('0' + (u - 0xFF10)) : static_cast<char>(u);
        a.TypeDigit(d, now);
      }
      const auto complete = [](const std::string& t) { return t.size() == 5 ? t : std::string("-"); };
      pmdev::WriteOutputLine(args, std::string(c.stopwatch ? "stopwatch " : "clock ") + c.typed +
                                       (*c.note ? std::string(" (") + c.note + ")" : std::string()) + " | " +
                                       complete(a.stopwatchAlarm) + " | " + complete(a.clockAlarm) + " | " +
                                       (a.alarmSetTime.empty() ? "-" : a.alarmSetTime) +
                                       (a.savedClockAlarm.empty() ? "" : " | kept " + a.savedClockAlarm));
    }
    return 0;
  }
  if (action == "figures") {
    pm::ClockFigureState s = pm::PlaceClockFigures(static_cast<int>(args.getInt("pattern", 2)));
    const int steps = static_cast<int>(args.getInt("steps", 10));
    for (int i = 0; i <= steps; ++i) {
      std::string line = std::to_string(i) + ":";
      for (const pm::ClockFigure& f : s.figures)
        line += " " + std::to_string(f.x) + "," + std::to_string(f.y);
      line += " | c1=" + std::to_string(s.c1) + " c2=" + std::to_string(s.c2) + " c3=" + std::to_string(s.c3);
      pmdev::WriteOutputLine(args, line);
      pm::StepClockFigures(s);
    }
    return 0;
  }
  throw pmdev::UnknownWord("verb", action, {"enter", "figures"});
}

}  // namespace

PELMORA_DEV_COMMAND(
    "clock",
    "clock enter TEXT [--clock] [--now HH:MM:SS] | clock enter | "
    "clock figures [--pattern P] [--steps N]",
    "the alarm the answer box gives on entering the clock view (a table of cases without TEXT); "
    "the figure patterns",
    pmdev::AppKind::Core, {"clock"}, RunClock);
