// Drives a grid on a form of a headless desktop with random window messages
// (mouse, keys, wheel, scroll-bar requests at any position, resizing, time)
// mixed with changes of its size (zero, negative and far too large counts
// among them), structure, visibility, unions, focus, scrolling and
// right-to-left alignment, and with event handlers that change the grid
// they are called from or throw. After every step the store and the unions
// keep their invariants and agree with the reference model, the current and
// top-left cells lie inside the grid, and the window shows what a full
// repaint (which raises nothing) shows.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KyGrids.h"
#include "byte_reader.h"
#include "grid_fixture.h"
#include "grid_invariants.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"
#include "pixel_oracle.h"
#include "store_model.h"

using namespace KyGrids;

namespace {

constexpr int MaxSteps = 64;
constexpr int MaxCount = 40;

const int Keys[] = {win32::VK_LEFT,  win32::VK_RIGHT,    win32::VK_UP,       win32::VK_DOWN,
                    win32::VK_PRIOR, win32::VK_NEXT,     win32::VK_HOME,     win32::VK_END,
                    win32::VK_TAB,   win32::VK_SHIFT,    win32::VK_CONTROL,  win32::VK_RETURN,
                    win32::VK_SPACE, win32::VK_ESCAPE,   win32::VK_MENU,     win32::VK_INSERT,
                    win32::VK_ADD,   win32::VK_SUBTRACT, win32::VK_MULTIPLY, win32::VK_F2};

// Options that change how the grid scrolls, paints and takes input.
const TKyGridOption Switchable[] = {
    kygoThumbTracking, kygoShowCurCol,          kygoShowCurRow, kygoRowsMarking, kygoColsMarking,
    kygoCellsMarking,  kygoColSizing,           kygoRowSizing,  kygoTabs,        kygoColMoving,
    kygoRowMoving,     kygoSupportFixedButtons, kygoEditing};

// What a handler throws when armed.
struct THandlerFailure {};

struct TRun {
  win32::TDesktop Desktop;
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  std::unique_ptr<TKyGrid> Grid = std::make_unique<TKyGrid>(nullptr);
  KyFuzz::TByteReader In;
  std::string Log;

  TRun(const uint8_t* Data, size_t Size);
  ~TRun() {
    Grid.reset();
    Form.reset();
  }
  [[noreturn]] void Fail(const std::string& What) { KyFuzz::Fail(Log, What); }
  void Note(const std::string& Step) { Log += Step + "\n"; }
  win32::HWND Handle() { return Grid->GetHandle(); }
  vcl::TPoint ScreenPoint();
  // From Lo to about 620 pixels, in steps of ten plus a remainder.
  int Pixels(int Lo = 0) {
    const int Tens = In.Range(Lo / 10, 62);
    return Tens * 10 + In.Below(10);
  }

  // The next focus or top-left event's handler does this once.
  int HandlerAction = -1;
  int HandlerArg = 0;
  // The armed action ran during this step.
  bool HandlerRan = false;

  // ScrollData moves the window's pixels, which is what it is for; what
  // they then show is its caller's business.
  bool ScrolledData = false;

