/*
 * Turns the web service's list reply into a folder tree with file entries, and its information
 * reply into display text. A list reply goes through PrepareParcelList first; Build then sorts the
 * lines and AddParcelPath grows nodes_ and files_ one line at a time. Because nodes_ stays in
 * display order and other records refer to nodes by position, an insertion has to renumber what
 * points behind it. RowsOf, FolderPathOf and FindCode read the two vectors without changing them.
 * The functions outside the class work on their arguments alone and keep no state.
 */
#include "parcels/download/ParcelCatalogue.h"

#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "exchange/WebServiceProtocol.h"
#include "foundation/services/FileNameRules.h"
#include "foundation/text/Cp932.h"

namespace pm {
namespace {

// The search resumes behind the inserted text, so a replacement that contains the searched text,
// such as "\n" to "\r\n", is not replaced again. from must not be empty, because an empty text is
// found at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

// The length stays the same, so a position in the result is also the position in the source.
// PrepareParcelList depends on that.
std::string AsciiLower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Lines as a string list reads a text: CR LF or LF ends a line, and a final
// line end adds no empty line.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Only a CR directly before a LF is dropped; a lone CR stays in its line.
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (c == '\n') {
      lines.push_back(std::move(line));
      // The moved-from string has no guaranteed content, so it is cleared before the next line is
      // collected.
      line.clear();
    } else {
      line += c;
    }
  }
  // A last line without a line end still counts: "a\nb" gives two lines, and so does "a\nb\n".
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// Item n of a line: the text after its n-th TAB up to the next one.
std::string Item(const std::string& line, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const auto tab = line.find('\t', start);
    // A line with too few items gives the same empty result as an item that is present but empty,
    // so callers need no count of their own.
    if (tab == std::string::npos) return {};
    start = tab + 1;
  }
  const auto end = line.find('\t', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The cast to unsigned matters: where char is signed, the bytes of Japanese UTF-8 text are
// negative and would otherwise be cut off as if they were blanks.
std::string TrimRight(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

std::string Trim(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= ' ') ++start;
  return TrimRight(text.substr(start));
}

std::string FileNameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "a\b\c.clz" gives "a\b", without the final separator; a path without a separator gives an empty
// text.
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Inserted values go straight to the output and are not scanned again, so a "%s" inside a
// description stays as it is. The values must be strings, even for %d, which is why callers pass
// numbers through std::to_string.
template <class... A>
std::string Format(const char* pattern, const A&... values) {
  // Every %s / %d of the patterns here is replaced in order.
  const std::string args[] = {values...};
  std::string out;
  const std::string p = pattern;
  std::size_t next = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '%' && i + 1 < p.size() && (p[i + 1] == 's' || p[i + 1] == 'd')) {
      // A placeholder without a value left disappears from the output, and surplus values are
      // ignored.
      if (next < sizeof...(A)) out += args[next++];
      ++i;
    } else {
      out += p[i];
    }
  }
  return out;
}

}  // namespace

// --- the tree -------------------------------------------------------------------------

void ParcelCatalogue::Clear() {
  nodes_.clear();
  files_.clear();
}

// The number handed on as lineIndex counts the sorted lines, not the lines of the reply.
void ParcelCatalogue::Build(const std::string& preparedList) {
  Clear();
  const std::vector<std::string> lines = SortedParcelLines(preparedList);
  for (std::size_t i = 0; i < lines.size(); ++i) AddParcelPath(lines[i], static_cast<int>(i), -1);
}

// In display order the descendants of a node are the unbroken run behind it with a higher level.
// For the levels 0, 1, 2, 1, 0 the result for index 0 is 3; a node without children returns its
// own index.
int ParcelCatalogue::LastDescendant(int index) const {
  int last = index;
  const int level = nodes_[static_cast<std::size_t>(index)].Level;
  for (std::size_t i = static_cast<std::size_t>(index) + 1; i < nodes_.size() && nodes_[i].Level > level; ++i)
    last = static_cast<int>(i);
  return last;
}

