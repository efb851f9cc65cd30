// Layout: every position on the screen is computed from the extents, counts,
// top-left cell, options and client size; nothing is kept between calls.

#include "cellstore/holder_access.h"
#include "grid/axis_steps.h"
#include "grid/invalidation_steps.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"

namespace KyGrids {

using vcl::TRect;

namespace {

// The next cell on an axis starts this far after the current one. Extents
// and lines are limited (KMaxExtent), but sums over many cells are kept in
// 64 bits and positions stored in the layout within +-KMaxPos.
inline int Step(const TKyGridAxisDrawInfo& Axis, int Index) {
  return Axis.GetExtent(Index) + Axis.EffectiveLineWidth;
}

constexpr int64_t KMaxPos = int64_t(1) << 30;

inline int LimitPos(int64_t Pos) {
  return int(Pos > KMaxPos ? KMaxPos : Pos < -KMaxPos ? -KMaxPos : Pos);
}

// Runs for every layout; Reader is the axis's extents. The sum stays in a
// local, which the stores into the layout could otherwise alias; the last
// whole cell is the one before the first that does not fit.
template <class TReader>
void CalcAxisScrollable(TKyGridAxisDrawInfo& Axis, int Extent, const TReader& Reader) {
  const int Line = Axis.EffectiveLineWidth, First = Axis.FirstGridCell;
  // A cell whose line alone sticks out still counts as shown whole.
  const int Limit = Extent + Line;
  const int Count = Axis.GridCellCount;
  // The first cell that does not fit; Count when all do.
  int64_t Boundary = Axis.FixedBoundary;
  int Cut = Count;
  Reader.Walk(First, [&](int I, int H) {
    const int64_t Next = Boundary + H + Line;
    if (Next > Limit) {
      Cut = I;
      return false;
    }
    Boundary = Next;
    return true;
  });
  const int Last = Cut - 1;
  Axis.GridExtent = Extent;
  Axis.GridBoundary = Cut < Count ? Extent : LimitPos(Boundary);
  Axis.FullVisBoundary = LimitPos(Boundary);
  Axis.LastFullVisibleCell = Last > First ? Last : First;
}

int AxisCellAt(const TKyGridAxisDrawInfo& Axis, int N) {
  int First, Last;
  int64_t Pos;
  if (N < Axis.FixedBoundary) {
    First = 0;
    Last = Axis.FixedCellCount;
    Pos = 0;
  } else {
    First = Axis.FirstGridCell;
    Last = Axis.GridCellCount;
    Pos = Axis.FixedBoundary;
  }
  if (N < 0) return -1;
  for (int I = First; I < Last; ++I) {
    Pos += Step(Axis, I);
    if (N < Pos) return I;
  }
  return -1;
}

// An axis's GetExtent walked the way the reader walks.
struct TFuncWalker {
  // Held by reference, so the layout that owns the function must outlive the walker.
  const TKyGetExtentsFunc& GetExtent;
  int operator()(int Index) const { return GetExtent(Index); }
  template <class F> void WalkBack(int From, int To, F&& Fn) const {
    for (int I = From; I >= To; --I)
      if (!Fn(I, GetExtent(I))) return;
  }
};

// The greatest top-left index for one extent, found walking back from S;
// Step answers false once the cells reach into the fixed part.
struct TMaxTopLeftWalk {
  int S, Line, FixedBoundary;
  int64_t Pos;
  int Result;
  // Some cell fitted; Pos after the lowest of them.
  bool Fitted = false;
  int64_t PosAtResult = 0;
  // The walk stopped at a cell that did not fit.
  bool Failed = false;
  int FailedAt = 0;
  TMaxTopLeftWalk(const TKyGridAxisDrawInfo& Axis, int AS, int Extent)
      : S(AS), Line(Axis.EffectiveLineWidth), FixedBoundary(Axis.FixedBoundary),
        Pos(int64_t(Extent) + Axis.EffectiveLineWidth), Result(AS) {}
  template <class TWalker> bool Step(int I, int H, const TWalker& Walker) {
    Pos -= H + Line;
    if (Pos < FixedBoundary) {
      if (Result == S && Walker(S) <= 0) Result = I;
      Failed = true;
      FailedAt = I;
      return false;
    }
    Result = I;
    Fitted = true;
    PosAtResult = Pos;
    return true;
  }
};

template <class TWalker>
TMaxTopLeftWalk WalkMaxTopLeft(const TKyGridAxisDrawInfo& Axis, int S, const TWalker& Walker) {
  TMaxTopLeftWalk A(Axis, S, Axis.GridExtent);
  Walker.WalkBack(S, Axis.FixedCellCount,
                  [&](int I, int H) { return H <= 0 || A.Step(I, H, Walker); });
  return A;
}

template <class TWalker>
int AxisMaxTopLeft(const TKyGridAxisDrawInfo& Axis, int S, const TWalker& Walker) {
  return WalkMaxTopLeft(Axis, S, Walker).Result;
}

// The same for the axis's extent and for Also, in one walk.
template <class TWalker>
int AxisMaxTopLeft(const TKyGridAxisDrawInfo& Axis, int S, const TWalker& Walker, int Also,
                   int& AlsoResult) {
  TMaxTopLeftWalk A(Axis, S, Axis.GridExtent), B(Axis, S, Also);
  // The two extents may run out of room at different cells. Each walk stops taking steps by
  // itself, and the shared one ends when both are done.
  bool MoreA = true, MoreB = true;
  Walker.WalkBack(S, Axis.FixedCellCount, [&](int I, int H) {
    if (H <= 0) return true;
    if (MoreA) MoreA = A.Step(I, H, Walker);
    if (MoreB) MoreB = B.Step(I, H, Walker);
    return MoreA || MoreB;
  });
  AlsoResult = B.Result;
  return A.Result;
}

// Where cell K starts on the axis; 0 when it is not on screen.
int AxisLinePos(const TKyGridAxisDrawInfo& Axis, int K) {
  int64_t Pos;
  int From;
  if (K < Axis.FixedCellCount) {
    Pos = 0;
    From = 0;
  } else if (K > Axis.FirstGridCell && K == Axis.LastFullVisibleCell) {
    // The layout already summed the steps up to the last whole cell, and
    // every cell before it lies within the extent.
    return Axis.FullVisBoundary - Step(Axis, K);
  } else if (K >= Axis.FirstGridCell) {
    Pos = Axis.FixedBoundary;
    From = Axis.FirstGridCell;
  } else {
    return 0;
  }
  for (int I = From; I < K; ++I) {
    Pos += Step(Axis, I);
    if (Pos > Axis.GridExtent) return 0;
  }
  return LimitPos(Pos);
}

bool AxisScreenRange(const TKyGridAxisDrawInfo& Axis, int Min, int Max, bool IncludeLine, int& Low,
                     int& High) {
  if (Axis.FixedCellCount <= Min && Min < Axis.FirstGridCell) {
    if (Max < Axis.FirstGridCell) return false;
    Min = Axis.FirstGridCell;
  }
  // From the fixed cells into scrolled-away ones: the shown part ends with
  // the last fixed cell.
  if (Min < Axis.FixedCellCount && Axis.FixedCellCount <= Max && Max < Axis.FirstGridCell)
    Max = Axis.FixedCellCount - 1;
  if (Max > Axis.LastFullVisibleCell) {
    Max = Axis.LastFullVisibleCell;
    if (Max < Axis.GridCellCount - 1) ++Max;
    if (AxisLinePos(Axis, Max) == 0) --Max;
  }
  Low = AxisLinePos(Axis, Min);
  High = AxisLinePos(Axis, Max);
  if (High == 0)
    High = Low + Axis.GetExtent(Min);
  else
    High += Axis.GetExtent(Max);
  if (High > Axis.GridExtent) High = Axis.GridExtent;
  if (IncludeLine) High += Axis.EffectiveLineWidth;
  return true;
}

// A sizing zone is never narrower than this, so that a thin line can be hit.
constexpr int KMinSizingZone = 7;

// The sizing zone of the line after each shown scrollable cell.
bool AxisSizingZone(const TKyGridAxisDrawInfo& Axis, int P, int& Index, int& SizingPos,
                    int& SizingOfs) {
  int Range = Axis.EffectiveLineWidth;
  int Back = 0;
  if (Range < KMinSizingZone) {
    Range = KMinSizingZone;
    Back = (KMinSizingZone - Axis.EffectiveLineWidth) / 2;
  }
  int64_t Pos = Axis.FixedBoundary;
  for (int I = Axis.FirstGridCell; I < Axis.GridCellCount; ++I) {
    Pos += Axis.GetExtent(I);
    if (Pos > Axis.GridBoundary) break;
    if (Pos - Back <= P && P <= Pos - Back + Range) {
      Index = I;
      SizingPos = LimitPos(Pos);
      SizingOfs = LimitPos(Pos - P);
      return true;
    }
    Pos += Axis.EffectiveLineWidth;
  }
  if (Axis.GridBoundary == Axis.GridExtent && Axis.GridExtent - Back <= P && P <= Axis.GridExtent) {
    Index = Axis.LastFullVisibleCell + 1;
    SizingPos = Axis.GridExtent;
    SizingOfs = Axis.GridExtent - P;
    return true;
  }
  return false;
}

} // namespace

int TKyCustomGrid::GetColWidths(int Index) const {
  if (Index < 0 || Index >= GetColCount()) return FDefaultColWidth;
  return TKyHolderAccess::Vector(*FHolder, true, Index)->GetSize();
}

int TKyCustomGrid::GetRowHeights(int Index) const {
  if (Index < 0 || Index >= GetRowCount()) return FDefaultRowHeight;
  return TKyHolderAccess::Vector(*FHolder, false, Index)->GetSize();
}

TKyExtentReader TKyGridAxisLayout::ExtentReader(const TKyCustomGrid& G, bool Cols) {
  return TKyHolderAccess::Extents(*G.FHolder, Cols,
                                  Cols ? G.FDefaultColWidth : G.FDefaultRowHeight);
}

int TKyGridAxisLayout::LineWidth(const TKyCustomGrid& G, bool Horz) {
  const TKyGridOptions& O = G.FOptions;
  const bool Lines = Horz ? O.Contains(kygoFixedVertLine) || O.Contains(kygoVertLine)
                          : O.Contains(kygoFixedHorzLine) || O.Contains(kygoHorzLine);
  return Lines ? G.FGridLineWidth : 0;
}

void TKyGridAxisLayout::CalcFixedAxis(const TKyCustomGrid& G, bool Horz,
                                      TKyGridAxisDrawInfo& Axis) {
  CalcFixedAxis(G, Horz, Axis, ExtentReader(G, Horz));
}

void TKyGridAxisLayout::CalcFixedAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis,
                                      const TKyExtentReader& Reader) {
  const int Line = LineWidth(G, Horz);
  const int FixedCount = Horz ? G.GetFixedCols() : G.GetFixedRows();
  int64_t Boundary = 0;
  for (int I = 0; I < FixedCount; ++I)
    Boundary += Reader(I) + Line;
  Axis.EffectiveLineWidth = Line;
  Axis.GetExtent =
      TKyGetExtentsFunc{&G, Horz ? &TKyCustomGrid::GetColWidths : &TKyCustomGrid::GetRowHeights};
  Axis.FixedBoundary = LimitPos(Boundary);
  Axis.FixedCellCount = FixedCount;
  Axis.FirstGridCell = Horz ? G.FTopLeft.X : G.FTopLeft.Y;
  Axis.GridCellCount = Horz ? G.GetColCount() : G.GetRowCount();
}

