#pragma once
// Material paths as tests write them, on the program folder of this PC.
//
// Tests name their pictures, sounds and furigana files the way they were
// written on Windows: relative to a material folder, with "\" between folder
// names, in whatever letter case the author typed. ResolvePath turns such a
// name into a path here: "\" becomes "/", a relative name is put behind the
// folder, and when that path does not exist a file or folder whose name
// differs only in letter case is taken instead, one component at a time.
#include <string>
#include <string_view>

namespace pm {

// The path of `name` in `folder`. A name that is already absolute ("/..." or
// with a drive letter "C:\...") is used as it is (with "/" for "\"). When no
// matching file exists the composed path is returned all the same.
std::string ResolvePath(std::string_view folder, std::string_view name);

// True when the resolved file exists.
bool ResolvedFileExists(const std::string& path);

// True when the resolved file exists and is a picture that can be shown: its
// header names a format that can be read and a size whose pixels stay within
// what a picture may take in memory (the limit every picture load keeps). A
// file that is no picture (a false ".bmp") or a picture too large for the
// memory (30000 x 30000, or a header declaring 60000 x 60000) is not; only
// the header is read. An empty file (a name kept for a picture to come) is
// left to the load, which shows nothing for it.
bool ResolvedPictureReadable(const std::string& path);

}  // namespace pm
