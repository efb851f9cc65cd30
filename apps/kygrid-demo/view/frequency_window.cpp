/*
 * Counts how often each distinct value, or combination of values, occurs in the given columns and
 * shows the counts as a sortable grid with a footer line. The constructor counts once, then
 * builds, fills and places the grid; after that FCounts keeps its order and sorting moves only
 * grid rows. A row's Data leads to an entry of FCounts, the entry's Record to an entry of FRows,
 * and FColumns reads the text from there when a cell is drawn. Heading clicks lead to SortBy,
 * while Enter and double clicks lead to Choose, which hands the texts to the handler and ends in
 * CloseWindow.
 */
#include "frequency_window.h"

#include <algorithm>
#include <cstdio>

#include "csv_text.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/windows.h"
#include "sort_keys.h"

namespace kydemo {

using namespace KyGrids;

namespace {

constexpr const char* ArrowUp = " \xE2\x96\xB2";   // U+25B2
constexpr const char* ArrowDown = " \xE2\x96\xBC"; // U+25BC
constexpr const char* EmptyValue = "(empty)";
// Applies to drawn cells alone: Chosen passes the values on in full length.
constexpr size_t DisplayLimit = 200;
constexpr int RowHeight = 22, TextInset = 4, BarInset = 4;
constexpr int NumberWidth = 64, ValueWidth = 200, CountWidth = 90, PercentWidth = 280;
// The percentage stands at the right of its cell, the bar left of it.
constexpr int PercentRoom = 56;
constexpr int FooterHeight = 24, Margin = 40;
constexpr vcl::TColor BarColor = vcl::TColor(0x00C07830);
constexpr vcl::TColor FooterFace = vcl::TColor(0x00EFEBE7);
constexpr vcl::TColor Ink = vcl::TColor(0x00202020);

// The 1 added keeps the first value apart from a null Data: value 0 is stored as 1, and ValueOf
// turns null into -1.
void* IndexData(size_t Index) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(Index + 1));
}

} // namespace

// The line under the table: what was counted and what the keys do.
class TFrequencyFooter : public vcl::TCustomControl {
public:
  using vcl::TCustomControl::TCustomControl;
  void SetText(std::string Text) {
    FText = std::move(Text);
    Invalidate();
  }

protected:
  void Paint() override {
    vcl::TCanvas* C = GetCanvas();
    C->GetBrush()->SetColor(FooterFace);
    C->FillRect(vcl::TRect{0, 0, GetClientWidth(), GetClientHeight()});
    C->GetFont()->SetColor(Ink);
    // Without this the text would paint its own background over FooterFace.
    win32::SetBkMode(C->GetHandle(), win32::TRANSPARENT);
    vcl::TRect R{6, 0, GetClientWidth() - 6, GetClientHeight()};
    // DT_NOPREFIX draws an ampersand in a column name as it stands instead of underlining the next
    // letter; a line wider than the footer ends in an ellipsis.
    win32::DrawTextA(C->GetHandle(), FText.c_str(), -1, &R,
                     win32::DT_SINGLELINE | win32::DT_VCENTER | win32::DT_END_ELLIPSIS |
                         win32::DT_NOPREFIX);
  }

private:
  std::string FText;
};