  void Step();
  void Input();
  void Structure();
  void Edit();
  void Wild();
  void RunHandlerAction();
  void ArmHandler();
  void Check();
};

TRun::TRun(const uint8_t* Data, size_t Size) : In(Data, Size) {
  Form->SetBounds(0, 0, 900, 700);
  Grid->SetParent(Form.get());
  TKyGridOptions Options = Grid->GetOptions();
  const int Low = In.Byte();
  const int Bits = Low | In.Byte() << 8;
  for (int I = 0; I < int(std::size(Switchable)); ++I)
    if (Bits & (1 << I)) Options = Options + Switchable[I];
  Grid->SetOptions(Options);
  const int Cols = In.Range(1, MaxCount), Rows = In.Range(1, MaxCount);
  Grid->GetHolder()->ChangeSize(Cols, Rows);
  const int W = Pixels(), H = Pixels();
  Grid->SetBounds(0, 0, W, H);
  Grid->SetOnFocusCell([this](vcl::TObject*, TKyCell*, int, int, bool&) { RunHandlerAction(); });
  Grid->SetOnTopLeftChanged([this](vcl::TObject*) { RunHandlerAction(); });
  Form->Show();
  Desktop.ProcessMessages();
}

void TRun::ArmHandler() {
  HandlerAction = In.Below(6);
  HandlerArg = In.Byte();
  Note("handler " + std::to_string(HandlerAction) + " " + std::to_string(HandlerArg));
}

// Runs the armed action from inside an event, once.
void TRun::RunHandlerAction() {
  const int Action = std::exchange(HandlerAction, -1);
  const int A = HandlerArg;
  HandlerRan = HandlerRan || Action >= 0;
  switch (Action) {
  case 0:
    return Grid->GetHolder()->ChangeSize(A % 7, A / 7 % 9);
  case 1:
    return Grid->MoveCurrent(A % 5, A / 5 % 5, true);
  case 2:
    return Grid->GetHolder()->GetCellsUnions()->Add(GridCoord(1, 1), GridCoord(1, 1),
                                                    GridCoord(1 + A % 3, 1 + A / 3 % 3), true);
  case 3:
    ScrolledData = true;
    return Grid->ScrollData(A & 1 ? INT_MIN : INT_MAX, A & 2 ? INT_MAX : -A);
  case 4:
    return Grid->MoveTopLeft(A & 1 ? INT_MAX : INT_MIN, A & 2 ? INT_MIN : A);
  case 5:
    throw THandlerFailure{};
  default:
    return;
  }
}

// Calls with values a careless caller passes.
void TRun::Wild() {
  static const int Values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, 2, 127, 65535, INT_MAX - 1, INT_MAX};
  const int A = Values[In.Below(int(std::size(Values)))];
  const int B = Values[In.Below(int(std::size(Values)))];
  switch (In.Below(6)) {
  case 0:
    Note("ScrollData " + std::to_string(A) + "," + std::to_string(B));
    ScrolledData = true;
    return Grid->ScrollData(A, B);
  case 1:
    Note("MoveTopLeft " + std::to_string(A) + "," + std::to_string(B));
    return Grid->MoveTopLeft(A, B);
  case 2: {
    const bool Horz = In.Bool();
    const int Code = In.Below(9);
    Note("ModifyScrollBar " + std::to_string(Horz) + " " + std::to_string(Code) + " " +
         std::to_string(uint32_t(A)));
    return Grid->ModifyScrollBar(Horz ? win32::SB_HORZ : win32::SB_VERT, uint32_t(Code),
                                 uint32_t(A), In.Bool());
  }
  case 3: {
    // Zero and negative counts, and pairs whose cells cannot be counted.
    const int Cols = In.Bool() ? A : In.Range(0, MaxCount);
    const int Rows = In.Bool() ? B : In.Range(0, MaxCount);
    const int64_t Cells = int64_t(std::max(Cols, 0)) * std::max(Rows, 0);
    if (Cells <= INT32_MAX && (Cols > MaxCount || Rows > MaxCount)) return;
    Note("ChangeSize " + std::to_string(Cols) + "," + std::to_string(Rows));
    return Grid->GetHolder()->ChangeSize(Cols, Rows);
  }
  case 4:
    Note("right to left " + std::to_string(A & 1));
    return Grid->SetBiDiMode(A & 1 ? vcl::bdRightToLeft : vcl::bdLeftToRight);
  default: {
    const TKyGridRect R{A, B, In.Bool() ? INT_MAX : A, In.Bool() ? INT_MAX : B};
    Note("BlockScreenRect " + std::to_string(A) + "," + std::to_string(B));
    Grid->BlockScreenRect(R, Grid->CalcDrawInfo());
    return Grid->InvalidateRect(R);
  }
  }
}

// A point in or just around the grid's client area, in screen coordinates.
vcl::TPoint TRun::ScreenPoint() {
  const int X = Pixels(-20);
  vcl::TPoint P{X, Pixels(-20)};
  win32::ClientToScreen(Handle(), &P);
  return P;
}

void TRun::Input() {
  switch (In.Below(8)) {
  case 0:
    Note("mouse move");
    return Desktop.InjectMouseMove(ScreenPoint());
  case 1: {
    const int Button = In.Below(3);
    const bool Down = In.Bool();
    Note("mouse button " + std::to_string(Button) + (Down ? " down" : " up"));
    return Desktop.InjectMouseButton(Button, Down, ScreenPoint());
  }
  case 2: {
    const int Notches = In.Range(-3, 3);
    Note("wheel " + std::to_string(Notches));
    return Desktop.InjectMouseWheel(Notches * 120, ScreenPoint());
  }
  case 3: {
    const int Key = Keys[In.Below(int(std::size(Keys)))];
    const bool Down = In.Bool();
    if (In.Below(4) == 0) {
      // Typed text, which may start an edit.
      static const char* const Texts[] = {"a", "+", " ", "\xC3\xA9", "\xD7\x90"};
      const char* T = Texts[In.Below(int(std::size(Texts)))];
      Note(std::string("text ") + T);
      return Desktop.InjectText(T);
    }
    Note("key " + std::to_string(Key) + (Down ? " down" : " up"));
    return Desktop.InjectKey(Key, Down);
  }
  case 4:
  case 5: {
    const bool Horz = In.Bool();
    const int Code = In.Below(9), Pos = In.Bool() ? In.Range(0, 140) : In.Byte() << 8 | In.Byte();
    Note(std::string(Horz ? "WM_HSCROLL " : "WM_VSCROLL ") + std::to_string(Code) + " " +
         std::to_string(Pos));
    win32::SendMessageA(Handle(), Horz ? win32::WM_HSCROLL : win32::WM_VSCROLL,
                        win32::MAKEWPARAM(Code, Pos), 0);
    return;
  }
  case 6: {
    const int W = Pixels(), H = Pixels();
    Note("SetBounds " + std::to_string(W) + "x" + std::to_string(H));
    return Grid->SetBounds(0, 0, W, H);
  }
  default: {
    const int Ms = In.Range(1, 40) * 25;
    Note("time " + std::to_string(Ms));
    return Desktop.AdvanceTime(Ms);
  }
  }
}

