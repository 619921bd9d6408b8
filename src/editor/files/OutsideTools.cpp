/*
 * Keeps a list of registered programs and hands files to them, or to the desktop's associated
 * program when no tool applies. Starts and URL openings run through the replaceable functions in
 * ToolLauncher(), so HandFileToTool and its helpers do not touch QProcess directly. A chooser
 * works on the same ToolChoiceList that HandFileToTool reads afterwards.
 */
#include "editor/files/OutsideTools.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "foundation/platform/Messages.h"

namespace pm {

namespace {

std::string AbsoluteToolPath(const std::string& programFolder, const std::string& path) {
  // An empty path stays empty instead of becoming the program folder; HandFileToTool takes it as
  // "no tool".
  if (path.empty()) return path;
  QString p = QString::fromStdString(path);
  p.replace(u'\\', u'/');
  if (QDir::isAbsolutePath(p) || programFolder.empty()) return p.toStdString();
  return QDir::cleanPath(QString::fromStdString(programFolder) + u'/' + p).toStdString();
}

bool DefaultStart(const std::string& program, const std::vector<std::string>& arguments, bool wait) {
  QStringList list;
  for (const std::string& a : arguments) list << QString::fromStdString(a);
  if (!wait) return QProcess::startDetached(QString::fromStdString(program), list);
  QProcess process;
  process.setProgram(QString::fromStdString(program));
  process.setArguments(list);
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start();
  if (!process.waitForStarted()) return false;
  // The editor waits for the tool with its windows still painting.
  QEventLoop loop;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // The process may already have ended by now. Its finished signal would then not come again, and
  // entering the loop without this check would wait forever.
  if (process.state() != QProcess::NotRunning) loop.exec();
  return true;
}

bool DefaultOpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

}  // namespace

std::string GetBarField(const std::string& sep, const std::string& text, int n) {
  if (n < 0 || n > 255 || sep.empty()) return {};
  std::size_t start = 0;
  // Each round skips one separator: for "name｜use｜program" and n = 2, start ends up after the
  // second bar and the rest is returned.
  for (int i = 0; i < n; ++i) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string::npos) return {};
    start = at + sep.size();
  }
  const std::size_t end = text.find(sep, start);
  return end == std::string::npos ? text.substr(start) : text.substr(start, end - start);
}

void ToolChoiceList::LoadToolList(const std::vector<std::string>& entries, const std::string& programFolder) {
  Names.clear();
  ToolPaths.clear();
  SelectedToolPath.clear();
  ItemIndex = -1;
  for (const std::string& entry : entries) {
    Names.push_back(GetBarField("｜", entry, 0));
    ToolPaths.push_back(AbsoluteToolPath(programFolder, GetBarField("｜", entry, 2)));
  }
  // A match sets only ItemIndex; SelectedToolPath stays empty until Accept() fills it. The
  // fallback to the first item below sets the path as well.
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == SelectedToolName) {
      ItemIndex = static_cast<int>(i);
      break;
    }
  if (ItemIndex < 0 && !Names.empty()) {
    ItemIndex = 0;
    SelectedToolPath = ToolPaths[0];
    SelectedToolName = Names[0];
  }
  ToolCount = static_cast<int>(entries.size());
}

bool ToolChoiceList::Accept() {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Names.size())) return false;
  SelectedToolPath = ToolPaths[ItemIndex];
  SelectedToolName = Names[ItemIndex];
  return true;
}

OutsideToolLauncher& ToolLauncher() {
  // The one object is made at the first call and returned by reference, so functions replaced in
  // it apply to later launches.
  static OutsideToolLauncher launcher{DefaultStart, DefaultOpenUrl};
  return launcher;
}

std::string LocalFileUrl(const std::string& file) {
  return QUrl::fromLocalFile(QFileInfo(QString::fromStdString(file)).absoluteFilePath())
      .toString(QUrl::FullyEncoded)
      .toStdString();
}

bool StartToolWithFile(const std::string& program, const std::string& file, bool wait) {
  const QFileInfo info(QString::fromStdString(program));
  if (program.empty() || !info.exists() || info.isDir()) return false;
  return ToolLauncher().start(info.absoluteFilePath().toStdString(), {file}, wait);
}

bool OpenWithAssociatedProgram(const std::string& file) { return ToolLauncher().openUrl(LocalFileUrl(file)); }

ToolLaunch HandFileToTool(ToolChoiceList& list, const std::string& file,
                          const std::function<ChooserAnswer()>& choose) {
  ToolLaunch launch;
  std::string tool;
  if (list.ToolCount == 1) {
    list.ItemIndex = 0;
    list.Accept();
    tool = list.SelectedToolPath;
  } else if (list.ToolCount > 1) {
    const ChooserAnswer answer = choose ? choose() : ChooserAnswer::Cancel;
    if (answer == ChooserAnswer::Cancel) return launch;
    // The path is read from the list, so choose must have called Accept() on it before answering
    // Ok.
    if (answer == ChooserAnswer::Ok) tool = list.SelectedToolPath;
  }
  // This covers an empty list, the answer Ignore and a chosen entry without a program path.
  if (tool.empty()) {
    launch.kind = ToolLaunch::Associated;
    launch.url = LocalFileUrl(file);
    launch.started = OpenWithAssociatedProgram(file);
    return launch;
  }
  launch.kind = ToolLaunch::Tool;
  launch.program = tool;
  const QFileInfo info(QString::fromStdString(tool));
  // The start is tried only when the program exists. On failure kind stays Tool and started is
  // false, with no fallback to the associated program.
  if (!info.exists() || info.isDir() || !(launch.started = StartToolWithFile(tool, file, false)))
    ShowMessage(MsgKind::Warning, "外部ツールを実行できません。", MsgButtons::Ok, Beep::Information);
  return launch;
}

}  // namespace pm