// FCounted is taken from FRows because Rows has been moved from by then; this works as FRows is
// declared before FCounted. FView is kept as a reference and read at each drawing, so the view
// must outlive the window.
TFrequencyWindow::TFrequencyWindow(vcl::TCustomForm* Over, TCsvGrid& View,
                                   std::vector<int> FileCols, std::vector<TRowId> Rows)
    : vcl::TForm(Over), FView(View), FFileCols(std::move(FileCols)), FRows(std::move(Rows)),
      FCounted(uint32_t(FRows.size())), FGrid(new TKyGrid(this)),
      FFooter(new TFrequencyFooter(this)) {
  // Each reader takes an index into FRows, not a record number. The returned view may point into
  // Owned or into the edit model's string, so it must be used or copied before either changes.
  for (int F : FFileCols)
    FColumns.push_back([this, F](uint32_t I, std::string& Owned) -> std::string_view {
      const TRowId Id = FRows[I];
      if (!Id.IsAdded()) return FView.FieldOf(Id.Record(), F, Owned);
      // A row added in the viewer has only what was typed into it.
      const std::string* Typed = FView.Edits() ? FView.Edits()->Field(Id, F) : nullptr;
      return Typed ? std::string_view(*Typed) : std::string_view();
    });
  // Counting runs over 0, 1, 2 and so on rather than over record numbers, so that added rows,
  // which have no record in the file, can be counted as well.
  std::vector<uint32_t> Items(FRows.size());
  for (uint32_t I = 0; I < Items.size(); ++I)
    Items[I] = I;
  FCounts = CountValues(Items, FColumns);
  // This relies on CountValues putting the most common value first: counts of 50, 30 and 20 give
  // 50, the full bar length in DrawBar. With nothing counted it is 0, which DrawBar tests before
  // dividing.
  FMostCommon = FCounts.empty() ? 0 : FCounts.front().Count;
  std::string Names;
  for (int F : FFileCols)
    Names += (Names.empty() ? "" : ", ") + FView.ShownName(F);
  SetCaption("frequency of " + Names + " - kygrid-demo");
  SetPopupParent(Over);
  FGrid->SetParent(this);
  FFooter->SetParent(this);
  SetUpGrid();
  FillGrid();
  // Must follow FillGrid, since the window's width is summed from the column widths set there.
  PlaceOver(Over);
  const std::string Values = Grouped(int64_t(FCounts.size()));
  FFooter->SetText(Values + (FCounts.size() == 1 ? " value of " : " values of ") + Names + " in " +
                   Grouped(FCounted) + (FCounted == 1 ? " row" : " rows") +
                   " | Enter: filter to the value (to the marked ones) | Esc: close");
}

TFrequencyWindow::~TFrequencyWindow() {
  // The grid's events point into this window, which is half gone already.
  FGrid->SetOnDrawCellText(nullptr);
  FGrid->SetOnDrawCellField(nullptr);
}

void TFrequencyWindow::SetUpGrid() {
  TKyGridOptions O = FGrid->GetOptions();
  O = O + kygoRowsMarking + kygoSupportFixedButtons + kygoColSizing + kygoZebraRows +
      kygoThumbTracking;
  FGrid->SetOptions(O);
  FGrid->SetDefaultRowHeight(RowHeight);
  FGrid->SetFullScrollRange(true);
  // Cell texts are not stored in the grid; each one is made here when its cell is drawn.
  FGrid->SetOnDrawCellText([this](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                                  vcl::TRect& Rect, std::string& Text, bool&, TAlignment& Hor,
                                  TKyVertAlignment&) { DrawText(ACol, ARow, Rect, Text, Hor); });
  FGrid->SetOnDrawCellField([this](vcl::TObject*, TKyCell*, int ACol, int ARow, TKyGridDrawStates,
                                   const vcl::TRect& Rect,
                                   bool& CustomDraw) { DrawBar(ACol, ARow, Rect, CustomDraw); });
  FGrid->SetOnKeyDown(
      [this](vcl::TObject*, vcl::Word& Key, vcl::TShiftState) { GridKeyDown(Key); });
  FGrid->SetOnDblClick([this](vcl::TObject*) { Choose(); });
  FGrid->SetOnFixedCellClick(
      [this](vcl::TObject*, TKyCell*, int ACol, int ARow) { FixedCellClick(ACol, ARow); });
}

void TFrequencyWindow::FillGrid() {
  TKyCellsHolder* H = FGrid->GetHolder();
  // With two counted columns CountColumn() is 3 and there are five grid columns: 0 the number, 1
  // and 2 the values, 3 the count, 4 the percentage.
  const int Columns = CountColumn() + 2;
  // A table without values keeps one hidden row: the grid then has no
  // current cell.
  const int Rows = 1 + std::max<int>(1, int(FCounts.size()));
  H->ChangeSize(Columns, Rows);
  H->SetFixedCols(1);
  H->SetFixedRows(1);
  for (size_t V = 0; V < FCounts.size(); ++V)
    H->GetRows(1 + int(V))->Data = IndexData(V);
  if (FCounts.empty()) H->GetRows(1)->SetVisible(false);
  H->SetColWidths(0, NumberWidth);
  for (int C = 1; C < CountColumn(); ++C)
    H->SetColWidths(C, ValueWidth);
  H->SetColWidths(CountColumn(), CountWidth);
  H->SetColWidths(CountColumn() + 1, PercentWidth);
  // The rows were just laid out in the order of FCounts, so the sort state is only recorded and no
  // sort is run.
  FSortCol = CountColumn();
  FSortDescending = true;
  FGrid->Initialize();
}