bool TKyGridAxisLayout::AxisShowsWhole(const TKyCustomGrid& G, bool Horz, int Index) {
  // Fixed cells are always shown, and the first scrollable cell counts as
  // shown whole even when it is cut.
  const int First = Horz ? G.FTopLeft.X : G.FTopLeft.Y;
  if (Index < (Horz ? G.GetFixedCols() : G.GetFixedRows()) || Index == First) return true;
  if (Index < First || Index >= (Horz ? G.GetColCount() : G.GetRowCount())) return false;
  const TKyExtentReader Reader = ExtentReader(G, Horz);
  TKyGridAxisDrawInfo Axis;
  CalcFixedAxis(G, Horz, Axis, Reader);
  const int Line = Axis.EffectiveLineWidth;
  const int64_t Limit = int64_t(Horz ? G.GetClientWidth() : G.GetClientHeight()) + Line;
  int64_t Boundary = Axis.FixedBoundary;
  bool Fits = true;
  Reader.Walk(First, [&](int I, int H) {
    Boundary += H + Line;
    Fits = Boundary <= Limit;
    return Fits && I < Index;
  });
  return Fits;
}

void TKyCustomGrid::CalcFixedInfo(TKyGridDrawInfo& DrawInfo) const {
  TKyGridAxisLayout::CalcFixedAxis(*this, true, DrawInfo.Horz);
  TKyGridAxisLayout::CalcFixedAxis(*this, false, DrawInfo.Vert);
}

