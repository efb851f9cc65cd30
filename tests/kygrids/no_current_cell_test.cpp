// A grid whose visible columns or rows are all fixed, or that has none: no
// cell is current (column and row -1), it paints its fixed part and its
// background, takes keys and clicks, stores a form that reads back, and has
// a current cell again as soon as a scrollable column and row are visible.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "KyGrids.h"
#include "grid_fixture.h"
#include "input_fixture.h"
#include "kyplatform/vcl/streaming.h"
#include "paint_fixture.h"

using namespace KyGrids;
using namespace win32;

namespace {

void AddRows(TKyCellsHolder& H, TKyVectorList& L, int From, int To) {
  for (int I = From; I <= To; ++I)
    L.Add(H.GetRows(I));
}

class NoCurrentCellTest : public KyTest::InputGridTest {
protected:
  NoCurrentCellTest() {
    Grid->SetName("Grid1");
    Grid->SetOptions(Grid->GetOptions() + kygoRowsMarking + kygoShowCurRow + kygoRowMoving +
                     kygoColMoving + kygoSupportFixedButtons);
    ShowFocused(400, 200);
  }
  uint32_t Color(int Index) { return KyTest::PixelOf(Grid->GetColors()->GetColor(Index)); }

  // Every key and click a person could try; none may raise or make a cell current.
  void TryInput(const std::string& Name) {
    const int Keys[] = {VK_DOWN,  VK_RIGHT, VK_LEFT,  VK_UP,     VK_HOME,     VK_END, VK_NEXT,
                        VK_PRIOR, VK_TAB,   VK_SPACE, VK_INSERT, VK_MULTIPLY, VK_ADD, VK_SUBTRACT};
    for (int Key : Keys) {
      EXPECT_NO_THROW(Tap(Key)) << Name << " key " << Key;
      EXPECT_NO_THROW(Tap(Key, {VK_CONTROL})) << Name << " Ctrl key " << Key;
      EXPECT_NO_THROW(Tap(Key, {VK_SHIFT})) << Name << " Shift key " << Key;
      EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1)) << Name << " key " << Key;
    }
    std::vector<vcl::TPoint> Points = {vcl::Point(390, 190), vcl::Point(5, 5), vcl::Point(64, 12)};
    if (Grid->GetColCount() > 0 && Grid->GetRowCount() > 2) Points.push_back(Center(0, 2));
    if (Grid->GetColCount() > 2 && Grid->GetRowCount() > 0) Points.push_back(Center(2, 0));
    for (vcl::TPoint P : Points) {
      const std::string At = Name + " at " + std::to_string(P.X) + "," + std::to_string(P.Y);
      EXPECT_NO_THROW(Click(P)) << At;
      EXPECT_NO_THROW(DoubleClick(P)) << At;
      EXPECT_NO_THROW(Press(P, 1)) << At;
      EXPECT_NO_THROW(Move(vcl::Point(P.X + 70, P.Y + 30))) << At;
      EXPECT_NO_THROW(Release(vcl::Point(P.X + 70, P.Y + 30), 1)) << At;
      vcl::TPoint Screen = P;
      ClientToScreen(Handle(), &Screen);
      for (int Delta : {120, -120}) {
        Desktop.InjectMouseWheel(Delta, Screen);
        EXPECT_NO_THROW(Settle()) << At;
      }
      Desktop.AdvanceTime(300);
      EXPECT_NO_THROW(Settle()) << At;
      EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1)) << At;
    }
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << Name;
  }
};

