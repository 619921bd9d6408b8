/*
 * Recognises a test file by the shape of its first stored line and loads the text to show
 * accordingly. ReferenceText asks IsTestFile first, because the answer selects the reader and also
 * goes back to the caller.
 */
#include "editor/RefFiles.h"

#include <fstream>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"
#include "foundation/text/Fields.h"
#include "markup/TestFile.h"

namespace pm {

bool IsTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  std::getline(in, line);
  // Binary mode keeps the "\r" of a CRLF line, so it is dropped here.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string text = Cp932ToUtf8(line);
  if (CountDelimitedItems(",", text) <= 10) return false;
  return GetDelimitedItem(",", text, 0).size() == 40;
}

std::string ReferenceText(const std::string& path, bool& isTestFile) {
  isTestFile = IsTestFile(path);
  if (!isTestFile) return ReadRawFile(path);
  const std::string text = ReadCryptFile(path);
  const std::size_t cut = text.find("\r\n");
  return cut == std::string::npos ? std::string() : text.substr(cut + 2);
}

}  // namespace pm