TKyLayoutMemo::TKey TKyGridAxisLayout::AxisKey(const TKyCustomGrid& G, bool Horz, int First,
                                               int Extent) {
  const TKyGridNumbers& N = G.FHolder->GetGridNumbers();
  TKyLayoutMemo::TKey Key;
  Key.Serial = Horz ? N.ColsSerial : N.RowsSerial;
  Key.Line = LineWidth(G, Horz);
  Key.Default = Horz ? G.FDefaultColWidth : G.FDefaultRowHeight;
  Key.First = First;
  Key.Extent = Extent;
  return Key;
}

void TKyGridAxisLayout::LayOutAxis(const TKyCustomGrid& G, bool Horz, TKyGridAxisDrawInfo& Axis,
                                   int Extent) {
  TKyLayoutMemo::TAxis& Memo = Horz ? G.FLayoutMemo->Horz : G.FLayoutMemo->Vert;
  const TKyLayoutMemo::TKey Key = AxisKey(G, Horz, Horz ? G.FTopLeft.X : G.FTopLeft.Y, Extent);
  if (Memo.Valid && Memo.Key == Key) {
    Axis = Memo.Layout;
    return;
  }
  const TKyExtentReader Reader = ExtentReader(G, Horz);
  CalcFixedAxis(G, Horz, Axis, Reader);
  CalcAxisScrollable(Axis, Extent, Reader);
  Memo.Valid = true;
  Memo.Key = Key;
  Memo.Layout = Axis;
}