// Changes that make the grid re-lay itself out while it is shown.
void TRun::Structure() {
  TKyCellsHolder& H = *Grid->GetHolder();
  switch (In.Below(6)) {
  case 4:
  case 5:
    return Edit();
  case 0: {
    const int Cols = In.Range(1, MaxCount), Rows = In.Range(1, MaxCount);
    Note("ChangeSize " + std::to_string(Cols) + "," + std::to_string(Rows));
    const std::string Error = KyTest::ErrorOf([&] { H.ChangeSize(Cols, Rows); });
    if (Error == "no error") return;
    // Without scrollable cells the grid has no current cell and raises
    // nothing; a handler's own error passes through the sizing.
    if (!HandlerRan) Fail("ChangeSize: " + Error);
    Note("show all");
    H.SetVisibleAllCols();
    H.SetVisibleAllRows();
    return;
  }
  case 1: {
    if (!Grid->HasCurrentCell()) return;
    const int Col = In.Range(Grid->GetFixedCols(), Grid->GetColCount() - 1);
    const int Row = In.Range(Grid->GetFixedRows(), Grid->GetRowCount() - 1);
    const int W = In.Range(1, 4), Hg = In.Range(1, 4);
    Note("union at " + std::to_string(Col) + "," + std::to_string(Row));
    const TKyGridCoord To{std::min(Col + W, Grid->GetColCount() - 1),
                          std::min(Row + Hg, Grid->GetRowCount() - 1)};
    return H.GetCellsUnions()->Add(GridCoord(Col, Row), GridCoord(Col, Row), To, true);
  }
  case 2: {
    if (!Grid->HasCurrentCell()) return;
    const int Col = In.Range(Grid->GetFixedCols(), Grid->GetColCount() - 1);
    const int Row = In.Range(Grid->GetFixedRows(), Grid->GetRowCount() - 1);
    Note("MoveCurrent " + std::to_string(Col) + "," + std::to_string(Row));
    return Grid->MoveCurrent(Col, Row, true);
  }
  default: {
    const int Count = H.GetCellsUnions()->GetUnionsCount();
    if (Count == 0) return;
    const int Index = In.Below(Count);
    const bool Value = In.Bool();
    Note("union " + std::to_string(Index) + (Value ? " enabled" : " disabled"));
    H.GetCellsUnions()->GetUnions(Index)->SetEnabled(Value);
  }
  }
}

