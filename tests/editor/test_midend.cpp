// The midend: settings read with their ranges, the command line and the automatic save, the mode
// switch with its history, and files that cannot be read.

#include <filesystem>

#include <gtest/gtest.h>

#include "editor/midend_fixture.h"
#include "model/streams.h"
#include "support/temp_folder.h"

namespace zrk::test {
namespace {

TEST(MidendSettings, NumbersAreClampedToTheirRangesWhenRead) {
  struct Case {
    const char* Key;
    const char* Stored;
    int Expected;
  };
  const Case cases[] = {
      {"AnimSpeed", "99", 13},      {"AnimSpeed", "-4", 0},        {"AnimSpeed", "7", 7},
      {"AnimSpeed", "fast", 5},     {"AnimSpeed", "", 5},          {"SolMax", "0", 1},
      {"SolMax", "100000000000", 100}, {"SolMax", "42", 42},       {"TreeWidth", "12", MinTreeWidth},
      {"TreeWidth", "99999999", MaxTreeWidth}, {"LastColor", "-1", 0}, {"LastColor", "33554431", 0xFFFFFF},
  };
  for (const Case& c : cases) {
    TRecordingView view;
    TMidend m(view);
    TMapStore store;
    store.Set(OptSection, c.Key, c.Stored);
    m.ReadSettings(store);
    const std::string key = c.Key;
    const int got = key == "AnimSpeed" ? m.Settings.AnimSpeed
                    : key == "SolMax"  ? m.SolveOptions.SolMax
                    : key == "TreeWidth" ? m.Settings.TreeWidth
                                         : int(m.Settings.LastColor);
    EXPECT_EQ(got, c.Expected) << c.Key << "=" << c.Stored;
  }
}

TEST(MidendSettings, WrittenSettingsReadBackAndMissingOnesGiveTheDefaults) {
  TRecordingView view;
  TMidend m(view);
  m.SetPaths("/prog/", "/prog/Current.zrk");
  TMapStore empty;
  m.ReadSettings(empty);
  EXPECT_TRUE(m.Settings.OnlyField);
  EXPECT_TRUE(m.SolveOptions.Remote);
  EXPECT_EQ(m.Settings.TaskFile, "/prog/Current.zrk");
  EXPECT_EQ(m.Settings.MovesFile, "/prog/");

  m.Settings.OnlyField = false;
  m.Settings.Turn = true;
  m.Settings.AnimSpeed = 9;
  m.Settings.MovesFile = "/m/ходы.txt";
  m.Colours.SameColor = true;
  m.SolveOptions.ManySol = true;
  m.SolveOptions.SolMax = 3;
  TMapStore store;
  m.WriteSettings(store);
  EXPECT_EQ(store.Values["Opt/OnlyField"], "0");

  TRecordingView view2;
  TMidend back(view2);
  back.ReadSettings(store);
  EXPECT_FALSE(back.Settings.OnlyField);
  EXPECT_TRUE(back.Settings.Turn);
  EXPECT_EQ(back.Settings.AnimSpeed, 9);
  EXPECT_EQ(back.Settings.MovesFile, "/m/ходы.txt");
  EXPECT_TRUE(back.Colours.SameColor);
  EXPECT_TRUE(back.SolveOptions.ManySol);
  EXPECT_EQ(back.SolveOptions.SolMax, 3);
  // New figures take the colour recorded as the last one.
  EXPECT_EQ(back.Task.LastColor, &back.Settings.LastColor);
}

TEST(MidendStart, TheCommandLineNamesTheFileToLoad) {
  TRecordingView view;
  TMidend m(view);
  m.SetPaths("/prog/", "/prog/Current.zrk");
  m.Settings.TaskFile = "/tasks/last.zrk";
  EXPECT_EQ(m.StartFile({}), "/prog/Current.zrk");
  EXPECT_EQ(m.Settings.TaskFile, "/tasks/last.zrk"); // the caption keeps the file last opened
  EXPECT_EQ(m.StartFile({"-"}), "");
  EXPECT_EQ(m.Settings.TaskFile, "/tasks/last.zrk");
  EXPECT_EQ(m.StartFile({"/x/puzzle.zrk"}), "/x/puzzle.zrk");
  EXPECT_EQ(m.Settings.TaskFile, "/x/puzzle.zrk");
}

// The automatic save is written at every exit, so one that cannot be read must be out of the way
// before then: it is renamed aside, told once, and the next exit writes a fresh one beside it.
TEST(MidendStart, AnUnreadableAutomaticSaveIsKeptAsideAndTheExitWritesANewOne) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zrk_midend_autosave";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string current = (dir / "Current.zrk").string();
  const std::string kept = current + TMidend::AutoSaveKeptSuffix;

