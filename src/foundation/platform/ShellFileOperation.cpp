/*
 * Carries out a list of file operations one source at a time and stops at the first failure or
 * cancel, leaving what was already done in place. ShellFileOperation checks the lists, then hands
 * each source to a Run, whose methods return false to stop and leave the reason in result. A move
 * that cannot be a rename becomes a copy followed by a removal, and folders are worked through by
 * recursion. The progress callback is shared by the whole process and is asked after each finished
 * source.
 */
#include "foundation/platform/ShellFileOperation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <filesystem>
#include <system_error>

#include "foundation/platform/Messages.h"

namespace fs = std::filesystem;

namespace pm {

namespace {

// The callback stays installed after an operation ends, so whatever it captures must live until
// SetShellProgress replaces it.
ShellProgress& Progress() {
  static ShellProgress progress;
  return progress;
}

fs::path P(const std::string& s) { return fs::path(s); }

// An entry exists when the path names something, a dangling link included.
bool Exists(const fs::path& p) {
  std::error_code ec;
  // A path whose status cannot be read counts as absent; with ec given, the lookup does not throw.
  return fs::exists(fs::symlink_status(p, ec));
}

// A link to a folder gives false here, which keeps the merging below from descending through
// links.
bool IsRealDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(fs::symlink_status(p, ec));
}

// A path in a message, with the platform's own separators.
std::string Shown(const fs::path& p) { return fs::path(p).make_preferred().string(); }

// The state of one ShellFileOperation call. result is meaningful once a method has returned false;
// until then it stays 0.
struct Run {
  unsigned flags = 0;
  int done = 0;
  int total = 0;
  int result = 0;

  bool Step() {
    ++done;
    // The numbers count entries of the source list, not files inside folders: three sources give
    // (1, 3), (2, 3) and (3, 3), however much each folder holds.
    if (Progress() && !Progress()(done, total)) {
      result = kShellCancelled;
      return false;
    }
    return true;
  }

  // Returns false in every case, so a caller can report and stop in a single return statement.
  bool Fail(int code, const std::string& headline, const fs::path& p) {
    result = code;
    ShowFailure(MessageText(headline, Shown(p)));
    return false;
  }

  // Whether an existing file at target may be replaced; false with the
  // result set to Cancel when the user ends the operation.
  bool MayReplace(const fs::path& target, bool& skip) {
    skip = false;
    if (flags & FOF_NOCONFIRMATION) return true;
    const MsgResult answer = ShowMessage(
        MsgKind::Confirmation,
        "「" + target.filename().string() +
            "」と同じ名前のファイルが，すでにあります。\r\n\r\n置き換えますか。\r\n\r\n" + Shown(target),
        MsgButtons::YesNoCancel, Beep::Warning);
    if (answer == MsgResult::Yes) return true;
    if (answer == MsgResult::No) {
      // No is not a stop: the callers see skip, leave this entry alone and go on with the next
      // one.
      skip = true;
      return true;
    }
    result = kShellCancelled;
    return false;
  }

  bool MakeParent(const fs::path& target) {
    std::error_code ec;
    const fs::path parent = target.parent_path();
    // A bare file name has an empty parent, and there is nothing to make for it.
    if (parent.empty() || IsRealDirectory(parent)) return true;
    fs::create_directories(parent, ec);
    if (ec) return Fail(kShellFailed, "フォルダを作成できませんでした。", parent);
    return true;
  }

  bool RemoveEntry(const fs::path& p) {
    std::error_code ec;
    fs::remove_all(p, ec);  // remove_all never follows a link
    if (ec) return Fail(kShellFailed, "削除できませんでした。", p);
    return true;
  }

  bool CopyEntry(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    // The status is that of the link itself. Links must be handled first, since copy_file further
    // down would copy what the link points to.
    const auto status = fs::symlink_status(source, ec);
    if (fs::is_symlink(status)) {
      if (Exists(target)) {
        bool skip = false;
        if (!MayReplace(target, skip)) return false;
        if (skip) return true;
        if (!RemoveEntry(target)) return false;
      }
      // copy_symlink does not overwrite, so an entry in the way has to be gone by now.
      fs::copy_symlink(source, target, ec);
      if (ec) return Fail(kShellFailed, "複製できませんでした。", source);
      return true;
    }
    if (fs::is_directory(status)) {
      // Only something other than a folder is asked about here; an existing folder is merged into
      // without a question, and its files are asked about one by one in the recursion.
      if (Exists(target) && !IsRealDirectory(target)) {
        bool skip = false;
        if (!MayReplace(target, skip)) return false;
        if (skip) return true;
        if (!RemoveEntry(target)) return false;
      }
      fs::create_directories(target, ec);
      if (ec) return Fail(kShellFailed, "フォルダを作成できませんでした。", target);
      for (const auto& entry : fs::directory_iterator(source, ec))
        if (!CopyEntry(entry.path(), target / entry.path().filename())) return false;
      // When the folder cannot be opened the iterator starts at its end, so the loop above does
      // nothing and only ec tells this from an empty folder.
      if (ec) return Fail(kShellFailed, "フォルダを読み込めませんでした。", source);
      return true;
    }
    if (Exists(target)) {
      if (fs::equivalent(source, target, ec))
        return Fail(kShellFailed, "同じファイルには複製できません。", target);
      bool skip = false;
      if (!MayReplace(target, skip)) return false;
      if (skip) return true;
      // A plain file is overwritten in place. A folder cannot be, and writing to a link would
      // change the file it points to, so both are removed first.
      if (IsRealDirectory(target) || fs::is_symlink(fs::symlink_status(target, ec)))
        if (!RemoveEntry(target)) return false;
    }
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return Fail(kShellFailed, "複製できませんでした。", source);
    return true;
  }

