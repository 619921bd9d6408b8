#include "foundation/platform/ProgramFonts.h"

#include <fontconfig/fontconfig.h>

#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <array>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>

namespace pm {

namespace {

struct MappedName {
  const char* name;
  int faces;  // index into FacesOf
};

// The font names of the program and the installed faces they stand for.
constexpr std::array<MappedName, 9> kMappedNames = {{{"ＭＳ ゴシック", 0},
                                                     {"ＭＳ Ｐゴシック", 1},
                                                     {"ＭＳ 明朝", 2},
                                                     {"ＭＳ Ｐ明朝", 3},
                                                     {"MS Gothic", 0},
                                                     {"MS PGothic", 1},
                                                     {"MS Mincho", 2},
                                                     {"MS PMincho", 3},
                                                     {"MS UI Gothic", 1}}};

QStringList FacesOf(int faces) {
  switch (faces) {
    case 0:
      return {"IPAGothic", "IPAゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
    case 1:
      return {"IPAPGothic", "IPA Pゴシック", "Noto Sans CJK JP", "Noto Sans JP"};
    case 2:
      return {"IPAMincho", "IPA明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
    default:
      return {"IPAPMincho", "IPA P明朝", "Noto Serif CJK JP", "Noto Sans CJK JP"};
  }
}

using Installed = std::array<bool, kMappedNames.size()>;

// Whether an installed face carries each name. The toolkit resolves each
// name through the whole font configuration, which takes a while.
Installed AskTheToolkit() {
  Installed installed{};
  for (std::size_t k = 0; k < kMappedNames.size(); ++k)
    installed[k] = QFontDatabase::hasFamily(QString::fromUtf8(kMappedNames[k].name));
  return installed;
}

// Text is drawn from the faces' outlines as designed, without hinting. The
// widths the windows lay out by are the designed ones in either case, so
// nothing moves; but a hinted glyph is run through the face's hinting program
// when it is first drawn, and the first paint of the main window, all of its
// Japanese text new, spent a good part of its time there. Added to the
// configuration before anything else uses it.
bool AddUnhintedRule() {
  static const char kRule[] =
      "<?xml version=\"1.0\"?><fontconfig><match target=\"font\">"
      "<edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit>"
      "<edit name=\"hintstyle\" mode=\"assign\"><const>hintnone</const></edit>"
      "</match></fontconfig>";
  return FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kRule),
                                        FcFalse) == FcTrue;
}

// The helper thread and what it is told and found. The configuration is
// read by one thread only (a second reader would read it all over again).
struct Ahead {
  enum class Next { Wait, Ask, End };
  std::mutex mutex;
  std::condition_variable told;
  Next next = Next::Wait;
  std::future<void> done;
  // Written by the helper before it ends, read after `done`; no answers
  // when it did not ask.
  bool unhinted = false;
  std::optional<Installed> installed;
};

Ahead& FontsAhead() {
  static Ahead ahead;
  return ahead;
}

void Tell(Ahead::Next next) {
  Ahead& ahead = FontsAhead();
  {
    const std::lock_guard<std::mutex> lock(ahead.mutex);
    if (ahead.next != Ahead::Next::Wait) return;
    ahead.next = next;
  }
  ahead.told.notify_one();
}

void RunAhead() {
  Ahead& ahead = FontsAhead();
  FcConfigGetCurrent();
  ahead.unhinted = AddUnhintedRule();
  std::unique_lock<std::mutex> lock(ahead.mutex);
  ahead.told.wait(lock, [&ahead] { return ahead.next != Ahead::Next::Wait; });
  if (ahead.next != Ahead::Next::Ask) return;
  ahead.installed = AskTheToolkit();
}

}  // namespace

void LoadFontConfigurationAhead() {
  Ahead& ahead = FontsAhead();
  if (ahead.done.valid()) return;
  ahead.next = Ahead::Next::Wait;  // no helper runs now: nobody else reads these
  ahead.installed.reset();
  try {
    ahead.done = std::async(std::launch::async, RunAhead);
  } catch (const std::system_error&) {
    // No thread to be had: SetUpProgramFonts does it all.
  }
}

void AskFontsAheadOfTheToolkit() { Tell(Ahead::Next::Ask); }

void EndFontsAhead() {
  Tell(Ahead::Next::End);
  Ahead& ahead = FontsAhead();
  if (ahead.done.valid()) ahead.done.get();
}

void SetUpProgramFonts() {
  static bool unhinted = false;
  Ahead& ahead = FontsAhead();
  const bool helped = ahead.done.valid();
  EndFontsAhead();
  if (helped) unhinted = unhinted || ahead.unhinted;
  if (!unhinted) unhinted = AddUnhintedRule();
  const Installed installed = helped && ahead.installed ? *ahead.installed : AskTheToolkit();
  ahead.installed.reset();  // a later set-up asks again
  for (std::size_t k = 0; k < kMappedNames.size(); ++k)
    if (!installed[k])
      QFont::insertSubstitutions(QString::fromUtf8(kMappedNames[k].name), FacesOf(kMappedNames[k].faces));
}

}  // namespace pm
