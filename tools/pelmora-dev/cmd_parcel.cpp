// parcel list|extract|write|mark|replace: parcel files (".clz") from the
// command line, for checking parcels made here or elsewhere.
//   list FILE [--raw]          the listing, or the raw lines, flags=XX and password=0|1
//   extract FILE --data DIR [--password P]
//                              stages below DIR/小包ファイル: staged=PATH, note=LINE
//   write OUT --data DIR --kind K [--password P]
//                              stdin lines (TAB-separated) in collection order:
//                              entry CODE PATH Q A F P S STATUS (STATUS hexadecimal)
//                              file PATH
//                              prints report=LINE (the report's line break as TAB)
//   mark FILE                  sets the downloaded bit
//   replace FILE N=CODE ...    entry N (from 1) replaces the published test CODE
// Refusals print their box on standard error and exit 1.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "Command.h"
#include "exchange/parcels/ParcelFile.h"
#include "foundation/datastore/DataFileStore.h"

namespace {

// Turns the command line, and for write the tab-separated lines on stdin, into calls on the parcel
// library, then prints what it hands back as key=value or plain lines. RunParcel picks the verb
// from the first positional argument; the second is the parcel file. Malformed input throws
// UsageError, while a false result from the library becomes exit code 1. The helpers at the top
// cut text, parse numbers strictly and name the program folder for the verbs that need one.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto cut = text.find(separator, start);
    parts.push_back(text.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    // The last part is returned even when empty, so "a\t\tb" gives three parts and an empty text
    // gives one empty part, never none.
    if (cut == std::string::npos) return parts;
    start = cut + separator.size();
  }
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Accepts the text only if the whole of it is a number that fits 32 bits: "12x" stops after two of
// three characters and is refused. What std::stoll throws for non-numbers and overflow ends in the
// same UsageError. In base 16, "7FFFFFFF" is the largest value taken.
std::int32_t Number(const std::string& text, int base, const char* what) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used, base);
    if (used == text.size() && v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
  } catch (const std::exception&) {
  }
  throw pmdev::UsageError(std::string(what) + " is not a number: " + text);
}

pm::ParcelPlace PlaceOf(const pmdev::Args& args) {
  if (!args.has("data")) throw pmdev::UsageError("--data DIR is needed");
  pm::ParcelPlace place;
  // Trailing slashes are cut, so "data//" becomes "data", but a lone "/" stays because one
  // character is always kept.
  place.ProgramFolder = args.get("data");
  while (place.ProgramFolder.size() > 1 && place.ProgramFolder.back() == '/') place.ProgramFolder.pop_back();
  return place;
}

int List(const pmdev::Args& args) {
  std::vector<std::string> list;
  bool password = false;
  std::int32_t flags = 0;
  const bool raw = args.has("raw");
  if (!pm::ListParcelContents(raw ? 1 : 0, args.at(1), list, password, flags)) return 1;
  // One listing item may hold several lines, so its inner line breaks are turned into plain
  // newlines too.
  for (const std::string& line : list) std::cout << ReplaceAll(line, "\r\n", "\n") << "\n";
  if (raw) {
    char hex[16];
    // At least two digits are printed, so flags of 5 show as "05"; the cast gives %X the unsigned
    // value it expects.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(flags));
    std::cout << "flags=" << hex << "\npassword=" << (password ? 1 : 0) << "\n";
  }
  return 0;
}

int Extract(const pmdev::Args& args) {
  std::string note;
  std::vector<std::string> staged;
  if (!pm::ExtractParcelFile(args.at(1), args.get("password"), PlaceOf(args), note, &staged)) return 1;
  for (const std::string& path : staged) std::cout << "staged=" << path << "\n";
  // Without this test an empty note would print a bare "note=", since Split returns one empty part
  // for it.
  if (!note.empty())
    for (const std::string& line : Split(note, "\r\n")) std::cout << "note=" << line << "\n";
  return 0;
}

int Write(const pmdev::Args& args) {
  pm::ParcelCollection collection;
  collection.Kind = Number(args.get("kind"), 10, "--kind");
  if (collection.Kind < 1 || collection.Kind > 5) throw pmdev::UsageError("--kind must be 1 to 5");
  std::string line;
  while (std::getline(std::cin, line)) {
    // Input with CRLF line ends keeps its CR after getline; left there, it would spoil the last
    // field, a path or the status number.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // Empty fields count, so an entry with no path still needs its tab to reach nine fields. Files
    // and entries go to separate lists, each in input order.
    const std::vector<std::string> f = Split(line, "\t");
    if (f[0] == "file" && f.size() == 2) {
      collection.Files.push_back(f[1]);
    } else if (f[0] == "entry" && f.size() == 9) {
      pm::ParcelEntry e;
      e.Code = f[1];
      e.Path = f[2];
      e.Questions = Number(f[3], 10, "questions");
      e.Answerable = Number(f[4], 10, "answerable");
      e.FuriganaFiles = Number(f[5], 10, "furigana");
      e.PictureFiles = Number(f[6], 10, "pictures");
      e.SoundFiles = Number(f[7], 10, "sounds");
      e.TestStatus = Number(f[8], 16, "status");
      collection.Entries.push_back(e);
    } else {
      throw pmdev::UsageError("not an entry or file line: " + line);
    }
  }
  // Reached only after all of stdin has parsed, so a bad line ends the command before the write is
  // called.
  if (!pm::WriteParcelFile(args.at(1), args.get("password"), collection, PlaceOf(args))) return 1;
  for (const std::string& report : collection.Report)
    std::cout << "report=" << ReplaceAll(report, "\r\n", "\t") << "\n";
  return 0;
}

// Builds a list in which slot N-1 holds the code for entry N. "3=A" alone gives two empty slots
// and then "A"; when an N is repeated, the later code wins.
int Replace(const pmdev::Args& args) {
  std::vector<std::string> confirmations;
  for (std::size_t i = 2; i < args.positional().size(); ++i) {
    const std::string& word = args.positional()[i];
    const auto eq = word.find('=');
    if (eq == std::string::npos) throw pmdev::UsageError("expected N=CODE: " + word);
    const std::int32_t n = Number(word.substr(0, eq), 10, "N");
    if (n < 1) throw pmdev::UsageError("N counts from 1: " + word);
    // The list only grows, so a small N after a larger one does not cut off codes already placed.
    if (confirmations.size() < static_cast<std::size_t>(n)) confirmations.resize(static_cast<std::size_t>(n));
    confirmations[static_cast<std::size_t>(n) - 1] = word.substr(eq + 1);
  }
  return pm::RecordParcelReplacements(args.at(1), confirmations) ? 0 : 1;
}

int RunParcel(pmdev::Args& args) {
  // Set on the shared data store before any verb runs, so it holds for all of them.
  pm::DataStore().MarkerCheckOff = true;
  const std::string verb = args.at(0);
  if (verb == "list") return List(args);
  if (verb == "extract") return Extract(args);
  if (verb == "write") return Write(args);
  if (verb == "mark") return pm::MarkParcelDownloaded(args.at(1)) ? 0 : 1;
  if (verb == "replace") return Replace(args);
  throw pmdev::UsageError("unknown verb " + verb);
}

}  // namespace

PELMORA_DEV_COMMAND(
    "parcel",
    "parcel list FILE [--raw] | extract FILE --data DIR [--password P] | "
    "write OUT --data DIR --kind K [--password P] < manifest | mark FILE | replace FILE N=CODE ...",
    "lists, extracts, writes and patches parcel files (.clz)", pmdev::AppKind::Core, {"raw"}, RunParcel);