void TKyGridAxisLayout::KeepAxis(const TKyCustomGrid& G, bool Horz,
                                 const TKyGridAxisDrawInfo& Axis) {
  TKyLayoutMemo::TAxis& Memo = Horz ? G.FLayoutMemo->Horz : G.FLayoutMemo->Vert;
  Memo.Valid = true;
  Memo.Key = AxisKey(G, Horz, Axis.FirstGridCell, Axis.GridExtent);
  Memo.Layout = Axis;
}

void TKyCustomGrid::CalcDrawInfoXY(TKyGridDrawInfo& DrawInfo, int UseWidth, int UseHeight) const {
  TKyGridAxisLayout::LayOutAxis(*this, true, DrawInfo.Horz, UseWidth);
  TKyGridAxisLayout::LayOutAxis(*this, false, DrawInfo.Vert, UseHeight);
}

void TKyCustomGrid::CalcDrawInfo(TKyGridDrawInfo& DrawInfo) const {
  const TRect Client = GetClientRect();
  CalcDrawInfoXY(DrawInfo, Client.Width(), Client.Height());
}

TKyGridDrawInfo TKyCustomGrid::CalcDrawInfo() const {
  TKyGridDrawInfo DrawInfo;
  CalcDrawInfo(DrawInfo);
  return DrawInfo;
}

int TKyGridAxisLayout::CalcAxisMaxTopLeft(const TKyCustomGrid& G, bool Horz,
                                          TKyGridDrawInfo& Layout) {
  TKyGridAxisDrawInfo& Axis = Horz ? Layout.Horz : Layout.Vert;
  const TKyExtentReader Reader = ExtentReader(G, Horz);
  CalcFixedAxis(G, Horz, Axis, Reader);
  // Counted back from the last cell: the shown part is not needed.
  return AxisMaxTopLeft(Axis, (Horz ? G.GetColCount() : G.GetRowCount()) - 1, Reader);
}

