/*
 * Works out how the text of a test names a material file and rewrites those names after files were
 * moved or renamed. MaterialTextCorrection turns rename pairs into written names once, and Apply
 * then runs them over any number of texts: a quick search in the bytes first, then furigana names
 * in the first line and other materials by their marks. Around this stand the path helpers, the
 * list of protected folders and the numbering of targets whose name is taken. Paths use "/" on
 * disk and "\" in texts, and names are compared without regard to letter case.
 */
#include "materials/MaterialNames.h"

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/QtText.h"
#include "materials/ManagerHelpers.h"

namespace pm {

// The written names of a pair, worked out once for every text it corrects.
struct MaterialTextCorrection::Pair {
  // Set by the extension "fri" of the old path; it decides which of the two correction functions
  // handles the pair.
  bool furigana = false;
  QString name;  // the file name of the old path
  // A name of ASCII characters only, in lower case (else empty): such a
  // name is looked for in a text's bytes before the text is converted.
  std::string asciiName;
  // Held without quotes, because the name found in a text is stripped of its quotes before the
  // comparison.
  QString oldWritten;  // how a text names the old path
  // For a material with a comma this already includes the quotes. A furigana name stays bare,
  // since the text around it has quotes that are kept.
  QString newWritten;  // and the new one
};

namespace {

// Changes A to Z and leaves all other bytes alone, whatever the locale, so the bytes of UTF-8
// characters pass through intact.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The tail "_NNN" with NNN a whole number above 0.
bool HasNumberTail(const std::string& base) {
  // "cat_012" has such a tail; "cat_12" and "cat_000" have none.
  if (base.size() < 4 || base[base.size() - 4] != '_') return false;
  int value = 0;
  for (std::size_t i = base.size() - 3; i < base.size(); ++i) {
    if (base[i] < '0' || base[i] > '9') return false;
    value = value * 10 + (base[i] - '0');
  }
  return value > 0;
}

std::string Tail(int n) {
  // Callers pass 1 to 999, giving four characters and the closing zero, which fits the buffer.
  char buf[8];
  std::snprintf(buf, sizeof buf, "_%03d", n);
  return buf;
}

// Relative to base (with its "/"), "\" form; the path itself when outside.
std::string RelativeShown(const std::string& base, const std::string& path) {
  // The "/" at the end of base matters: without it "/m/素材2/x" would count as lying in "/m/素材".
  const QString b = Q(base), p = Q(path);
  if (p.startsWith(b, Qt::CaseInsensitive)) return ShownPath(p.mid(b.size()).toStdString());
  return ShownPath(path);
}

// In a mark a name begins after the brace or after a comma, as in "{PIC,cat.png}".
bool IsMarkStart(QChar c) { return c == u'{' || c == u','; }
bool IsMarkEnd(QChar c) { return c == u'}' || c == u',' || c == u'"' || c == u'\r' || c == u'\n'; }

// The written text stands as a whole name at position at.
bool WholeNameAt(const QString& text, qsizetype at, qsizetype length) {
  // Right after a "}" the name is the visible text behind a mark, as in "{SND,a.wav}a.wav", and is
  // accepted whatever follows it. At the start of the text there is no character before it, and
  // the answer is false.
  const QChar before = at > 0 ? text[at - 1] : QChar();
  if (before == u'}') return true;
  if (!IsMarkStart(before)) return false;
  // The end of the text closes a name as well as a mark's end does. In "{PIC,a.png2}" the name
  // "a.png" is not whole, because "2" follows.
  return at + length >= text.size() || IsMarkEnd(text[at + length]);
}

// Replaces every whole-name occurrence of written (ignoring case) after from.
bool ReplaceWholeNames(QString& text, const QString& written, const QString& replacement, qsizetype from) {
  bool changed = false;
  qsizetype at = text.indexOf(written, from, Qt::CaseInsensitive);
  while (at >= 0) {
    if (WholeNameAt(text, at, written.size())) {
      text.replace(at, written.size(), replacement);
      changed = true;
      // Going on behind the replacement keeps a new name that contains the old one, such as
      // "a.png" to "sub\a.png", from being replaced again without end.
      at = text.indexOf(written, at + replacement.size(), Qt::CaseInsensitive);
    } else {
      at = text.indexOf(written, at + 1, Qt::CaseInsensitive);
    }
  }
  return changed;
}

bool CorrectFurigana(QString& text, const MaterialTextCorrection::Pair& pair) {
  // Looks at the first occurrence of the name, which must lie in the first line in the form
  // ,"sub\a.fri": and replaces what stands between the quotes.
  const QString& name = pair.name;
  qsizetype lineOneEnd = text.indexOf(QStringLiteral("\r\n"));
  if (lineOneEnd < 0) lineOneEnd = text.size();
  const qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
  if (at < 0 || at >= lineOneEnd) return false;
  const qsizetype end = at + name.size();
  if (end + 1 >= text.size() + 1 || text.mid(end, 2) != QStringLiteral("\":")) return false;
  // Walks back from the name to the opening quote that follows a comma, so that folders written
  // before the name are taken in. A line end on the way means the name has no such opening.
  qsizetype k = at - 1;
  for (; k > 0; --k) {
    if (text[k] == u'\r' || text[k] == u'\n') return false;
    if (text[k] == u'"' && text[k - 1] == u',') break;
  }
  if (k <= 0) return false;
  const QString written = text.mid(k + 1, end - (k + 1));
  // The whole written path must agree; a file of the same name in another folder is left alone.
  if (written.compare(pair.oldWritten, Qt::CaseInsensitive) != 0) return false;
  text.replace(k + 1, written.size(), pair.newWritten);
  return true;
}

bool CorrectMaterial(QString& text, const MaterialTextCorrection::Pair& pair) {
  // Finds each place where the file name occurs, reads the full written form around it, and
  // replaces that form throughout the text if it means the old path.
  const QString& name = pair.name;
  if (name.isEmpty()) return false;
  qsizetype lineOneEnd = text.indexOf(QStringLiteral("\r\n"));
  if (lineOneEnd < 0) lineOneEnd = text.size();
  const QString& oldWritten = pair.oldWritten;
  const QString& newWritten = pair.newWritten;
  // The search runs over this copy while the replacements go into text, so the positions found
  // stay valid although names change in length.
  QString work = text;
  bool changed = false;
  QStringList replaced;  // the written forms already replaced everywhere
  qsizetype at = work.indexOf(name, 0, Qt::CaseInsensitive);
  // A text whose first hit lies in the first line is left unchanged, and so is one without "\r\n",
  // which counts as a single line.
  if (at < 0 || at < lineOneEnd) return false;
  for (; at >= 0; at = work.indexOf(name, at + 1, Qt::CaseInsensitive)) {
    // Goes back to the brace or comma that opens the name, without leaving the line.
    qsizetype k = at - 1;
    while (k >= 0 && !IsMarkStart(work[k]) && work[k] != u'\n' && work[k] != u'\r') --k;
    if (k >= 0 && IsMarkStart(work[k])) {
      QString written = work.mid(k + 1, at + name.size() - (k + 1));
      // In {PIC,"a,b.png"} the piece up to the end of the name is "a,b.png with just its opening
      // quote; the closing one is added so that the replacement covers both.
      if (written.contains(u'"')) written += u'"';
      const QString bare = Q(StripQuotesText(written.toStdString()));
      // The quoted and the bare form of a name are separate entries in replaced, so both get their
      // turn, but neither is run twice.
      if (bare.compare(oldWritten, Qt::CaseInsensitive) == 0 &&
          !replaced.contains(written, Qt::CaseInsensitive)) {
        replaced << written;
        if (ReplaceWholeNames(text, written, newWritten, 0)) changed = true;
      }
    }
    work[at] = u'*';
  }
  return changed;
}

}  // namespace

// Works byte by byte, which suits UTF-8: no byte of a longer character equals "/".
std::string ShownPath(const std::string& path) {
  std::string s = path;
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

std::string FileSystemPath(const std::string& text) {
  std::string s = text;
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// Gives the "/" form, the same as FileSystemPath and unlike ShownPath.
std::string ScreenPath(const std::string& path) { return FileSystemPath(path); }

// Compares as Unicode text, so letters beyond ASCII also match in either case.
bool SameNameText(const std::string& a, const std::string& b) {
  return Q(a).compare(Q(b), Qt::CaseInsensitive) == 0;
}

std::string FileNamePart(const std::string& path) {
  // "a\b\c.png" gives "c.png"; a text without a separator is returned whole.
  const std::string p = NoSlash(FileSystemPath(path));
  const auto slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
  // "/a/b.txt" gives "/a", without a slash at the end. A bare name gives an empty text, and an
  // entry directly under the root gives "/".
  const std::string p = NoSlash(FileSystemPath(path));
  const auto slash = p.rfind('/');
  if (slash == std::string::npos) return {};
  return slash == 0 ? std::string("/") : p.substr(0, slash);
}

std::string ProgramRelativePath(const DataPaths& paths, const std::string& path) {
  // The added "/" keeps a neighbouring folder whose name merely begins like the program folder
  // from matching. A path outside comes back unchanged, and the separators are not converted.
  const QString base = Q(NoSlash(paths.ProgramFolder) + "/");
  const QString p = Q(path);
  if (p.startsWith(base, Qt::CaseInsensitive)) return p.mid(base.size()).toStdString();
  return path;
}

std::vector<std::string> ProtectedFolders(const DataPaths& paths) {
  const std::string e = NoSlash(paths.ProgramFolder);
  const std::string tests = NoSlash(paths.TestsFolder);
  const std::string help = NoSlash(paths.HelpTestsFolder);
  return {e + "/設定",
          e + "/画像と音声",
          tests,
          tests + "/91 特訓テスト",
          help,
          help + "/テストの書き方",
          help + "/おしゃべり",
          NoSlash(paths.MaterialsFolder),
          NoSlash(paths.RecordsFolder),
          NoSlash(paths.WorkInProgressFolder),
          NoSlash(paths.ScratchFolder),
          NoSlash(paths.ParcelFolder),
          NoSlash(paths.JunkFolder),
          e + "/設定/ぺるもらリスニング",
          NoSlash(paths.RecordsFolder) + "/ぺるもらリスニング"};
}

bool IsProtectedFolder(const DataPaths& paths, const std::string& folder) {
  // Compares whole paths, so a subfolder of a protected folder is protected just when it is in the
  // list itself.
  const std::string f = NoSlash(FileSystemPath(folder));
  for (const std::string& p : ProtectedFolders(paths))
    if (SameNameText(p, f)) return true;
  return false;
}

std::string FirstLineKey(const std::string& path) {
  // Plain read of the first line: the property line of a test is plain in
  // both forms. A read error is the toolkit's error (FileError).
  const std::string text = ReadTextFile(path);
  const auto end = text.find_first_of("\r\n");
  const QString line = Q(text.substr(0, end));
  // The 40 are counted in QString units, not bytes. Lines that differ only after that point share
  // a key.
  return line.left(40).toStdString();
}

int NumberSameNames(const std::vector<std::string>* sources, std::vector<std::string>& targets, bool sameCode,
                    std::vector<std::string>* renamed) {
  // Changes targets in place and returns how many got a number. A target that doesn't exist yet
  // keeps its name.
  int count = 0;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const std::string target = targets[i];
    if (!Exists(target)) continue;
    const std::string name = FileNamePart(target);
    // With sameCode a .txt target whose first-line key equals its source's is the same test and
    // keeps its name, so no numbered twin arises. Sources may be null or shorter than targets;
    // such targets are numbered as usual.
    if (sources && i < sources->size() && sameCode &&
        QFileInfo(Q(name)).suffix().compare("txt", Qt::CaseInsensitive) == 0 &&
        !QFileInfo(Q(name)).completeBaseName().isEmpty()) {
      if (FirstLineKey(target) == FirstLineKey((*sources)[i])) continue;
    }
    const auto dot = name.rfind('.');
    const std::string folder = target.substr(0, target.size() - name.size());
    std::string base = folder + (dot == std::string::npos ? name : name.substr(0, dot));
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    // An old number is dropped before a new one is sought: for "cat_002.png" the first candidate
    // is "cat_001.png", not "cat_002_001.png".
    if (HasNumberTail(base)) base.resize(base.size() - 4);
    for (int n = 1; n <= 999; ++n) {
      const std::string candidate = base + Tail(n) + ext;
      // Names already given out in this run are not on disk yet, so the list is searched too;
      // otherwise two sources named alike could get the same number.
      bool listed = false;
      for (const std::string& t : targets)
        if (SameNameText(t, candidate)) listed = true;
      if (listed || Exists(candidate)) continue;
      // When all 999 numbers are taken this is never reached, and the target stays as it was and
      // is not counted.
      targets[i] = candidate;
      if (renamed) renamed->push_back(candidate);
      ++count;
      break;
    }
  }
  return count;
}

bool NumberFolderName(std::string& folder) {
  // True means that folder was changed. False is returned when no such folder exists, and also
  // when no number is free.
  const std::string f = NoSlash(folder);
  if (!QFileInfo(Q(f)).isDir()) return false;
  std::string base = f;
  if (HasNumberTail(base)) {
    // The name without its number is tried first: if "x_001" exists and "x" is free, the result is
    // "x". Otherwise the count starts at "_001".
    base.resize(base.size() - 4);
    if (!Exists(base)) {
      folder = base;
      return true;
    }
  }
  for (int n = 1; n <= 999; ++n) {
    const std::string candidate = base + Tail(n);
    if (!Exists(candidate)) {
      folder = candidate;
      return true;
    }
  }
  return false;
}

std::string MaterialWrittenName(const DataPaths& paths, const std::string& path, bool inParcel) {
  const std::string base =
      inParcel ? NoSlash(paths.ParcelFolder) + "/テスト素材/" : NoSlash(paths.MaterialsFolder) + "/";
  std::string name = RelativeShown(base, FileSystemPath(path));
  const QString n = Q(name);
  // Texts leave out these two folders: "画像\動物\cat.png" is written "動物\cat.png". The 3 is two
  // characters and the backslash, counted in QString units. Materials in other subfolders keep the
  // folder name.
  if (n.startsWith(QStringLiteral("画像\\"), Qt::CaseInsensitive) ||
      n.startsWith(QStringLiteral("音声\\"), Qt::CaseInsensitive))
    return n.mid(3).toStdString();
  return name;
}

std::string FuriganaWrittenName(const DataPaths& paths, const std::string& path, bool inParcel) {
  // Relative to the furigana folder itself, so no kind of folder has to be cut off afterwards.
  const std::string base =
      inParcel ? NoSlash(paths.ParcelFolder) + "/テスト素材/ふりがな/" : NoSlash(paths.FuriganaFolder) + "/";
  return RelativeShown(base, FileSystemPath(path));
}

std::string QuoteIfCommaText(const std::string& text) {
  // A comma separates the parts of a mark, so a name containing one has to be quoted to stay in
  // one piece.
  if (text.find(',') == std::string::npos) return text;
  return "\"" + text + "\"";
}

std::string StripQuotesText(const std::string& text) {
  std::string s = text;
  // Takes at most one quote from either end, each on its own, so a text with just an opening quote
  // loses that one.
  if (!s.empty() && s.front() == '"') s.erase(0, 1);
  if (!s.empty() && s.back() == '"') s.pop_back();
  return s;
}

bool CorrectMaterialText(std::string& text, const std::vector<MaterialRename>& pairs, const DataPaths& paths,
                         bool sourceInParcel, bool targetInParcel) {
  // For a single text. When many tests are corrected with the same pairs, one
  // MaterialTextCorrection kept for all of them saves working out the names again.
  return MaterialTextCorrection(pairs, paths, sourceInParcel, targetInParcel).Apply(text);
}

std::vector<MaterialRename> RenamePairs(const std::vector<std::string>& oldPaths,
                                        const std::vector<std::string>& newPaths) {
  std::vector<MaterialRename> pairs;
  pairs.reserve(oldPaths.size());
  // Old and new paths belong together by position; surplus entries of the longer list are dropped.
  for (std::size_t i = 0; i < oldPaths.size() && i < newPaths.size(); ++i)
    pairs.push_back({oldPaths[i], newPaths[i]});
  return pairs;
}

MaterialTextCorrection::MaterialTextCorrection(const std::vector<MaterialRename>& pairs,
                                               const DataPaths& paths, bool sourceInParcel,
                                               bool targetInParcel) {
  pairs_.reserve(pairs.size());
  for (const MaterialRename& rename : pairs) {
    Pair p;
    const std::string name = FileNamePart(rename.oldPath);
    p.name = Q(name);
    p.furigana = QFileInfo(Q(rename.oldPath)).suffix().compare("fri", Qt::CaseInsensitive) == 0;
    // The old name is read relative to where the file came from and the new one relative to where
    // it went, each with its own parcel flag.
    if (p.furigana) {
      p.oldWritten = Q(FuriganaWrittenName(paths, rename.oldPath, sourceInParcel));
      p.newWritten = Q(FuriganaWrittenName(paths, rename.newPath, targetInParcel));
    } else {
      p.oldWritten = Q(MaterialWrittenName(paths, rename.oldPath, sourceInParcel));
      p.newWritten = Q(QuoteIfCommaText(MaterialWrittenName(paths, rename.newPath, targetInParcel)));
    }
    // Other names leave asciiName empty, which makes Apply convert the text without the quick
    // search.
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; })) {
      p.asciiName = name;
      std::transform(name.begin(), name.end(), p.asciiName.begin(), AsciiLower);
    }
    pairs_.push_back(std::move(p));
  }
}

