#pragma once
// The web service's catalogue of published parcels as the download window
// shows it: the folder tree built from the list reply, the parcel files of
// each folder, the code search, and the texts made from the information
// reply. Window-free, so that it can be tested and fed any reply.
//
// Texts are program text (UTF-8); paths of the catalogue use "\" between
// their parts, as the list reply does after its preparation.
#include <string>
#include <vector>

namespace pm {

// One listed parcel file: the absolute index of its folder node (0 for a file
// outside any folder) and "code;file name".
struct ParcelListEntry {
  int NodeIndex = 0;
  std::string Text;
};

// One folder of the tree. The nodes are kept in display order, so a node's
// place in the vector is its absolute index.
struct ParcelFolderNode {
  std::string Text;
  int Level = 0;
  int Parent = -1;  // absolute index; -1 on the top level
  int Data = 0;     // the node's integer: the line of its first file
};

// One row of the parcel list of a folder.
struct ParcelRow {
  std::string FileName;
  std::string Code;
};

class ParcelCatalogue {
 public:
  void Clear();  // ClearParcelList and the tree
  bool Empty() const { return nodes_.empty() && files_.empty(); }
  // The prepared list text: sorted lines, each added with AddParcelPath.
  void Build(const std::string& preparedList);
  // Adds one line: its folders (each found on the level below the parent,
  // scanning from the parent's own position, or made as its last child) and
  // its file. parent -1: no parent.
  void AddParcelPath(std::string path, int lineIndex, int parent);

  const std::vector<ParcelFolderNode>& Nodes() const { return nodes_; }
  const std::vector<ParcelListEntry>& Files() const { return files_; }
  // The rows of a folder node: files whose name ends in ".clz" and may be
  // saved under that name here (IsListableParcelName), in reply order.
  std::vector<ParcelRow> RowsOf(int nodeIndex) const;
  // The first file whose text begins with code + ";" (exact case); -1 when
  // there is none.
  int FindCode(const std::string& code) const;
  // The folders from the top level down to the node.
  std::vector<std::string> FolderPathOf(int nodeIndex) const;

 private:
  int LastDescendant(int index) const;
  std::vector<ParcelFolderNode> nodes_;
  std::vector<ParcelListEntry> files_;
};

// The list reply made ready for the tree: every "./download/" removed (letter
// case ignored) and every "/" turned into "\"; the lines then sorted with the
// letter case ignored. Empty when nothing is left.
std::string PrepareParcelList(const std::string& replyData);
std::vector<std::string> SortedParcelLines(const std::string& prepared);

// Whether a file name from the service may become a local file name: not
// empty, not "." or "..", none of the characters a file name may not hold,
// no control character, and ending in ".clz".
bool IsListableParcelName(const std::string& name);

// The description shown for the information reply (its "\n" lines), one
// memo line per entry of the result.
std::vector<std::string> ParcelInfoMemoLines(const std::string& replyData);
// "\"name\" の内容　（小包ｺｰﾄﾞ:code）"
std::string ParcelInfoTitle(const std::string& fileName, const std::string& code);

// A test parcel has "1" as the 13th character of its code.
bool IsTestParcelCode(const std::string& code);
// The download's source path: each folder followed by "/", then code;name.
std::string DownloadSourcePath(const std::vector<std::string>& folders, const std::string& code,
                               const std::string& fileName);
// The completion message text after the file name was chosen.
std::string DownloadCompletionText(const std::string& targetFileName, bool numbered);
// The introduction page: the home page up to its last "/" +
// "/room2/showinfo.php?code=..&fn=..", the values percent-encoded.
std::string ParcelIntroductionPageUrl(const std::string& homePage, const std::string& code,
                                      const std::string& fileName);

}  // namespace pm