// After an append of row N, the walk back from N is the old walk from N - 1
// with every position lower by the new row's step: the rows that fitted
// from the old result up still fit from the lowest whose position allows it.
int TKyGridAxisLayout::MaxTopRow(const TKyCustomGrid& G, TKyLayoutMemo::TMaxTop& Memo,
                                 const TKyLayoutMemo::TKey& Key) {
  if (Memo.Valid && Memo.Key == Key) return Memo.Result;
  const TKySizeChange& Change = *G.FSizeChange;
  const int Count = G.GetRowCount();
  TKyLayoutMemo::TKey Before = Key;
  Before.Serial = Change.PreparedRowsSerial;
  // The memo is of the rows as the size change found them, which added one
  // row at Change.ChangeFrom, after the fixed ones, and changed nothing else.
  const bool OneMore = Memo.Valid && Memo.Key == Before && Key.Serial == Before.Serial + 1 &&
                       !Change.ChangeInCols && Change.ChangeFrom >= G.GetFixedRows() &&
                       Count == Memo.Count + 1 && Memo.Fitted;
  if (OneMore && Memo.Failed && Change.ChangeFrom <= Memo.FailedAt) {
    // Below every row the walk read: the same walk, one index up.
    Memo.Key = Key;
    Memo.Count = Count;
    ++Memo.Result;
    ++Memo.FailedAt;
    return Memo.Result;
  }
  const TKyExtentReader Reader = ExtentReader(G, false);
  const int New = Count - 1;
  // The fixed rows come before the one added: their part is as it was.
  const bool Appended = OneMore && Change.ChangeFrom == New;
  const int Line = Key.Line;
  const int Step = Appended ? Reader(New) + Line : 0;
  const int64_t Fixed = Memo.FixedBoundary;
  if (Appended && Step > Line) {
    // The new row alone: what is left of the extent after it.
    const int64_t Start = int64_t(Key.Extent) + Line - Step;
    int Result = New;
    int64_t Pos = Start;
    bool Failed = Start < Fixed;
    int FailedAt = New;
    if (Start >= Fixed) {
      int I = Memo.Result;
      int64_t P = Memo.PosAtResult;
      Failed = Memo.Failed;
      FailedAt = Memo.FailedAt;
      // Up from the old result to the lowest row that still fits.
      while (I < New && P - Step < Fixed) {
        P += Reader(I) + Line;
        Failed = true;
        FailedAt = I++;
        while (I < New && Reader(I) <= 0)
          ++I;
      }
      if (I < New) {
        Result = I;
        Pos = P - Step;
      }
    }
    Memo.Valid = true;
    Memo.Key = Key;
    Memo.Count = Count;
    Memo.Result = Result;
    Memo.Fitted = Start >= Fixed;
    Memo.PosAtResult = Pos;
    Memo.Failed = Failed;
    Memo.FailedAt = FailedAt;
    return Result;
  }
  TKyGridAxisDrawInfo Axis;
  CalcFixedAxis(G, false, Axis, Reader);
  Axis.GridExtent = Key.Extent;
  const TMaxTopLeftWalk W = WalkMaxTopLeft(Axis, New, Reader);
  Memo.FixedBoundary = Axis.FixedBoundary;
  Memo.Valid = true;
  Memo.Key = Key;
  Memo.Count = Count;
  Memo.Result = W.Result;
  Memo.Fitted = W.Fitted;
  Memo.PosAtResult = W.PosAtResult;
  Memo.Failed = W.Failed;
  Memo.FailedAt = W.FailedAt;
  return W.Result;
}

int TKyGridAxisLayout::CalcAxisMaxTopLeft(const TKyCustomGrid& G, bool Horz,
                                          TKyGridDrawInfo& Layout, int AlsoExtent,
                                          int& AlsoResult) {
  TKyGridAxisDrawInfo& Axis = Horz ? Layout.Horz : Layout.Vert;
  const TKyExtentReader Reader = ExtentReader(G, Horz);
  CalcFixedAxis(G, Horz, Axis, Reader);
  return AxisMaxTopLeft(Axis, (Horz ? G.GetColCount() : G.GetRowCount()) - 1, Reader, AlsoExtent,
                        AlsoResult);
}

