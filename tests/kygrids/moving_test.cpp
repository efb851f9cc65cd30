// Moving columns and rows: dragging a heading with the right button, the
// XOR indicator, edge scrolling by the timer, the hooks, and the public
// MoveColumn and MoveRow.

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "input_fixture.h"

using namespace KyGrids;
using namespace win32;
using vcl::Point;
using vcl::TPoint;

namespace {

using Strings = std::vector<std::string>;

// A grid whose drag hooks a test may answer.
class THookGrid : public TKyGrid {
public:
  using TKyGrid::TKyGrid;
  using THook = std::function<bool(int& Origin, int& Destination)>;
  // An unset hook accepts, so a drag runs normally until a test installs one. Both indices come by
  // reference, so a hook can redirect a drag by rewriting them as well as refuse it by returning
  // false.
  THook Begin, Check, End;

protected:
  bool BeginColumnDrag(int& O, int& D, const TPoint&) override { return !Begin || Begin(O, D); }
  bool CheckColumnDrag(int& O, int& D, const TPoint&) override { return !Check || Check(O, D); }
  bool EndColumnDrag(int& O, int& D, const TPoint&) override { return !End || End(O, D); }
};

// Ten columns and ten rows named by letters in their first order; one fixed
// of each. Columns start at 0, 65, 130 ... and rows at 0, 25, 50 ...
class MovingTest : public KyTest::InputGridTest {
protected:
  MovingTest() {
    // The fixture's own grid is destroyed before its replacement is made and given the same
    // parent. The replacement has to be a THookGrid, because Hooks() casts to that type without a
    // check.
    Grid.reset();
    Grid = std::make_unique<THookGrid>(nullptr);
    Grid->SetParent(Form.get());
    Holder().ChangeSize(10, 10);
    for (int I = 0; I < 10; ++I) {
      // The vectors point into Letters instead of holding an index, so a letter travels with its
      // column or row when that is moved.
      Holder().GetCols(I)->Data = &Letters[I];
      Holder().GetRows(I)->Data = &Letters[I];
    }
    Grid->SetOptions(Grid->GetOptions() + kygoColMoving + kygoRowMoving);
    Grid->SetOnColumnMoved([this](vcl::TObject*, int F, int T) {
      Log.push_back("ColumnMoved(" + std::to_string(F) + "," + std::to_string(T) + ")");
    });
    Grid->SetOnRowMoved([this](vcl::TObject*, int F, int T) {
      Log.push_back("RowMoved(" + std::to_string(F) + "," + std::to_string(T) + ")");
    });
  }
  THookGrid& Hooks() { return static_cast<THookGrid&>(*Grid); }
  // The position in the result is the present index and the letter tells the first one. After
  // column 2 moves to 4 it reads ABDECFGHIJ: C stands at 4, and D and E have each slid one place
  // left.
  std::string Order(bool Cols) {
    std::string S;
    for (int I = 0; I < 10; ++I)
      S += *static_cast<char*>((Cols ? Holder().GetCols(I) : Holder().GetRows(I))->Data);
    return S;
  }
  // A right-button drag from heading cell From to the client point To.
  void Drag(TKyGridCoord From, TPoint To) {
    Press(Center(From.X, From.Y), 1);
    Move(To);
    Release(To, 1);
  }
  // Taking the log also empties it, so the next check sees just the events since this call.
  Strings Take() {
    Strings R;
    R.swap(Log);
    return R;
  }

  char Letters[11] = "ABCDEFGHIJ";
  Strings Log;
};

} // namespace

