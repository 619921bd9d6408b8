// about [--internet 0|1] [--contest N] [--message TEXT] [--latest V] [--home URL]
// The version window's labels for the given state.
#include <iostream>

#include "Command.h"
#include "about/AboutTexts.h"

namespace {

// Fills the facts from the options alone, so the labels can be seen for a state this machine is
// not in.
int RunAbout(pmdev::Args& args) {
  pm::AboutFacts facts;
  // Just the exact text "0" means no connection; other values, "no" among them, count as
  // connected.
  facts.internetConnected = args.get("internet", "1") != "0";
  facts.contestState = pmdev::IntArgument(args.get("contest", "0"), "--contest");
  facts.aboutMessage = args.get("message", "");
  facts.latestVersion = pmdev::IntArgument(args.get("latest", "0"), "--latest");
  facts.homePage = args.get("home", "http://www.pelmora.example/");
  const pm::AboutTexts t = pm::MakeAboutTexts(facts);
  // One key=value line for each label, with the red mark as 1 or 0.
  std::cout << "status=" << t.message << "\nversion=" << t.version << "\nnote=" << t.newVersion
            << "\nred=" << (t.newVersionRed ? 1 : 0) << "\nsite=" << t.web << "\n";
  return 0;
}

}  // namespace

PELMORA_DEV_COMMAND("about",
                    "about [--internet 0|1] [--contest N] [--message TEXT] [--latest V] [--home URL]",
                    "the labels of the version window", pmdev::AppKind::None, {}, RunAbout);