// Counts back from Coord instead of the last cell, giving the furthest top-left cell that still
// leaves Coord in view. DrawInfo must already hold its extents.
TKyGridCoord TKyCustomGrid::CalcMaxTopLeft(const TKyGridCoord& Coord,
                                           const TKyGridDrawInfo& DrawInfo) const {
  return TKyGridCoord{AxisMaxTopLeft(DrawInfo.Horz, Coord.X, TFuncWalker{DrawInfo.Horz.GetExtent}),
                      AxisMaxTopLeft(DrawInfo.Vert, Coord.Y, TFuncWalker{DrawInfo.Vert.GetExtent})};
}

TKyGridCoord TKyCustomGrid::CalcCoordFromPoint(int X, int Y,
                                               const TKyGridDrawInfo& DrawInfo) const {
  // Mirrored, the axis runs from the right edge: in a client width of 200, X 10 becomes 190.
  int N = UseRightToLeftAlignment() ? GetClientWidth() - X : X;
  return TKyGridCoord{AxisCellAt(DrawInfo.Horz, N), AxisCellAt(DrawInfo.Vert, Y)};
}

TKyGridCoord TKyCustomGrid::MouseCoord(int X, int Y) const {
  TKyGridCoord Result = CalcCoordFromPoint(X, Y, CalcDrawInfo());
  // A point that misses on one axis misses the grid, so both coordinates become -1.
  if (Result.X < 0)
    Result.Y = -1;
  else if (Result.Y < 0)
    Result.X = -1;
  return Result;
}

// FixedInfo must arrive with its fixed parts, GridBoundary and LastFullVisibleCell filled, because
// AxisSizingZone reads them and only the extents are set here. Without a hit, State is kygsNormal,
// Index is -1, and SizingPos and SizingOfs are left untouched.
void TKyCustomGrid::CalcSizingState(int X, int Y, TKyGridState& State, int& Index, int& SizingPos,
                                    int& SizingOfs, TKyGridDrawInfo& FixedInfo) {
  State = kygsNormal;
  Index = -1;
  TKyGridOptions Effective = FOptions;
  if (GetComponentState().Contains(vcl::csDesigning)) Effective += FDesignOptionsBoost;
  bool ColSizing = Effective.Contains(kygoColSizing);
  bool RowSizing = Effective.Contains(kygoRowSizing);
  if (!ColSizing && !RowSizing) return;
  FixedInfo.Vert.GridExtent = GetClientHeight();
  FixedInfo.Horz.GridExtent = GetClientWidth();
  const bool RightToLeft = UseRightToLeftAlignment();
  // Where the fixed columns begin when mirrored. A point exactly on the edge counts as neither
  // past nor within them.
  const int Mirror = GetClientWidth() - FixedInfo.Horz.FixedBoundary;
  const bool PastFixedCols = RightToLeft ? X < Mirror : X > FixedInfo.Horz.FixedBoundary;
  const bool WithinFixedCols = RightToLeft ? X > Mirror : X < FixedInfo.Horz.FixedBoundary;
  if (PastFixedCols && ColSizing) {
    // Columns are sized only in the fixed rows.
    if (Y >= FixedInfo.Vert.FixedBoundary) return;
    int P = RightToLeft ? GetClientWidth() - X : X;
    if (AxisSizingZone(FixedInfo.Horz, P, Index, SizingPos, SizingOfs)) State = kygsColSizing;
  } else if (Y > FixedInfo.Vert.FixedBoundary && RowSizing) {
    // Rows are sized only in the fixed columns.
    if (!WithinFixedCols) return;
    if (AxisSizingZone(FixedInfo.Vert, Y, Index, SizingPos, SizingOfs)) State = kygsRowSizing;
  }
}

void TKyCustomGrid::GridRectToScreenRect(TKyGridRect GridRect, TRect& ScreenRect,
                                         bool IncludeLine) const {
  ScreenRect = TRect{};
  if (GridRect.Left > GridRect.Right || GridRect.Top > GridRect.Bottom) return;
  TKyGridAxisLayout::GridRectToScreenRect(*this, GridRect, ScreenRect, IncludeLine, CalcDrawInfo());
}