TEST_F(MovingTest, DraggingAHeadingMovesItsVectorAndTheCurrentCellStaysOnIt) {
  struct Case {
    const char* Name;
    TKyGridCoord From, Over;
    std::string Cols, Rows;
    Strings Events;
  };
  // A From with Y 0 is a column heading, one with X 0 a row heading. The drop uses the matching
  // coordinate of Over, so {2, 0} over {4, 3} lands at column 4 and the 3 plays no part.
  const Case Cases[] = {
      {"a column to the right", {2, 0}, {4, 3}, "ABDECFGHIJ", "ABCDEFGHIJ", {"ColumnMoved(2,4)"}},
      {"a column to the left", {4, 0}, {1, 3}, "AEBCDFGHIJ", "ABCDEFGHIJ", {"ColumnMoved(4,1)"}},
      {"a row up", {0, 5}, {2, 2}, "ABCDEFGHIJ", "ABFCDEGHIJ", {"RowMoved(5,2)"}},
      {"released where it began", {3, 0}, {3, 2}, "ABCDEFGHIJ", "ABCDEFGHIJ", {}},
  };
  for (const Case& C : Cases) {
    Holder().ChangeSize(10, 10);
    ShowFocused(600, 300);
    Grid->FocusCell(2, 2, true);
    // The vector's address is kept because its index changes. When column 2 goes to 4 the current
    // column must become 4; when column 4 goes to 1, column 2 is pushed to 3 and the current
    // column with it.
    TKyCellsVector* CurrentCol = Grid->GetCols(2);
    Take();
    Drag(C.From, Center(C.Over.X, C.Over.Y));
    EXPECT_EQ(Order(true), C.Cols) << C.Name;
    EXPECT_EQ(Order(false), C.Rows) << C.Name;
    EXPECT_EQ(Take(), C.Events) << C.Name;
    EXPECT_EQ(Grid->GetCols(Grid->GetCol()), CurrentCol) << C.Name;
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name;
    // Back to the first order for the next case.
    Holder().Sort(
        [](void* A, void* B) {
          return *static_cast<char*>(static_cast<TKyCellsVector*>(A)->Data) -
                 *static_cast<char*>(static_cast<TKyCellsVector*>(B)->Data);
        },
        true);
    for (int I = 1; I < 10; ++I)
      for (int K = I; K < 10; ++K)
        if (Holder().GetCols(K)->Data == &Letters[I]) Holder().DoMoveColumn(K, I);
  }
}

TEST_F(MovingTest, TheIndicatorIsAnXorLineAtTheDropEdgeAndACancelRemovesIt) {
  struct Case {
    const char* Name;
    bool RightToLeft;
    int From, Over;
    int LineX; // where the indicator stands
  };
  // Dragging right it marks the right edge of the drop column, left its
  // left edge; mirrored in right-to-left.
  const Case Cases[] = {
      {"right", false, 2, 4, 325},
      {"left", false, 4, 2, 130},
      {"right, mirrored", true, 2, 4, 600 - 325},
  };
  for (const Case& C : Cases) {
    Grid->SetBiDiMode(C.RightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
    ShowFocused(600, 300);
    Settle();
    // Sampled before the press, at a height inside row 6, so that the pixel can be compared with
    // the indicator on it and again after it has gone.
    const uint32_t Before = Pixel(C.LineX, 160);
    Press(Center(C.From, 0), 1);
    Move(Center(C.Over, 3));
    EXPECT_EQ(Grid->GetMovePos(), C.Over) << C.Name;
    EXPECT_NE(Pixel(C.LineX, 160), Before) << C.Name;
    EXPECT_EQ(Pixel(C.LineX, 160), Before ^ 0x808080u) << C.Name;
    // The cancel comes while the button is still down. The release that follows must then find no
    // drag to finish, which the unchanged order shows.
    SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
    EXPECT_EQ(Pixel(C.LineX, 160), Before) << C.Name;
    EXPECT_EQ(Grid->GetGridState(), kygsNormal) << C.Name;
    Release(Center(C.Over, 3), 1);
    EXPECT_EQ(Order(true), "ABCDEFGHIJ") << C.Name;
  }
}

TEST_F(MovingTest, HeldBeyondTheLastShownColumnTheGridScrollsOneColumnPerTick) {
  // Column 3 ends at 259 and column 4 would need 325, so three scrollable columns fit into 300
  // pixels.
  ShowFocused(300, 200); // columns 1 to 3 wholly shown
  Press(Center(2, 0), 1);
  Move(Point(340, 60));
  Desktop.AdvanceTime(60);
  EXPECT_EQ(Grid->GetMovePos(), 3);
  EXPECT_EQ(Grid->GetLeftCol(), 1);
  // Two more columns scroll by in these 120 ms: the left column goes from 1 to 3, and the
  // indicator stays on the last wholly shown one, 3 + 2 = 5.
  Desktop.AdvanceTime(120);
  EXPECT_EQ(Grid->GetLeftCol(), 3);
  EXPECT_EQ(Grid->GetMovePos(), 5);
  Desktop.AdvanceTime(600);
  // The last of ten columns has index 9, and the indicator stops there however long the mouse is
  // held outside.
  EXPECT_EQ(Grid->GetMovePos(), 9);
  // Back over the headings the indicator goes to the first column shown.
  Move(Point(20, 60));
  Desktop.AdvanceTime(60);
  EXPECT_EQ(Grid->GetMovePos(), Grid->GetLeftCol());
  Release(Point(20, 60), 1);
  // The expected target is read from the grid, since it depends on how far the grid has scrolled
  // by then.
  EXPECT_EQ(Take(), (Strings{"ColumnMoved(2," + std::to_string(Grid->GetLeftCol()) + ")"}));
}

TEST_F(MovingTest, TheHooksRefuseOrRedirectTheDrag) {
  ShowFocused(600, 300);
  Hooks().Begin = [](int&, int&) { return false; };
  Press(Center(2, 0), 1);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  Release(Center(2, 0), 1);
  // Assigning nullptr empties the hook, which makes it accept again for the next drag.
  Hooks().Begin = nullptr;
  // Every new drop place is put one further right.
  Hooks().Check = [](int&, int& D) {
    ++D;
    return true;
  };
  Drag({2, 0}, Center(4, 3));
  EXPECT_EQ(Take(), (Strings{"ColumnMoved(2,5)"}));
  Hooks().Check = nullptr;
  Hooks().End = [](int&, int&) { return false; };
  Drag({3, 0}, Center(6, 3));
  EXPECT_TRUE(Take().empty());
  // This is the order left by the redirected drag, with C at 5. The refused drag of column 3 added
  // nothing to it.
  EXPECT_EQ(Order(true), "ABDEFCGHIJ");
}

TEST_F(MovingTest, MoveColumnShiftsTheColumnsBetweenAndChecksItsIndices) {
  struct Case {
    int Current, After;
  };
  // Moving 2 to 5 shifts columns 3 to 5 down by one. A current column at 4 becomes 3, the moved
  // column itself goes to 5, and 7 lies outside the span and stays.
  for (const Case& C : {Case{4, 3}, Case{2, 5}, Case{7, 7}}) {
    Holder().ChangeSize(10, 10);
    for (int I = 0; I < 10; ++I)
      Holder().GetCols(I)->Data = &Letters[I];
    Grid->FocusCell(C.Current, 1, true);
    Grid->MoveColumn(2, 5);
    EXPECT_EQ(Order(true), "ABDEFCGHIJ");
    EXPECT_EQ(Grid->GetCol(), C.After) << C.Current;
  }
  EXPECT_EQ(Take(), (Strings{"ColumnMoved(2,5)", "ColumnMoved(2,5)", "ColumnMoved(2,5)"}));
  // With ten columns 10 is one past the last index. Either index being out of range raises, and no
  // event is fired.
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->MoveColumn(2, 10); }), "TKyGrid::Index out of range");
  EXPECT_EQ(KyTest::ErrorOf([&] { Grid->MoveRow(-1, 3); }), "TKyGrid::Index out of range");
  EXPECT_TRUE(Take().empty());
}

