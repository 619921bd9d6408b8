#pragma once
// A program folder with its marker file, the store pointed at it, and the
// message boxes recorded.
#include <QTemporaryDir>
#include <string>

#include "foundation/datastore/DataFileStore.h"
#include "foundation/platform/Messages.h"
#include "support/TestSupport.h"

namespace pm::test {

// A test code of 40 digits and capitals.
inline const std::string kCode = "2A01234567890123456789012345678901234567";

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    const std::string root = dir_.path().toStdString();
    marker_ = root + "/ぺるもら環境設定.now";
    WriteBytes(marker_, "marker");
    auto& s = DataStore();
    s = DataFileStoreState{};
    s.DataMarkerPath = marker_;
    s.ProductNameText = "ぺるもら";
    s.StoreMainWindow = [this] { ++closes_; };
    // Failures are reported at once unless a test wants the wait.
    s.LockWaitMilliseconds = 0;
    s.KeptWriteRetryMilliseconds = 0;
  }
  void TearDown() override {
    WriteBytes(marker_, "marker");  // pops need the marker
    while (LockedFileStackCount() > 0) PopLockedFile("cleanup");
    WriteKeptChanges();  // nothing is left for the next test
    DataStore() = DataFileStoreState{};
  }

  std::string Path(const std::string& name) const { return dir_.path().toStdString() + "/" + name; }
  void RemoveMarker() { std::remove(marker_.c_str()); }

  QTemporaryDir dir_;
  std::string marker_;
  int closes_ = 0;
  MessageTestHook hook_;
};

}  // namespace pm::test
