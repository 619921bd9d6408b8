#pragma once
// Subcommands of pelmora-dev register themselves with PELMORA_DEV_COMMAND in
// their own cmd_*.cpp file; the CMakeLists compiles every such file into the
// executable, so adding a subcommand touches no shared file.
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace pmdev {

// What a subcommand needs of Qt before it runs.
enum class AppKind { None, Core, Gui };

// Command-line words after the subcommand name: options "--name value" (or
// "--name=value") or "--flag", and positional words, in order. Only the
// options in `known` (and the flags) are accepted: any other is a UsageError
// that lists the known ones, so a mistyped option never passes for a result.
class Args {
 public:
  Args(std::vector<std::string> words, std::vector<std::string> flagNames,
       const std::vector<std::string>& known);
  bool has(const std::string& name) const;
  std::string get(const std::string& name, const std::string& fallback = {}) const;
  long long getInt(const std::string& name, long long fallback) const;
  const std::vector<std::string>& positional() const { return positional_; }
  std::string at(std::size_t i) const;  // throws UsageError when missing
  bool sjis() const { return has("sjis"); }

 private:
  std::map<std::string, std::string> options_;
  std::vector<std::string> positional_;
};

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Command {
  std::string name;     // first word, e.g. "crypt"
  std::string usage;    // e.g. "crypt decode FILE [--info]"
  std::string summary;  // one line for `help`
  AppKind app = AppKind::None;
  std::vector<std::string> flags;  // options that take no value, besides --sjis
  std::function<int(Args&)> run;
};

void RegisterCommand(Command command);
const std::map<std::string, Command>& Commands();

// Further forms of a command whose verbs register themselves (`game`); they
// are part of its usage.
void AddUsageForm(const std::string& command, const std::string& form);
// The command's usage with every form added: what `help` prints, and where
// its options are declared.
std::string FullUsage(const Command& command);
// The forms of a usage: the parts between " | " outside brackets.
std::vector<std::string> UsageForms(const std::string& usage);
// The option names a usage declares ("--data DIR" declares "data").
std::vector<std::string> UsageOptions(const std::string& usage);
// The options a command accepts: the ones its usage declares, its flags and
// --sjis.
std::vector<std::string> KnownOptions(const Command& command);
// The names of a set of choices for an error message: "a, b, c".
std::string JoinNames(const std::vector<std::string>& names);
// A UsageError for an unknown word: "unknown WHAT 'word'; known: a, b, c".
UsageError UnknownWord(const std::string& what, const std::string& word,
                       const std::vector<std::string>& known);

struct CommandRegistrar {
  explicit CommandRegistrar(Command command) { RegisterCommand(std::move(command)); }
};

// The data store's marker is the settings file of the program folder `dir`.
void UseProgramFolderMarker(const std::string& dir);
// Makes a scratch folder a program folder the main window starts on: the
// settings file of an installation (its install keys, and every key each
// settings file holds at its default), unless one is there. For the temporary folders of the commands, never
// a --data folder.
void MakeScratchProgramFolder(const std::string& dir);
// The marker of the program folder given with --data; without --data the
// marker test is off.
void UseDataOptionMarker(const Args& args);

// A whole number given on the command line; UsageError naming `what`
// otherwise.
int IntArgument(const std::string& text, const char* what);

// Text I/O of the conventions: UTF-8 lines (CP932 with --sjis), LF endings,
// control characters as \xNN.
std::vector<std::string> ReadInputLines(const Args& args);
void WriteOutputLine(const Args& args, const std::string& utf8);
std::string EscapeControls(const std::string& text);
std::string UnescapeControls(const std::string& text);
// One output line of fields: joined by tabs, control characters as \xNN,
// CP932 with --sjis.
void WriteFields(const Args& args, const std::vector<std::string>& fields);
// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line);

// A window factory for `shot`: builds the window CLASS on the program folder
// given with --data (may be empty).
using WindowFactory = std::function<QWidget*(const std::string& dataDir)>;
// The program folder of a shot: the --data folder, the current folder when
// none is given; the data store's marker is its settings file.
std::string ShotDataFolder(const std::string& dataDir);
void RegisterWindow(const std::string& className, WindowFactory factory);
const std::map<std::string, WindowFactory>& Windows();
struct WindowRegistrar {
  WindowRegistrar(const std::string& className, WindowFactory factory) {
    RegisterWindow(className, std::move(factory));
  }
};

}  // namespace pmdev

#define PMDEV_CONCAT2(a, b) a##b
#define PMDEV_CONCAT(a, b) PMDEV_CONCAT2(a, b)
#define PELMORA_DEV_COMMAND(...) \
  static ::pmdev::CommandRegistrar PMDEV_CONCAT(pmdev_command_, __COUNTER__)(::pmdev::Command{__VA_ARGS__})
#define PELMORA_DEV_WINDOW(className, factory) \
  static ::pmdev::WindowRegistrar PMDEV_CONCAT(pmdev_window_, __COUNTER__)(className, factory)
