// The material manager window in the test process: the selection rules of a
// single-select list and the guide reports of the page switch.
#include <gtest/gtest.h>

#include "foundation/platform/Messages.h"
#include "materials/FolderPanes.h"
#include "materials/MaterialsTestSupport.h"
#include "materials/TFormFolderSeiri.h"

namespace pm {
namespace {

TEST(FolderSeiriWindow, SingleSelectListPassesWithAFocusedItemSilently) {
  test::MaterialFolder f;
  MaterialManagerHost host;
  host.paths = DataPaths::ForProgramFolder(f.path());
  std::vector<std::pair<int, int>> guide;
  host.welcomeGuideStep = [&guide](int bits, int step) { guide.push_back({bits, step}); };
  TFormFolderSeiri form(host, nullptr);
  form.FormShow();
  form.show();
  MessageTestHook hook;
  form.lbox4A->SetItems({"a.txt === b.txt", "c.txt === d.txt"});
  EXPECT_FALSE(form.CheckFileSelection(form.lbox4A, true, true, true));  // no focused item: silent
  form.lbox4A->setCurrentRow(1);
  EXPECT_TRUE(form.CheckFileSelection(form.lbox4A, true, true, true));
  EXPECT_TRUE(hook.records().empty());
  form.SetPage(form.ts4);
  form.SetPage(form.ts5);
  ASSERT_GE(guide.size(), 2u);
  EXPECT_EQ(guide[guide.size() - 2], std::make_pair(0xA0200, 4));
  EXPECT_EQ(guide.back(), std::make_pair(0xA0200, 5));
}

}  // namespace
}  // namespace pm
