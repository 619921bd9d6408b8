#include "materials/TestMaterialCount.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <string_view>

#include "editor/files/MaterialArgument.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/sound/PicturesAndSounds.h"
#include "foundation/text/Fields.h"
#include "foundation/text/FirstOccurrences.h"
#include "foundation/text/QtText.h"
#include "markup/ResolvePath.h"
#include "markup/TestFile.h"
#include "materials/MaterialNames.h"
#include "materials/TestCodeChecks.h"

namespace pm {

namespace {

// A folder of that name does not count as there, since isFile is asked.
bool FileThere(const std::string& folder, const std::string& name) {
  return QFileInfo(Q(ResolvePath(folder, name))).isFile();
}

// The key of a counted path: the folder and the written name, letter case
// and the kind of slash ignored.
std::string CountedKey(const std::string& folder, const std::string& name) {
  QString key = Q(folder) + u'/' + Q(name);
  return key.replace(u'\\', u'/').toLower().toStdString();
}

// Also gives the fallback for an empty field or one with other characters in it, so a damaged
// property line yields -1 or 0 instead of an error.
int NumberOr(const std::string& field, int otherwise, int base) {
  bool ok = false;
  const int value = Q(field).toInt(&ok, base);
  return ok ? value : otherwise;
}

}  // namespace

std::string QuotedEntry(const std::string& entry) { return "\"" + ReplaceAll(entry, "\"", "\"\"") + "\""; }

std::vector<std::string> WithoutTestComments(const std::vector<std::string>& lines) {
  // The lines are joined first so that a block comment may span several of them: "a{*x" and "y*}b"
  // become the single line "ab".
  QString text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += QStringLiteral("\r\n");
    text += Q(lines[i]);
  }
  for (;;) {
    const qsizetype open = text.indexOf(QStringLiteral("{*"));
    if (open < 0) break;
    // The search starts behind the opening mark, so the "*}" inside "{*}" does not close it. A
    // block that is never closed ends the loop and stays in the text.
    const qsizetype close = text.indexOf(QStringLiteral("*}"), open + 2);
    if (close < 0) break;
    text.remove(open, close + 2 - open);
  }
  std::vector<std::string> out;
  // Splitting an empty text gives one empty line, so an empty input is returned early to remain
  // empty.
  if (text.isEmpty() && lines.empty()) return out;
  for (QString line : text.split(QStringLiteral("\r\n"))) {
    const qsizetype comment = line.indexOf(QStringLiteral("//"));
    if (comment >= 0) {
      line.truncate(comment);
      // Only a line that the cut leaves blank is dropped: "ab // x" becomes "ab ", "  // x"
      // disappears, and a line that was blank already stays.
      if (line.trimmed().isEmpty()) continue;
    }
    out.push_back(line.toStdString());
  }
  return out;
}

void ScanMaterialMarks(const std::string& textIn, int version, const DataPaths& paths,
                       TestMaterialCounts& counts, MaterialNameTexts& names, std::set<std::string>& counted) {
  QString text = Q(textIn);
  const std::string pictures = paths.MaterialsFolder + "/画像";
  const std::string sounds = paths.MaterialsFolder + "/音声";
  for (const QString ext :
       {QStringLiteral(".jpg"), QStringLiteral(".bmp"), QStringLiteral(".mp3"), QStringLiteral(".wav")}) {
    const bool picture = ext == QStringLiteral(".jpg") || ext == QStringLiteral(".bmp");
    for (;;) {
      int pos = static_cast<int>(text.indexOf(ext, 0, Qt::CaseSensitive));
      if (pos < 0) break;
      const std::string name = GetMarkArgumentAt(version > 0, text, pos).toStdString();
      if (name.empty()) break;
      const std::string& folder = picture ? pictures : sounds;
      // insert reports whether the key is new, so a file named many times is counted and listed
      // once, under the spelling met first.
      if (counted.insert(CountedKey(folder, name)).second) {
        // A picture that cannot be read (no picture, or too large to show)
        // counts as one that is not there: the question shows "<No Picture>".
        const bool there =
            picture ? ResolvedPictureReadable(ResolvePath(folder, name)) : FileThere(folder, name);
        int& n = picture ? (there ? counts.picturesOK : counts.picturesNG)
                         : (there ? counts.soundsOK : counts.soundsNG);
        ++n;
        names[picture ? 1 : 2] += QuotedEntry((there ? kMaterialFound : kMaterialMissing) + name) + ",";
      }
      // Removing the extension is what lets the loop end. The removal ignores case while the
      // search does not, so an earlier ".JPG" goes first and the same ".jpg" is read again in the
      // next pass; its key in counted keeps it from being counted twice.
      text.remove(text.indexOf(ext, 0, Qt::CaseInsensitive), ext.size());
    }
  }
}

