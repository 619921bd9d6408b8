// The version window as a connected installation in the contest sees it.
#include "Command.h"
#include "about/AboutBox.h"

PELMORA_DEV_WINDOW("TAboutBox", [](const std::string&) -> QWidget* {
  auto* box = new pm::AboutBox;
  pm::AboutFacts facts;
  facts.internetConnected = true;
  facts.contestState = 0;
  facts.aboutMessage = "全国大会 参加中";
  facts.latestVersion = 201;
  facts.homePage = "http://www.pelmora.example/index.html";
  box->Fill(pm::MakeAboutTexts(facts));
  return box;
});