void TKyGridAxisLayout::GridRectToScreenRect(const TKyCustomGrid& G, TKyGridRect GridRect,
                                             TRect& ScreenRect, bool IncludeLine,
                                             const TKyGridDrawInfo& DrawInfo) {
  ScreenRect = TRect{};
  if (GridRect.Left > GridRect.Right || GridRect.Top > GridRect.Bottom) return;
  if (GridRect.Left > DrawInfo.Horz.LastFullVisibleCell + 1 ||
      GridRect.Top > DrawInfo.Vert.LastFullVisibleCell + 1)
    return;
  TRect R;
  if (!AxisScreenRange(DrawInfo.Horz, GridRect.Left, GridRect.Right, IncludeLine, R.Left, R.Right))
    return;
  if (!AxisScreenRange(DrawInfo.Vert, GridRect.Top, GridRect.Bottom, IncludeLine, R.Top, R.Bottom))
    return;
  // A canvas painting mirrored right now flips the rectangle itself.
  if (G.UseRightToLeftAlignment() && G.GetCanvas()->GetCanvasOrientation() != vcl::coRightToLeft) {
    int Left = G.GetClientWidth() - R.Right;
    R.Right = G.GetClientWidth() - R.Left;
    R.Left = Left;
  }
  ScreenRect = R;
}

TRect TKyCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const {
  TRect R;
  GridRectToScreenRect(TKyGridRect{ALeft, ATop, ARight, ABottom}, R, false);
  return R;
}

TRect TKyCustomGrid::CellRect(int ACol, int ARow) const {
  if (ACol < 0 || ACol >= GetColCount() || ARow < 0 || ARow >= GetRowCount()) RaiseIndexError();
  return TKyGridAxisLayout::CellRect(*this, ACol, ARow, CalcDrawInfo());
}

const TKyGridUnion* TKyGridAxisLayout::BlockAt(const TKyCustomGrid& G, int ACol, int ARow) {
  if (!G.GetRows(ARow)->GetCellsMade()) return nullptr;
  return G.GetCells(ACol, ARow)->GetGridUnion();
}

TRect TKyGridAxisLayout::CellRect(const TKyCustomGrid& G, int ACol, int ARow,
                                  const TKyGridDrawInfo& DrawInfo) {
  if (ACol < 0 || ACol >= G.GetColCount() || ARow < 0 || ARow >= G.GetRowCount())
    G.RaiseIndexError();
  TRect R;
  if (const TKyGridUnion* Block = BlockAt(G, ACol, ARow))
    GridRectToScreenRect(G, Block->GridRect(), R, false, DrawInfo);
  else
    GridRectToScreenRect(G, TKyGridRect{ACol, ARow, ACol, ARow}, R, false, DrawInfo);
  return R;
}

int TKyCustomGrid::GetVisibleColCount() const {
  // At least 1, even when the cells leave no room.
  return vcl::Max(CalcDrawInfo().Horz.LastFullVisibleCell - FTopLeft.X + 1, 1);
}

int TKyCustomGrid::GetVisibleRowCount() const {
  return vcl::Max(CalcDrawInfo().Vert.LastFullVisibleCell - FTopLeft.Y + 1, 1);
}

void TKyCustomGrid::ChangeGridOrientation(bool RightToLeftOrientation) {
  win32::HDC DC = GetCanvas()->GetHandle();
  const int W = GetClientWidth(), H = GetClientHeight();
  const int Factor = RightToLeftOrientation ? -1 : 1;
  // The extents set below take effect only in a mapping mode that allows them, so the mode comes
  // first.
  win32::SetMapMode(DC, win32::MM_ANISOTROPIC);
  // Right to left, the origin W and the negative extent together send logical 0 to device W and
  // logical W to 0.
  win32::SetWindowOrgEx(DC, RightToLeftOrientation ? W : 0, 0, nullptr);
  win32::SetViewportExtEx(DC, W, H, nullptr);
  win32::SetWindowExtEx(DC, Factor * W, H, nullptr);
}

int TKyCustomGrid::GetGridWidth() const {
  // This is the client width when columns run past it, not the sum of all widths.
  return CalcDrawInfo().Horz.GridBoundary;
}

int TKyCustomGrid::GetGridHeight() const {
  return CalcDrawInfo().Vert.GridBoundary;
}

} // namespace KyGrids
