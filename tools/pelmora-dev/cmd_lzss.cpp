// lzss compress | lzss expand --size N: bytes on standard input to bytes on
// standard output through the codec of parcel entries.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "Command.h"
#include "foundation/compress/TgsLZSSCompress.h"

namespace {

std::string ReadAllStdin() {
  // Reopening with a null name switches the existing stream to binary. In text mode Windows would
  // turn CR LF into LF and stop at a 0x1A byte, which compressed data can contain.
  std::freopen(nullptr, "rb", stdin);
  return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

void WriteAllStdout(const std::string& bytes) {
  // Output needs binary mode for the same reason: an added CR before a 0x0A byte would corrupt the
  // data.
  std::freopen(nullptr, "wb", stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

int RunLzss(pmdev::Args& args) {
  const std::string action = args.at(0);
  if (action == "compress") {
    WriteAllStdout(pm::LzssCompress(ReadAllStdin()));
    return 0;
  }
  if (action == "expand") {
    if (!args.has("size")) throw pmdev::UsageError("expand needs --size N");
    const long long size = args.getInt("size", -1);
    // Zero is accepted as a size; the default of -1 falls under the same refusal as a negative
    // number.
    if (size < 0) throw pmdev::UsageError("--size must be a number of bytes");
    std::string out;
    // The expanded bytes are written only after success, so damaged input leaves stdout empty and
    // gives status 1.
    if (!pm::LzssExpand(ReadAllStdin(), size, out)) {
      std::cerr << "pelmora-dev lzss: the compressed data is damaged\n";
      return 1;
    }
    WriteAllStdout(out);
    return 0;
  }
  throw pmdev::UsageError("unknown action " + action);
}

}  // namespace

PELMORA_DEV_COMMAND("lzss", "lzss compress | lzss expand --size N",
                    "bytes on stdin -> LZSS-compressed or expanded bytes on stdout", pmdev::AppKind::None, {},
                    RunLzss);
