// Sizing a column or row by dragging its line in the headings: the XOR line
// that follows the mouse, the new extent on release, and the split cursors
// over the places where a drag may start.

#include "interaction/line_canvas.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

void TKyCustomGrid::DrawSizingLine(const TKyGridDrawInfo& DrawInfo) {
  if (!HandleAllocated()) return;
  vcl::TPoint From, To;
  if (FGridState == kygsRowSizing) {
    const TKyGridAxisDrawInfo& H = DrawInfo.Horz;
    if (UseRightToLeftAlignment()) {
      From = vcl::Point(H.GridExtent, FSizingPos);
      To = vcl::Point(H.GridExtent - H.GridBoundary, FSizingPos);
    } else {
      From = vcl::Point(0, FSizingPos);
      To = vcl::Point(H.GridBoundary, FSizingPos);
    }
  } else {
    From = vcl::Point(FSizingPos, 0);
    To = vcl::Point(FSizingPos, DrawInfo.Vert.GridBoundary);
  }
  ToggleIndicator(From, To, 1, GetCanvas()->GetPen()->GetColor());
}

void TKyCustomGrid::ToggleIndicator(vcl::TPoint From, vcl::TPoint To, int Width,
                                    vcl::TColor Color) {
  if (!FIndicator.Shown) {
    const vcl::TBrush* Brush = GetCanvas()->GetBrush();
    FIndicator =
        TXorLine{false, From, To, Width, vcl::psDot, Color, Brush->GetStyle(), Brush->GetColor()};
  }
  XorIndicator();
  FIndicator.Shown = !FIndicator.Shown;
}

void TKyCustomGrid::XorIndicator() {
  if (!HandleAllocated()) return;
  vcl::TCanvas* Canvas = GetCanvas();
  TLineCanvas Scope(Canvas, GetWindowHandle());
  vcl::TPen* Pen = Canvas->GetPen();
  Pen->SetColor(FIndicator.Color);
  Pen->SetStyle(FIndicator.Style);
  Pen->SetMode(vcl::pmXor);
  Pen->SetWidth(FIndicator.Width);
  Canvas->GetBrush()->SetStyle(FIndicator.BrushStyle);
  Canvas->GetBrush()->SetColor(FIndicator.BrushColor);
  Canvas->MoveTo(FIndicator.From.X, FIndicator.From.Y);
  Canvas->LineTo(FIndicator.To.X, FIndicator.To.Y);
}

void TKyCustomGrid::FollowSizing(int X, int Y) {
  const TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  DrawSizingLine(DrawInfo);
  Update();
  if (FGridState == kygsRowSizing) FSizingPos = Y + FSizingOfs;
  // The line is kept in mirrored client coordinates in a right-to-left grid,
  // the offset in unmirrored ones.
  else if (UseRightToLeftAlignment())
    FSizingPos = X - FSizingOfs;
  else
    FSizingPos = X + FSizingOfs;
  DrawSizingLine(DrawInfo);
}

void TKyCustomGrid::EndSizing() {
  const TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  DrawSizingLine(DrawInfo);
  const bool Cols = FGridState == kygsColSizing;
  // Without its line the sizing is over; a change the handlers of the new
  // extent make finds nothing left to cancel.
  FGridState = kygsNormal;
  if (Cols && UseRightToLeftAlignment()) FSizingPos = GetClientWidth() - FSizingPos;
  const TKyGridAxisDrawInfo& Axis = Cols ? DrawInfo.Horz : DrawInfo.Vert;
  int Start = Axis.FixedBoundary;
  for (int I = Axis.FirstGridCell; I < FSizingIndex; ++I)
    Start += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
  const int NewExtent = FSizingPos - Start;
  if (NewExtent <= 1) return;
  if (Cols)
    SetColWidths(FSizingIndex, NewExtent);
  else
    SetRowHeights(FSizingIndex, NewExtent);
  UpdateDesigner();
}

bool TKyCustomGrid::Sizing(int X, int Y) {
  if (FGridState != kygsNormal) return true;
  TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  TKyGridState State = kygsNormal;
  int Index = 0, Pos = 0, Ofs = 0;
  CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
  return State != kygsNormal;
}

void TKyCustomGrid::WMSetCursor(vcl::TMessage& Message) {
  TKyGridState State = kygsNormal;
  if (vcl::TWMSetCursor(Message).HitTest == win32::HTCLIENT) {
    State = FGridState;
    if (State == kygsNormal) {
      TKyGridDrawInfo DrawInfo = CalcDrawInfo();
      int Index = 0, Pos = 0, Ofs = 0;
      CalcSizingState(FHitTest.X, FHitTest.Y, State, Index, Pos, Ofs, DrawInfo);
    }
  }
  if (State != kygsRowSizing && State != kygsColSizing) {
    vcl::TCustomControl::Dispatch(Message);
    return;
  }
  win32::SetCursor(vcl::Screen->GetCursors(State == kygsRowSizing ? vcl::crVSplit : vcl::crHSplit));
  Message.Result = 1;
}

} // namespace KyGrids
