// The keyboard: the keys the window asks for, the Ctrl and plain key tables
// that move the current cell and the top-left cell, the marking keys, and the
// marking of what Shift or Alt with a movement key passes over.
//
// Vocabulary: a key first changes working values (where the focus and the
// top-left are to go, where the range it passes over starts); both are then
// limited to the scrollable cells and applied, and the marking follows.

#include "grid/message_handlers.h"
#include "interaction/range_marking.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::ssAlt;
using vcl::ssCtrl;
using vcl::ssShift;
using vcl::TShiftState;
using vcl::Word;

namespace {

// The working values of one key-down call.
struct TKeyMove {
  TKyGridCoord Current;
  TKyGridCoord TopLeft;
  TKyGridCoord RangeStart;
  int Factor = 1; // -1 in a right-to-left grid: horizontal steps go the other way
  int PageWidth = 1;
  int PageHeight = 1;
  bool Movement = false;
  bool RepaintAll = false;
};

// The current block spans more than one column or row.
bool SpansCols(const TKyGridRect& R) {
  return R.Left != R.Right;
}
bool SpansRows(const TKyGridRect& R) {
  return R.Top != R.Bottom;
}

void CtrlKey(const TKyCustomGrid& G, Word Key, TKeyMove& M) {
  using namespace win32;
  switch (Key) {
  case VK_UP:
    --M.TopLeft.Y;
    break;
  case VK_DOWN:
    ++M.TopLeft.Y;
    break;
  case VK_LEFT:
    M.Current.X -= M.PageWidth * M.Factor;
    M.TopLeft.X -= M.PageWidth * M.Factor;
    break;
  case VK_RIGHT:
    M.Current.X += M.PageWidth * M.Factor;
    M.TopLeft.X += M.PageWidth * M.Factor;
    break;
  case VK_PRIOR:
    M.Current.Y = G.GetTopLeft().Y;
    break;
  case VK_NEXT:
    M.Current.Y = G.CalcDrawInfo().Vert.LastFullVisibleCell;
    break;
  case VK_HOME:
    M.Current = GridCoord(G.GetFixedCols(), G.GetFixedRows());
    M.RepaintAll = G.UseRightToLeftAlignment();
    break;
  case VK_END:
    M.Current = GridCoord(G.GetColCount() - 1, G.GetRowCount() - 1);
    M.RepaintAll = G.UseRightToLeftAlignment();
    break;
  default:
    break;
  }
}

// Tab runs through the scrollable cells row by row and wraps at both ends.
void TabKey(const TKyCustomGrid& G, bool Forwards, TKeyMove& M) {
  const TKyGridRect& R = G.GetCurrentRect();
  if (Forwards) {
    M.Current.X = SpansCols(R) ? R.Right + 1 : M.Current.X + 1;
    if (M.Current.X < G.GetColCount()) return;
    M.Current.X = G.GetFixedCols();
    M.Current.Y = SpansRows(R) ? R.Bottom + 1 : M.Current.Y + 1;
    if (M.Current.Y >= G.GetRowCount()) M.Current.Y = G.GetFixedRows();
  } else {
    M.Current.X = SpansCols(R) ? R.Left - 1 : M.Current.X - 1;
    if (M.Current.X >= G.GetFixedCols()) return;
    M.Current.X = G.GetColCount() - 1;
    M.Current.Y = SpansRows(R) ? R.Top - 1 : M.Current.Y - 1;
    if (M.Current.Y < G.GetFixedRows()) M.Current.Y = G.GetRowCount() - 1;
  }
}

// The movement keys of the plain table; false for any other key.
bool PlainMovementKey(const TKyCustomGrid& G, Word Key, TKeyMove& M) {
  using namespace win32;
  const TKyGridRect& R = G.GetCurrentRect();
  const bool CellsMarking = G.GetOptions().Contains(kygoCellsMarking);
  switch (Key) {
  case VK_UP:
    if (SpansRows(R)) {
      M.RangeStart.Y = R.Top;
      M.Current.Y = R.Top - 1;
    } else {
      --M.Current.Y;
    }
    break;
  case VK_DOWN:
    if (SpansRows(R)) {
      M.RangeStart.Y = R.Bottom;
      M.Current.Y = R.Bottom + 1;
    } else {
      ++M.Current.Y;
    }
    break;
  case VK_LEFT:
    // Out of a block the keys follow the block's edges, whatever the direction.
    if (SpansCols(R)) {
      M.RangeStart.X = R.Left;
      M.Current.X = R.Left - 1;
    } else {
      M.Current.X -= M.Factor;
    }
    break;
  case VK_RIGHT:
    if (SpansCols(R)) {
      M.RangeStart.X = R.Left;
      M.Current.X = R.Right + 1;
    } else {
      M.Current.X += M.Factor;
    }
    break;
  case VK_PRIOR:
    M.Current.Y -= M.PageHeight;
    M.TopLeft.Y -= M.PageHeight;
    break;
  case VK_NEXT:
    M.Current.Y += M.PageHeight;
    M.TopLeft.Y += M.PageHeight;
    break;
  case VK_HOME:
    M.Current.X = G.GetFixedCols();
    M.Movement = CellsMarking;
    return true;
  case VK_END:
    M.Current.X = G.GetColCount() - 1;
    M.Movement = CellsMarking;
    return true;
  default:
    return false;
  }
  M.Movement = true;
  return true;
}

int Limit(int Value, int Low, int High) {
  if (Value > High) return High;
  if (Value < Low) return Low;
  return Value;
}

} // namespace