// Each pass takes one folder off the front of path and steps down to it, until no "\" is left and
// the rest is the file entry. For "a\b\c1;x.clz" this finds or makes a and b, then files
// "c1;x.clz" under b.
void ParcelCatalogue::AddParcelPath(std::string path, int lineIndex, int parent) {
  for (;;) {
    const auto slash = path.find('\\');
    if (slash == std::string::npos) {
      files_.push_back({parent < 0 ? 0 : parent, path});
      // Once a line number other than 0 is stored, later files of the same folder leave it alone.
      if (parent >= 0 && nodes_[static_cast<std::size_t>(parent)].Data == 0)
        nodes_[static_cast<std::size_t>(parent)].Data = lineIndex;
      return;
    }
    const std::string folder = path.substr(0, slash);
    const int level = parent < 0 ? 0 : nodes_[static_cast<std::size_t>(parent)].Level + 1;
    int found = -1;
    // Starting at the parent keeps a folder of the same name and level in an earlier branch from
    // being taken for this one.
    for (std::size_t i = parent < 0 ? 0 : static_cast<std::size_t>(parent); i < nodes_.size(); ++i)
      if (nodes_[i].Level == level && nodes_[i].Text == folder) {
        found = static_cast<int>(i);
        break;
      }
    if (found < 0) {
      // The parent's last child: right after its last descendant.
      const int at = parent < 0 ? static_cast<int>(nodes_.size()) : LastDescendant(parent) + 1;
      // With the levels 0, 1, 0 and a new child of node 0, the new node goes to index 2 and the
      // former node 2 becomes node 3. The new node's own parent lies before it and needs no
      // correction, while a new top-level node goes to the end and moves nothing.
      nodes_.insert(nodes_.begin() + at, ParcelFolderNode{folder, level, parent, 0});
      // Nodes after the new one moved down by one.
      for (std::size_t i = static_cast<std::size_t>(at) + 1; i < nodes_.size(); ++i)
        if (nodes_[i].Parent >= at) ++nodes_[i].Parent;
      // Files keep their folder; a file outside any folder stays with node 0.
      for (ParcelListEntry& dat : files_)
        if (at > 0 && dat.NodeIndex >= at) ++dat.NodeIndex;
      found = at;
    }
    parent = found;
    path = path.substr(slash + 1);
  }
}

std::vector<ParcelRow> ParcelCatalogue::RowsOf(int nodeIndex) const {
  std::vector<ParcelRow> rows;
  for (const ParcelListEntry& dat : files_) {
    if (dat.NodeIndex != nodeIndex) continue;
    const auto semi = dat.Text.find(';');
    // An entry without ";" gets an empty name, which IsListableParcelName refuses, so the code
    // below is cut only at a real position.
    const std::string name = semi == std::string::npos ? std::string() : dat.Text.substr(semi + 1);
    if (!IsListableParcelName(name)) continue;
    rows.push_back({name, dat.Text.substr(0, semi)});
  }
  return rows;
}

// The ";" belongs to the searched text, so "12" does not match "123;x.clz". The result is an index
// into files_, not a node index.
int ParcelCatalogue::FindCode(const std::string& code) const {
  for (std::size_t i = 0; i < files_.size(); ++i)
    if (files_[i].Text.rfind(code + ";", 0) == 0) return static_cast<int>(i);
  return -1;
}

// Climbs from the node through Parent and puts each folder in front, which turns the order round
// to run from the top. A negative or too large index gives an empty path.
std::vector<std::string> ParcelCatalogue::FolderPathOf(int nodeIndex) const {
  std::vector<std::string> folders;
  for (int i = nodeIndex; i >= 0 && i < static_cast<int>(nodes_.size());
       i = nodes_[static_cast<std::size_t>(i)].Parent)
    folders.insert(folders.begin(), nodes_[static_cast<std::size_t>(i)].Text);
  return folders;
}

// --- replies --------------------------------------------------------------------------

