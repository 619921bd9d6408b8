#pragma once
// The name rules of the material manager without its window: paths shown to
// the teacher, the protected data folders, numbering of same names and the
// written names of material files inside tests with their correction.
//
// Paths at the file system are UTF-8 with "/", and so are the folders and
// paths labels and messages show; names written in tests, and the lists of
// them, use "\". Comparisons of names ignore letter case.
#include <string>
#include <vector>

#include "settings/DataPaths.h"

namespace pm {

// "/" as "\" (the form names are written in inside tests, and the form of
// the lists of such names) and back.
std::string ShownPath(const std::string& path);
std::string FileSystemPath(const std::string& text);
// A path as a label, a caption or a message shows it: "/" between its parts,
// also for a path kept in the "\" form.
std::string ScreenPath(const std::string& path);
// Equal when the letters are equal without regard to case.
bool SameNameText(const std::string& a, const std::string& b);
// The last part of a path and the part before it (without the "/").
std::string FileNamePart(const std::string& path);
std::string FolderPart(const std::string& path);
// The path relative to the program folder (ConvertProgramRelativePath), or
// the path itself when it lies elsewhere.
std::string ProgramRelativePath(const DataPaths& paths, const std::string& path);

// The data folders that cannot be moved, renamed or deleted (the folders
// themselves, not what lies inside them).
std::vector<std::string> ProtectedFolders(const DataPaths& paths);
bool IsProtectedFolder(const DataPaths& paths, const std::string& folder);

// The test key: the first 40 characters of a test's first line.
std::string FirstLineKey(const std::string& path);

// Numbers the targets that already exist: "_001" ... "_999" before the
// extension (a tail "_NNN" above 0 is replaced, not extended), skipping the
// names already in the list. With sources and sameCode, a ".txt" target
// whose first 40 characters equal its source's is left as it is (it will be
// replaced). Every new target is added to renamed; the count is returned.
int NumberSameNames(const std::vector<std::string>* sources, std::vector<std::string>& targets, bool sameCode,
                    std::vector<std::string>* renamed);
// A free name for a folder that exists: the path without its tail "_NNN"
// when that is free, else the first free "_001" ... "_999". False when the
// folder does not exist or every number is taken.
bool NumberFolderName(std::string& folder);

// The written names of a material file: relative to テスト素材 (or to
// 小包ファイル\テスト素材 with inParcel) with "画像\" or "音声\" dropped, and
// of a furigana file relative to its "ふりがな" folder; "\" form.
std::string MaterialWrittenName(const DataPaths& paths, const std::string& path, bool inParcel);
std::string FuriganaWrittenName(const DataPaths& paths, const std::string& path, bool inParcel);

// A text double-quoted when it holds a comma; one leading and one trailing
// double quote removed.
std::string QuoteIfCommaText(const std::string& text);
std::string StripQuotesText(const std::string& text);

// One renamed or moved material: its path before and after.
struct MaterialRename {
  std::string oldPath;
  std::string newPath;
};

// Rewrites the names a test text writes for the materials of the pairs;
// true when something changed. The furigana file is the quoted last field of
// the property line; pictures and sounds are written after "{" or "," and
// before "}", ",", a double quote or a line end (or right after "}" in the
// placed sound form), so a name inside a longer name never changes.
bool CorrectMaterialText(std::string& text, const std::vector<MaterialRename>& pairs, const DataPaths& paths,
                         bool sourceInParcel, bool targetInParcel);
// The pairs of two lists of the same length: oldPaths[i] renamed to
// newPaths[i].
std::vector<MaterialRename> RenamePairs(const std::vector<std::string>& oldPaths,
                                        const std::vector<std::string>& newPaths);

// The same correction made ready once for many texts (every test of a
// folder): the names and the written names of the pairs are worked out
// here, and a text in which no pair's name occurs is told without being
// converted.
class MaterialTextCorrection {
 public:
  MaterialTextCorrection(const std::vector<MaterialRename>& pairs, const DataPaths& paths,
                         bool sourceInParcel, bool targetInParcel);
  ~MaterialTextCorrection();
  MaterialTextCorrection(const MaterialTextCorrection&) = delete;
  MaterialTextCorrection& operator=(const MaterialTextCorrection&) = delete;
  // As CorrectMaterialText with the pairs and flags given above.
  bool Apply(std::string& text) const;

  struct Pair;

 private:
  std::vector<Pair> pairs_;
};

}  // namespace pm
