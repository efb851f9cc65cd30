// Sizing a column or row by dragging its line in the headings: the XOR line
// that follows the mouse, the new extent on release, and the split cursors
// over the places where a drag may start.

#include "grid/message_handlers.h"
#include "grid/xor_indicator.h"
#include "interaction/line_canvas.h"
#include "interaction/mouse_steps.h"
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
  TKyXorIndicator::Toggle(*this, From, To, 1, GetCanvas()->GetPen()->GetColor());
}

void TKyXorIndicator::Toggle(TKyCustomGrid& G, vcl::TPoint From, vcl::TPoint To, int Width,
                             vcl::TColor Color) {
  TKyXorIndicator& I = *G.FIndicator;
  if (!I.Shown) {
    const vcl::TBrush* Brush = G.GetCanvas()->GetBrush();
    I.From = From;
    I.To = To;
    I.Width = Width;
    I.Style = vcl::psDot;
    I.Color = Color;
    I.BrushStyle = Brush->GetStyle();
    I.BrushColor = Brush->GetColor();
  }
  Draw(G);
  I.Shown = !I.Shown;
}

void TKyXorIndicator::Draw(TKyCustomGrid& G) {
  if (!G.HandleAllocated()) return;
  const TKyXorIndicator& I = *G.FIndicator;
  vcl::TCanvas* Canvas = G.GetCanvas();
  TLineCanvas Scope(Canvas, G.GetWindowHandle());
  vcl::TPen* Pen = Canvas->GetPen();
  Pen->SetColor(I.Color);
  Pen->SetStyle(I.Style);
  Pen->SetMode(vcl::pmXor);
  Pen->SetWidth(I.Width);
  // A colour makes the brush solid: the style comes after it.
  Canvas->GetBrush()->SetColor(I.BrushColor);
  Canvas->GetBrush()->SetStyle(I.BrushStyle);
  Canvas->MoveTo(I.From.X, I.From.Y);
  Canvas->LineTo(I.To.X, I.To.Y);
}

void TKyGridMouseSteps::FollowSizing(TKyCustomGrid& G, int X, int Y) {
  const TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  G.DrawSizingLine(DrawInfo);
  G.Update();
  if (G.FGridState == kygsRowSizing) G.FSizingPos = Y + G.FSizingOfs;
  // The line is kept in mirrored client coordinates in a right-to-left grid,
  // the offset in unmirrored ones.
  else if (G.UseRightToLeftAlignment())
    G.FSizingPos = X - G.FSizingOfs;
  else
    G.FSizingPos = X + G.FSizingOfs;
  G.DrawSizingLine(DrawInfo);
}

void TKyGridMouseSteps::EndSizing(TKyCustomGrid& G) {
  const TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
  G.DrawSizingLine(DrawInfo);
  const bool Cols = G.FGridState == kygsColSizing;
  // Without its line the sizing is over; a change the handlers of the new
  // extent make finds nothing left to cancel.
  G.FGridState = kygsNormal;
  if (Cols && G.UseRightToLeftAlignment()) G.FSizingPos = G.GetClientWidth() - G.FSizingPos;
  const TKyGridAxisDrawInfo& Axis = Cols ? DrawInfo.Horz : DrawInfo.Vert;
  int Start = Axis.FixedBoundary;
  for (int I = Axis.FirstGridCell; I < G.FSizingIndex; ++I)
    Start += Axis.GetExtent(I) + Axis.EffectiveLineWidth;
  const int NewExtent = G.FSizingPos - Start;
  if (NewExtent <= 1) return;
  if (Cols)
    G.SetColWidths(G.FSizingIndex, NewExtent);
  else
    G.SetRowHeights(G.FSizingIndex, NewExtent);
  G.UpdateDesigner();
}

bool TKyCustomGrid::Sizing(int X, int Y) {
  if (FGridState != kygsNormal) return true;
  TKyGridDrawInfo DrawInfo = CalcDrawInfo();
  TKyGridState State = kygsNormal;
  int Index = 0, Pos = 0, Ofs = 0;
  CalcSizingState(X, Y, State, Index, Pos, Ofs, DrawInfo);
  return State != kygsNormal;
}

void TKyGridMessages::WMSetCursor(TKyCustomGrid& G, vcl::TMessage& Message) {
  TKyGridState State = kygsNormal;
  if (vcl::TWMSetCursor(Message).HitTest == win32::HTCLIENT) {
    State = G.FGridState;
    if (State == kygsNormal) {
      TKyGridDrawInfo DrawInfo = G.CalcDrawInfo();
      int Index = 0, Pos = 0, Ofs = 0;
      G.CalcSizingState(G.FHitTest.X, G.FHitTest.Y, State, Index, Pos, Ofs, DrawInfo);
    }
  }
  if (State != kygsRowSizing && State != kygsColSizing) {
    G.vcl::TCustomControl::Dispatch(Message);
    return;
  }
  win32::SetCursor(vcl::Screen->GetCursors(State == kygsRowSizing ? vcl::crVSplit : vcl::crHSplit));
  Message.Result = 1;
}

} // namespace KyGrids