bool TKyCustomGrid::CanGridAcceptKey(Word, TShiftState) {
  return true;
}

void TKyCustomGrid::KeyDown(Word& Key, TShiftState Shift) {
  vcl::TCustomControl::KeyDown(Key, Shift);
  if (!CanGridAcceptKey(Key, Shift)) Key = 0;
  if (EditKeyDown(Key, Shift)) return;
  // Without a current cell there is nothing to move from or to mark.
  if (!HasCurrentCell()) {
    FKeyMarking = false;
    return;
  }
  const TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  TKeyMove M;
  M.Current = M.RangeStart = FCurrent;
  M.TopLeft = FTopLeft;
  M.Factor = UseRightToLeftAlignment() ? -1 : 1;
  M.PageWidth = vcl::Max(DrawInfo.Horz.LastFullVisibleCell - FTopLeft.X, 1);
  M.PageHeight = vcl::Max(DrawInfo.Vert.LastFullVisibleCell - FTopLeft.Y, 1);
  const TKyGridCoord AllFrom = GridCoord(GetFixedCols(), GetFixedRows());
  const TKyGridCoord AllTo = GridCoord(GetColCount() - 1, GetRowCount() - 1);

  if (Shift.Contains(ssCtrl)) {
    CtrlKey(*this, Key, M);
  } else if (!PlainMovementKey(*this, Key, M)) {
    switch (Key) {
    case win32::VK_TAB:
      if (Shift.Contains(ssAlt)) break;
      TabKey(*this, !Shift.Contains(ssShift), M);
      Shift = TShiftState{};
      break;
    case win32::VK_SPACE:
      TKyGridRangeMarking::MarkKeyRange(*this, FCurrent, FCurrent,
                                        TKyGridRangeMarking::TMarkMode::Toggle);
      break;
    case win32::VK_INSERT:
      TKyGridRangeMarking::MarkKeyRange(*this, FCurrent, FCurrent,
                                        TKyGridRangeMarking::TMarkMode::Toggle);
      ++M.Current.Y;
      break;
    case win32::VK_MULTIPLY:
      TKyGridRangeMarking::MarkKeyRange(*this, AllFrom, AllTo,
                                        TKyGridRangeMarking::TMarkMode::Toggle);
      break;
    case win32::VK_ADD:
      TKyGridRangeMarking::MarkKeyRange(*this, AllFrom, AllTo,
                                        TKyGridRangeMarking::TMarkMode::Mark);
      break;
    case win32::VK_SUBTRACT:
      TKyGridRangeMarking::MarkKeyRange(*this, AllFrom, AllTo,
                                        TKyGridRangeMarking::TMarkMode::Unmark);
      break;
    default:
      break;
    }
  }

  // A Shift held down repeats its own key-down; that is no other key.
  if (Key != win32::VK_SHIFT) TKyGridRangeMarking::StartKeyRange(*this, Shift, M.Movement);

  const TKyGridCoord Max = CalcMaxTopLeft(AllTo, DrawInfo);
  const TKyGridCoord TopLeft = GridCoord(Limit(M.TopLeft.X, GetFixedCols(), Max.X),
                                         Limit(M.TopLeft.Y, GetFixedRows(), Max.Y));
  if (!(TopLeft == FTopLeft)) MoveTopLeft(TopLeft.X, TopLeft.Y);
  const TKyGridCoord Current = GridCoord(Limit(M.Current.X, GetFixedCols(), GetColCount() - 1),
                                         Limit(M.Current.Y, GetFixedRows(), GetRowCount() - 1));
  if (!(Current == FCurrent)) FocusCell(Current.X, Current.Y, true);
  if (M.RepaintAll) Invalidate();
  if (M.Movement) TKyGridRangeMarking::MarkAfterMovement(*this, M.RangeStart, Shift);
}

