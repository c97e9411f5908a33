// The automatic save's own file per running copy, and the numbered copies kept aside.

#include <filesystem>

#include <gtest/gtest.h>

#include "editor/auto_save.h"
#include "support/temp_folder.h"

namespace zrk::test {
namespace {

TEST(KeepAside, ANewerCopyMovesTheOlderOnesUpAndTheOldestIsDropped) {
  TTempFolder dir;
  const std::string path = (dir / "Current.zrk").string();
  for (int i = 0; i < KeptCopies + 2; ++i) {
    dir.File("Current.zrk", "copy " + std::to_string(i));
    EXPECT_EQ(KeepAside(path, DamagedKeptSuffix), path + DamagedKeptSuffix);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  for (int k = 0; k < KeptCopies; ++k)
    EXPECT_EQ(FileBytes(KeptCopyName(path, DamagedKeptSuffix, k)), "copy " + std::to_string(KeptCopies + 1 - k));
  EXPECT_FALSE(std::filesystem::exists(KeptCopyName(path, DamagedKeptSuffix, KeptCopies)));
  // The two suffixes keep their copies apart.
  dir.File("Current.zrk", "good");
  EXPECT_EQ(KeepAside(path, PreviousKeptSuffix), path + PreviousKeptSuffix);
  EXPECT_EQ(FileBytes(path + DamagedKeptSuffix), "copy " + std::to_string(KeptCopies + 1));
}

// A copy that cannot move up stops the whole step: no kept copy is replaced by a newer one.
TEST(KeepAside, ARenameThatFailsLeavesEveryFileWhereItWas) {
  TTempFolder dir;
  const std::string path = (dir / "Current.zrk").string();
  dir.File("Current.zrk", "newest");
  dir.File("Current.zrk.bad", "kept");
  dir.File("Current.zrk.bad.3", "older");
  // A folder with something in it cannot be replaced by a file.
  dir.File("Current.zrk.bad.4/inside", "oldest");
  EXPECT_EQ(KeepAside(path, DamagedKeptSuffix), "");
  EXPECT_EQ(FileBytes(path), "newest");
  EXPECT_EQ(FileBytes(path + ".bad"), "kept");
  EXPECT_EQ(FileBytes(path + ".bad.3"), "older");
}

TEST(AutoSaveSlot, EachRunningCopyHasItsOwnFileAndAFreedOneIsTakenAgain) {
  TTempFolder dir;
  const std::string base = (dir / "Current.zrk").string();
  TAutoSaveSlot first = TAutoSaveSlot::Claim(base);
  TAutoSaveSlot second = TAutoSaveSlot::Claim(base);
  TAutoSaveSlot third = TAutoSaveSlot::Claim(base);
  EXPECT_EQ(first.Path(), base);
  EXPECT_EQ(first.Slot(), 1);
  EXPECT_EQ(second.Path(), (dir / "Current-2.zrk").string());
  EXPECT_EQ(third.Path(), (dir / "Current-3.zrk").string());
  second = TAutoSaveSlot();
  EXPECT_EQ(TAutoSaveSlot::Claim(base).Slot(), 2);
  first = TAutoSaveSlot();
  EXPECT_EQ(TAutoSaveSlot::Claim(base).Slot(), 1);
}

TEST(AutoSaveSlot, AFolderWhereNoLockCanBeMadeGivesTheFirstFile) {
  const std::string base = "/nonexistent/zrk/Current.zrk";
  const TAutoSaveSlot slot = TAutoSaveSlot::Claim(base);
  EXPECT_EQ(slot.Path(), base);
  EXPECT_EQ(slot.Slot(), 1);
}

} // namespace
} // namespace zrk::test