  std::vector<uint8_t> valid;
  {
    TMidendFixture f({{"AB..", "...."}});
    ASSERT_TRUE(f.Midend.SaveTask(current));
    valid = *ReadWholeFile(current, nullptr);
  }
  const std::vector<uint8_t> header(valid.begin(), valid.begin() + 40);
  const std::vector<uint8_t> noMagic = {'n', 'o', 't', ' ', 'a', ' ', 't', 'a', 's', 'k'};
  // An older kept file is replaced by the newer damaged one.
  ASSERT_TRUE(WriteWholeFile(kept, "old", 3, nullptr));
  for (const std::vector<uint8_t>& damaged : {header, noMagic}) {
    ASSERT_TRUE(WriteWholeFile(current, damaged.data(), damaged.size(), nullptr));
    TRecordingView view;
    TMidend m(view);
    m.SetPaths(dir.string() + "/", current);
    m.Start(m.StartFile({}));
    ASSERT_EQ(view.Messages.size(), 1u);
    EXPECT_NE(view.Messages[0].find(kept), std::string::npos) << view.Messages[0];
    EXPECT_FALSE(std::filesystem::exists(current));
    EXPECT_EQ(*ReadWholeFile(kept, nullptr), damaged);
    EXPECT_EQ(m.Task.FigCount, 1); // an empty task, with no figures

    ASSERT_TRUE(m.SaveState());
    EXPECT_EQ(*ReadWholeFile(kept, nullptr), damaged);
    TRecordingView again;
    TMidend next(again);
    next.SetPaths(dir.string() + "/", current);
    next.Start(next.StartFile({}));
    EXPECT_TRUE(again.Messages.empty());
    std::filesystem::remove(current);
  }
  std::filesystem::remove_all(dir);
}

TEST(MidendStart, AMissingAutomaticSaveStartsQuietlyWithAnEmptyTask) {
  TRecordingView view;
  TMidend m(view);
  const std::string current = (std::filesystem::temp_directory_path() / "zrk_no_such_dir" / "Current.zrk").string();
  m.SetPaths("/prog/", current);
  m.Start(m.StartFile({}));
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_FALSE(std::filesystem::exists(current + TMidend::AutoSaveKeptSuffix));
}

struct TBoardState {
  std::vector<uint16_t> Map;
  std::vector<CellCode> Pos;
  bool Play = false;
  bool operator==(const TBoardState&) const = default;
};

TBoardState BoardOf(const TTask& task) {
  TBoardState b{task.StartMap, {}, task.Options.Play};
  for (int i = 0; i < task.FigCount; ++i) b.Pos.push_back(task.Figs[size_t(i)].Pos);
  return b;
}

// The field does not start at the board's corner, so that a field laid at a wrong place shows.
TEST(MidendHistory, UndoAndRedoAcrossAModeSwitchRestoreExactlyTheBoardOfTheSnapshot) {
  TMidendFixture f({{"     ", " AAB.", " C...", " ...."}});
  TMidend& m = f.Midend;
  const TBoardState edit = BoardOf(f.Task);
  m.SwitchMode(false);
  ASSERT_TRUE(f.Task.Options.Play);
  PlayStep(m, f.Fig['C'], DirRight);
  PlayStep(m, f.Fig['B'], DirDown);
  const TBoardState played = BoardOf(f.Task);
  m.SwitchMode(false); // back to editing: the figures return to the start
  EXPECT_EQ(BoardOf(f.Task), edit);

  m.Undo();
  EXPECT_EQ(BoardOf(f.Task), played);
  EXPECT_EQ(m.Play.Line.Count, 3);
  EXPECT_EQ(m.Play.Line.Cur, 2);
  // The restored line still plays: one more step works from the restored board.
  PlayStep(m, f.Fig['A'], DirDown);
  m.Undo();
  EXPECT_EQ(BoardOf(f.Task), played);
  m.Redo();
  m.Undo();
  m.Undo();
  m.Undo();
  m.Undo(); // the start of play, then the edit state it was entered from
  EXPECT_EQ(BoardOf(f.Task), edit);
  m.Redo();
  m.Redo();
  m.Redo();
  EXPECT_EQ(BoardOf(f.Task), played);
  EXPECT_TRUE(f.View.Messages.empty());
}

TEST(MidendHistory, LeavingPlayAsksWhenTheTreeCouldNotBeKept) {
  TMidendFixture f({{"AB..", "...."}});
  TMidend& m = f.Midend;
  m.SwitchMode(false);
  m.UndoRing.Failed = true; // as after a line too long for a snapshot
  f.View.Answer = false;
  m.SwitchMode(false);
  ASSERT_EQ(f.View.Questions.size(), 1u);
  EXPECT_EQ(f.View.Questions[0], "Перейти в редактирование?: Дерево позиций будет потеряно!");
  EXPECT_TRUE(f.Task.Options.Play);
  f.View.Answer = true;
  m.SwitchMode(true);
  EXPECT_FALSE(f.Task.Options.Play);
}

TEST(MidendFiles, AFolderOrAMissingFileIsReportedAndTheTaskStays) {
  TMidendFixture f({{"AB..", "...."}});
  TMidend& m = f.Midend;
  const TBoardState before = BoardOf(f.Task);
  const std::string folder = std::filesystem::temp_directory_path().string();
  EXPECT_FALSE(m.OpenTask(folder, true));
  ASSERT_EQ(f.View.Messages.size(), 1u);
  EXPECT_EQ(f.View.Messages[0], std::string(CannotReadFileCaption) + ": " + folder);
  EXPECT_EQ(BoardOf(f.Task), before);
  EXPECT_NE(m.Settings.TaskFile, folder);
}

TEST(MidendFiles, ASavedTaskOpensAgainAsTheTaskFile) {
  TMidendFixture f({{"AB..", "...."}});
  TMidend& m = f.Midend;
  const std::string path = (std::filesystem::temp_directory_path() / "zrk_midend_save.zrk").string();
  m.SwitchMode(false);
  PlayStep(m, f.Fig['B'], DirRight);
  ASSERT_TRUE(m.SaveTask(path));
  EXPECT_EQ(m.Settings.TaskFile, path);
  TRecordingView view;
  TMidend other(view);
  ASSERT_TRUE(other.OpenTask(path, true));
  EXPECT_TRUE(other.Task.Options.Play);
  EXPECT_EQ(other.Play.Line.Count, 2);
  EXPECT_EQ(BoardOf(other.Task), BoardOf(f.Task));
  EXPECT_FALSE(other.UndoRing.CanUndo()); // a task read is the base of a new history
  std::filesystem::remove(path);
}

// What a command that replaces the task asks about: the task against its file as last read or
// written, whatever way the task came back to it.
TEST(MidendUnsavedWork, FollowsTheTaskAgainstItsFileThroughMovesUndoAndSaves) {
  TTempFolder dir;
  const std::string path = (dir / "task.zrk").string();
  int b = 0;
  {
    TMidendFixture made({{"AB..", "...."}});
    b = made.Fig['B'];
    ASSERT_TRUE(made.Midend.SaveTask(path));
    EXPECT_FALSE(made.Midend.HasUnsavedWork());
  }
  TRecordingView view;
  TMidend m(view);
  m.SetPaths(dir.Root.string() + "/", (dir / "Current.zrk").string());
  ASSERT_TRUE(m.OpenTask(path, true));
  EXPECT_FALSE(m.HasUnsavedWork());
  m.SwitchMode(false);
  PlayStep(m, b, DirRight);
  EXPECT_TRUE(m.HasUnsavedWork());
  m.Undo();
  m.Undo();
  EXPECT_FALSE(m.HasUnsavedWork()); // back where the file is
  m.Redo();
  m.Redo();
  EXPECT_TRUE(m.HasUnsavedWork());
  // A refused file changes nothing, the work included.
  EXPECT_FALSE(m.OpenTask((dir / "missing.zrk").string(), true));
  EXPECT_TRUE(m.HasUnsavedWork());
  const std::string other = (dir / "other.zrk").string();
  ASSERT_TRUE(m.SaveTask(other));
  EXPECT_FALSE(m.HasUnsavedWork());
  // The automatic save is no save of the task.
  m.Undo();
  ASSERT_TRUE(m.SaveState());
  EXPECT_TRUE(m.HasUnsavedWork());
}

// The automatic save brings back the last run's state: work in it that its file never got is
// still unsaved, and a task of no file counts against an empty board.
TEST(MidendUnsavedWork, AfterTheAutomaticSaveTheTaskIsComparedWithItsOwnFile) {
  TTempFolder dir;
  const std::string current = (dir / "Current.zrk").string();
  const std::string own = (dir / "own.zrk").string();
  struct TCase {
    const char* Name;
    bool Figures;  // the state has a figure on the board
    bool OwnFile;  // the task has its own file, as the automatic save left it
    bool Moved;    // a move was made after the own file was written
    bool Unsaved;
  };
  const TCase cases[] = {
      {"same as its file", true, true, false, false},
      {"a move its file lacks", true, true, true, true},
      {"empty board, no file", false, false, false, false},
      {"figures, no file", true, false, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      TMapStore store;
      if (c.Figures) {
        TMidendFixture last({{"AB..", "...."}});
        last.Midend.SetPaths(dir.Root.string() + "/", current);
        ASSERT_TRUE(last.Midend.SaveTask(own));
        if (c.Moved) {
          last.Midend.SwitchMode(false);
          PlayStep(last.Midend, last.Fig['B'], DirRight);
        }
        if (!c.OwnFile) last.Midend.Settings.TaskFile = current;
        ASSERT_TRUE(last.Midend.SaveState());
        last.Midend.WriteSettings(store);
      } else {
        // A run that started with nothing and made nothing.
        TRecordingView view;
        TMidend last(view);
        last.SetPaths(dir.Root.string() + "/", current);
        last.Start(last.StartFile({"-"}));
        EXPECT_FALSE(last.HasUnsavedWork());
        last.Settings.TaskFile = current;
        ASSERT_TRUE(last.SaveState());
        last.WriteSettings(store);
      }
      TRecordingView view;
      TMidend next(view);
      next.SetPaths(dir.Root.string() + "/", current);
      next.ReadSettings(store);
      next.Start(next.StartFile({}));
      EXPECT_TRUE(view.Messages.empty());
      EXPECT_EQ(next.HasUnsavedWork(), c.Unsaved);
    }
  }
}

} // namespace
} // namespace zrk::test