void TKyGridRangeMarking::StartKeyRange(TKyCustomGrid& G, TShiftState Shift, bool Movement) {
  if (!Shift.Contains(ssShift) || !Movement || !G.FOptions.Contains(kygoCellsMarking)) {
    G.FKeyMarking = false;
    return;
  }
  if (G.FKeyMarking) return;
  G.FKeyMarking = true;
  G.FHolder->GetCellsUnions()->StoreMarkStatuses();
  ToggleCurrentCellMark(G);
  G.FMarkAnchor = G.FMarkEnd = G.FCurrent;
}

// What the focus passed over: from the cell (or block edge) it left up to the
// cell before the new current cell or block; an axis the focus did not move
// on keeps the current index.
void TKyGridRangeMarking::MarkAfterMovement(TKyCustomGrid& G, TKyGridCoord RangeStart,
                                            TShiftState Shift) {
  const bool CellsMarking = G.FOptions.Contains(kygoCellsMarking);
  if ((Shift.Contains(ssShift) && !CellsMarking) || (Shift.Contains(ssAlt) && CellsMarking)) {
    TKyGridCoord RangeEnd = G.FCurrent;
    auto Axis = [](int& Start, int& End, int Low, int High, bool Spans) {
      if (Start < End) {
        End = Spans ? Low - 1 : End - 1;
      } else if (Start > End) {
        End = Spans ? High + 1 : End + 1;
        std::swap(Start, End);
      }
    };
    const TKyGridRect& R = G.FCurrentRect;
    Axis(RangeStart.X, RangeEnd.X, R.Left, R.Right, SpansCols(R));
    Axis(RangeStart.Y, RangeEnd.Y, R.Top, R.Bottom, SpansRows(R));
    MarkKeyRange(G, RangeStart, RangeEnd, TKyGridRangeMarking::TMarkMode::Toggle);
  } else if (Shift.Contains(ssShift) && CellsMarking) {
    G.ChangeMarkRange();
  }
}

void TKyCustomGrid::KeyUp(Word& Key, TShiftState Shift) {
  if (!Shift.Contains(ssShift)) FKeyMarking = false;
  vcl::TCustomControl::KeyUp(Key, Shift);
}

void TKyGridMessages::WMGetDlgCode(TKyCustomGrid& G, vcl::TMessage& Message) {
  Message.Result = win32::DLGC_WANTARROWS;
  if (G.FOptions.Contains(kygoTabs)) Message.Result |= win32::DLGC_WANTTAB;
  // Enter starts an edit rather than going to the form.
  if (G.FOptions.Contains(kygoEditing)) Message.Result |= win32::DLGC_WANTALLKEYS;
}

} // namespace KyGrids
