// crypt decode FILE [--info]: the plain text of a stored file.
// crypt encode --form data|test [--class N] [--owner CODE] IN OUT: stores a
// plain text in a scrambled form.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Command.h"
#include "foundation/datastore/Crypt.h"
#include "foundation/datastore/DataFileStore.h"
#include "foundation/text/Cp932.h"

namespace {

// The store's marker: the settings file of the program folder given with
// --data; without it the marker test is off.
void UseDataFolder(const pmdev::Args& args) {
  pm::DataStore().ProductNameText = "ぺるもら";
  pmdev::UseDataOptionMarker(args);
}

// A text that a person would write: no control bytes but line ends and TAB.
bool LooksPlain(const std::string& bytes) {
  for (unsigned char c : bytes)
    if (c < 0x20 && c != '\r' && c != '\n' && c != '\t') return false;
  return true;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Decode(pmdev::Args& args) {
  UseDataFolder(args);
  const std::string path = args.at(1);
  const std::string stored = pm::ReadRawBytes(path);
  if (stored.empty() && !std::ifstream(path)) return 1;  // the access error has been printed

  // Which form: a test code in front means the test form (or a test too
  // short to scramble, stored plain); else the older form, unless the file
  // is plainly text and its unscrambled form is not.
  std::string form, plain;
  pm::CryptHeaderValid = false;
  pm::CryptCreatorClass = 0;
  pm::CryptOwnerCode.clear();
  if (pm::GetCryptHeaderVersion(stored) != -1) {
    plain = pm::DecodeCryptV2(stored);
    form = pm::HasUsableLineBreak(stored) ? "test" : "plain";
    if (form == "test" && !pm::CryptHeaderValid && LooksPlain(stored) && !LooksPlain(plain)) {
      form = "plain";
      plain = stored;
    }
  } else {
    plain = pm::DecodeCryptV1(stored);
    form = "data";
    if (LooksPlain(stored) && (stored.size() < pm::kCryptBlockLength || !LooksPlain(plain))) {
      form = "plain";
      plain = stored;
    }
  }

  const std::string text = args.sjis() ? plain : pm::Cp932ToUtf8(plain);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::cout << pmdev::EscapeControls(text.substr(start, end - start)) << '\n';
    start = end + 2;
  }
  if (args.has("info")) {
    std::cerr << "form=" << form << "\n"
              << "class=" << static_cast<int>(pm::CryptCreatorClass) << "\n"
              << "owner=" << pm::CryptOwnerCode << "\n"
              << "valid=" << (pm::CryptHeaderValid ? 1 : 0) << "\n";
  }
  return 0;
}

int Encode(pmdev::Args& args) {
  UseDataFolder(args);
  const std::string formName = args.get("form");
  if (formName != "data" && formName != "test") throw pmdev::UsageError("--form must be data or test");
  const std::string in = args.at(1), out = args.at(2);
  std::string text = ReadWhole(in);
  if (args.sjis()) text = pm::Cp932ToUtf8(text);
  // Data files end their lines with CR LF.
  std::string crlf;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  const bool test = formName == "test";
  if (args.has("owner")) pm::CryptOwnerCode = args.get("owner");
  const int cls = static_cast<int>(args.getInt("class", 0));
  const std::string sjis = pm::Utf8ToCp932(crlf);
  if (test && (pm::GetCryptHeaderVersion(sjis) == -1 || !pm::HasUsableLineBreak(sjis)))
    std::cerr << "pelmora-dev crypt: not a test with a body; stored in the data form\n";
  return pm::WriteCryptFile(out, crlf, test ? pm::CryptForm::Test : pm::CryptForm::Data, cls) ? 0 : 1;
}

int RunCrypt(pmdev::Args& args) {
  const std::string verb = args.at(0);
  if (verb == "decode") return Decode(args);
  if (verb == "encode") return Encode(args);
  throw pmdev::UsageError("unknown verb " + verb);
}

}  // namespace

PELMORA_DEV_COMMAND(
    "crypt", "crypt decode FILE [--info] | crypt encode --form data|test [--class N] [--owner CODE] IN OUT",
    "the plain text of a stored data file, or a plain text stored scrambled", pmdev::AppKind::None, {"info"},
    RunCrypt);
