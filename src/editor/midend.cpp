#include "editor/midend.h"
#include "play/line_limits.h"
#include "play/undo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "model/json_export.h"
#include "model/streams.h"
#include "play/json_play.h"
#include "play/notation.h"

namespace zrk {

namespace {

const char* const LeaveTreeCaption = "Перейти в редактирование?";
const char* const LeaveTreeText = "Дерево позиций будет потеряно!";

const char* const KeptAsideText = "Файл не прочитан и сохранён под именем ";
const char* const NotKeptAsideText = "Файл не прочитан; при выходе он будет заменён, сохранить его под именем ";
const char* const NotKeptAsideEnd = " не удалось";

constexpr int MaxAnimSpeed = AnimSpeedCount - 1;

// Holds the messages of a load so that they can be told once, with what became of the file.
class THeldMessages final : public IReporter {
 public:
  void Report(MsgKind kind, const std::string& caption, const std::string& text) override {
    if (Held) return;
    Held = true;
    Kind = kind;
    Caption = caption;
    Text = text;
  }
  bool Held = false;
  MsgKind Kind = MsgKind::Error;
  std::string Caption, Text;
};
constexpr int MaxColour = 0xFFFFFF;

} // namespace

TMidend::TMidend(IMidendView& view, IClock* clock)
    : Play(Task), UndoRing(Play, *this), Pointer(Task, Play, Colours, Settings, view), Anim(Play), view_(view),
      clock_(clock ? *clock : steady_) {
  Task.LastColor = &Settings.LastColor;
}

// ---------------------------------------------------------------------------------------------
// Start and settings

void TMidend::SetPaths(const std::string& exeDir, const std::string& currentPath) {
  exeDir_ = exeDir;
  currentPath_ = currentPath;
  Settings.TaskFile.clear();
  Settings.MovesFile = Settings.PictFile = exeDir;
}

void TMidend::ReadSettings(const ISettingsStore& ini) {
  const char* opt = OptSection;
  TSettings& s = Settings;
  TSolveOptions& o = SolveOptions;
  s.OnlyField = ReadBoolSetting(ini, opt, "OnlyField", true);
  s.TreeWidth = ReadIntSetting(ini, opt, "TreeWidth", DefaultTreeWidth, MinTreeWidth, MaxTreeWidth);
  s.InfoOpened = ReadBoolSetting(ini, opt, "InfoOpened", false);
  Colours.SameColor = ReadBoolSetting(ini, opt, "SameColor", false);
  s.Turn = ReadBoolSetting(ini, opt, "Turn", false);
  o.Remote = ReadBoolSetting(ini, opt, "Remote", true);
  o.ManySol = ReadBoolSetting(ini, opt, "ManySol", false);
  o.CountSol = ReadBoolSetting(ini, opt, "CountSol", false);
  o.ForgetLayers = ReadBoolSetting(ini, opt, "ForgetLayers", false);
  o.UseEval = ReadBoolSetting(ini, opt, "UseEval", false);
  o.SolMax = ReadIntSetting(ini, opt, "SolMax", 10, 1, MaxSolutions);
  s.LastColor = Colour(ReadIntSetting(ini, opt, "LastColor", int(StandardPalette[0]), 0, MaxColour));
  s.OpenInfo = ReadBoolSetting(ini, opt, "OpenInfo", true);
  s.AnimSpeed = ReadIntSetting(ini, opt, "AnimSpeed", DefaultAnimSpeed, 0, MaxAnimSpeed);
  s.PictFile = ReadStringSetting(ini, opt, "PictFile", exeDir_);
  s.TaskFile = ReadStringSetting(ini, opt, "TaskFile", currentPath_);
  s.MovesFile = ReadStringSetting(ini, opt, "MovesFile", exeDir_);
}

void TMidend::WriteSettings(ISettingsStore& ini) const {
  const char* opt = OptSection;
  const TSettings& s = Settings;
  const TSolveOptions& o = SolveOptions;
  WriteBoolSetting(ini, opt, "OnlyField", s.OnlyField);
  WriteBoolSetting(ini, opt, "OpenInfo", s.OpenInfo);
  WriteBoolSetting(ini, opt, "InfoOpened", s.InfoOpened);
  WriteBoolSetting(ini, opt, "SameColor", Colours.SameColor);
  WriteBoolSetting(ini, opt, "Turn", s.Turn);
  WriteBoolSetting(ini, opt, "Remote", o.Remote);
  WriteBoolSetting(ini, opt, "ManySol", o.ManySol);
  WriteBoolSetting(ini, opt, "CountSol", o.CountSol);
  WriteBoolSetting(ini, opt, "ForgetLayers", o.ForgetLayers);
  WriteBoolSetting(ini, opt, "UseEval", o.UseEval);
  WriteIntSetting(ini, opt, "SolMax", o.SolMax);
  ini.Set(opt, "TaskFile", s.TaskFile);
  ini.Set(opt, "MovesFile", s.MovesFile);
  ini.Set(opt, "PictFile", s.PictFile);
  WriteIntSetting(ini, opt, "TreeWidth", s.TreeWidth);
  WriteIntSetting(ini, opt, "AnimSpeed", s.AnimSpeed);
  WriteIntSetting(ini, opt, "LastColor", s.LastColor);
}

std::string TMidend::StartFile(const std::vector<std::string>& args) {
  if (args.empty()) return currentPath_;
  if (args[0] == "-") return std::string();
  Settings.TaskFile = args[0];
  return args[0];
}

void TMidend::Start(const std::string& file) {
  Task.New(true, true);
  if (file.empty()) ShowTask();
  else if (file == currentPath_) StartFromAutoSave();
  else OpenTask(file, false);
}

// The automatic save is written at every exit: one that cannot be read is renamed aside first, so
// that the exit cannot overwrite what may still be recovered from it.
void TMidend::StartFromAutoSave() {
  std::error_code ec;
  if (!std::filesystem::exists(currentPath_, ec)) {
    ShowTask();
    return;
  }
  THeldMessages held;
  if (ReadTaskFile(currentPath_, false, held)) return;
  const std::string kept = currentPath_ + AutoSaveKeptSuffix;
  std::filesystem::rename(currentPath_, kept, ec);
  const std::string note = ec ? NotKeptAsideText + kept + NotKeptAsideEnd : KeptAsideText + kept;
  if (!held.Held) {
    held.Caption = TaskFileError;
    held.Text = currentPath_;
  }
  view_.Report(held.Kind, held.Caption, held.Text + "\n\n" + note);
}

// ---------------------------------------------------------------------------------------------
// Showing

void TMidend::ShowTask() {
  Pointer.Abandon();
  view_.SyncControls();
  Task.SelSummary();
  view_.Relayout();
  Refresh(UndoStep::New);
}

void TMidend::Refresh(UndoStep undo) {
  Pict.Compare(Task);
  if (undo != UndoStep::None) UndoRing.RecordUndo(undo == UndoStep::Replace);
  view_.Redraw();
}

// ---------------------------------------------------------------------------------------------
// Files

bool TMidend::OpenTask(const std::string& path, bool setTaskFile) { return ReadTaskFile(path, setTaskFile, view_); }

bool TMidend::ReadTaskFile(const std::string& path, bool setTaskFile, IReporter& reporter) {
  StopAnimation();
  TTaskIo io = Io();
  io.Reporter = &reporter;
  const bool ok = LoadTask(Task, path, io);
  // A new task starts a new history; after a refused file the old one still describes the task.
  if (ok) UndoRing.ClearUndo();
  if (ok && setTaskFile) Settings.TaskFile = path;
  Pointer.FixMode = false;
  ShowTask();
  view_.TaskFileChanged();
  return ok;
}

bool TMidend::SaveTask(const std::string& path) {
  StopAnimation();
  if (!zrk::SaveTask(Task, path, Io())) return false;
  Settings.TaskFile = path;
  view_.TaskFileChanged();
  return true;
}

// The export is for other programs; the task keeps its own file.
bool TMidend::ExportJson(const std::string& path) {
  const std::string text = JsonText();
  return WriteWholeFile(path, text.data(), text.size(), &view_);
}

std::string TMidend::JsonText(JsonDialect dialect) const {
  const TJsonPicture picture{Pict.PictX0, Pict.PictY0, Pict.WC0};
  return ExportTaskJson(Task, JsonPlayData(Play), picture, dialect);
}

bool TMidend::SaveState() { return zrk::SaveTask(Task, currentPath_, Io()); }

// ---------------------------------------------------------------------------------------------
// Modes and history

void TMidend::SwitchMode(bool keepPosition) {
  const bool play = !Task.Options.Play;
  // The last snapshot could not hold the position tree, so leaving play mode loses it for good.
  if (!play && UndoRing.Failed && !view_.Confirm(LeaveTreeCaption, LeaveTreeText)) return;
  // "Текущая позиция" only leaves play mode.
  if (play && keepPosition) return Refresh(UndoStep::New);
  StopAnimation();
  Pointer.FixMode = false;
  Pointer.Abandon();
  Play.SetPlayMode(play, false, keepPosition);
  view_.SyncControls();
  Refresh(UndoStep::New);
}

// A restored snapshot redraws the window itself; a refusal has been reported.
void TMidend::Undo() {
  StopAnimation();
  UndoRing.Undo(&view_);
}

void TMidend::Redo() {
  StopAnimation();
  UndoRing.Redo(&view_);
}

TUndoView TMidend::UndoView() const {
  TUndoView v = view_.WindowState();
  v.OnlyField = Settings.OnlyField;
  v.SameColor = Colours.SameColor;
  v.Remote = SolveOptions.Remote;
  v.ManySol = SolveOptions.ManySol;
  return v;
}

// The task is already restored; the controls follow it, and the refresh records nothing, so that
// the restored slot stays the current one.
void TMidend::RestoreUndoView(const TUndoView& v) {
  Settings.OnlyField = v.OnlyField;
  Colours.SameColor = v.SameColor;
  SolveOptions.Remote = v.Remote;
  SolveOptions.ManySol = v.ManySol;
  if (!Task.Options.Play) Pointer.FixMode = false;
  Pointer.Abandon();
  Task.SelSummary();
  view_.SyncControls();
  view_.Relayout();
  view_.RestoreWindowState(v);
  Refresh(UndoStep::None);
}

// ---------------------------------------------------------------------------------------------
// The board

TGestureOutcome TMidend::Apply(const TGestureOutcome& out) {
  if (out.Relayout) view_.Relayout();
  if (out.Redraw) Refresh(out.UndoStep ? UndoStep::New : UndoStep::None);
  else if (out.UndoStep) Refresh(UndoStep::New);
  return out;
}

TGestureOutcome TMidend::Press(const TPointerEvent& e) { return Apply(Pointer.Press(e)); }

// While an animation runs the board does not follow the mouse: its frames would fight the drag.
TGestureOutcome TMidend::Move(const TPointerEvent& e) {
  if (Anim.Animating()) return {};
  return Apply(Pointer.Move(e));
}

TGestureOutcome TMidend::Release(const TPointerEvent& e) { return Apply(Pointer.Release(e)); }

TGestureOutcome TMidend::Cancel() { return Apply(Pointer.Cancel()); }

// ---------------------------------------------------------------------------------------------
// Walking the line

void TMidend::ApplyAnim(const TAnimEvent& ev) {
  if (ev.Record) Refresh(UndoStep::New);
  else if (ev.Repaint) Refresh(UndoStep::None);
}

void TMidend::GoToMove(int k) {
  StopAnimation();
  if (!Task.Options.Play || k == Play.Line.Cur || k < 0 || k >= Play.Line.Count) return;
  Play.GoTo(k);
  Refresh(UndoStep::New);
}

void TMidend::Animate(int k) {
  if (!Task.Options.Play) return;
  Anim.Speed = Settings.AnimSpeed;
  ApplyAnim(Anim.Start(k, clock_.NowMs(), Task.Options.WC));
}

void TMidend::StopAnimation() { ApplyAnim(Anim.Stop(Task.Options.WC)); }

void TMidend::AnimTick() {
  Anim.Speed = Settings.AnimSpeed;
  ApplyAnim(Anim.Tick(clock_.NowMs(), Task.Options.WC));
}

void TMidend::SetAnimSpeed(int speed) { Settings.AnimSpeed = std::clamp(speed, 0, MaxAnimSpeed); }

// ---------------------------------------------------------------------------------------------
// The position tree

void TMidend::AddPosition() {
  if (!Task.Options.Play) return;
  StopAnimation();
  if (!Play.AddCurrent()) {
    view_.Report(MsgKind::Error, "!", TreeTooBigText);
    return;
  }
  Refresh(UndoStep::New);
}

// Selecting a node, or clicking the current one again, brings its position back.
void TMidend::SelectNode(TPosNode* node) {
  if (!Task.Options.Play) return;
  StopAnimation();
  if (!node) {
    Play.Tree.Select(nullptr);
    view_.Redraw();
    return;
  }
  Play.LoadNode(node);
  Refresh(UndoStep::New);
}

void TMidend::DeleteNodes(bool self, bool subnodes) {
  if (!Task.Options.Play) return;
  Play.Tree.DeleteNodes(self, subnodes);
  Refresh(UndoStep::New);
}

void TMidend::SetNote(const std::string& note) {
  TPosNode* node = Play.Tree.Selected;
  if (!node || node->Line->PosText == note) return;
  // The tree's structure stays: the view renews the node's text without rebuilding itself, so that
  // typing a note keeps the view as it is.
  node->Line->PosText = note;
  view_.Redraw();
}

// ---------------------------------------------------------------------------------------------
// Move texts

bool TMidend::AddMoves(const std::string& text) {
  if (!Task.Options.Play) return false;
  StopAnimation();
  if (!ApplyMoveList(Play, MoveTextToCp1251(text), &view_).Appended) return false;
  Refresh(UndoStep::New);
  return true;
}

bool TMidend::OpenMovesFile(const std::string& path) {
  Settings.MovesFile = path;
  const std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path, &view_);
  if (!bytes) return false;
  return AddMoves(std::string(bytes->begin(), bytes->end()));
}

// ---------------------------------------------------------------------------------------------
// Fixing

void TMidend::UnFixAll() {
  Task.TempFixed.fill(0);
  Refresh(UndoStep::New);
}

void TMidend::SetFixMode(bool on) { Pointer.FixMode = on && Task.Options.Play; }

} // namespace zrk