bool CountTestMaterials(std::vector<std::string>& lines, CheckedFileKind kind, MaterialNameTexts& names,
                        TestMaterialCounts& counts, const DataPaths& paths, int editorVersion) {
  const bool test = kind != CheckedFileKind::Scratch;
  int version = editorVersion;
  if (test) {
    bool empty = true;
    for (const std::string& l : lines) empty = empty && l.empty();
    // Returns before the outputs are cleared, so the caller's values survive. This also covers an
    // empty vector, which makes the later use of lines.front() valid.
    if (empty) return false;
    const char first = lines.front().empty() ? '\0' : lines.front()[0];
    if (first >= '0' && first <= '9') version = first - '0';
  }
  for (std::string& n : names) n.clear();
  counts = TestMaterialCounts{};
  std::set<std::string> counted;
  if (test) {
    const std::string& line1 = lines.front();
    const std::size_t colon = line1.find(':');
    const std::string property = line1.substr(0, colon);
    // Example: with "20,18,1F" between the first two colons there are 20 questions, 18 answerable
    // ones and status 31, as the status is hexadecimal. Without a colon the counts become -1 and
    // the status 0.
    const std::string countsPart = colon == std::string::npos ? std::string() : GetField(':', line1, 1);
    counts.questions = NumberOr(GetField(',', countsPart, 0), -1, 10);
    counts.answerable = NumberOr(GetField(',', countsPart, 1), -1, 10);
    counts.status = static_cast<std::uint32_t>(NumberOr(GetField(',', countsPart, 2), 0, 16));
    const std::string furigana = ExtractQuotedName(GetField(',', property, 11));
    lines.erase(lines.begin());
    lines = WithoutTestComments(lines);
    if (!furigana.empty()) {
      const bool there = FileThere(paths.FuriganaFolder, furigana);
      (there ? counts.furiganaOK : counts.furiganaNG) = 1;
      names[0] = QuotedEntry((there ? kMaterialFound : kMaterialMissing) + furigana);
      counted.insert(CountedKey(paths.FuriganaFolder, furigana));
    }
  }
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  ScanMaterialMarks(text, version, paths, counts, names, counted);
  return true;
}

int CountMissingTestMaterials(const std::vector<std::string>& linesIn, const DataPaths& paths,
                              int editorVersion) {
  std::vector<std::string> lines = linesIn;
  MaterialNameTexts names;
  TestMaterialCounts counts;
  if (!CountTestMaterials(lines, CheckedFileKind::Test, names, counts, paths, editorVersion)) return 0;
  return counts.Missing();
}

}  // namespace pm