  bool MoveEntry(const fs::path& source, const fs::path& target) {
    std::error_code ec;
    if (source == target) return true;
    const bool sourceIsDir = IsRealDirectory(source);
    if (Exists(target)) {
      // The same entry under another letter case: a plain rename.
      if (fs::equivalent(source, target, ec) && !ec) {
        fs::rename(source, target, ec);
        if (ec) return Fail(kShellFailed, "名前を変更できませんでした。", source);
        return true;
      }
      // This must come before MayReplace, whose Yes would remove the target folder with all its
      // content.
      if (sourceIsDir && IsRealDirectory(target)) {
        // Folders merge: the content moves over, then the empty source goes.
        for (const auto& entry : fs::directory_iterator(source, ec))
          if (!MoveEntry(entry.path(), target / entry.path().filename())) return false;
        if (ec) return Fail(kShellFailed, "フォルダを読み込めませんでした。", source);
        // Files the user declined to replace are still in the source. This remove takes only an
        // empty folder, so it then leaves the source standing, and the error is not treated as a
        // failure.
        fs::remove(source, ec);
        return true;
      }
      bool skip = false;
      if (!MayReplace(target, skip)) return false;
      if (skip) return true;
      // A rename cannot put a file in place of a folder or take over a folder that still has
      // content, so the old target goes first.
      if (!RemoveEntry(target)) return false;
    }
    fs::rename(source, target, ec);
    if (!ec) return true;
    // Another file system: copy, then remove the source.
    if (!CopyEntry(source, target)) return false;
    // Reached only after the whole copy succeeded; a copy that stops halfway leaves the source
    // complete.
    return RemoveEntry(source);
  }

  bool DeleteEntry(const fs::path& p) {
    // Checked here because remove_all reports no error for a missing path, which would pass as a
    // successful delete.
    if (!Exists(p)) return Fail(kShellNotFound, "削除するファイルが見つかりません。", p);
    if (flags & FOF_ALLOWUNDO) {
      if (!MoveToSystemTrash(p.string())) return Fail(kShellFailed, "ごみ箱に移動できませんでした。", p);
      return true;
    }
    return RemoveEntry(p);
  }
};

}  // namespace

// An empty function turns progress off, as Step tests for one before calling.
void SetShellProgress(ShellProgress progress) { Progress() = std::move(progress); }

bool MoveToSystemTrash(const std::string& path) {
  const QString source = QString::fromStdString(path);
  QString inTrash;
  if (!QFile::moveToTrash(source, &inTrash)) return false;
  // An absolute path means the entry reached a real trash folder; a relative one marks the case
  // described below.
  if (QDir::isAbsolutePath(inTrash)) return true;
  // Where no trash folder can be found or made (no writable data folder of
  // the desktop), the toolkit reports success after moving the entry into
  // "files" below the working folder, with its note in "info". That is no
  // trash: the entry goes back to its place and the move counts as failed.
  QDir base = QDir::current();
  const QString moved = base.absoluteFilePath(inTrash);
  const QString name = QFileInfo(moved).fileName();
  std::error_code ec;
  fs::rename(fs::path(moved.toStdString()), fs::path(path), ec);
  // The note carries the entry's name: "files/a.txt" belongs to "info/a.txt.trashinfo". It has to
  // go before rmdir can take the info folder.
  base.remove(QStringLiteral("info/") + name + QStringLiteral(".trashinfo"));
  base.rmdir(QStringLiteral("files"));  // only when they are empty
  base.rmdir(QStringLiteral("info"));
  return false;
}

int ShellFileOperation(ShellFunction function, const std::vector<std::string>& sources,
                       const std::vector<std::string>& targets, unsigned flags) {
  Run run;
  run.flags = flags;
  if (sources.empty()) return 0;
  const bool multi = (flags & FOF_MULTIDESTFILES) != 0;
  if (function != ShellFunction::Delete) {
    // Two sources with one target are refused unless FOF_MULTIDESTFILES is set and a second target
    // is given. A delete does not look at the targets at all.
    if (multi ? targets.size() != sources.size() : (targets.size() != 1 || sources.size() != 1)) {
      ShowFailure("ファイル操作の指定が正しくありません。");
      return kShellBadArguments;
    }
  }
  run.total = static_cast<int>(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const fs::path source = P(sources[i]);
    if (function == ShellFunction::Delete) {
      if (!run.DeleteEntry(source)) return run.result;
      if (!run.Step()) return run.result;
      continue;
    }
    const fs::path target = P(multi ? targets[i] : targets[0]);
    if (!Exists(source)) {
      run.Fail(kShellNotFound, "ファイルが見つかりません。", source);
      return run.result;
    }
    // A folder cannot go into itself.
    const std::string within = source.lexically_normal().string() + "/";
    // The added "/" limits the match to whole folder names: for source /a/b the target /a/b/c is
    // refused, while /a/bc is allowed. Without this check a copy would keep finding its own
    // output.
    if (IsRealDirectory(source) && target.lexically_normal().string().rfind(within, 0) == 0) {
      run.Fail(kShellFailed, "フォルダをその中に移動・複製することはできません。", target);
      return run.result;
    }
    if (!run.MakeParent(target)) return run.result;
    // Rename takes the same path as Move, since both end in MoveEntry.
    const bool ok =
        function == ShellFunction::Copy ? run.CopyEntry(source, target) : run.MoveEntry(source, target);
    if (!ok) return run.result;
    if (!run.Step()) return run.result;
  }
  return 0;
}

}  // namespace pm