std::string PrepareParcelList(const std::string& replyData) {
  static const std::string kPrefix = "./download/";
  std::string out;
  // The prefix is looked for in the lower-case copy, but the characters are taken from the
  // original, so names keep their letter case.
  const std::string lower = AsciiLower(replyData);
  std::size_t i = 0;
  while (i < replyData.size()) {
    // The prefix holds slashes itself, so it is tested before a "/" is converted.
    // "./Download/a/c1;x.clz" becomes "a\c1;x.clz".
    if (lower.compare(i, kPrefix.size(), kPrefix) == 0) {
      i += kPrefix.size();
      continue;
    }
    out += replyData[i] == '/' ? '\\' : replyData[i];
    ++i;
  }
  // The trimmed text only decides whether anything is left; the returned text keeps its blanks and
  // line ends.
  return Trim(out).empty() ? std::string() : out;
}

std::vector<std::string> SortedParcelLines(const std::string& prepared) {
  std::vector<std::string> lines = TextLines(prepared);
  // Text order of the Shift-JIS text, the letter case ignored.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(lines.size());
  // std::move only casts here. The line is emptied inside emplace_back, after the key has been
  // made from it.
  for (std::string& line : lines) keyed.emplace_back(AsciiLower(Utf8ToCp932(line)), std::move(line));
  // The sort is stable, so lines with equal keys, such as names differing only in letter case,
  // keep the order of the reply.
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  lines.clear();
  for (auto& k : keyed) lines.push_back(std::move(k.second));
  return lines;
}

bool IsListableParcelName(const std::string& name) {
  // The length test makes sure that at least one character stands before ".clz".
  if (name.empty() || name == "." || name == ".." || name.size() <= 4) return false;
  // The comparison is exact, so a name ending in ".CLZ" is refused.
  if (name.compare(name.size() - 4, 4, ".clz") != 0) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (std::string_view(kForbiddenFileNameChars).find(c) != std::string_view::npos) return false;
  }
  // No C1 control characters either (U+0080 to U+009F).
  const QString text = QString::fromStdString(name);
  // This needs decoded characters: in UTF-8 such a character has two bytes of 0x80 or more, which
  // pass the byte test above.
  return std::none_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::string ParcelInfoTitle(const std::string& fileName, const std::string& code) {
  return "\"" + fileName + "\" の内容　（小包ｺｰﾄﾞ:" + code + "）";
}

