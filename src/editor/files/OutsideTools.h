#pragma once
// Outside tools: the programs the teacher registers in the settings (section
// "外部ツール", one entry "name｜use｜program" each) and the viewer tools of
// section "編集モード". A tool is started as its program with the file as its
// one argument (an argument vector, never a shell command line), and a file
// without a tool is opened through the desktop's associated program by its
// local URL, so no file name can change what runs.
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace pm {

// Item n (0-based, up to 255) of text split by sep; the rest of the text for
// the last item; empty when the text has fewer items.
std::string GetBarField(const std::string& sep, const std::string& text, int n);

// The tool list of a chooser: names and absolute program paths, the tool
// chosen last kept by name across refills.
class ToolChoiceList {
 public:
  // Refills from the entries: a relative program path is joined to the
  // program folder. The item named SelectedToolName is selected; when none
  // is, the first item is, and taken as the default.
  void LoadToolList(const std::vector<std::string>& entries, const std::string& programFolder);
  // OK on the selected item; false when nothing is selected.
  bool Accept();

  std::vector<std::string> Names;
  std::vector<std::string> ToolPaths;
  std::string SelectedToolPath;
  std::string SelectedToolName;
  int ToolCount = 0;
  int ItemIndex = -1;
};

// How a file reached a program.
struct ToolLaunch {
  enum Kind { None, Tool, Associated } kind = None;
  std::string program;  // the tool
  std::string url;      // the file's local URL for the associated program
  bool started = false;
};

// The launcher of the whole program; tests and pelmora-dev replace it to
// record instead of starting. wait: return after the program ended (events
// keep running meanwhile).
struct OutsideToolLauncher {
  std::function<bool(const std::string& program, const std::vector<std::string>& arguments, bool wait)> start;
  std::function<bool(const std::string& url)> openUrl;
};
OutsideToolLauncher& ToolLauncher();

// The local URL of a file as the desktop is given it.
std::string LocalFileUrl(const std::string& file);

// Starts program with file as its only argument; false when the program is
// missing or did not start.
bool StartToolWithFile(const std::string& program, const std::string& file, bool wait);
// Opens the file with the program the desktop associates with it.
bool OpenWithAssociatedProgram(const std::string& file);

// The viewers' "ﾂｰﾙ" hand-over: one listed tool is taken without asking,
// several are offered through choose (OK: the chosen tool, Cancel: nothing
// happens, Ignore: no tool), none means no tool. Without a tool the file goes
// to its associated program; a tool whose program is missing gives the
// information beep and "外部ツールを実行できません。".
enum class ChooserAnswer { Ok, Cancel, Ignore };
ToolLaunch HandFileToTool(ToolChoiceList& list, const std::string& file,
                          const std::function<ChooserAnswer()>& choose);

}  // namespace pm