void TFrequencyWindow::PlaceOver(vcl::TCustomForm* Over) {
  int Width = 0;
  for (int C = 0; C < FGrid->GetHolder()->GetColCount(); ++C)
    Width += FGrid->GetHolder()->GetCols(C)->GetSize() + 1;
  Width += win32::GetSystemMetrics(win32::SM_CXVSCROLL) + 4;
  const int OverW = Over ? Over->GetWidth() : 1100, OverH = Over ? Over->GetHeight() : 700;
  // The inner max keeps the upper limit from falling below 320, as std::clamp is undefined when
  // its limits cross. Over a window 1000 wide the limit is 920; over one 350 wide it is 320, not
  // 270. The height below is limited in the same way.
  Width = std::clamp(Width, 320, std::max(320, OverW - 2 * Margin));
  // Few values make a short window; many fill the viewer but its margins.
  const int Rows = 1 + std::max<int>(1, int(FCounts.size()));
  const int Needed =
      Rows * (RowHeight + 1) + FooterHeight + win32::GetSystemMetrics(win32::SM_CYHSCROLL) + 4;
  const int Height = std::clamp(Needed, 160, std::max(160, OverH - 2 * Margin));
  const int Left = Over ? Over->GetLeft() + (OverW - Width) / 2 : 0;
  const int Top = Over ? Over->GetTop() + Margin : 0;
  SetBounds(Left, Top, Width, Height);
  PlaceControls(GetClientWidth(), GetClientHeight());
}

// The footer keeps its height and the grid gets the rest. In a window lower than the footer the
// grid shrinks to 0 instead of getting a negative height.
void TFrequencyWindow::PlaceControls(int Width, int Height) {
  const int GridHeight = std::max(0, Height - FooterHeight);
  FGrid->SetBounds(0, 0, Width, GridHeight);
  FFooter->SetBounds(0, GridHeight, Width, FooterHeight);
}

// Sorting changes which row shows a value but not the value's index, so row numbers must pass
// through here before they are used on FCounts. Rows out of range, the heading and the hidden row
// of an empty table give -1.
int TFrequencyWindow::ValueOf(int ARow) const {
  if (ARow < 1 || ARow >= FGrid->GetRowCount()) return -1;
  return int(reinterpret_cast<intptr_t>(FGrid->GetRows(ARow)->Data)) - 1;
}

// Row is an index into FRows. The placeholder for an empty value is for display only; Chosen
// returns the empty text itself.
std::string TFrequencyWindow::ValueText(int FileColIndex, uint32_t Row) const {
  std::string Owned;
  const std::string_view Value = FColumns[size_t(FileColIndex)](Row, Owned);
  return Value.empty() ? EmptyValue : DisplayText(Value, DisplayLimit);
}

std::string TFrequencyWindow::HeadingText(int ACol) const {
  if (ACol == 0) return "#";
  if (ACol < CountColumn()) return FView.ShownName(FFileCols[size_t(ACol - 1)]);
  if (ACol == CountColumn()) return "count";
  if (ACol == CountColumn() + 1) return "percent";
  return "";
}

std::string TFrequencyWindow::CellText(int ACol, int ARow) const {
  if (ARow == 0) return HeadingText(ACol);
  const int V = ValueOf(ARow);
  if (V < 0) return {};
  const TDistinctValue& Count = FCounts[size_t(V)];
  // The number is the row's place, not the value's index, so the column reads 1, 2, 3 from the top
  // after any sort.
  if (ACol == 0) return std::to_string(ARow);
  if (ACol < CountColumn()) return ValueText(ACol - 1, Count.Record);
  if (ACol == CountColumn()) return Grouped(Count.Count);
  if (ACol == CountColumn() + 1) {
    char Buffer[32];
    // One row of three gives "33.3%". The max keeps the divisor from being 0.
    std::snprintf(Buffer, sizeof Buffer, "%.1f%%", 100.0 * Count.Count / std::max(1u, FCounted));
    return Buffer;
  }
  return {};
}

// Rect, Text and Hor are the grid's own variables, changed in place. A value column that is not
// numeric keeps the alignment the grid passed in.
void TFrequencyWindow::DrawText(int ACol, int ARow, vcl::TRect& Rect, std::string& Text,
                                TAlignment& Hor) const {
  Rect.Left += TextInset;
  Rect.Right -= TextInset;
  Text = CellText(ACol, ARow);
  if (ARow == 0) {
    // The arrow is added here and not in CellText, so callers of CellText get the plain heading.
    if (ACol == FSortCol) Text += FSortDescending ? ArrowDown : ArrowUp;
    Hor = taCenter;
  } else if (ACol == 0 || ACol >= CountColumn()) {
    Hor = taRightJustify;
  } else if (IsNumeric(FView.ColumnType(FFileCols[size_t(ACol - 1)]))) {
    Hor = taRightJustify;
  }
}