TEST_F(MovingTest, AMoveRepaintsTheSpanAndWholeBlocksAtItsEnds) {
  ShowFocused(600, 300);
  // A block over columns 6 and 7, next to the moved span 3 .. 5.
  Unions().Add(GridCoord(6, 2), GridCoord(6, 2), GridCoord(7, 3), true);
  // Everything pending is painted first, so whatever is pending afterwards comes from the move
  // alone.
  Settle();
  Grid->MoveColumn(3, 5);
  EXPECT_TRUE(CellPending(4, 6));
  // Column 7 is outside the moved span, but its cell belongs to the block that begins at column 6,
  // right beside the span, so it has to be repainted with it. Columns 1 and 8 touch neither and
  // stay clean.
  EXPECT_TRUE(AllPendingIn(Grid->CellRect(7, 3)));
  EXPECT_TRUE(CellClean(1, 6));
  EXPECT_TRUE(CellClean(8, 6));
}

TEST_F(MovingTest, MovingARowEndsTheTrackingOfAPressedHeadingButton) {
  Grid->SetOptions(Grid->GetOptions() + kygoSupportFixedButtons);
  int Clicks = 0;
  Grid->SetOnFixedCellClick([&](vcl::TObject*, TKyCell*, int, int) { ++Clicks; });
  ShowFocused(600, 300);
  Press(Center(3, 0));
  // Without tracking at this point the later check that it has ended would prove nothing.
  ASSERT_TRUE(Grid->GetTracking());
  Grid->MoveRow(2, 4);
  EXPECT_FALSE(Grid->GetTracking());
  Release(Center(3, 0));
  EXPECT_EQ(Clicks, 0);
  EXPECT_EQ(Take(), (Strings{"RowMoved(2,4)"}));
}

TEST_F(MovingTest, AFailingMouseDownHandlerEndsTheDragItsPressBegan) {
  ShowFocused(600, 300);
  Settle();
  // 325 is the right edge of column 4, the heading pressed below, so an indicator left behind
  // there would show.
  const uint32_t Before = Pixel(325, 160);
  Grid->SetOnMouseDown([](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
    throw std::runtime_error("owner failed");
  });
  Press(Center(4, 0), 1);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(Pixel(325, 160), Before);
  // The button is still down, so this move and release would carry column 4 to 2 if the drag had
  // survived the exception.
  Move(Center(2, 3));
  Release(Center(2, 3), 1);
  EXPECT_EQ(Order(true), "ABCDEFGHIJ");
  EXPECT_TRUE(Take().empty());
}