namespace pm {

namespace {

// Whether every material the text names exists; the check ends at the first
// missing one. Each occurrence of an extension is spoilt once looked at.
bool AllMaterialsThere(QString text, int version, int line1End, const DataPaths& paths) {
  struct Kind {
    QString ext;
    std::string folder;
  } const kinds[] = {{QStringLiteral(".jpg"), paths.MaterialsFolder + "/画像"},
                     {QStringLiteral(".bmp"), paths.MaterialsFolder + "/画像"},
                     {QStringLiteral(".mp3"), paths.MaterialsFolder + "/音声"},
                     {QStringLiteral(".wav"), paths.MaterialsFolder + "/音声"},
                     {QStringLiteral(".fri"), paths.FuriganaFolder}};
  for (const Kind& k : kinds) {
    // The search respects case, so a name written with ".JPG" is not looked at.
    for (qsizetype at = text.indexOf(k.ext); at >= 0; at = text.indexOf(k.ext)) {
      std::string name;
      if (k.ext == QStringLiteral(".fri")) {
        const qsizetype end = at + k.ext.size();
        if (end < line1End && text[end] == u'"') {
          for (qsizetype q = at - 1; q > 0; --q)
            if (text[q] == u'"' && text[q - 1] == u',') {
              name = text.mid(q + 1, end - q - 1).toStdString();
              break;
            }
        }
      } else {
        int pos = static_cast<int>(at);
        name = GetMarkArgumentAt(version > 0, text, pos).toStdString();
      }
      const bool picture = k.ext == QStringLiteral(".jpg") || k.ext == QStringLiteral(".bmp");
      if (!name.empty() &&
          !(picture ? ResolvedPictureReadable(ResolvePath(k.folder, name)) : FileThere(k.folder, name)))
        return false;
      // ".jpg" becomes ".*pg", which is not found again. The length stays the same, so line1End
      // remains valid for the extensions still to come.
      text[at + 1] = u'*';
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> TestsWithMissingMaterials(const std::string& folder, CheckedFileKind kind,
                                                   const DataPaths& paths, int editorVersion,
                                                   const std::function<void(int done, int total)>& progress) {
  std::vector<std::string> files = SortedTestFiles(folder, true);
  // Starts as true so that a file which reads empty, or a scratch page whose reading throws, stays
  // in the result.
  std::vector<bool> keep(files.size(), true);
  const int total = static_cast<int>(files.size());
  // Goes from the last file to the first while done counts upwards; the result is still in sorted
  // order because keep is indexed by file.
  for (int i = total - 1, done = 1; i >= 0; --i, ++done) {
    const std::string& path = files[static_cast<std::size_t>(i)];
    std::string text;
    if (kind == CheckedFileKind::Scratch) {
      try {
        text = ReadTextFile(path);
      } catch (const std::exception&) {
        text.clear();
      }
    } else {
      text = ReadCryptFile(path);
    }
    if (!text.empty()) {
      int version = editorVersion;
      // For a scratch page this stays 1, and as an extension ends at index 4 or later, no ".fri"
      // name in it is ever checked.
      int line1End = 1;
      const QString t = Q(text);
      if (kind != CheckedFileKind::Scratch) {
        if (t[0] >= u'0' && t[0] <= u'9') version = t[0].unicode() - u'0';
        const qsizetype end = t.indexOf(QStringLiteral("\r\n"));
        line1End = static_cast<int>(end < 0 ? t.size() : end);
      }
      keep[static_cast<std::size_t>(i)] = !AllMaterialsThere(t, version, line1End, paths);
    }
    if (progress) progress(done, total);
  }
  std::vector<std::string> out;
  // Without its trailing slashes the base is followed by exactly one "/" in each path, which the +
  // 1 below skips.
  std::string base = folder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  for (std::size_t i = 0; i < files.size(); ++i)
    if (keep[i]) out.push_back(ShownPath(files[i].substr(base.size() + 1)));
  return out;
}

}  // namespace pm

namespace pm {

namespace {

// The UTF-16 index of the byte index `at` of a UTF-8 text is above 2.
bool PastTheSecondUnit(std::string_view utf8, std::size_t at) {
  // Characters of four bytes are surrogate pairs in UTF-16 and count as two units. For "あ," and
  // byte index 4 the units are 2, so the answer is false; for "abc" and index 3 it is true. The
  // walk needs valid UTF-8 and stops as soon as the answer is known.
  std::size_t units = 0;
  for (std::size_t i = 0; i < at && units <= 2;) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units > 2;
}

}  // namespace

std::vector<std::string> UnusedMaterials(const DataPaths& paths,
                                         const std::function<void(int done, int total)>& progress) {
  std::vector<std::string> materials;
  std::string base = paths.MaterialsFolder;
  while (!base.empty() && base.back() == '/') base.pop_back();
  ListFilesRecursive(base, "jpg,bmp,mp3,wav,fri", materials, true);
  if (materials.empty()) return {};
  // A material is used by a test when the first place of its written name
  // (or of the name quoted, for a name with a comma) in the test's text lies
  // after line 1 right behind "{" or ","; a furigana file also when its
  // quoted name after a comma first stands in line 1 (past its start). The
  // places of all names in a text are found in one walk over it.
  struct Material {
    std::string path;
    std::size_t written, quoted, furigana;  // the names' numbers; quoted == written without a comma
    bool isFurigana;
  };
  std::vector<std::string> names;
  // Returns the position in names, by which the finder's results are read later, so names may be
  // appended to but not reordered.
  auto nameOf = [&names](const QString& name) {
    names.push_back(name.toStdString());
    return names.size() - 1;
  };
  std::vector<Material> left;
  for (const std::string& m : materials) {
    const bool fri = Q(m).endsWith(QStringLiteral(".fri"), Qt::CaseInsensitive);
    const std::string written =
        fri ? FuriganaWrittenName(paths, m, false) : MaterialWrittenName(paths, m, false);
    const QString writtenText = Q(written);
    const QString quotedText = Q(QuoteIfCommaText(written));
    const std::size_t w = nameOf(writtenText);
    const std::size_t q = quotedText != writtenText ? nameOf(quotedText) : w;
    // For other materials this is a mere filler and no valid index; the isFurigana test below
    // returns before it could be used.
    const std::size_t f =
        fri ? nameOf(QStringLiteral(",\"") + Q(FuriganaWrittenName(paths, m, false)) + QStringLiteral("\""))
            : FirstOccurrenceFinder::kNotFound;
    left.push_back({m, w, q, f, fri});
  }
  const FirstOccurrenceFinder finder(names);
  std::vector<std::size_t> first;
  const std::vector<std::string> tests = SortedTestFiles(paths.TestsFolder, true);
  const int total = static_cast<int>(tests.size());
  // Stops once each material has been found in use, so progress may end short of total.
  for (int i = 0; i < total && !left.empty(); ++i) {
    // The text as the toolkit's string holds it (a byte that is no UTF-8
    // becomes a replacement character), searched as UTF-8.
    const std::string text = Q(ReadCryptFile(tests[static_cast<std::size_t>(i)])).toStdString();
    const std::size_t line1End = std::min(text.find("\r\n"), text.size());
    finder.Find(text, first);
    auto afterBrace = [&](std::size_t name) {
      const std::size_t at = first[name];
      return at != FirstOccurrenceFinder::kNotFound && at > line1End &&
             (text[at - 1] == '{' || text[at - 1] == ',');
    };
    std::erase_if(left, [&](const Material& m) {
      if (afterBrace(m.written) || (m.quoted != m.written && afterBrace(m.quoted))) return true;
      if (!m.isFurigana) return false;
      const std::size_t at = first[m.furigana];
      return at != FirstOccurrenceFinder::kNotFound && PastTheSecondUnit(text, at) && at < line1End;
    });
    if (progress) progress(i + 1, total);
  }
  std::vector<std::string> out;
  for (const Material& m : left) out.push_back(ShownPath(m.path.substr(base.size() + 1)));
  return out;
}

}  // namespace pm

namespace pm {

bool CorrectUnmatchedMaterialText(std::string& text, const std::string& material, const DataPaths& paths,
                                  std::vector<std::string>* oldNames) {
  const QString fileName = Q(FileNamePart(FileSystemPath(material)));
  if (fileName.isEmpty()) return false;
  const bool furigana = fileName.endsWith(QStringLiteral(".fri"), Qt::CaseInsensitive);
  const bool picture = !furigana && (fileName.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive) ||
                                     fileName.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive));
  const std::string kindFolder = furigana  ? paths.FuriganaFolder
                                 : picture ? paths.MaterialsFolder + "/画像"
                                           : paths.MaterialsFolder + "/音声";
  const std::string kindShown = furigana ? "ふりがな\\" : picture ? "画像\\" : "音声\\";
  // Searches run on this copy while apply changes text, so the places found and line1End do not
  // shift when a replacement is longer or shorter than the old name.
  QString work = Q(text);
  qsizetype line1End = work.indexOf(QStringLiteral("\r\n"));
  if (line1End < 0) line1End = work.size();
  bool changed = false;
  auto apply = [&](const QString& written) {
    // The written name as a whole name (quotes of a comma name dropped)
    // points at the material; CorrectMaterialText quotes a new comma name.
    QString bare = written;
    if (bare.startsWith(u'"')) bare.remove(0, 1);
    if (bare.endsWith(u'"')) bare.chop(1);
    // The old path is built below the folder of the material's own kind, so a written name is
    // taken as relative to that folder. A name reaches oldNames only when the call reports a
    // change.
    const std::vector<MaterialRename> pair{{kindFolder + "/" + FileSystemPath(bare.toStdString()), material}};
    if (CorrectMaterialText(text, pair, paths, false, false)) {
      changed = true;
      if (oldNames) oldNames->push_back(kindShown + bare.toStdString());
    }
  };
  if (furigana) {
    const qsizetype at = work.indexOf(fileName);
    const qsizetype end = at + fileName.size();
    if (at < 0 || end + 1 >= line1End + 1 || end + 1 > work.size() ||
        work.mid(end, 2) != QStringLiteral("\":"))
      return false;
    for (qsizetype q = at - 1; q > 0; --q)
      if (work[q] == u'"' && work[q - 1] == u',') {
        apply(work.mid(q + 1, end - q - 1));
        break;
      }
    return changed;
  }
  for (qsizetype at = work.indexOf(fileName); at >= 0; at = work.indexOf(fileName)) {
    // A name met in line 1 ends the search, as does one with no "{" or ","
    // before it on its line.
    if (at <= line1End) break;
    const QChar before = work[at - 1];
    // With the file name a.jpg, the text "xa.jpg" is skipped because an "x" stands before the
    // match, while "{k\a.jpg" is accepted.
    const bool wholeLastPart = before == u'{' || before == u',' || before == u'"' || before == u'\\';
    if (wholeLastPart) {
      // Walks back over folder parts to the start of the argument: in {k\a.jpg it stops at the
      // brace and the written name is k\a.jpg.
      qsizetype start = at - 1;
      while (start > line1End && work[start] != u'{' && work[start] != u',' && work[start] != u'\n') --start;
      if (start <= line1End || work[start] == u'\n') break;
      QString written = work.mid(start + 1, at + fileName.size() - start - 1);
      // The slice ends at the file name and so lacks the closing quote of a quoted name: "a,b.jpg
      // gets its quote back here, and apply then drops both.
      if (written.contains(u'"')) written += u'"';
      apply(written);
    }
    // Spoilt, so the next occurrence is found.
    work[at + 1] = u'*';
  }
  return changed;
}

}  // namespace pm