// Defined here because Pair is complete only in this file, and destroying the pairs needs the full
// type.
MaterialTextCorrection::~MaterialTextCorrection() = default;

namespace {

// Whether the text (UTF-8) may hold the ASCII name (in lower case) when
// letter case is ignored as the comparisons of names ignore it (each
// character folded to its case-folded form). An ASCII letter matches its two
// cases, every other ASCII character only itself, and of all characters
// beyond ASCII only the long s (U+017F) and the Kelvin sign (U+212A) fold
// to ASCII letters: a text that holds either of them may hold the name.
// Bytes of characters beyond ASCII are never ASCII in UTF-8, and the
// conversion of a byte that is not UTF-8 gives no ASCII character either.
bool MayHoldAsciiName(std::string_view text, std::string_view lowerName) {
  if (text.find("\xC5\xBF") != std::string_view::npos || text.find("\xE2\x84\xAA") != std::string_view::npos)
    return true;
  // The name must not be empty; Apply tests for that before it calls.
  const char first = lowerName.front();
  // Has to come before the subtraction, which would wrap round to a huge number for a text shorter
  // than the name.
  if (text.size() < lowerName.size()) return false;
  const std::size_t last = text.size() - lowerName.size();
  for (std::size_t at = 0; at <= last; ++at) {
    if (AsciiLower(text[at]) != first) continue;
    std::size_t k = 1;
    while (k < lowerName.size() && AsciiLower(text[at + k]) == lowerName[k]) ++k;
    if (k == lowerName.size()) return true;
  }
  return false;
}

}  // namespace

bool MaterialTextCorrection::Apply(std::string& text) const {
  // Every pair looks for its name in the text first and does nothing
  // without it.
  bool mayChange = false;
  // A hit here costs no more than the conversion, as the correction functions search again for
  // themselves; a miss has to be certain, since the text is then left alone.
  for (const Pair& p : pairs_)
    if (p.asciiName.empty() || MayHoldAsciiName(text, p.asciiName)) mayChange = true;
  if (!mayChange) return false;
  QString t = Q(text);
  bool changed = false;
  // The pairs work one after another on the same text, so their order counts: "a.png" to "b.png"
  // followed by "b.png" to "c.png" turns a mark for "a.png" into one for "c.png".
  for (const Pair& p : pairs_) {
    if (p.furigana ? CorrectFurigana(t, p) : CorrectMaterial(t, p)) changed = true;
  }
  // Written back only after a change, so an untouched text keeps its exact bytes.
  if (changed) text = t.toStdString();
  return changed;
}

}  // namespace pm
