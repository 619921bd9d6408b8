// pelmora-webservice --port P --data DIR [--mode normal|404|service-error|silent|close-early|split|
//        endless|huge-header|huge-body|trickle|redirect] [--trickle-ms N] [--cap-mb N] [--cap-s N]
// The stand-in web service on 127.0.0.1; prints "listening on 127.0.0.1:P"
// once it accepts connections (--port 0 picks a free port). --trickle-ms sets
// the trickle's pace (5000), --cap-mb and --cap-s bound each hostile answer
// (256 MiB, 30 s), --lifetime-s ends the server after that many seconds.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "StandInServer.h"
#include "StandInService.h"

namespace {
// Returns 2 so that main can end with "return Usage(...)"; a bad command line thus exits with 2, a
// failed Listen with 1.
int Usage(const char* why) {
  std::cerr << "pelmora-webservice: " << why
            << "\nusage: pelmora-webservice --port P --data DIR "
               "[--mode normal|404|service-error|silent|close-early|split|endless|huge-header|huge-body|"
               "trickle|redirect] [--trickle-ms N] [--cap-mb N] [--cap-s N] [--lifetime-s N]\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  long port = -1;
  std::string data;
  std::string modeName = "normal";
  long trickleMs = 5000, capMb = 256, capS = 30, lifetimeS = 0;
  // Yields -1 for anything but a whole non-negative number. stol stops at the first odd character,
  // so "12x" gives 12 with used 2 against size 3 and is refused; empty or overflowing text throws.
  const auto number = [](const std::string& text) {
    try {
      std::size_t used = 0;
      const long value = std::stol(text, &used);
      return used == text.size() && value >= 0 ? value : -1L;
    } catch (const std::exception&) {
      return -1L;
    }
  };
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    // Every option takes a value, and this test runs before the name is checked, so a lone unknown
    // word at the end is reported as a missing value.
    if (i + 1 >= argc) return Usage(("missing value after " + word).c_str());
    const std::string value = argv[++i];
    if (word == "--port") {
      try {
        std::size_t used = 0;
        port = std::stol(value, &used);
        if (used != value.size()) port = -1;
      } catch (const std::exception&) {
        port = -1;
      }
    } else if (word == "--data") {
      data = value;
    } else if (word == "--mode") {
      modeName = value;
    } else if (word == "--trickle-ms" || word == "--cap-mb" || word == "--cap-s" || word == "--lifetime-s") {
      const long n = number(value);
      // The upper limit keeps the later seconds-to-milliseconds products within a 32-bit int:
      // 1000000 * 1000 is 1000000000.
      if (n < 0 || n > 1000000) return Usage((word + " needs a number from 0 to 1000000").c_str());
      (word == "--trickle-ms" ? trickleMs
       : word == "--cap-mb"   ? capMb
       : word == "--cap-s"    ? capS
                              : lifetimeS) = n;
    } else {
      return Usage(("unknown option " + word).c_str());
    }
  }
  // port is still -1 when --port was left out or did not parse, so this one test covers both.
  if (port < 0 || port > 65535) return Usage("--port needs a number from 0 to 65535");
  if (data.empty()) return Usage("--data DIR is required");
  const auto mode = pmws::ModeFromName(modeName);
  if (!mode) return Usage(("unknown mode " + modeName).c_str());

  pmws::StandInService service(QString::fromStdString(data));
  pmws::StandInServer server(service, *mode);
  server.SetTrickleInterval(static_cast<int>(trickleMs));
  // Widened before the shift, since 1000000 << 20 is about 1.05e12 and a long may have only 32
  // bits.
  server.SetHostileCaps(static_cast<std::int64_t>(capMb) << 20, static_cast<int>(capS * 1000));
  if (lifetimeS > 0) QTimer::singleShot(static_cast<int>(lifetimeS * 1000), &app, &QCoreApplication::quit);
  if (!server.Listen(static_cast<quint16>(port))) {
    std::cerr << "pelmora-webservice: cannot listen on 127.0.0.1:" << port << ": "
              << server.ErrorString().toStdString() << "\n";
    return 1;
  }
  // Prints the server's own port, as the requested one may be 0. The flush matters when stdout is
  // a pipe: the line could otherwise sit in the buffer while exec runs.
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);
  return app.exec();
}