// Structural edits, visibility, moves and extents of a shown grid, which always keep
// a cell to focus; and the focus going away and back.
void TRun::Edit() {
  TKyCellsHolder& H = *Grid->GetHolder();
  const bool Cols = In.Bool();
  const int Count = Cols ? H.GetColCount() : H.GetRowCount();
  const int Shown = Cols ? Grid->GetColCount() : Grid->GetRowCount();
  const int A = In.Below(Count), B = In.Below(Count);
  TKyCellsVector* V = Cols ? H.GetCols(A) : H.GetRows(A);
  const std::string Kind = Cols ? " col " : " row ";
  switch (In.Below(7)) {
  case 0:
    Note("insert" + Kind + std::to_string(A));
    Cols ? H.InsertCol(A, In.Bool()) : H.InsertRow(A, In.Bool());
    return;
  case 1:
    Note("delete" + Kind + std::to_string(A));
    // The last visible vector of a kind goes only with the grid's error.
    if (V->GetVisible() && Shown <= 2) return;
    return Cols ? H.DeleteCol(A) : H.DeleteRow(A);
  case 2:
    Note("visible" + Kind + std::to_string(A));
    if (V->GetVisible() && Shown <= 2) return;
    return V->SetVisible(!V->GetVisible());
  case 3: {
    const int From = In.Below(Shown), To = In.Below(Shown);
    Note("move" + Kind + std::to_string(From) + " to " + std::to_string(To));
    return Cols ? Grid->MoveColumn(From, To) : Grid->MoveRow(From, To);
  }
  case 4:
    Note("sort by holder index parity, keep fixed " + std::to_string(B % 2));
    return H.Sort(
        [](void* X, void* Y) {
          return static_cast<TKyCellsVector*>(X)->GetHolderIndex() % 2 -
                 static_cast<TKyCellsVector*>(Y)->GetHolderIndex() % 2;
        },
        B % 2);
  case 5: {
    // Also while a line is sized or a heading dragged: the change repaints
    // under the indicator.
    const int Extent = In.Range(0, 80);
    const int At = In.Below(Shown);
    Note("extent" + Kind + std::to_string(At) + " " + std::to_string(Extent));
    return Cols ? Grid->SetColWidths(At, Extent) : Grid->SetRowHeights(At, Extent);
  }
  default:
    Note("focus away and back");
    win32::SetFocus(nullptr);
    Grid->SetFocus();
  }
}

void TRun::Step() {
  HandlerRan = false;
  ScrolledData = false;
  bool Arming = false;
  try {
    switch (In.Below(8)) {
    case 0:
    case 1:
      Structure();
      break;
    case 2:
      Wild();
      break;
    case 3:
      // For the next step.
      ArmHandler();
      Arming = true;
      break;
    default:
      Input();
    }
    Desktop.ProcessMessages();
  } catch (const THandlerFailure&) {
    Note("handler threw");
  } catch (const EKyInvalidGridOperation& E) {
    // Errors the grid reports: a grid without a cell to focus, a count it
    // cannot hold, a change from inside a change.
    Note(std::string("refused: ") + E.what());
  }
  if (!Arming) HandlerAction = -1;
  // Whatever happened, the whole grid paints without raising, and what the
  // window showed before is what that paint shows.
  try {
    const bool Skip = ScrolledData;
    const std::string Stale = Skip ? "" : KyTest::GridStalePixels(Desktop, *Grid);
    if (!Stale.empty()) Fail("stale pixels: " + Stale);
    if (Skip) {
      Grid->Invalidate();
      win32::UpdateWindow(Handle());
    }
  } catch (const std::exception& E) {
    Fail(std::string("paint raised: ") + E.what());
  }
}

void TRun::Check() {
  std::string Broken = KyFuzz::GridViolations(*Grid);
  Broken += KyTest::CurrentViolations(*Grid);
  const TKyGridCoord Top = Grid->GetTopLeft();
  // The top-left cell is a scrollable one, or just past the fixed ones on
  // an axis without scrollable cells.
  auto TopOk = [](int T, int Fixed, int Count) {
    return Fixed < Count ? Fixed <= T && T < Count : T == Fixed;
  };
  if (!TopOk(Top.X, Grid->GetFixedCols(), Grid->GetColCount()) ||
      !TopOk(Top.Y, Grid->GetFixedRows(), Grid->GetRowCount()))
    Broken += "top-left cell outside the scrollable cells\n";
  Broken += KyTest::DerivedDisagreement(*Grid);
  if (Grid->GetEditing()) {
    // The editor edits the current cell, a scrollable one, and covers it.
    const TKyGridCoord E = Grid->GetEditCell();
    vcl::TRect Shown;
    Grid->GridRectToScreenRect(Grid->GetCurrentRect(), Shown, false);
    const vcl::TRect At = Grid->GetEditControl()->GetBoundsRect();
    if (!(E == Grid->GetCurrent()) || E.X < Grid->GetFixedCols() || E.Y < Grid->GetFixedRows())
      Broken += "the editor edits another cell than the current scrollable one\n";
    else if (Shown.Width() > 0 && Shown.Height() > 0 ? !(At == Shown)
                                                     : At.Right > 0 && At.Bottom > 0)
      Broken += "the editor does not cover its cell\n";
  }
  for (int Bar : {win32::SB_HORZ, win32::SB_VERT}) {
    int Min = 0, Max = 0;
    win32::GetScrollRange(Handle(), Bar, &Min, &Max);
    const int Pos = win32::GetScrollPos(Handle(), Bar);
    if (Pos < Min || Pos > Max) Broken += "scroll position outside its range\n";
  }
  if (!Broken.empty()) Fail(Broken);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TRun Run(Data, Size);
  KyFuzz::RunSteps(Run, MaxSteps);
  return 0;
}
