#include "hello_form.h"

#include <cstdint>
#include <string>

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/windows.h"

namespace hello {

using namespace KyGrids;

namespace {

// Turns on the grid's own zebra rows where its options can be set from
// outside; false where they cannot, and the form paints the stripes.
template <class TGrid> bool UseGridZebra(TGrid& Grid) {
  if constexpr (requires { Grid.SetOptions(Grid.GetOptions()); }) {
    Grid.SetOptions(Grid.GetOptions() + kygoZebraRows);
    return true;
  } else {
    return false;
  }
}

} // namespace

THelloForm::THelloForm() : vcl::TForm(nullptr), FGrid(new TKyGrid(this)) {
  SetBounds(0, 0, 900, 600);
  SetCaption("hello-grid: 10,000 rows");
  FGrid->SetParent(this);
  FGrid->SetBounds(0, 0, GetClientWidth(), GetClientHeight());
  SetUpGrid();
}

void THelloForm::SetUpGrid() {
  FGrid->GetHolder()->ChangeSize(1 + DataCols, 1 + DataRows);
  // Each column and row keeps its first number when it is moved.
  for (int I = 0; I <= DataCols; ++I)
    FGrid->GetHolder()->GetCols(I)->Data = reinterpret_cast<void*>(intptr_t(I));
  for (int I = 0; I <= DataRows; ++I)
    FGrid->GetHolder()->GetRows(I)->Data = reinterpret_cast<void*>(intptr_t(I));
  FGrid->GetHolder()->GetCellsUnions()->Add(TKyGridCoord{HeadingFirstCol, 0},
                                            TKyGridCoord{HeadingFirstCol, 0},
                                            TKyGridCoord{HeadingLastCol, 0}, true);
  FGrid->GetColors()->SetColor(kycDefaultCellColor2NotMark, vcl::TColor(0x00F5E6D8));
  FGrid->Initialize();
  FGridZebra = UseGridZebra(*FGrid);
  // Whole rows marked with Shift and the arrow keys or a click, columns sized by
  // their heading lines, headings that act as buttons.
  // Headings dragged with the right button move their column or row.
  FGrid->SetOptions(FGrid->GetOptions() + kygoRowsMarking + kygoColSizing +
                    kygoSupportFixedButtons + kygoColMoving + kygoRowMoving);
  // A heading clicked takes the focus to its column or row.
  FGrid->SetOnFixedCellClick([this](vcl::TObject*, TKyCell*, int ACol, int ARow) {
    if (ARow == 0 && ACol >= FGrid->GetFixedCols()) FGrid->SetCol(ACol);
    if (ACol == 0 && ARow >= FGrid->GetFixedRows()) FGrid->SetRow(ARow);
  });
  // Texts belong to the cell, not to where it is drawn: a merged heading
  // drawn from its first shown column hands over its main cell.
  FGrid->SetOnDrawCellText(
      [this](vcl::TObject*, TKyCell* Cell, int, int, TKyGridDrawStates, vcl::TRect&,
             std::string& Text, bool&, KyGrids::TAlignment& Hor,
             TKyVertAlignment&) { CellText(ColNumber(Cell), RowNumber(Cell), Text, Hor); });
  SetUpEditing();
  if (FGridZebra) return;
  FGrid->SetOnDrawCellField([this](vcl::TObject*, TKyCell*, int, int ARow, TKyGridDrawStates State,
                                   const vcl::TRect& Rect, bool& CustomDraw) {
    if (State.Contains(kygdFixed) || State.Contains(kygdFocused) || ARow % 2 == 1) return;
    vcl::TCanvas* Canvas = FGrid->GetCanvas();
    Canvas->GetBrush()->SetColor(FGrid->GetColors()->GetColor(kycDefaultCellColor2NotMark));
    Canvas->FillRect(Rect);
    CustomDraw = true;
  });
}

int THelloForm::ColNumber(TKyCell* Cell) {
  return int(intptr_t(Cell->GetColVector()->Data));
}

int THelloForm::RowNumber(TKyCell* Cell) {
  return int(intptr_t(Cell->GetRowVector()->Data));
}

void THelloForm::SetUpEditing() {
  FGrid->SetOptions(FGrid->GetOptions() + kygoEditing);
  FGrid->SetOnCanEditCell([](vcl::TObject*, TKyCell* Cell, int, int, bool& CanEdit) {
    CanEdit = ColNumber(Cell) == NotesCol;
  });
  FGrid->SetOnGetEditText([this](vcl::TObject*, TKyCell* Cell, int, int, std::string& Text) {
    auto It = FNotes.find(RowNumber(Cell));
    if (It != FNotes.end()) Text = It->second;
  });
  FGrid->SetOnSetEditText(
      [this](vcl::TObject*, TKyCell* Cell, int, int, const std::string& Text, bool&) {
        if (Text.empty())
          FNotes.erase(RowNumber(Cell));
        else
          FNotes[RowNumber(Cell)] = Text;
      });
}

void THelloForm::CellText(int Col, int Row, std::string& Text, KyGrids::TAlignment& Hor) {
  if (Row == 0) {
    Hor = taCenter;
    Text = Col == HeadingFirstCol ? HeadingText
           : Col == 0             ? "#"
           : Col == NotesCol      ? "Notes"
                                  : "Column " + std::to_string(Col);
    return;
  }
  if (Col == NotesCol) {
    auto It = FNotes.find(Row);
    Text = It != FNotes.end() ? It->second : std::string();
    return;
  }
  if (Col == 0) {
    Hor = taRightJustify;
    Text = std::to_string(Row);
    return;
  }
  Text = "R" + std::to_string(Row) + " C" + std::to_string(Col);
}

void THelloForm::Dispatch(vcl::TMessage& Message) {
  vcl::TForm::Dispatch(Message);
  // The grid fills the client area whatever size the window takes.
  if (Message.Msg == win32::WM_SIZE && FGrid) {
    vcl::TWMSize S(Message);
    FGrid->SetBounds(0, 0, S.Width, S.Height);
  }
}

} // namespace hello