// The first line holds the parcel's own items, the second its description, and each further line
// one file. They are rewritten in place, and the target folder's entry is added at the end of the
// work.
std::vector<std::string> ParcelInfoMemoLines(const std::string& replyData) {
  if (replyData.empty()) return {"ファイル情報がありません。"};
  std::vector<std::string> lines = TextLines(ReplaceAll(replyData, "\n", "\r\n"));
  if (lines.empty()) return lines;
  // A missing or non-numeric item gives 0, so a reply of an unknown kind is returned with its
  // lines unformatted.
  const int kind = std::atoi(Item(lines[0], 5).c_str());
  if (kind < 1 || kind > 3) return lines;
  static const char* kHeads[] = {
      "【小包ファイル情報】\r\n〔テスト数〕 %d 　〔登録日時〕 %s　〔パスワード〕%s 　〔登録者〕 %s",
      "【小包ファイル情報】\r\n〔マップファイル数〕 %d 　〔登録日時〕 %s　〔パスワード〕%s 　〔登録者〕 %s",
      "【小包ファイル情報】\r\n〔ファイル数〕 %d個 　〔登録日時〕 %s　〔パスワード〕%s 　〔登録者〕 %s"};
  const std::string head = lines[0];
  const std::string password = Item(head, 4) == "1" ? "必要" : Item(head, 4) == "0" ? "なし" : Item(head, 4);
  // The head and the description line are not files: a reply of five lines shows the count 3.
  lines[0] = Format(kHeads[kind - 1], std::to_string(static_cast<int>(lines.size()) - 2), Item(head, 6),
                    password, Item(head, 1));
  if (lines.size() > 1) {
    // Trimming follows the unescaping, so a description that then holds nothing but blanks counts
    // as empty and gets no bullet.
    const std::string description = TrimRight(UnescapeWebText(lines[1]));
    lines[1] = description.empty() ? std::string() : "●" + description + "\r\n";
  }
  // The folder of the first file stands for the whole parcel. It has to be read before the loop
  // overwrites that line.
  const std::string folder = lines.size() > 2 ? FolderOf(Item(lines[2], 1)) : std::string();
  for (std::size_t n = 2; n < lines.size(); ++n) {
    const std::string line = lines[n];
    const std::string name = FileNameOf(Item(line, 1));
    std::string description = UnescapeWebText(Item(line, 14));
    if (!description.empty()) description = "　●" + description;
    std::string note;
    // A non-blank item 12 marks a replacement; it is shown as the parcel code, with item 13 as the
    // file number.
    if (!Trim(Item(line, 12)).empty())
      note = Format("　★差し替えファイルです。（小包コード：%s，ファイル番号：%s）", Item(line, 12),
                    Item(line, 13));
    // The first file stands at index 2 and is shown as number 1.
    const std::string number = std::to_string(n - 1);
    if (kind == 1)
      lines[n] = Format(
          "〓%d〓 \"%s\"  ●問題数=全%s,回答%s　●素材ファイル（画像=%s個，音声=%s個，ふりがな=%s個） ●Status=%s ●分類（%s・%s・%s）%s%s",
          number, name, Item(line, 2), Item(line, 3), Item(line, 5), Item(line, 6), Item(line, 4),
          Item(line, 8), Item(line, 9), Item(line, 10), Item(line, 11), description, note);
    else if (kind == 2)
      lines[n] = Format("〓%d〓 \"%s\"  ●画像（地図画像=%s個，旅行地+宝物画像=%s個）%s%s", number, name,
                        Item(line, 2), Item(line, 5), description, note);
    else
      lines[n] = Format("〓%d〓 \"%s\"%s%s", number, name, description, note);
    lines[n] = TrimRight(lines[n]);
  }
  static const char* kWhat[] = {"【取り込まれるテスト】", "【取り込まれるマップファイル】",
                                "【取り込まれるファイル】"};
  const std::string inserted = "【展開先フォルダ】\r\n\"" + folder + "\"\r\n\r\n" + kWhat[kind - 1];
  // The insertion waits until the loop is done, because it moves the file lines down by one. The
  // minimum covers a reply that has only its head line, where the entry goes to the end.
  lines.insert(lines.begin() + std::min<std::size_t>(2, lines.size()), inserted);
  return lines;
}

// The length is tested first, so a shorter code answers false and is not read past its end.
bool IsTestParcelCode(const std::string& code) { return code.size() >= 13 && code[12] == '1'; }

// The folders {"a", "b"} with code "c1" and name "x.clz" give "a/b/c1;x.clz". The folders must run
// from the top down, as FolderPathOf delivers them.
std::string DownloadSourcePath(const std::vector<std::string>& folders, const std::string& code,
                               const std::string& fileName) {
  std::string src;
  for (const std::string& f : folders) src += f + "/";
  return src + code + ";" + fileName;
}

std::string DownloadCompletionText(const std::string& targetFileName, bool numbered) {
  std::string text = "\r\n\r\n【小包ファイル名】 " + targetFileName;
  if (numbered) text += "\r\n（同名の小包ファイルが存在したため，ナンバリングしました。）";
  text +=
      "\r\n\r\n ※ダウンロードした小包ファイルは，「小包ファイル/ダウンロード」フォルダに保存されています。";
  return text;
}

std::string ParcelIntroductionPageUrl(const std::string& homePage, const std::string& code,
                                      const std::string& fileName) {
  const auto slash = homePage.rfind('/');
  const std::string site = slash == std::string::npos ? homePage : homePage.substr(0, slash);
  // The values may hold Japanese text or characters such as "&", which would otherwise split the
  // query.
  auto encode = [](const std::string& value) {
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
  };
  return site + "/room2/showinfo.php?code=" + encode(code) + "&fn=" + encode(fileName);
}

}  // namespace pm
