/*
 * Turns one column of the shown grid rows into figures and draws them with a bar chart on a panel.
 * SummarizeShownRows gathers row ids and lets SummarizeColumn read the fields; a summary reaches
 * the panel through SetSummary, while SetWaiting puts a reason in its place. Both request a
 * repaint, and Paint works from the stored state. SummaryLines supplies the figures and also their
 * number, from which FiguresBottom and ChartRect derive the chart's place, so layout and painting
 * must take the same steps.
 */
#include "summary_panel.h"

#include <algorithm>

#include "csv_text.h"
#include "edit_model.h"
#include "kyplatform/vcl/graphics.h"
#include "panel_face.h"

namespace kydemo {

namespace {

constexpr vcl::TColor Ink = KPanelInk;
constexpr vcl::TColor Faint = vcl::TColor(0x00707070);
constexpr vcl::TColor Bar = vcl::TColor(0x00C07830); // a steel blue
constexpr vcl::TColor Axis = vcl::TColor(0x00A0A0A0);
constexpr int Margin = 14, LineHeight = 19, TitleHeight = 26, LabelWidth = 120;
constexpr int ValueLabelWidth = 130, CountWidth = 80;

std::string Count(int64_t N) {
  return Grouped(N);
}

// Text cut to fit Width, with an ellipsis.
std::string Fitted(vcl::TCanvas* C, const std::string& Text, int Width) {
  // Text that fits comes back unchanged. When not even one character fits beside the ellipsis, the
  // loop ends on an empty string and the ellipsis alone is returned.
  if (C->TextWidth(Text) <= Width) return Text;
  std::string Cut = Text;
  while (!Cut.empty() && C->TextWidth(Cut + "\xE2\x80\xA6") > Width) {
    Cut.pop_back();
    while (!Cut.empty() && (static_cast<unsigned char>(Cut.back()) & 0xC0) == 0x80)
      Cut.pop_back();
    if (!Cut.empty() && (static_cast<unsigned char>(Cut.back()) & 0xC0) == 0xC0) Cut.pop_back();
  }
  return Cut + "\xE2\x80\xA6";
}

} // namespace

TColumnSummary SummarizeShownRows(const TCsvGrid& View, int FileCol) {
  KyGrids::TKyGrid* G = View.Grid();
  std::vector<TRowId> Rows;
  // The floor of 0 matters because a negative difference would become a huge size_t.
  Rows.reserve(size_t(std::max(0, G->GetRowCount() - View.FixedRows())));
  for (int Row = View.FixedRows(); Row < G->GetRowCount(); ++Row) {
    TRowId Id;
    if (View.RowIdOf(Row, Id)) Rows.push_back(Id);
  }
  // A row added in the viewer has only what was typed into it.
  const TEditModel* Edits = View.Edits();
  TColumnSummary S = SummarizeColumn(
      uint32_t(Rows.size()),
      [&](uint32_t I, std::string& Owned) -> std::string_view {
        // Fields of file records come from the view, with Owned as the buffer it may use. An added
        // row has no record in the file, so a cell nobody typed into counts as empty text.
        if (!Rows[I].IsAdded()) return View.FieldOf(Rows[I].Record(), FileCol, Owned);
        const std::string* Typed = Edits ? Edits->Field(Rows[I], FileCol) : nullptr;
        return Typed ? std::string_view(*Typed) : std::string_view();
      },
      View.ColumnType(FileCol));
  // Must follow the summary, which reads the fields as string views.
  View.Document()->ReleaseText();
  return S;
}

std::vector<TSummaryLine> SummaryLines(const TColumnSummary& S) {
  std::vector<TSummaryLine> L;
  L.push_back({"type", TypeName(S.Type)});
  L.push_back({"rows", Count(S.Rows)});
  L.push_back({"empty cells", Count(S.Empty)});
  L.push_back({"distinct values", Count(S.Distinct)});
  // Cells that could be read as the column's type: 100 rows with 10 empty and 5 unread leave 85.
  // At 0 the figures that need a value are left out.
  const int64_t Values = S.Rows - S.Empty - S.Unread;
  if (IsNumeric(S.Type) && Values > 0) {
    const bool Whole = S.Type == TColumnType::Integer;
    L.push_back({"min", FormatFigure(S.Min, Whole)});
    L.push_back({"max", FormatFigure(S.Max, Whole)});
    L.push_back({"mean", FormatFigure(S.Mean, false)});
    // An integer column can have a median between two values: 3 and 4 give 3.5, which differs from
    // its truncated 3 and is therefore not formatted as whole.
    L.push_back({"median", FormatFigure(S.Median, Whole && S.Median == int64_t(S.Median))});
    L.push_back({"standard deviation", FormatFigure(S.StdDev, false)});
  } else if (S.Type == TColumnType::Date && Values > 0) {
    L.push_back({"first", S.First});
    L.push_back({"last", S.Last});
  } else if (S.Type == TColumnType::Text && Values > 0) {
    L.push_back({"shortest", Count(S.Shortest) + (S.Shortest == 1 ? " character" : " characters")});
    L.push_back({"longest", Count(S.Longest) + (S.Longest == 1 ? " character" : " characters")});
    // Relies on the most frequent value standing first: if even that one occurs once, so do the
    // others.
    if (!S.Common.empty() && S.Common[0].Count == 1)
      L.push_back({"most common", "none: every value appears once"});
    else if (!S.Common.empty())
      L.push_back({"most common", S.Common[0].Value + " (" + Count(S.Common[0].Count) + ")"});
  }
  if (S.Unread > 0) L.push_back({IsNumeric(S.Type) ? "not numbers" : "not dates", Count(S.Unread)});
  return L;
}

TSummaryPanel::TSummaryPanel(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) {
  SetVisible(false);
}

void TSummaryPanel::SetSummary(const std::string& Column, TColumnSummary Summary, int64_t Total) {
  FColumn = Column;
  // Paint shows the waiting text for as long as it is not empty, so without this the new figures
  // would stay unseen.
  FWaiting.clear();
  FSummary = std::move(Summary);
  FTotal = Total;
  Invalidate();
}

void TSummaryPanel::SetWaiting(const std::string& Column, const std::string& Why) {
  FColumn = Column;
  // Why must not be empty, or Waiting() turns false and Paint draws the emptied summary.
  FWaiting = Why;
  FSummary = TColumnSummary();
  Invalidate();
}

int TSummaryPanel::FiguresBottom() const {
  // Follows the steps of Paint: title, one line a figure, then the note. Nine figures give 14 + 26
  // + 9 * 19 + 19 = 230, so the chart's heading stands at 230 and its bars start at 249.
  return Margin + TitleHeight + int(SummaryLines(FSummary).size()) * LineHeight + LineHeight;
}

vcl::TRect TSummaryPanel::ChartRect() const {
  const int Top = FiguresBottom() + LineHeight;
  // Bars taller than this say no more and push nothing else away.
  constexpr int MostHeight = 300;
  const int Bottom = std::min(GetClientHeight() - Margin - LineHeight, Top + MostHeight);
  // In a low window Bottom can lie above Top; the maximum then gives height 0, and Paint leaves
  // the chart out.
  return vcl::TRect{Margin, Top, GetClientWidth() - Margin, std::max(Top, Bottom)};
}

void TSummaryPanel::Paint() {
  vcl::TCanvas* C = GetCanvas();
  const int W = GetClientWidth(), H = GetClientHeight();
  PaintPanelFace(C, W, H);
  C->TextOut(Margin, Margin, Fitted(C, "Summary of " + FColumn, W - 2 * Margin));
  C->GetFont()->SetStyle(vcl::TFontStyles());
  int Y = Margin + TitleHeight;
  if (!FWaiting.empty()) {
    C->TextOut(Margin, Y, FWaiting);
    return;
  }
  // Moves Y past the last figure, where the note goes.
  PaintFigures(C, Y);
  C->GetFont()->SetColor(Faint);
  const bool Filtered = FSummary.Rows < FTotal;
  C->TextOut(Margin, Y,
             std::string(Filtered ? "over the " + Count(FSummary.Rows) + " rows shown of " +
                                        Count(FTotal) + "; "
                                  : "") +
                 "every count exact; Esc closes");
  Y += 2 * LineHeight;
  const vcl::TRect Chart = ChartRect();
  // Under 38 pixels there is no room for bars, so the heading is dropped with them.
  if (FSummary.Bars.empty() || Chart.Height() < 2 * LineHeight) return;
  C->GetFont()->SetColor(Ink);
  C->GetFont()->SetStyle(vcl::TFontStyles() + vcl::fsBold);
  C->TextOut(Margin, Chart.Top - LineHeight,
             FSummary.Type == TColumnType::Text ? "Most common values" : "Histogram");
  C->GetFont()->SetStyle(vcl::TFontStyles());
  if (FSummary.Type == TColumnType::Text)
    PaintValueBars(C, Chart);
  else
    PaintColumns(C, Chart);
}

void TSummaryPanel::PaintFigures(vcl::TCanvas* C, int& Y) {
  for (const TSummaryLine& L : SummaryLines(FSummary)) {
    C->GetFont()->SetColor(Faint);
    C->TextOut(Margin, Y, L.Label);
    C->GetFont()->SetColor(Ink);
    C->TextOut(Margin + LabelWidth + 20, Y,
               Fitted(C, L.Value, GetClientWidth() - 2 * Margin - LabelWidth - 20));
    Y += LineHeight;
  }
}

// Upright bars side by side over the value range, the range's ends and
// the tallest count written beside them.
void TSummaryPanel::PaintColumns(vcl::TCanvas* C, const vcl::TRect& Area) {
  const int N = int(FSummary.Bars.size());
  // The axis starts to the right of the tallest count's text, so a longer number makes the bars
  // narrower.
  const int Left = Area.Left + C->TextWidth(Count(FSummary.Tallest)) + 8, Right = Area.Right;
  const int Bottom = Area.Bottom - LineHeight, Top = Area.Top + 4;
  // PaintPanelFace left the brush clear, and text needs it clear again after the bars.
  C->GetBrush()->SetStyle(vcl::bsSolid);
  C->GetBrush()->SetColor(Axis);
  C->FillRect(vcl::TRect{Left, Bottom, Right, Bottom + 1});
  C->FillRect(vcl::TRect{Left - 1, Top, Left, Bottom + 1});
  C->GetBrush()->SetColor(Bar);
  const int Span = Right - Left;
  for (int I = 0; I < N; ++I) {
    const THistogramBar& B = FSummary.Bars[size_t(I)];
    // Leaves a gap for an empty range and keeps a zero Tallest out of the division below.
    if (B.Count == 0 || FSummary.Tallest == 0) continue;
    // Multiplying before dividing keeps rounding from adding up across bars. With Span 400 and 4
    // bars, bar 1 runs from Left + 101 to Left + 199, a pixel short of its share on each side.
    const int X0 = Left + Span * I / N + 1, X1 = Left + Span * (I + 1) / N - 1;
    // At least one pixel, so a count of 1 beside a tallest of 1,000,000 still shows.
    const int Height = std::max<int>(1, int((Bottom - Top) * B.Count / FSummary.Tallest));
    C->FillRect(vcl::TRect{X0, Bottom - Height, std::max(X0 + 1, X1), Bottom});
  }
  C->GetBrush()->SetStyle(vcl::bsClear);
  C->GetFont()->SetColor(Faint);
  C->TextOut(Area.Left, Top, Count(FSummary.Tallest));
  C->TextOut(Area.Left, Bottom - LineHeight + 4, "0");
  const std::string First = FSummary.Bars.front().Label;
  // A date keeps its first ten characters, as in "2026-12-28"; a number is formatted like the max
  // figure above.
  const std::string Last = FSummary.Type == TColumnType::Date
                               ? FSummary.Last.substr(0, 10)
                               : FormatFigure(FSummary.Max, FSummary.Type == TColumnType::Integer);
  C->TextOut(Left, Bottom + 3, First);
  C->TextOut(Right - C->TextWidth(Last), Bottom + 3, Last);
}

// One bar a value, longest first, the value before it and its count after.
void TSummaryPanel::PaintValueBars(vcl::TCanvas* C, const vcl::TRect& Area) {
  const int N = int(FSummary.Bars.size());
  // Rows shrink when there are many: 300 pixels give 20 bars 15 each, while 5 bars stop at 22. The
  // floor of 1 avoids dividing by zero.
  const int Row = std::min(LineHeight + 3, Area.Height() / std::max(N, 1));
  const int BarLeft = Area.Left + ValueLabelWidth + 8, BarRight = Area.Right - CountWidth;
  for (int I = 0; I < N; ++I) {
    const THistogramBar& B = FSummary.Bars[size_t(I)];
    const int Y = Area.Top + I * Row;
    C->GetBrush()->SetStyle(vcl::bsClear);
    C->GetFont()->SetColor(Ink);
    C->TextOut(Area.Left, Y + 1, Fitted(C, DisplayText(B.Label, 200), ValueLabelWidth));
    // Scaled to the tallest count: with 200 pixels to fill, 50 of 100 gives 100. BarRight stops
    // CountWidth short of the edge, which leaves room for the count after the longest bar.
    const int Length = std::max<int>(
        1, int(int64_t(BarRight - BarLeft) * B.Count / std::max<int64_t>(1, FSummary.Tallest)));
    C->GetBrush()->SetStyle(vcl::bsSolid);
    C->GetBrush()->SetColor(Bar);
    C->FillRect(vcl::TRect{BarLeft, Y + 3, BarLeft + Length, Y + Row - 3});
    C->GetBrush()->SetStyle(vcl::bsClear);
    C->GetFont()->SetColor(Faint);
    C->TextOut(BarLeft + Length + 6, Y + 1, Count(B.Count));
  }
}

} // namespace kydemo