TEST_F(MovingTest, AMoveTheStoreRefusesChangesNothingAndBadIndicesRaiseEvenWhenEqual) {
  struct Case {
    const char* Name;
    bool Cols;
    int From, To;
  };
  // Column and row 0 are fixed: the store keeps its order for them.
  const Case Refused[] = {
      {"a fixed column to the right", true, 0, 4},
      {"a column onto the fixed one", true, 4, 0},
      {"a fixed row down", false, 0, 4},
      {"a row onto the fixed one", false, 4, 0},
  };
  for (const Case& C : Refused) {
    Holder().ChangeSize(10, 10);
    // Cell 2,3 lies inside the span of each refused move. Had the current cell been shifted
    // although the store kept its order, 0 to 4 would have turned column 2 into 1, and 4 to 0 into
    // 3.
    Grid->FocusCell(2, 3, true);
    Take();
    if (C.Cols)
      Grid->MoveColumn(C.From, C.To);
    else
      Grid->MoveRow(C.From, C.To);
    EXPECT_EQ(Order(true), "ABCDEFGHIJ") << C.Name;
    EXPECT_EQ(Order(false), "ABCDEFGHIJ") << C.Name;
    EXPECT_EQ(Grid->GetCol(), 2) << C.Name;
    EXPECT_EQ(Grid->GetRow(), 3) << C.Name;
    EXPECT_TRUE(Take().empty()) << C.Name;
  }
  // Moving an index onto itself would change nothing, yet the range has to be checked before that
  // shortcut is taken.
  const Case OutOfRange[] = {
      {"column -1 onto itself", true, -1, -1},
      {"column INT_MAX onto itself", true, INT_MAX, INT_MAX},
      {"column 10 onto itself", true, 10, 10},
      {"row -1 onto itself", false, -1, -1},
      {"row INT_MAX onto itself", false, INT_MAX, INT_MAX},
  };
  for (const Case& C : OutOfRange) {
    EXPECT_EQ(KyTest::ErrorOf([&] {
                if (C.Cols)
                  Grid->MoveColumn(C.From, C.To);
                else
                  Grid->MoveRow(C.From, C.To);
              }),
              "TKyGrid::Index out of range")
        << C.Name;
  }
  EXPECT_TRUE(Take().empty());
}

TEST_F(MovingTest, TheIndicatorStandsAtTheDropColumnsEdgeUnderAMergedHeading) {
  ShowFocused(700, 300);
  // Column headings 2 to 4 merged: 130 .. 324; row headings 2 to 4: 50 .. 124.
  Unions().Add(GridCoord(2, 0), GridCoord(2, 0), GridCoord(4, 0), true);
  Unions().Add(GridCoord(0, 2), GridCoord(0, 2), GridCoord(0, 4), true);
  Settle();
  struct Case {
    const char* Name;
    bool Cols;
    int From, Over;
    int Line, Block; // where the indicator stands, the merged block's edge
  };
  // Over column 3 the line belongs at 3 * 65 = 195 or 4 * 65 = 260, not at the block's edges 130
  // and 325. Row 3 covers 75 to 99, so its lower edge is probed at its last pixel, 99.
  const Case Cases[] = {
      {"a column dragged left", true, 6, 3, 195, 130},
      {"a column dragged right", true, 1, 3, 260, 325},
      {"a row dragged up", false, 6, 3, 75, 50},
      {"a row dragged down", false, 1, 3, 99, 124},
  };
  for (const Case& C : Cases) {
    // Across the drop line, in a cell outside both merged blocks.
    auto At = [&](int P) { return C.Cols ? Pixel(P, 160) : Pixel(420, P); };
    const uint32_t AtLine = At(C.Line), AtBlock = At(C.Block);
    Press(C.Cols ? Center(C.From, 0) : Center(0, C.From), 1);
    Move(C.Cols ? Center(C.Over, 6) : Center(6, C.Over));
    EXPECT_EQ(Grid->GetMovePos(), C.Over) << C.Name;
    EXPECT_EQ(At(C.Line), AtLine ^ 0x808080u) << C.Name;
    EXPECT_EQ(At(C.Block), AtBlock) << C.Name;
    // Cancelling instead of dropping keeps the order, so the indices and pixel positions of the
    // next case still hold.
    SendMessageA(Handle(), WM_CANCELMODE, 0, 0);
    Release(Center(6, 6), 1);
  }
}
