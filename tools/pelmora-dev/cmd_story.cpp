// story: the place window's story box filled from story mark-up, as the
// world trip fills it. Standard input: one story a line, written as the map
// file holds it ("\n" for a line break, <bg=BBGGRR>, <w> <u> <r> <g> <b>).
// Per story: bg=#RRGGBB (the box's background), text= the plain text (line
// breaks as \x0A), then one run=START,LENGTH,FORMAT per run of equal format
// (UTF-16 positions; FORMAT "plain" or any of bold, underline, colour=#RRGGBB
// joined by "+"), then "end".
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFragment>

#include "Command.h"
#include "trip/StoryText.h"

namespace {

std::string FormatName(const QTextCharFormat& f) {
  std::string name;
  const auto add = [&name](const std::string& part) { name += (name.empty() ? "" : "+") + part; };
  if (f.fontWeight() >= QFont::Bold) add("bold");
  if (f.fontUnderline()) add("underline");
  if (f.hasProperty(QTextFormat::ForegroundBrush))
    add("colour=" + f.foreground().color().name().toStdString());
  return name.empty() ? "plain" : name;
}

int RunStory(pmdev::Args& args) {
  for (const std::string& line : pmdev::ReadInputLines(args)) {
    QTextEdit box;
    pm::ShowCityStoryText(&box, line);
    pmdev::WriteOutputLine(args, "bg=" + box.palette().color(QPalette::Base).name().toStdString());
    pmdev::WriteOutputLine(args,
                           "text=" + box.toPlainText().replace(QChar(0x2029), QChar('\n')).toStdString());
    int runStart = 0, runLength = 0;
    std::string runFormat;
    const auto flush = [&] {
      if (runLength > 0)
        pmdev::WriteOutputLine(
            args, "run=" + std::to_string(runStart) + "," + std::to_string(runLength) + "," + runFormat);
    };
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        const std::string format = FormatName(fragment.charFormat());
        if (format == runFormat && fragment.position() == runStart + runLength) {
          runLength += fragment.length();
          continue;
        }
        flush();
        runStart = fragment.position();
        runLength = fragment.length();
        runFormat = format;
      }
    }
    flush();
    pmdev::WriteOutputLine(args, "end");
  }
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("story", "story < lines of story mark-up",
                    "the place window's story box filled from story mark-up: bg=, text= and the styled runs",
                    pmdev::AppKind::Gui, {}, RunStory);
