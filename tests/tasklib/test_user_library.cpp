// The user's own library beside a read-only one, on temporary folders: which folders take changes
// (decided by the shipped library's place and a stand-in probe, since root writes any folder),
// which library is offered, and that making it ready creates what is missing and replaces nothing.
#include <gtest/gtest.h>

#include <vector>

#include "support/temp_folder.h"
#include "tasklib/user_library.h"

namespace zrk {
namespace {

namespace fs = std::filesystem;
using test::FileBytes;
using test::NamesIn;
using test::TTempFolder;

// A probe that gives one answer and notes what it was asked about.
struct TProbe {
  explicit TProbe(bool answer) : Answer(answer) {}
  bool Answer;
  std::vector<fs::path> Asked;
  TFolderProbe Fn() {
    return [this](const fs::path& p) {
      Asked.push_back(p);
      return Answer;
    };
  }
};

TEST(UserLibrary, TheShippedLibraryNeverTakesChangesAndOtherFoldersAskTheProbe) {
  TTempFolder t;
  const fs::path shipped = t.Folder("share/zrk/ZRKTasks");
  t.Folder("share/zrk/ZRKTasks/001 Блоки");
  t.Folder("share/zrk/ZRKTasks2"); // shares the shipped library's name as a prefix only
  t.Folder("home/ZRKTasks");
  fs::create_directory_symlink(shipped, t / "home/link");
  struct Case {
    const char* What;
    fs::path Folder, Shipped;
    bool ProbeSays, Writable, ProbeAsked;
  };
  const Case cases[] = {
      // Root could write the installed files; they stay as the package put them.
      {"shipped root", shipped, shipped, true, false, false},
      {"shipped subfolder", shipped / "001 Блоки", shipped, true, false, false},
      {"shipped, with a trailing slash", shipped / "", shipped / "", true, false, false},
      {"into the shipped library by ..", t / "home/../share/zrk/ZRKTasks/001 Блоки", shipped, true, false, false},
      {"through a link", t / "home/link/001 Блоки", shipped, true, false, false},
      {"a folder whose name only begins the same", t / "share/zrk/ZRKTasks2", shipped, true, true, true},
      {"the shipped library's parent", t / "share/zrk", shipped, true, true, true},
      {"the user's folder", t / "home/ZRKTasks", shipped, true, true, true},
      {"the user's folder, read-only", t / "home/ZRKTasks", shipped, false, false, true},
      // A program run from its build tree ships nothing read-only.
      {"no shipped library", shipped, fs::path(), true, true, true},
  };
  for (const Case& c : cases) {
    TProbe probe(c.ProbeSays);
    EXPECT_EQ(LibraryFolderWritable(c.Folder, c.Shipped, probe.Fn()), c.Writable) << c.What;
    EXPECT_EQ(!probe.Asked.empty(), c.ProbeAsked) << c.What;
  }
}

TEST(UserLibrary, TheOfferedLibraryIsTheRememberedOneElseTheOneInTheDocumentsFolder) {
  TTempFolder t;
  const fs::path shipped = t / "share/zrk/ZRKTasks";
  EXPECT_EQ(DefaultUserLibrary(t / "Документы", t / "home"), t / "Документы/ZRKTasks");
  EXPECT_EQ(DefaultUserLibrary({}, t / "home"), t / "home/ZRKTasks");

  const fs::path byDefault = t / "Документы/ZRKTasks";
  EXPECT_EQ(UserLibrary({}, byDefault, shipped), byDefault);
  EXPECT_EQ(UserLibrary(t / "Мои/ZRKTasks", byDefault, shipped), t / "Мои/ZRKTasks");
  EXPECT_EQ(UserLibrary(shipped / "001 Блоки", byDefault, shipped), byDefault);
}

TEST(UserLibrary, AChosenFolderStandsForTheLibraryTheNavigatorFindsFromItsTasks) {
  TTempFolder t;
  struct Case {
    const char* Chosen;
    const char* Library;
  };
  const Case cases[] = {
      {"Мои задачи", "Мои задачи/ZRKTasks"},
      {"Мои задачи/ZRKTasks", "Мои задачи/ZRKTasks"},
      {"Мои задачи/zrktasks", "Мои задачи/zrktasks"}, // any letter case is a library
      {"Мои задачи/ZRKTasks/001 Блоки", "Мои задачи/ZRKTasks"},
      {"ZRKTasks/002 Старое/ZRKTasks/001 x", "ZRKTasks/002 Старое/ZRKTasks"}, // the innermost
  };
  for (const Case& c : cases) EXPECT_EQ(LibraryOfChosenFolder(t / c.Chosen), t / c.Library) << c.Chosen;
}

TEST(UserLibrary, MakingTheLibraryReadyCreatesWhatIsMissingAndReplacesNothing) {
  TTempFolder t;
  const fs::path shipped = t.Folder("share/zrk/ZRKTasks");
  TProbe yes(true), no(false);

  // Created on first use, with the folders above it.
  const fs::path fresh = t / "home/Документы/ZRKTasks";
  EXPECT_EQ(PrepareUserLibrary(fresh, shipped, yes.Fn()), TLibraryReady::Ready);
  EXPECT_TRUE(fs::is_directory(fresh));
  EXPECT_TRUE(NamesIn(fresh).empty());

  // A library in use keeps every file.
  const fs::path task = t.File("home/Документы/ZRKTasks/001 Моя.zrk", "моя задача");
  EXPECT_EQ(PrepareUserLibrary(fresh, shipped, yes.Fn()), TLibraryReady::Ready);
  EXPECT_EQ(FileBytes(task), "моя задача");

  // A file of that name stays a file.
  const fs::path file = t.File("home/Файл/ZRKTasks", "не папка");
  EXPECT_EQ(PrepareUserLibrary(file, shipped, yes.Fn()), TLibraryReady::NotAFolder);
  EXPECT_EQ(FileBytes(file), "не папка");
  fs::create_symlink(t / "nowhere", t / "home/dangling");
  EXPECT_EQ(PrepareUserLibrary(t / "home/dangling", shipped, yes.Fn()), TLibraryReady::NotAFolder);
  EXPECT_FALSE(fs::exists(t / "nowhere"));
  // A file on the way: nothing can be made below it.
  EXPECT_EQ(PrepareUserLibrary(file / "ZRKTasks", shipped, yes.Fn()), TLibraryReady::CannotCreate);
  EXPECT_EQ(FileBytes(file), "не папка");

  EXPECT_EQ(PrepareUserLibrary(t / "ro/ZRKTasks", shipped, no.Fn()), TLibraryReady::NotWritable);
  EXPECT_EQ(PrepareUserLibrary(shipped / "ZRKTasks", shipped, yes.Fn()), TLibraryReady::InShippedLibrary);
  EXPECT_FALSE(fs::exists(shipped / "ZRKTasks"));
  EXPECT_TRUE(yes.Asked.size() == 2 && no.Asked.size() == 1); // asked only about folders that are there
}

// A task of the installation's samples is saved where the user keeps tasks, never proposed over
// its own read-only file, also for root, who could write it.
TEST(UserLibrary, TheSaveDialogStartsInAFolderThatTakesFiles) {
  TTempFolder t;
  const fs::path shipped = t.Folder("share/zrk/ZRKTasks");
  const fs::path samples = t.Folder("share/zrk/ZRKTasks/001 Блоки");
  const fs::path own = t.Folder("home/Документы/ZRKTasks");
  const fs::path documents = t / "home/Документы";
  const fs::path home = t / "home";
  const fs::path mine = t.Folder("home/tasks");
  const fs::path noLibrary = t / "home/Документы/нет";
  const fs::path noDocuments = t / "home/нет";
  const TFolderProbe anyFolder = [](const fs::path&) { return true; };
  const TFolderProbe onlyHome = [&](const fs::path& p) { return p == home; };
  struct Case {
    const char* What;
    fs::path Task, Library, Docs;
    const TFolderProbe* Probe;
    fs::path Expected;
  } cases[] = {
      {"a folder of the user's", mine, own, documents, &anyFolder, mine},
      {"a sample: the user's library", samples, own, documents, &anyFolder, own},
      {"the samples' top folder", shipped, own, documents, &anyFolder, own},
      {"no library yet: the documents", samples, noLibrary, documents, &anyFolder, documents},
      {"no documents folder: home", samples, noLibrary, noDocuments, &anyFolder, home},
      {"a library in the samples (a hand-edited setting)", samples, shipped, documents, &anyFolder, documents},
      {"a folder that takes no files", mine, own, documents, &onlyHome, home},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SaveDialogFolder(c.Task, shipped, c.Library, c.Docs, home, *c.Probe), c.Expected) << c.What;
}

} // namespace
} // namespace zrk