void TFrequencyWindow::DrawBar(int ACol, int ARow, const vcl::TRect& Rect, bool& CustomDraw) {
  const int V = ValueOf(ARow);
  if (ACol != CountColumn() + 1 || V < 0 || FMostCommon == 0) return;
  // The cell's own colours first, then the bar over them, as long as the
  // most common value's bar is the room the percentage leaves.
  vcl::TCanvas* C = FGrid->GetCanvas();
  C->FillRect(Rect);
  const int Room = std::max(0, Rect.Width() - 2 * BarInset - PercentRoom);
  // The product is formed in 64 bits because room times count can pass the range of int. In a cell
  // 280 wide the room is 280 - 8 - 56 = 216, so a count of 25 against a most common 100 gives a
  // bar of 54.
  const int Length = int(int64_t(Room) * FCounts[size_t(V)].Count / FMostCommon);
  const vcl::TColor Was = C->GetBrush()->GetColor();
  C->GetBrush()->SetColor(BarColor);
  // At least one pixel is drawn, so that a rare value whose length rounds down to 0 still shows a
  // bar.
  C->FillRect(vcl::TRect{Rect.Left + BarInset, Rect.Top + BarInset,
                         Rect.Left + BarInset + std::max(1, Length), Rect.Bottom - BarInset});
  C->GetBrush()->SetColor(Was);
  CustomDraw = true;
}

// Builds one key per value, carries the keys over to the rows that show the values, then has the
// holder reorder its rows. FCounts is not touched, so value indices stay valid.
void TFrequencyWindow::SortBy(int ACol, bool Descending) {
  if (ACol < 1 || ACol >= FGrid->GetColCount()) return;
  const uint32_t N = uint32_t(FCounts.size());
  // Keys of values, by value index; a count sort breaks ties by the order
  // the values had when counted.
  std::vector<uint64_t> ValueKeys(N);
  if (ACol < CountColumn()) {
    const int F = FFileCols[size_t(ACol - 1)];
    const TValueFn& Text = FColumns[size_t(ACol - 1)];
    // Ranks value indices, not records; the lambda goes from the value to the record that stands
    // for it. The direction is already worked into the ranks.
    const std::vector<uint32_t> Rank = RankRecords(
        N, [&](uint32_t Value, std::string& Owned) { return Text(FCounts[Value].Record, Owned); },
        FView.ColumnType(F), Descending);
    for (uint32_t V = 0; V < N; ++V)
      ValueKeys[V] = Rank[V];
  } else {
    for (uint32_t V = 0; V < N; ++V) {
      const uint64_t Count = FCounts[V].Count;
      // The count fills the upper 32 bits and the value's index the lower. For a descending sort
      // only the count is inverted: 5 becomes 0xFFFFFFFA and 3 becomes 0xFFFFFFFC, so 5 comes
      // first, while equal counts keep their counted order in both directions. The percent column
      // shares these keys, as its order is that of the counts.
      ValueKeys[V] = ((Descending ? ~Count & 0xFFFFFFFFu : Count) << 32) | V;
    }
  }
  TKyCellsHolder* H = FGrid->GetHolder();
  std::vector<uint64_t> Keys(size_t(H->GetRowCount()), 0);
  // An earlier sort may have moved the rows, so each row finds its key through Data rather than by
  // position. Rows without a value, such as the heading, keep key 0.
  for (int R = 0; R < H->GetRowCount(); ++R) {
    const intptr_t Data = reinterpret_cast<intptr_t>(H->GetRows(R)->Data);
    if (Data > 0) Keys[size_t(R)] = ValueKeys[size_t(Data - 1)];
  }
  // The same call serves both directions, because the keys already hold the direction.
  H->Sort(Keys, true);
  FSortCol = ACol;
  FSortDescending = Descending;
  FGrid->HandleNeeded();
  FGrid->ClampInView(FGrid->GetCurrent());
  FGrid->InvalidateGrid();
}