TEST_F(NoCurrentCellTest, EveryWayToLoseTheScrollableCellsLeavesAWorkingGrid) {
  struct Case {
    const char* Name;
    std::function<void(TKyGrid&)> Lose, Restore;
    int Cols, FixedCols, Rows, FixedRows; // the grid's counts without scrollable cells
  };
  const Case Cases[] = {
      {"sizing to no columns", [](TKyGrid& G) { G.GetHolder()->ChangeSize(0, 5); },
       [](TKyGrid& G) { G.GetHolder()->ChangeSize(5, 5); }, 0, 0, 5, 1},
      {"sizing to no rows", [](TKyGrid& G) { G.GetHolder()->ChangeSize(5, 0); },
       [](TKyGrid& G) { G.GetHolder()->ChangeSize(5, 5); }, 5, 1, 0, 0},
      {"hiding the last scrollable column",
       [](TKyGrid& G) {
         for (int I = 1; I < 5; ++I)
           G.GetHolder()->GetCols(I)->SetVisible(false);
       },
       [](TKyGrid& G) { G.GetHolder()->GetCols(3)->SetVisible(true); }, 1, 1, 5, 1},
      {"hiding every row but the heading by a list",
       [](TKyGrid& G) {
         TKyVectorList L;
         AddRows(*G.GetHolder(), L, 1, 4);
         G.GetHolder()->SetVisibleRowsRange(&L, true);
       },
       [](TKyGrid& G) { G.GetHolder()->SetVisibleAllRows(); }, 5, 1, 1, 1},
      {"deleting down to the fixed columns",
       [](TKyGrid& G) {
         G.GetHolder()->SetFixedCols(2);
         for (int I : {4, 3, 2})
           G.GetHolder()->DeleteCol(I);
       },
       [](TKyGrid& G) { G.GetHolder()->AddCol(true); }, 2, 2, 5, 1},
      {"deleting a range of rows",
       [](TKyGrid& G) {
         G.GetHolder()->SetFixedRows(2);
         TKyVectorList L;
         AddRows(*G.GetHolder(), L, 2, 4);
         G.GetHolder()->DeleteRowsRange(&L);
       },
       [](TKyGrid& G) { G.GetHolder()->InsertRow(1, true); }, 5, 1, 2, 2},
      {"a form that fixes every column",
       [](TKyGrid& G) {
         vcl::ReadComponentText(
             "object Grid1: TKyGrid\n  Holder.ColCount = 3\n  Holder.FixedCols = 3\nend\n", &G);
       },
       [](TKyGrid& G) { G.GetHolder()->SetFixedCols(1); }, 3, 3, 5, 1},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(5, 5);
    Holder().SetVisibleAllCols();
    Holder().SetVisibleAllRows();
    Holder().SetFixedCols(1);
    Holder().SetFixedRows(1);
    Grid->FocusCell(3, 3, true);
    Settle();
    EXPECT_NO_THROW(C.Lose(*Grid)) << C.Name;
    EXPECT_EQ(Grid->GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(Grid->GetFixedCols(), C.FixedCols) << C.Name;
    EXPECT_EQ(Grid->GetRowCount(), C.Rows) << C.Name;
    EXPECT_EQ(Grid->GetFixedRows(), C.FixedRows) << C.Name;
    EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1)) << C.Name;
    EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{-1, -1, -1, -1})) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << C.Name;

    // The fixed part and the background are painted, nothing as current.
    EXPECT_NO_THROW(Settle()) << C.Name;
    Grid->Invalidate();
    EXPECT_NO_THROW(Settle()) << C.Name;
    EXPECT_EQ(Pixel(390, 190), Color(kycBakgroundFieldColor)) << C.Name;
    if (C.Cols > 0 && C.Rows > 1) {
      const vcl::TRect R = Grid->CellRect(0, C.Rows - 1);
      EXPECT_EQ(Pixel(R.Left + 4, (R.Top + R.Bottom) / 2), Color(kycFixedButtonsColor)) << C.Name;
    }

    TryInput(C.Name);

    // The form stores the grid as it is, and reads back equal.
    const std::string Text = vcl::WriteComponentText(Grid.get());
    TKyGrid Read(nullptr);
    EXPECT_NO_THROW(vcl::ReadComponentText(Text, &Read)) << C.Name << "\n" << Text;
    EXPECT_EQ(Read.GetHolder()->GetColCount(), Holder().GetColCount()) << C.Name;
    EXPECT_EQ(Read.GetHolder()->GetFixedCols(), Holder().GetFixedCols()) << C.Name;
    EXPECT_EQ(Read.GetHolder()->GetRowCount(), Holder().GetRowCount()) << C.Name;
    EXPECT_EQ(Read.GetHolder()->GetFixedRows(), Holder().GetFixedRows()) << C.Name;
    // Visibility is not stored: a grid read back may have its cells again.
    EXPECT_EQ(KyTest::CurrentViolations(Read), "") << C.Name;
    EXPECT_NO_THROW(vcl::ReadComponentText(Text, Grid.get())) << C.Name;
    EXPECT_EQ(vcl::WriteComponentText(Grid.get()), Text) << C.Name;

    // A scrollable column and row again: the first scrollable cell is current.
    EXPECT_NO_THROW(C.Restore(*Grid)) << C.Name;
    EXPECT_EQ(Grid->GetCurrent(), GridCoord(Grid->GetFixedCols(), Grid->GetFixedRows())) << C.Name;
    EXPECT_EQ(KyTest::CurrentViolations(*Grid), "") << C.Name;
    EXPECT_NO_THROW(Settle()) << C.Name;
    const vcl::TRect Cur = Grid->CellRect(Grid->GetCol(), Grid->GetRow());
    EXPECT_EQ(Pixel((Cur.Left + Cur.Right) / 2, (Cur.Top + Cur.Bottom) / 2),
              Color(kycFocusCellColorNotMark))
        << C.Name;
  }
}

// A sort that puts the only scrollable row among the fixed ones leaves no
// current cell; one that takes a row out of the fixed range gives it back.
TEST_F(NoCurrentCellTest, SortingRowsIntoAndOutOfTheFixedRangeFollowsTheRule) {
  Holder().ChangeSize(3, 2);
  Holder().GetRows(0)->SetVisible(false);
  ASSERT_EQ(Grid->GetCurrent(), GridCoord(1, 0));
  // Reversed: the visible row moves to holder index 0, which is fixed.
  auto Reverse = [](void* A, void* B) {
    return static_cast<TKyCellsVector*>(B)->GetHolderIndex() -
           static_cast<TKyCellsVector*>(A)->GetHolderIndex();
  };
  EXPECT_NO_THROW(Holder().Sort(Reverse, false));
  EXPECT_EQ(Grid->GetFixedRows(), 1);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
  EXPECT_NO_THROW(Holder().Sort(Reverse, false));
  EXPECT_EQ(Grid->GetFixedRows(), 0);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 0));
  EXPECT_EQ(KyTest::CurrentViolations(*Grid), "");
}

// The application's own calls name cells, and no cell is there to name.
TEST_F(NoCurrentCellTest, CallsNamingTheMissingCellsStillRaise) {
  Holder().ChangeSize(0, 5);
  const std::string E = "TKyGrid::Index out of range";
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->SetCol(0); }), E);
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->FocusCell(0, 1, true); }), E);
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->InvalidateCell(0, 0); }), E);
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->SetFocusFrameStyle(kyffRect); }), "no error");
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->SetLeftCol(3); }), "no error");
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->SetTopRow(3); }), "no error");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
}

} // namespace
