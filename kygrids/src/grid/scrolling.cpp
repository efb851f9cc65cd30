// Scrolling: the scroll bars follow the top-left cell, scroll requests move
// it, and a moved top-left cell moves the window's pixels.
//
// Positions are scaled: an axis that can scroll has the range 0..127 and
// position P stands for the top-left index F + MulDiv(P, M - F, 127), F the
// fixed count and M the greatest top-left index. With FullScrollRange the
// range is 0..M - F and a position is the index less F; a dragged thumb's
// position then comes from the bar (the message holds only 16 bits). A grid with a single visible
// column wider than the window scrolls that column by pixels instead
// (FColOffset, range 0..width - window).

#include "grid/axis_steps.h"
#include "grid/invalidation_steps.h"
#include "grid/message_handlers.h"
#include "grid/scroll_plan.h"
#include "grid/xor_indicator.h"
#include "kygrids/grid.h"
#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

using vcl::TRect;

namespace {

constexpr int KScaleMax = KScrollScaleMax;

// The greatest bar position of an axis with Span scrollable top-left indices.
int BarScale(bool Full, int Span) {
  return Full ? Span : KScaleMax;
}

bool AllowsHorz(TScrollStyle S) {
  return S == ssHorizontal || S == ssBoth;
}
bool AllowsVert(TScrollStyle S) {
  return S == ssVertical || S == ssBoth;
}

// Pixels the contents move when the first scrollable cell goes from OldIndex
// to NewIndex; false when that is more than the shown scrollable part.
bool ScrollAmount(const TKyGridAxisDrawInfo& Axis, int OldIndex, int NewIndex, int& Amount) {
  const int Limit = Axis.GridBoundary - Axis.FixedBoundary;
  Amount = 0;
  for (int I = vcl::Min(OldIndex, NewIndex); I < vcl::Max(OldIndex, NewIndex); ++I) {
    Amount += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
    if (Amount > Limit) return false;
  }
  if (NewIndex > OldIndex) Amount = -Amount;
  return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Ranges and positions

TKyScrollPlan TKyGridScrolling::PlanScrollRange(const TKyCustomGrid& G, TScrollStyle Bars,
                                                TBarRange* Read) {
  const win32::HWND Handle = G.GetWindowHandle();
  const uint32_t Style =
      Read ? uint32_t(win32::GetWindowLongPtrA(Handle, win32::GWL_STYLE)) : uint32_t(0);
  auto BarShown = [&](int Bar, bool Allowed) {
    if (!Allowed) return false;
    TBarRange R;
    R.Read = true;
    R.Style = Style;
    R.Ok = win32::GetScrollRange(Handle, Bar, &R.Min, &R.Max);
    if (Read) Read[Bar == win32::SB_HORZ ? 0 : 1] = R;
    return R.Ok && R.Min != R.Max;
  };
  TKyScrollInput In;
  TKySizeChange& Change = *G.FSizeChange;
  const TRect Client = Change.ClientKnown ? Change.Client : G.GetClientRect();
  // Setting a bar may resize the window: a second plan asks again.
  Change.ClientKnown = false;
  In.Width = Client.Width();
  In.Height = Client.Height();
  In.BarWidth = win32::GetSystemMetrics(win32::SM_CXVSCROLL);
  In.BarHeight = win32::GetSystemMetrics(win32::SM_CYHSCROLL);
  In.AllowHorz = AllowsHorz(Bars);
  In.AllowVert = AllowsVert(Bars);
  In.FullWidth = In.Width + (BarShown(win32::SB_VERT, In.AllowVert) ? In.BarWidth : 0);
  In.FullHeight = In.Height + (BarShown(win32::SB_HORZ, In.AllowHorz) ? In.BarHeight : 0);
  In.FixedCols = G.GetFixedCols();
  In.FixedRows = G.GetFixedRows();
  In.SingleCol = G.GetColCount() == 1;
  if (In.SingleCol) In.SingleColWidth = G.GetColWidths(0);
  In.TopLeft = G.FTopLeft;
  In.FullRange = G.FFullScrollRange;
  TKyLayoutMemo::TMaxLeft& Memo = G.FLayoutMemo->MaxLeft;
  auto MaxLeft = [&](int Extent, int AlsoExtent, int& AlsoResult) {
    TKyLayoutMemo::TKey Key = TKyGridAxisLayout::AxisKey(G, true, 0, Extent);
    Key.AlsoExtent = AlsoExtent;
    if (!Memo.Valid || !(Memo.Key == Key)) {
      TKyGridDrawInfo Layout;
      Layout.Horz.GridExtent = Extent;
      Memo.Valid = false;
      Memo.Result =
          AlsoExtent == Extent
              ? TKyGridAxisLayout::CalcAxisMaxTopLeft(G, true, Layout)
              : TKyGridAxisLayout::CalcAxisMaxTopLeft(G, true, Layout, AlsoExtent, Memo.AlsoResult);
      Memo.Key = Key;
      Memo.Valid = true;
    }
    if (AlsoExtent != Extent) AlsoResult = Memo.AlsoResult;
    return Memo.Result;
  };
  auto MaxTop = [&](int Extent) {
    const TKyLayoutMemo::TKey Key = TKyGridAxisLayout::AxisKey(G, false, 0, Extent);
    return TKyGridAxisLayout::MaxTopRow(G, G.FLayoutMemo->MaxTop, Key);
  };
  return PlanScrollBars(In, MaxLeft, MaxTop);
}

void TKyCustomGrid::UpdateScrollRange() {
  if (!HandleAllocated() || !GetShowing()) return;
  if (FScrollBars == ssNone) {
    // No range pulls a top-left past the greatest one back, which would
    // leave an empty band; the limit does. While the bars are being set
    // (held at none), the outer call does it.
    if (!FSettingRanges) MoveTopLeft(FTopLeft.X, FTopLeft.Y);
    return;
  }
  const TKyGridCoord OldTopLeft = FTopLeft;
  const TScrollStyle Bars = FScrollBars;
  TKyGridScrolling::TBarRange Read[2];
  TKyScrollPlan Plan = TKyGridScrolling::PlanScrollRange(*this, Bars, Read);
  bool Known = false;
  {
    // Showing or hiding a bar resizes the window, which comes back here
    // and runs the owner's code: what that leaves is planned afresh, once.
    kycore::TRestoreOnExit<TScrollStyle> Hold(FScrollBars, ssNone);
    kycore::TRestoreOnExit<bool> Setting(FSettingRanges, true);
    for (int Pass = 0;; ++Pass) {
      // The plan's reading of a bar holds until a bar is set.
      bool RangeSet = false;
      if (AllowsHorz(Bars))
        TKyGridScrolling::SetAxisScrollRange(*this, true, Plan.HorzRange, RangeSet, &Read[0]);
      if (AllowsVert(Bars))
        TKyGridScrolling::SetAxisScrollRange(*this, false, Plan.VertRange, RangeSet,
                                             RangeSet ? nullptr : &Read[1]);
      // No bar changed: the client size is the one planned from.
      if (!RangeSet) {
        Known = Plan.MaxKnown && Plan.FromWidth == Plan.Width && Plan.FromHeight == Plan.Height;
        break;
      }
      if (Pass == 1) break;
      Plan = TKyGridScrolling::PlanScrollRange(*this, Bars, Read);
    }
    // Pulled back only to the greatest top-left of the final layout.
    // An axis without cells answers -1; its top-left stays at 0.
    const int MaxX = vcl::Max(Plan.Max.X, vcl::Max(GetFixedCols(), 0));
    const int MaxY = vcl::Max(Plan.Max.Y, vcl::Max(GetFixedRows(), 0));
    // Painting runs the owner's code, which may change what the plan came from.
    if (FTopLeft.X > MaxX || FTopLeft.Y > MaxY) {
      Update();
      Known = false;
      FTopLeft.X = vcl::Min(FTopLeft.X, MaxX);
      FTopLeft.Y = vcl::Min(FTopLeft.Y, MaxY);
    }
  }
  // A moved top-left sets the bars after its pixels move: setting them can
  // repaint (a single column's offset), and what it paints must not move.
  if (!(FTopLeft == OldTopLeft))
    TopLeftMoved(OldTopLeft);
  else if (Known)
    TKyGridScrolling::UpdateScrollPos(*this, &Plan.Max, Plan.Width, Plan.Height);
  else
    UpdateScrollPos();
}

// Sets one bar's range unless it already has it and shows as it should.
void TKyGridScrolling::SetAxisScrollRange(TKyCustomGrid& G, bool Horz, int Range, bool& RangeSet,
                                          const TBarRange* Known) {
  const win32::HWND Handle = G.GetWindowHandle();
  const int Bar = Horz ? win32::SB_HORZ : win32::SB_VERT;
  // The same range on a bar shown as it should be changes nothing: the
  // position is already within it and the grid's calls always redraw.
  TBarRange R;
  if (Known && Known->Read) {
    R = *Known;
  } else {
    R.Ok = win32::GetScrollRange(Handle, Bar, &R.Min, &R.Max);
    R.Style = uint32_t(win32::GetWindowLongPtrA(Handle, win32::GWL_STYLE));
  }
  const uint32_t Shown = R.Style & uint32_t(Horz ? win32::WS_HSCROLL : win32::WS_VSCROLL);
  if (!R.Ok || R.Min != 0 || R.Max != Range || (Shown != 0) != (Range > 0)) {
    win32::SetScrollRange(Handle, Bar, 0, Range, true);
    RangeSet = true;
  }
}

void TKyCustomGrid::UpdateScrollPos() {
  if (HandleAllocated())
    TKyGridScrolling::UpdateScrollPos(*this, nullptr, GetClientWidth(), GetClientHeight());
}

void TKyGridScrolling::UpdateScrollPos(TKyCustomGrid& G, const TKyGridCoord* KnownMax, int Width,
                                       int Height) {
  if (!G.HandleAllocated() || G.FScrollBars == ssNone) return;
  // The positions need only the fixed part and the client extents, and
  // with the greatest top-left known only the single column's fixed part.
  TKyGridCoord Max;
  if (KnownMax) {
    Max = *KnownMax;
  } else {
    TKyGridDrawInfo DrawInfo;
    G.CalcFixedInfo(DrawInfo);
    DrawInfo.Horz.GridExtent = Width;
    DrawInfo.Vert.GridExtent = Height;
    Max = G.CalcMaxTopLeft(GridCoord(G.GetColCount() - 1, G.GetRowCount() - 1), DrawInfo);
  }
  if (AllowsHorz(G.FScrollBars)) {
    if (G.GetColCount() == 1) {
      TKyGridAxisDrawInfo Horz;
      TKyGridAxisLayout::CalcFixedAxis(G, true, Horz);
      const int W = G.GetColWidths(Horz.FirstGridCell);
      const int S = Width - Horz.FixedBoundary;
      // The window grew: the column's end must not stop short of its edge.
      if (G.FColOffset > 0 && W - G.FColOffset < S)
        MoveColOffset(G, vcl::Max(W - S, 0));
      else
        SetBarPos(G, win32::SB_HORZ, G.FColOffset, W - S);
    } else {
      const int Fixed = G.GetFixedCols();
      const int Scale = BarScale(G.FFullScrollRange, Max.X - Fixed);
      SetBarPos(G, win32::SB_HORZ, vcl::MulDiv(G.FTopLeft.X - Fixed, Scale, Max.X - Fixed), Scale);
    }
  }
  if (AllowsVert(G.FScrollBars)) {
    const int Fixed = G.GetFixedRows();
    const int Scale = BarScale(G.FFullScrollRange, Max.Y - Fixed);
    SetBarPos(G, win32::SB_VERT, vcl::MulDiv(G.FTopLeft.Y - Fixed, Scale, Max.Y - Fixed), Scale);
  }
}

// A right-to-left grid shows its horizontal bar mirrored about MirrorMax.
void TKyGridScrolling::SetBarPos(TKyCustomGrid& G, int Bar, int Value, int MirrorMax) {
  if (Bar == win32::SB_HORZ && G.UseRightToLeftAlignment()) Value = MirrorMax - Value;
  const win32::HWND Handle = G.GetWindowHandle();
  if (win32::GetScrollPos(Handle, Bar) != Value) win32::SetScrollPos(Handle, Bar, Value, true);
}

// ---------------------------------------------------------------------------
// Scroll requests

void TKyCustomGrid::ModifyScrollBar(uint32_t ScrollBar, uint32_t ScrollCode, uint32_t Pos,
                                    bool UseRightToLeft) {
  const int Factor = UseRightToLeftAlignment() && UseRightToLeft ? -1 : 1;
  // The editor of a cell keeps the keyboard while the cells scroll under it.
  const bool EditorFocused = GetEditControl() && GetEditControl()->Focused();
  if (GetVisible() && CanFocus() && GetTabStop() &&
      !GetComponentState().Contains(vcl::csDesigning) && !EditorFocused)
    SetFocus();
  const TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  const bool Horz = ScrollBar == uint32_t(win32::SB_HORZ);
  // The message's position is signed 16 bits widened with its sign: above
  // the int range it is negative, before the start.
  int P = vcl::Max(int(int32_t(Pos)), 0);
  if (Horz && GetColCount() == 1) {
    TKyGridScrolling::ScrollColumnPixels(*this, ScrollCode, P, Factor, DrawInfo);
    return;
  }
  const TKyGridCoord Max =
      CalcMaxTopLeft(GridCoord(GetColCount() - 1, GetRowCount() - 1), DrawInfo);
  TKyGridCoord New = FTopLeft;
  int& V = Horz ? New.X : New.Y;
  const TKyGridAxisDrawInfo& Axis = Horz ? DrawInfo.Horz : DrawInfo.Vert;
  const int Low = Axis.FixedCellCount, High = Horz ? Max.X : Max.Y;
  const int F = Horz ? Factor : 1;
  const int TopLeft = Axis.FirstGridCell;
  const int Scale = BarScale(FFullScrollRange, High - Low);
  if (FFullScrollRange &&
      (int(ScrollCode) == win32::SB_THUMBTRACK || int(ScrollCode) == win32::SB_THUMBPOSITION)) {
    win32::SCROLLINFO Info;
    Info.fMask = win32::SIF_TRACKPOS;
    if (win32::GetScrollInfo(GetWindowHandle(), int(ScrollBar), &Info)) P = Info.nTrackPos;
  }
  auto Thumb = [&] {
    // The bar's own positions are 0..Scale.
    const int Offset = vcl::MulDiv(vcl::Max(vcl::Min(P, Scale), 0), High - Low, vcl::Max(Scale, 1));
    return UseRightToLeftAlignment() && F != 1 ? High - Offset : Low + Offset;
  };
  auto Step = [&](int Old) {
    switch (int(ScrollCode)) {
    case win32::SB_LINEUP:
      return Old - F;
    case win32::SB_LINEDOWN:
      return Old + F;
    case win32::SB_PAGEUP: {
      const TKyGridCoord Back = CalcMaxTopLeft(FTopLeft, DrawInfo);
      return Old - F * vcl::Max(TopLeft - (Horz ? Back.X : Back.Y), 1);
    }
    case win32::SB_PAGEDOWN:
      return Old + F * vcl::Max(Axis.LastFullVisibleCell - TopLeft, 1);
    case win32::SB_THUMBTRACK:
      return FOptions.Contains(kygoThumbTracking) ? Thumb() : Old;
    case win32::SB_THUMBPOSITION:
      return Thumb();
    case win32::SB_TOP:
      return Low;
    case win32::SB_BOTTOM:
      return High;
    default:
      return Old;
    }
  };
  // Cells of extent 0 are passed over.
  for (;;) {
    const int Old = V;
    V = Step(Old);
    if (V <= Low || V >= High || Axis.GetExtent(V) > 0 || V == Old) break;
  }
  New.X = vcl::Max(GetFixedCols(), vcl::Min(Max.X, New.X));
  New.Y = vcl::Max(GetFixedRows(), vcl::Min(Max.Y, New.Y));
  if (!(New == FTopLeft)) MoveTopLeft(New.X, New.Y);
}

// The width of one digit in the canvas font, the pixel step of a line.
int TKyGridScrolling::DigitWidth(TKyCustomGrid& G) {
  vcl::TCanvas* Canvas = G.GetCanvas();
  if (Canvas->HandleAllocated()) return Canvas->TextWidth("0");
  const win32::HWND Handle = G.GetWindowHandle();
  const win32::HDC DC = win32::GetDC(Handle);
  Canvas->SetHandle(DC);
  const int Width = Canvas->TextWidth("0");
  Canvas->SetHandle(nullptr);
  win32::ReleaseDC(Handle, DC);
  return Width;
}

void TKyGridScrolling::ScrollColumnPixels(TKyCustomGrid& G, uint32_t ScrollCode, int Pos,
                                          int Factor, const TKyGridDrawInfo& DrawInfo) {
  const int W = G.GetColWidths(DrawInfo.Horz.FirstGridCell);
  const int S = G.GetClientWidth() - DrawInfo.Horz.FixedBoundary;
  const int MaxOffset = vcl::Max(W - S, 0);
  Pos = vcl::Max(0, vcl::Min(Pos, MaxOffset));
  const int ThumbOffset = G.UseRightToLeftAlignment() ? MaxOffset - Pos : Pos;
  int New = G.FColOffset;
  switch (int(ScrollCode)) {
  case win32::SB_LINEUP:
    New -= Factor * DigitWidth(G);
    break;
  case win32::SB_LINEDOWN:
    New += Factor * DigitWidth(G);
    break;
  case win32::SB_PAGEUP:
    New -= Factor * S;
    break;
  case win32::SB_PAGEDOWN:
    New += Factor * S;
    break;
  case win32::SB_THUMBTRACK:
    if (G.FOptions.Contains(kygoThumbTracking)) New = ThumbOffset;
    break;
  case win32::SB_THUMBPOSITION:
    New = ThumbOffset;
    break;
  case win32::SB_TOP:
    New = 0;
    break;
  case win32::SB_BOTTOM:
    New = MaxOffset;
    break;
  default:
    break;
  }
  New = vcl::Max(0, vcl::Min(MaxOffset, New));
  if (New != G.FColOffset) MoveColOffset(G, New);
}

void TKyGridScrolling::MoveColOffset(TKyCustomGrid& G, int NewOffset) {
  const int Old = G.FColOffset;
  G.FColOffset = NewOffset;
  G.ScrollData(Old - NewOffset, 0);
  // Moved pixels beyond a column end that now shows stay stale.
  const TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  if (G.GetColWidths(DrawInfo.Horz.FirstGridCell) - NewOffset <
      G.GetClientWidth() - DrawInfo.Horz.FixedBoundary)
    G.InvalidateGrid();
  // The heading cells are drawn from the offset too.
  G.InvalidateRect(TKyGridRect{0, 0, 0, G.GetFixedRows()});
  G.Update();
  G.UpdateScrollPos();
}

// ---------------------------------------------------------------------------
// Moving the contents

void TKyCustomGrid::TopLeftMoved(const TKyGridCoord& OldTopLeft) {
  TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  int DX = 0, DY = 0;
  // Drawn from a top-left past the last cell (a size change took it), the
  // pixels show no layout that moving them could make right.
  if (OldTopLeft.X >= GetColCount() || OldTopLeft.Y >= GetRowCount() ||
      !ScrollAmount(DrawInfo.Horz, OldTopLeft.X, FTopLeft.X, DX) ||
      !ScrollAmount(DrawInfo.Vert, OldTopLeft.Y, FTopLeft.Y, DY)) {
    InvalidateGrid();
  } else if (DX != 0 || DY != 0) {
    ScrollDataInfo(DX, DY, DrawInfo);
    // Union blocks cut by the new top-left would show stale parts, and those
    // the old one cut were drawn from the cut on: moved, they show it.
    TKyCellsUnions* Unions = FHolder->GetCellsUnions();
    auto Cut = [](int Low, int High, int First) { return Low <= First && First <= High; };
    for (int I = 0; I < Unions->GetUnionsCount(); ++I) {
      TKyCellsUnion* Union = Unions->GetUnions(I);
      for (int J = 0; J < Union->GetGridUnionsCount(); ++J) {
        const TKyGridRect& R = Union->GetGridUnions(J)->GridRect();
        if ((DY != 0 && (Cut(R.Top, R.Bottom, FTopLeft.Y) || Cut(R.Top, R.Bottom, OldTopLeft.Y))) ||
            (DX != 0 && (Cut(R.Left, R.Right, FTopLeft.X) || Cut(R.Left, R.Right, OldTopLeft.X)))) {
          Union->Invalidate();
          break;
        }
      }
    }
  }
  // After the pixels moved: a single column's offset set here repaints.
  UpdateScrollPos();
  PlaceEditor();
  TopLeftChanged();
}

void TKyCustomGrid::ScrollData(int DX, int DY) {
  TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  ScrollDataInfo(DX, DY, DrawInfo);
}

void TKyCustomGrid::ScrollDataInfo(int DX, int DY, TKyGridDrawInfo& DrawInfo) {
  if (!HandleAllocated()) return;
  const win32::HWND Handle = GetWindowHandle();
  const bool RightToLeft = UseRightToLeftAlignment();
  const int Width = GetClientWidth();
  // The indicator of a sizing or a move stays where it is drawn.
  const bool Indicator = FIndicator->Shown;
  if (Indicator) TKyXorIndicator::Draw(*this);
  const kycore::TRunOnExit Redraw([&] {
    if (Indicator) TKyXorIndicator::Draw(*this);
  });
  auto Scroll = [&](TRect R, int ScrollX, int ScrollY) {
    if (RightToLeft) R = vcl::Rect(Width - R.Right, R.Top, Width - R.Left, R.Bottom);
    win32::ScrollWindowEx(Handle, ScrollX, ScrollY, &R, &R, nullptr, nullptr, win32::SW_INVALIDATE);
  };
  const TKyGridAxisDrawInfo& H = DrawInfo.Horz;
  const TKyGridAxisDrawInfo& V = DrawInfo.Vert;
  // Moving by more than the client area uncovers all of it; the limit keeps
  // the mirroring's negation and the window's offsets in range.
  DX = vcl::Max(-Width, vcl::Min(DX, Width));
  DY = vcl::Max(-GetClientHeight(), vcl::Min(DY, GetClientHeight()));
  if (RightToLeft) DX = -DX;
  if (DY == 0) {
    Scroll(vcl::Rect(H.FixedBoundary, 0, H.GridExtent, V.GridExtent), DX, 0);
  } else if (DX == 0) {
    Scroll(vcl::Rect(0, V.FixedBoundary, H.GridExtent, V.GridExtent), 0, DY);
  } else {
    Scroll(vcl::Rect(H.FixedBoundary, 0, H.GridExtent, V.FixedBoundary), DX, 0);
    Scroll(vcl::Rect(0, V.FixedBoundary, H.FixedBoundary, V.GridExtent), 0, DY);
    Scroll(vcl::Rect(H.FixedBoundary, V.FixedBoundary, H.GridExtent, V.GridExtent), DX, DY);
  }
}

// ---------------------------------------------------------------------------
// Scroll and size messages

void TKyGridMessages::WMHScroll(TKyCustomGrid& G, vcl::TMessage& Message) {
  const vcl::TWMScroll M(Message);
  G.ModifyScrollBar(win32::SB_HORZ, uint32_t(M.ScrollCode), uint32_t(M.Pos), true);
}

void TKyGridMessages::WMVScroll(TKyCustomGrid& G, vcl::TMessage& Message) {
  const vcl::TWMScroll M(Message);
  G.ModifyScrollBar(win32::SB_VERT, uint32_t(M.ScrollCode), uint32_t(M.Pos), true);
}

void TKyGridMessages::WMSize(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  G.UpdateScrollRange();
  if (G.UseRightToLeftAlignment()) G.Invalidate();
  G.PlaceEditor();
}

void TKyGridMessages::CMShowingChanged(TKyCustomGrid& G, vcl::TMessage& Message) {
  G.vcl::TCustomControl::Dispatch(Message);
  if (G.GetShowing()) G.UpdateScrollRange();
}

} // namespace KyGrids