std::vector<std::vector<std::string>> TFrequencyWindow::Chosen() const {
  std::vector<uint32_t> Records;
  TKyCellsHolder* H = FGrid->GetHolder();
  // Marked values are gathered from top to bottom, in the order the grid shows now.
  for (int R = 1; R < H->GetRowCount(); ++R) {
    TKyCellsVector* Row = H->GetRows(R);
    const intptr_t Data = reinterpret_cast<intptr_t>(Row->Data);
    if (Row->GetMarked() && Data > 0) Records.push_back(FCounts[size_t(Data - 1)].Record);
  }
  if (Records.empty())
    if (const int V = ValueOf(FGrid->GetCurrent().Y); V >= 0)
      Records.push_back(FCounts[size_t(V)].Record);
  std::vector<std::vector<std::string>> Values;
  std::string Owned;
  for (uint32_t R : Records) {
    Values.emplace_back();
    // Each text is copied into a string at once, because the next call may overwrite Owned.
    for (const TValueFn& Text : FColumns)
      Values.back().emplace_back(Text(R, Owned));
  }
  return Values;
}

// Does nothing, and leaves the window open, when no value is chosen or no handler is set.
void TFrequencyWindow::Choose() {
  const std::vector<std::vector<std::string>> Values = Chosen();
  if (Values.empty() || !FOnChoose) return;
  // Hidden first: the viewer takes the focus back as it filters.
  Hide();
  // A refusal brings the window back with its marks as they were, so another choice can be made.
  if (!FOnChoose(Values)) {
    Show();
    FocusControl(FGrid);
    FFooter->SetText("several values of several columns cannot be filtered to at once: choose one");
    return;
  }
  CloseWindow();
}

// FClosing lets FOnClosed run once at most, however many ways of closing meet. The window is only
// hidden here, and no member is touched after the handler is called.
void TFrequencyWindow::CloseWindow() {
  if (FClosing) return;
  FClosing = true;
  Hide();
  if (FOnClosed) FOnClosed();
}

void TFrequencyWindow::GridKeyDown(vcl::Word& Key) {
  if (Key == win32::VK_ESCAPE) {
    // Zero tells the control that the key is used up. It is set before the call, so that nothing
    // is left to do once the window has closed.
    Key = 0;
    CloseWindow();
  } else if (Key == win32::VK_RETURN) {
    Key = 0;
    Choose();
  }
}

void TFrequencyWindow::FixedCellClick(int ACol, int ARow) {
  if (ARow == 0 && ACol > 0) {
    // Counts are first seen most common first; values from the start.
    const bool Descending = ACol == FSortCol ? !FSortDescending : ACol >= CountColumn();
    return SortBy(ACol, Descending);
  }
  if (ARow == 0 || ValueOf(ARow) < 0) return;
  // A row number: Ctrl toggles the value's mark, Shift marks from the
  // current row to it, a plain click makes it current and the only one marked.
  const bool Ctrl = win32::GetKeyState(win32::VK_CONTROL) < 0;
  const bool Shift = win32::GetKeyState(win32::VK_SHIFT) < 0;
  const int From = FGrid->GetCurrent().Y;
  // Shift is tested before Ctrl, and it only adds marks. Without a current row there is nothing to
  // extend from, and the click is handled as if Shift were not held.
  if (Shift && From >= 1) {
    for (int Row = std::min(From, ARow); Row <= std::max(From, ARow); ++Row)
      FGrid->GetRows(Row)->SetMarked(true);
  } else if (Ctrl) {
    TKyCellsVector* Row = FGrid->GetRows(ARow);
    Row->SetMarked(!Row->GetMarked());
  } else {
    FGrid->GetHolder()->ClearMark();
    FGrid->GetRows(ARow)->SetMarked(true);
  }
  // Comes last because the range above needs the old current row. The max keeps the current cell
  // out of the fixed number column.
  FGrid->FocusCell(std::max(FGrid->GetCurrent().X, 1), ARow, true);
}

void TFrequencyWindow::CreateParams(vcl::TCreateParams& Params) {
  vcl::TForm::CreateParams(Params);
  // A line sets it off from the viewer behind it.
  Params.Style |= win32::WS_BORDER;
}

void TFrequencyWindow::Dispatch(vcl::TMessage& Message) {
  // Kept from the base class, so that the window's close command runs the same path as Esc and
  // FOnClosed is called.
  if (Message.Msg == win32::WM_CLOSE) {
    CloseWindow();
    return;
  }
  vcl::TForm::Dispatch(Message);
  if (Message.Msg == win32::WM_SIZE && FGrid) {
    vcl::TWMSize S(Message);
    PlaceControls(S.Width, S.Height);
  }
}

} // namespace kydemo
