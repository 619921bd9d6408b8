// guide [--text]: the operation guide's engine fed with events from standard
// input, one a line: "ok N" (the task list's OK with task N), "hop" (the
// opening hop), "report TASKS STEP" (TASKS a comma list of task numbers, 0
// standing for bit 0), "button" (the guide button). After each event
// "task=T step=S" and the markers shown as WINDOW:CAPTION in table order, or
// "task=0"; with --text each marker's text follows on a line of its own.
// Captions of controls stand as their object names (no window is made).
#include <sstream>

#include "Command.h"
#include "guide/GuideEngine.h"

namespace {

std::vector<int> TaskList(const std::string& text) {
  std::vector<int> tasks;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) tasks.push_back(pmdev::IntArgument(item, "TASKS"));
  return tasks;
}

int RunGuide(pmdev::Args& args) {
  pm::GuideEngine engine;
  const bool withText = args.has("text");
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    std::stringstream in(line);
    std::string word;
    in >> word;
    if (word.empty()) continue;
    if (word == "ok") {
      std::string n;
      in >> n;
      engine.StartTask(pmdev::IntArgument(n, "N"));
    } else if (word == "hop") {
      if (engine.GuideTask() == 0) {
        engine.GuideTask() = 1;
        engine.WelcomeGuideStep(pm::GuideTaskBits({1}), 1);
      }
    } else if (word == "report") {
      std::string tasks, step;
      in >> tasks >> step;
      engine.WelcomeGuideStep(pm::GuideTaskBits(TaskList(tasks)), pmdev::IntArgument(step, "STEP"));
    } else if (word == "button") {
      // The guide button ends a running task; otherwise it would open the
      // task list, which changes nothing until its OK.
      if (engine.GuideTask() >= 2) engine.End();
    } else {
      throw pmdev::UnknownWord("event", line, {"ok N", "hop", "report TASKS STEP", "button"});
    }
    if (engine.GuideTask() == 0) {
      pmdev::WriteOutputLine(args, "task=0");
      continue;
    }
    std::string out =
        "task=" + std::to_string(engine.GuideTask()) + " step=" + std::to_string(engine.State.Step);
    for (const pm::ShownGuideMark& m : engine.Marks()) out += " " + m.mark->window + ":" + m.caption;
    pmdev::WriteOutputLine(args, out);
    if (!withText) continue;
    for (std::size_t i = 0; i < engine.Marks().size(); ++i)
      pmdev::WriteOutputLine(args,
                             pm::ComposeGuideText(*engine.Marks()[i].mark, engine.NextNumber(i), nullptr));
  }
  return 0;
}
}  // namespace

PELMORA_DEV_COMMAND(
    "guide", "guide [--text]",
    "the operation guide's engine over events on stdin (ok N, hop, report TASKS STEP, button): "
    "task, step and the markers shown",
    pmdev::AppKind::None, {"text"}, RunGuide);
