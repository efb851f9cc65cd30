/*
 * Exercises structural edits of a grid's cell store: sizing, inserting, deleting, moving, marking
 * and sorting its rows and columns. Vectors are tagged with a letter through their Data pointer,
 * an edit is made through the holder, and the letters are read back, so an expected order is a
 * string such as "ACDBE". Beside the order, tests compare the recorded events, the fixed vectors,
 * the current cell and a consistency check of the whole store. New vectors carry no letter, so a
 * test that resizes and then relies on letters has to name the vectors again. The later tests look
 * at repainting on a shown grid and at edits requested from inside another edit's handlers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KyGrids.h"
#include "form_grid_fixture.h"
#include "grid_fixture.h"
#include "pixel_oracle.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;

namespace {

const std::string HolderIndexError = "TKyCellsHolder::Index out of range";

// The vectors of a kind named by letters A, B, C ... in their first order.
class EditTest : public GridTest {
protected:
  EditTest() { Name(); }
  // Data points into this fixture's own Letters array, so nothing is allocated or freed for a
  // name. There are 26 letters, which limits naming to 26 rows and 26 columns; the test with 40
  // rows supplies its own characters.
  void Name() {
    for (int I = 0; I < Holder().GetColCount(); ++I)
      Holder().GetCols(I)->Data = &Letters[I];
    for (int I = 0; I < Holder().GetRowCount(); ++I)
      Holder().GetRows(I)->Data = &Letters[I];
  }
  // Walks the vectors by holder index, so hidden ones are included. A vector without Data shows as
  // '?', which is how a newly inserted one stands out.
  std::string Order(bool Cols) {
    std::string S;
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    for (int I = 0; I < N; ++I) {
      void* D = (Cols ? Holder().GetCols(I) : Holder().GetRows(I))->Data;
      S += D ? *static_cast<char*>(D) : '?';
    }
    return S;
  }
  std::string Fixed(bool Cols) {
    std::string S;
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    for (int I = 0; I < N; ++I)
      S += (Cols ? Holder().GetCols(I) : Holder().GetRows(I))->GetFixed() ? 'F' : '-';
    return S;
  }
  // StoreViolations answers with a text that is empty when it finds nothing, so a failure prints
  // both the violation and the case it came from.
  void Check(const std::string& What) { EXPECT_EQ(KyTest::StoreViolations(*Grid), "") << What; }
  char Letters[27] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
};

// A vector without a letter counts as 0 and so sorts before the lettered ones.
int CompareByLetter(void* A, void* B) {
  const char* X = static_cast<char*>(static_cast<TKyCellsVector*>(A)->Data);
  const char* Y = static_cast<char*>(static_cast<TKyCellsVector*>(B)->Data);
  return (X ? *X : 0) - (Y ? *Y : 0);
}

// Swaps the arguments instead of negating the result; equal letters still compare as 0.
int CompareReversed(void* A, void* B) {
  return CompareByLetter(B, A);
}

} // namespace

TEST_F(EditTest, InsertionsPlaceTheVectorAndDeriveItsFixedness) {
  struct Case {
    const char* Name;
    bool Cols;
    int Index;
    std::string Order, Fixed;
  };
  // Fixedness goes by position and not by vector: after an insertion at the front the new vector
  // is the fixed one and A no longer is, so "F-----" is expected in each case.
  const Case Cases[] = {
      {"beyond the end appends", true, 100, "ABCDE?", "F-----"},
      {"negative inserts at the front", true, -3, "?ABCDE", "F-----"},
      {"into the middle", true, 2, "AB?CDE", "F-----"},
      {"row at the front", false, 0, "?ABCDE", "F-----"},
      {"row at the end", false, 5, "ABCDE?", "F-----"},
  };
  for (const Case& C : Cases) {
    Holder().DoChangeSize(5, 5);
    // The vector inserted by the previous case may still stand among the others without a letter,
    // or in front of them, so naming starts again from A.
    Name();
    // Drops the events of the resizing, so that the count below covers the insertion alone.
    Rec.Take();
    TKyCellsVector* V =
        C.Cols ? Holder().InsertCol(C.Index, true) : Holder().InsertRow(C.Index, true);
    EXPECT_EQ(Order(C.Cols), C.Order) << C.Name;
    EXPECT_EQ(Fixed(C.Cols), C.Fixed) << C.Name;
    EXPECT_EQ(V->GetIsColumn(), C.Cols) << C.Name;
    EXPECT_EQ(C.Cols ? Grid->GetColCount() : Grid->GetRowCount(), 6) << C.Name;
    // One creation event for the vector, then one per cell it brought.
    std::vector<std::string> Events = Rec.Take();
    // One vector plus five cells makes six. This has to be an ASSERT, because Events[5] is read
    // next.
    ASSERT_EQ(Events.size(), 6u) << C.Name;
    EXPECT_EQ(Events[0].rfind("InitCellsVector", 0), 0u) << C.Name;
    EXPECT_EQ(Events[5].rfind("InitCell(", 0), 0u) << C.Name;
    Check(C.Name);
    Holder().DoChangeSize(5, 5);
  }
}

TEST_F(EditTest, AddedCellsAnnounceThemselvesInOrderAndHiddenOnesStayUncounted) {
  TKyCellsVector* Col = Holder().AddCol(true);
  EXPECT_EQ(Rec.Take(),
            (std::vector<std::string>{"InitCellsVector(col 5)", "InitCell(5,0)", "InitCell(5,1)",
                                      "InitCell(5,2)", "InitCell(5,3)", "InitCell(5,4)"}));
  EXPECT_EQ(Col->GetGridIndex(), 5);
  TKyCellsVector* Row = Holder().AddRow(false);
  // A hidden row gets its cells like any other. There are six of them, since the column added
  // above already counts.
  EXPECT_EQ(Rec.Take(), (std::vector<std::string>{"InitCellsVector(row 5)", "InitCell(0,5)",
                                                  "InitCell(1,5)", "InitCell(2,5)", "InitCell(3,5)",
                                                  "InitCell(4,5)", "InitCell(5,5)"}));
  // The grid counts visible rows only, so it stays at five, and the hidden row has no grid index.
  EXPECT_EQ(Grid->GetRowCount(), 5);
  EXPECT_EQ(Row->GetGridIndex(), -1);
  EXPECT_EQ(Row->GetCells()->Capacity(), 6);
  Check("after adding");
}

TEST_F(EditTest, DeletionChecksItsIndexAndKeepsTheLastVector) {
  EXPECT_EQ(ErrorOf([&] { Holder().DeleteCol(5); }), HolderIndexError);
  EXPECT_EQ(ErrorOf([&] { Holder().DeleteRow(-1); }), HolderIndexError);
  Holder().DoChangeSize(1, 1);
  Rec.Take();
  // With a single column and a single row left, a valid index deletes nothing and raises no event.
  // The index is still checked: DeleteCol(1) below fails even though no column could be deleted.
  Holder().DeleteCol(0);
  Holder().DeleteRow(0);
  EXPECT_EQ(Holder().GetColCount(), 1);
  EXPECT_EQ(Holder().GetRowCount(), 1);
  EXPECT_TRUE(Rec.Take().empty());
  EXPECT_EQ(ErrorOf([&] { Holder().DeleteCol(1); }), HolderIndexError);
}

TEST_F(EditTest, DeletionReleasesCellsThenTheVectorAndPullsFixednessIn) {
  // The cells are released from top to bottom before their column, so a handler for a cell still
  // runs ahead of the one for its vector. B then moves to index 0 and becomes the fixed column.
  Holder().DeleteCol(0);
  EXPECT_EQ(Rec.Take(),
            (std::vector<std::string>{"FreeCell(0,0)", "FreeCell(0,1)", "FreeCell(0,2)",
                                      "FreeCell(0,3)", "FreeCell(0,4)", "FreeCellsVector(col 0)"}));
  EXPECT_EQ(Order(true), "BCDE");
  EXPECT_EQ(Fixed(true), "F---");
  Holder().DeleteRow(2);
  EXPECT_EQ(Rec.Take(), (std::vector<std::string>{"FreeCell(1,2)", "FreeCell(2,2)", "FreeCell(3,2)",
                                                  "FreeCell(4,2)", "FreeCellsVector(row 2)"}));
  EXPECT_EQ(Order(false), "ABDE");
  Check("after deleting");
}

TEST_F(EditTest, DeletingRowsMovesTheCurrentRowUpOnlyAtTheEnd) {
  Grid->FocusCell(3, 4, true);
  // Five rows shrink to four and then to three while the focus is on the last one, so the current
  // row goes from 4 to 3 to 2. The same happens to column 4 further down.
  Holder().DeleteRow(1);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 3));
  Holder().DeleteRow(1);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 2));
  Grid->FocusCell(4, 1, true);
  Holder().DeleteCol(4);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(3, 1));
}

TEST_F(EditTest, RangeDeletionTakesOnlyThisHoldersVectorsOfTheKind) {
  TKyGrid Other(nullptr);
  // Vectors are picked after each case's sizing: a deletion destroys them.
  struct Case {
    const char* Name;
    std::function<std::vector<TKyCellsVector*>()> List;
    std::string Order;
  };
  auto Cols = [&](std::vector<int> I) {
    // The index list is copied into the returned function, because the parameter is gone when that
    // function is called. The vectors are looked up only at that call.
    return [this, I] {
      std::vector<TKyCellsVector*> L;
      for (int K : I)
        L.push_back(Holder().GetCols(K));
      return L;
    };
  };
  // Deletion stops at the last remaining column, so listing 4, 3, 2, 1, 0 leaves E. In 3, 1, 3 the
  // second 3 names a column already deleted and is passed over, which leaves ACE. Rows, and
  // columns of another grid, are ignored.
  const Case Cases[] = {
      {"all five keeps the last", Cols({4, 3, 2, 1, 0}), "E"},
      {"two of them, listed twice", Cols({3, 1, 3}), "ACE"},
      {"only rows",
       [&]() -> std::vector<TKyCellsVector*> {
         return {Holder().GetRows(1), Holder().GetRows(2)};
       },
       "ABCDE"},
      {"another holder's",
       [&]() -> std::vector<TKyCellsVector*> { return {Other.GetHolder()->GetCols(1)}; }, "ABCDE"},
  };
  for (const Case& C : Cases) {
    Holder().DoChangeSize(5, 5);
    Name();
    TKyVectorList List;
    const std::vector<TKyCellsVector*> Picked = C.List();
    for (TKyCellsVector* V : Picked)
      List.Add(V);
    Rec.Take();
    Holder().DeleteColsRange(&List);
    EXPECT_EQ(Order(true), C.Order) << C.Name;
    // The holder leaves the caller's list as it was. Its entries for deleted columns now point to
    // destroyed vectors and must not be followed, which is why only the count is compared.
    EXPECT_EQ(List.Count(), int(Picked.size())) << C.Name;
    // The full order means that nothing was deleted, so no release event may have been raised
    // either.
    if (C.Order == "ABCDE") {
      EXPECT_TRUE(Rec.Take().empty()) << C.Name;
    }
    Check(C.Name);
    Holder().DoChangeSize(5, 5);
  }
  // A null list is accepted and deletes nothing; the row count of three below is five less the two
  // rows listed next.
  Holder().DeleteColsRange(nullptr);
  Holder().DeleteRowsRange(nullptr);
  TKyVectorList Rows;
  Rows.Add(Holder().GetRows(4));
  Rows.Add(Holder().GetRows(0));
  Holder().DeleteRowsRange(&Rows);
  EXPECT_EQ(Holder().GetRowCount(), 3);
  EXPECT_EQ(Fixed(false), "F--");
  Check("rows");
}

TEST_F(EditTest, AThrowingReleaseHandlerStillLeavesAWholeStore) {
  // The handler fails on the second cell of the first listed column. The exception reaches the
  // caller, yet both columns are gone afterwards: 5 - 2 = 3 in the holder and in the grid alike.
  Rec.ThrowOn("FreeCell(2,1)");
  TKyVectorList List;
  List.Add(Holder().GetCols(2));
  List.Add(Holder().GetCols(3));
  EXPECT_THROW(Holder().DeleteColsRange(&List), std::exception);
  EXPECT_EQ(Holder().GetColCount(), 3);
  EXPECT_EQ(Grid->GetColCount(), 3);
  Check("after the throw");
}

TEST_F(EditTest, UnionsLoseTheDeletedCellsAndKeepAMainCell) {
  Holder().DoChangeSize(8, 8);
  Name();
  // Two cells: gone with either column.
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), false);
  // This cell survives the deletion of column 2, but a union of one cell is not kept, so it must
  // end up belonging to none.
  TKyCell* Other = Holder().GetCells(1, 1);
  // Three columns of one row, main cell in the middle.
  Unions().Add(GridCoord(4, 3), GridCoord(3, 3), GridCoord(5, 3), false);
  TKyCell* Left = Holder().GetCells(3, 3);
  TKyCell* Right = Holder().GetCells(5, 3);
  Holder().DeleteCol(2);
  EXPECT_FALSE(Other->GetBelongsToUnion());
  ASSERT_EQ(Unions().GetUnionsCount(), 1);
  // Taken after the first deletion, when one union is left. The pointer stays good through the
  // next deletion because two of the three cells remain.
  TKyCellsUnion* U = Unions().GetUnions(0);
  Holder().DeleteCol(3); // the main cell's column, now at holder index 3
  EXPECT_EQ(U->GetCellsCount(), 2);
  // Either survivor may take over as main cell; the test does not fix which.
  EXPECT_TRUE(U->MainCell() == Left || U->MainCell() == Right);
  // The first deletion shifts the block from columns 3 to 5 to columns 2 to 4, and the second
  // takes out its middle, so the remaining cells close up at columns 2 and 3.
  EXPECT_EQ(Left->GetGridUnion()->GridRect(), (TKyGridRect{2, 3, 3, 3}));
  // The block takes the focus as a whole.
  Grid->FocusCell(3, 3, true);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{2, 3, 3, 3}));
  Check("after the unions");
}

TEST_F(EditTest, DeletedMarkedVectorsLeaveTheMarkLists) {
  Grid->SetOptions({kygoRowsMarking});
  TKyCellsVector* Kept = Holder().GetRows(1);
  Kept->SetMarked(true);
  Holder().GetRows(3)->SetMarked(true);
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  // The holder and the grid each answer for marked rows, and both must drop the deleted one, or
  // they would hand out a pointer to a destroyed row.
  Holder().DeleteRow(3);
  EXPECT_EQ(Holder().GetMarkedCount(), 1);
  EXPECT_EQ(Grid->GetMarkedCount(), 1);
  EXPECT_EQ(Holder().GetMarkedRows(0), Kept);
  EXPECT_EQ(Grid->GetMarkedRows(0), Kept);
  EXPECT_EQ(ErrorOf([&] { Holder().GetMarkedRows(1); }), HolderIndexError);
}

TEST_F(EditTest, MovesCarryCellsAndRefuseFixedOrHiddenEnds) {
  TKyCell* Cell = Holder().GetCells(1, 2);
  Holder().DoMoveColumn(1, 3);
  EXPECT_EQ(Order(true), "ACDBE");
  // The move carries the cell object itself along; the cell is not recreated, and its grid column
  // changes from 1 to 3.
  EXPECT_EQ(Holder().GetCells(3, 2), Cell);
  EXPECT_EQ(Cell->GetGridCol(), 3);
  // Column 0 is fixed. A move from it or onto it is skipped without an error, and so are the moves
  // from and onto the hidden column below.
  Holder().DoMoveColumn(0, 3);
  Holder().DoMoveColumn(3, 0);
  EXPECT_EQ(Order(true), "ACDBE");
  Holder().GetCols(4)->SetVisible(false);
  Holder().DoMoveColumn(4, 1);
  Holder().DoMoveColumn(1, 4);
  EXPECT_EQ(Order(true), "ACDBE");
  Holder().DoMoveRow(4, 1);
  EXPECT_EQ(Order(false), "AEBCD");
  // An index outside the list is different from a refused move: it raises the list's own error.
  EXPECT_THROW(Holder().DoMoveRow(1, 5), vcl::EListError);
  Check("after moving");
}

// A column move leaves the rows' cell lists to follow when next read. Each
// case moves columns and then, before anything reads a row, makes a change
// or a reading that goes through every row's cells by holder index; the
// cells must stand under their own columns all the same.
TEST_F(EditTest, RowsFollowColumnMovesWhateverReadsThemNext) {
  struct Case {
    const char* Name;
    std::function<void(TKyCellsHolder&)> Then;
    const char* Cols; // the columns' order after both
  };
  const Case Cases[] = {
      {"nothing", [](TKyCellsHolder&) {}, "ADBCE"},
      {"a column inserted", [](TKyCellsHolder& H) { H.InsertCol(2, true); }, "AD?BCE"},
      {"a column appended", [](TKyCellsHolder& H) { H.AddCol(true); }, "ADBCE?"},
      {"a column deleted", [](TKyCellsHolder& H) { H.DeleteCol(1); }, "ABCE"},
      {"more columns", [](TKyCellsHolder& H) { H.ChangeSize(7, 6); }, "ADBCE??"},
      {"fewer columns", [](TKyCellsHolder& H) { H.ChangeSize(3, 5); }, "ADB"},
      {"a row inserted", [](TKyCellsHolder& H) { H.InsertRow(2, true); }, "ADBCE"},
      {"rows sorted", [](TKyCellsHolder& H) { H.Sort(CompareReversed, true); }, "ADBCE"},
      {"moved back", [](TKyCellsHolder& H) { H.DoMoveColumn(1, 3); }, "ABCDE"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    Holder().ChangeSize(5, 5);
    Name();
    // Each cell names its column by the column's letter.
    for (int R = 0; R < 5; ++R)
      for (int Col = 0; Col < 5; ++Col)
        Holder().GetCells(Col, R)->Data = &Letters[Col];
    // The rows fall three moves behind, and the final order differs from the one in which the
    // cells were named. A row that did not follow would still read ABCDE.
    Holder().DoMoveColumn(1, 3); // ACDBE
    Holder().DoMoveColumn(3, 1); // ABCDE
    Holder().DoMoveColumn(3, 1); // ADBCE
    C.Then(Holder());
    EXPECT_EQ(Order(true), C.Cols);
    Check("after the moves");
    for (int R = 0; R < Holder().GetRowCount(); ++R)
      for (int Col = 0; Col < Holder().GetColCount(); ++Col) {
        // Reads the row's own list, which is the one that lags behind column moves. The order of
        // the columns themselves is compared above.
        const TKyCell* Cell = Holder().GetRows(R)->GetCells()->Get(Col);
        // Rows and columns made after the naming have cells without one.
        const bool NewRow = !Holder().GetRows(R)->Data;
        // An added column has '?' in the expected string, and its cells have no Data either, so
        // only added rows need a case of their own.
        const char Want = NewRow ? '?' : C.Cols[Col];
        const char Got = Cell->Data ? *static_cast<char*>(Cell->Data) : '?';
        EXPECT_EQ(Got, Want) << "row " << R << ", column " << Col;
      }
  }
}

// A row keeps the low 32 bits of the count of column moves it stands in.
// Rows left unread for 2^32 moves must not look in order.
TEST_F(EditTest, RowsFollowColumnMovesAfterBillionsOfMovesUnread) {
  Holder().ChangeSize(5, 5);
  Name();
  for (int R = 0; R < 5; ++R)
    for (int Col = 0; Col < 5; ++Col)
      Holder().GetCells(Col, R)->Data = &Letters[Col];
  // Two skips of 2^31 - 1 make 2^32 - 2, and the two real moves bring the total to 2^32. The low
  // 32 bits are then the same as before the first move, so comparing those bits alone would take
  // the rows for up to date.
  const uint64_t Half = (uint64_t(1) << 31) - 1;
  TKyTestAccess::SkipColumnMoves(&Holder(), Half);
  TKyTestAccess::SkipColumnMoves(&Holder(), Half);
  Holder().DoMoveColumn(1, 3); // ACDBE, 2^32 - 1 moves made
  Holder().DoMoveColumn(1, 3); // ADBCE, 2^32 moves made
  EXPECT_EQ(Order(true), "ADBCE");
  Check("after the moves");
  for (int R = 0; R < 5; ++R) {
    std::string Got;
    for (int Col = 0; Col < 5; ++Col)
      Got += *static_cast<char*>(Holder().GetRows(R)->GetCells()->Get(Col)->Data);
    EXPECT_EQ(Got, "ADBCE") << "row " << R;
  }
}

// Cells marked before column moves are listed in the new holder order,
// though no row was read in between.
TEST_F(EditTest, MarkedCellsAreListedInTheOrderOfMovedColumns) {
  Grid->SetOptions({kygoCellsMarking});
  TKyCell* B = Holder().GetCells(1, 2);
  TKyCell* D = Holder().GetCells(3, 2);
  B->SetMarked(true);
  D->SetMarked(true);
  // B now stands at index 3 and D at index 2. D must be listed first although B was marked first
  // and used to stand before it.
  Holder().DoMoveColumn(1, 3); // ACDBE
  EXPECT_EQ(Holder().GetMarkedCount(), 2);
  EXPECT_EQ(Holder().GetMarkedCells(0), D);
  EXPECT_EQ(Holder().GetMarkedCells(1), B);
  Check("after marking");
}

TEST_F(EditTest, SortingKeepsOrMovesTheFixedRowAndTheFocusFollows) {
  Grid->FocusCell(2, 3, true); // row D
  // With true the fixed row A stays in front and only the rest is sorted, giving AEDCB; with false
  // all rows take part, giving EDCBA. The focus stays with row D, which goes from 3 to 2 to 1.
  Holder().Sort(CompareReversed, true);
  EXPECT_EQ(Order(false), "AEDCB");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 2));
  Holder().Sort(CompareReversed, false);
  EXPECT_EQ(Order(false), "EDCBA");
  EXPECT_EQ(Fixed(false), "F----");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 1));
  Holder().Sort(CompareByLetter, false);
  EXPECT_EQ(Order(false), "ABCDE");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3));
  Check("after sorting");
  // With the fixed row hidden no row is fixed on the screen; a sort that
  // brings a visible row to the front makes it a heading, which then holds
  // neither the focus nor the top-left cell.
  Holder().GetRows(0)->SetVisible(false);
  // Grid rows count visible ones only, so with A hidden grid row 0 is B, at holder index 1.
  Grid->FocusCell(2, 0, true);
  ASSERT_EQ(Grid->GetFixedRows(), 0);
  Holder().Sort(CompareReversed, false);
  EXPECT_EQ(Order(false), "EDCBA");
  EXPECT_EQ(Grid->GetFixedRows(), 1);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 3)); // still on B
  EXPECT_EQ(Grid->GetTopLeft().Y, 1);
  Holder().Sort(CompareByLetter, false); // A, hidden, back in front
  ASSERT_EQ(Grid->GetCurrent(), GridCoord(2, 0));
  // B to the front: the current row becomes the heading.
  Holder().Sort(
      [](void* A, void* B) {
        // Ranks B as 0 and the other rows by letter code, which gives B, A, C, D, E.
        auto Rank = [](void* V) {
          const char L = *static_cast<char*>(static_cast<TKyCellsVector*>(V)->Data);
          return L == 'B' ? 0 : int(L);
        };
        return Rank(A) - Rank(B);
      },
      false);
  EXPECT_EQ(Order(false), "BACDE");
  // B is now the heading and A has no grid row while hidden, so the focus goes to grid row 1,
  // which is C.
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 1));
  EXPECT_EQ(Grid->GetTopLeft().Y, 1);
  // Whatever error hiding a row may raise is caught and not compared; only the state asserted next
  // matters.
  for (int R = 0; R < 5; ++R)
    ErrorOf([&] { Holder().GetRows(R)->SetVisible(false); });
  // No row is left to scroll: no cell is current, and sorting moves none.
  ASSERT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
  EXPECT_EQ(ErrorOf([&] { Holder().Sort(CompareByLetter, true); }), "no error");
  EXPECT_EQ(ErrorOf([&] { Holder().Sort(CompareByLetter, false); }), "no error");
  EXPECT_EQ(Order(false), "ABCDE");
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
}

// Comparators that are no order, and one that throws part-way.
int NeverEqual(void* A, void* B) {
  return CompareByLetter(A, B) <= 0 ? -1 : 1;
}
// This one and the next ignore their arguments and contradict themselves as soon as a pair is
// compared in both directions.
int AlwaysLess(void*, void*) {
  return -1;
}
int AlwaysMore(void*, void*) {
  return 1;
}
// The number of comparisons to let through. With 5, five calls return normally and the sixth
// throws. Set it before each sort, since the countdown goes on below zero without throwing again.
int CallsBeforeThrowing = 0;
struct TCompareFailure {};
int ThrowingLater(void* A, void* B) {
  if (CallsBeforeThrowing-- == 0) throw TCompareFailure{};
  return CompareReversed(A, B);
}

// Any comparator gives some order of the same rows inside the list, and
// the numbering stays valid; one that throws leaves the old order.
TEST_F(EditTest, SortingSurvivesComparatorsThatLieOrThrow) {
  Holder().ChangeSize(3, 40);
  std::vector<char> Keys(40);
  for (int R = 0; R < 40; ++R) {
    // Letters repeat after 26 rows, so row 26 is A again. The equal pairs are what NeverEqual
    // needs to contradict itself.
    Keys[size_t(R)] = char('A' + R % 26);
    Holder().GetRows(R)->Data = &Keys[size_t(R)];
  }
  for (TListSortCompare Compare : {NeverEqual, AlwaysLess, AlwaysMore}) {
    for (bool KeepFixed : {false, true}) {
      std::string Before = Order(false);
      Holder().Sort(Compare, KeepFixed);
      std::string After = Order(false);
      // The resulting order is arbitrary, so both strings are sorted before comparing. Equal
      // strings then mean that no letter was lost or doubled.
      std::sort(Before.begin(), Before.end());
      std::sort(After.begin(), After.end());
      EXPECT_EQ(After, Before) << "the same rows";
      Check("after a lying comparator");
    }
  }
  // Starts from ascending order while the throwing comparator sorts in reverse, so a partly
  // applied result would show up as a changed string.
  Holder().Sort(CompareByLetter, false);
  const std::string Sorted = Order(false);
  for (int Calls : {0, 5, 60}) {
    CallsBeforeThrowing = Calls;
    // Even counts keep the fixed row and odd ones do not, so 0 and 60 run with it and 5 without.
    // The last case throws only if the sort gets as far as a 61st comparison.
    EXPECT_THROW(Holder().Sort(ThrowingLater, Calls % 2 == 0), TCompareFailure);
    EXPECT_EQ(Order(false), Sorted) << "after " << Calls << " calls";
    Check("after a throwing comparator");
    EXPECT_EQ(Holder().GetRows(0)->GetHolderIndex(), 0);
    EXPECT_EQ(Grid->GetRows(39)->GetHolderIndex(), 39);
  }
}

// The store's own sizing leaves the grid's current cell to its caller; a
// sort after one to no columns finds no current row to follow.
TEST_F(EditTest, SortingAfterTheStoresOwnSizingToNoColumns) {
  // Sizing may go down to no columns at all, unlike DeleteCol, which keeps the last one. The rows
  // and their letters remain, so their order can still be read.
  Holder().DoChangeSize(0, 5);
  EXPECT_EQ(ErrorOf([&] { Holder().Sort(CompareReversed, true); }), "no error");
  EXPECT_EQ(Order(false), "AEDCB");
  Check("after sorting");
}

// The row must have a letter: Data is followed without a check for null.
int64_t Letter(TKyCellsVector* Row) {
  return *static_cast<char*>(Row->Data);
}

// One key for each row in holder order, made from the row's letter.
using TLetterKey = uint64_t (*)(int64_t Letter);
// Keys belong to positions and not to rows. Each sort moves the rows, so the keys have to be made
// anew before the next one.
std::vector<uint64_t> KeysOf(TKyCellsHolder& H, TLetterKey Key) {
  std::vector<uint64_t> Keys;
  for (int R = 0; R < H.GetRowCount(); ++R)
    Keys.push_back(Key(Letter(H.GetRows(R))));
  return Keys;
}

bool IsVowelLetter(int64_t L) {
  return L == 'A' || L == 'E';
}

TEST_F(EditTest, KeyedSortingKeepsTiesInOrderAndTheFocusFollows) {
  struct TCase {
    const char* Name;
    // Applied in this order: the last is the first key of the order.
    std::vector<TLetterKey> Passes;
    bool KeepFixed;
    const char* Order;
    int RowOfD;
  };
  // Keys sort upwards as unsigned numbers, so 255 - L reverses the letters. Keys shifted by 40
  // have equal low halves and would tie if only 32 bits were compared; bit 63 would put B first if
  // keys were signed. In the last case the first pass gives EDCBA, and the second brings the
  // vowels forward while keeping ties in order: EADCB.
  const TCase Cases[] = {
      {"reversed below the fixed row",
       {[](int64_t L) { return uint64_t(255 - L); }},
       true,
       "AEDCB",
       2},
      {"reversed, all rows", {[](int64_t L) { return uint64_t(255 - L); }}, false, "EDCBA", 1},
      {"vowels first", {[](int64_t L) { return uint64_t(!IsVowelLetter(L)); }}, false, "AEBCD", 4},
      {"vowels last", {[](int64_t L) { return uint64_t(IsVowelLetter(L)); }}, false, "BCDAE", 2},
      {"one key for all", {[](int64_t) { return uint64_t(7); }}, false, "ABCDE", 3},
      {"keys beyond 32 bits",
       {[](int64_t L) { return (L == 'C' ? uint64_t(3) : uint64_t(1)) << 40; }},
       true,
       "ABDEC",
       2},
      {"the top bit",
       {[](int64_t L) { return L == 'B' ? uint64_t(1) << 63 : uint64_t(1); }},
       false,
       "ACDEB",
       2},
      {"vowels first, then reversed",
       {[](int64_t L) { return uint64_t(255 - L); },
        [](int64_t L) { return uint64_t(!IsVowelLetter(L)); }},
       false,
       "EADCB",
       2},
  };
  for (const TCase& C : Cases) {
    // Puts the rows back into letter order, so that each case starts from ABCDE with D in row 3.
    Holder().Sort(KeysOf(Holder(), [](int64_t L) { return uint64_t(L); }), false);
    ASSERT_EQ(Order(false), "ABCDE");
    Grid->FocusCell(2, 3, true); // row D
    for (TLetterKey Key : C.Passes)
      Holder().Sort(KeysOf(Holder(), Key), C.KeepFixed);
    EXPECT_EQ(Order(false), C.Order) << C.Name;
    EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, C.RowOfD)) << C.Name;
    Check(C.Name);
  }
}

TEST_F(EditTest, AKeyedSortNeedsOneKeyForEachRow) {
  // No keys, one too few and one too many for the five rows. The refusal comes before any row is
  // moved.
  for (size_t Count : {size_t(0), size_t(4), size_t(6)}) {
    const std::vector<uint64_t> Keys(Count, 1);
    EXPECT_EQ(ErrorOf([&] { Holder().Sort(Keys, false); }),
              "TKyCellsHolder::A keyed sort takes one key for each row")
        << Count;
    EXPECT_EQ(Order(false), "ABCDE") << Count;
  }
  EXPECT_TRUE(Rec.Take().empty());
}

// ---------------------------------------------------------------------------
// On a shown grid

class ShownEditTest : public KyTest::FormGridTest {};

TEST_F(ShownEditTest, HiddenAdditionsRepaintNothingAndVisibleOnesRepaint) {
  Show(400, 200);
  // Repaints left over from showing the form have to be finished first, or NothingPending would
  // report them after the edits.
  Settle();
  Holder().AddRow(false);
  Holder().InsertCol(2, false);
  EXPECT_TRUE(NothingPending());
  Holder().InsertRow(2, true);
  EXPECT_TRUE(AllPending());
}

// A hidden row inserted at the front pushes the heading row out of the
// fixed range: the grid shows that.
TEST_F(ShownEditTest, AHiddenRowInsertedIntoTheFixedRangeRepaints) {
  Show(400, 200);
  // The hidden row takes index 0, the only fixed place, and pushes A to index 1. No visible row is
  // fixed any more, so here a hidden insertion does change the picture.
  Holder().InsertRow(0, false);
  EXPECT_EQ(Grid->GetFixedRows(), 0);
  EXPECT_EQ(KyTest::GridStalePixels(Desktop, *Grid), "");
}

TEST_F(ShownEditTest, ADeletedMainCellLeavesAUnionThatStillDraws) {
  Show(400, 200);
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(3, 1), false);
  // Takes away the main cell of a block of three; the other two cells move to columns 1 and 2.
  Holder().DeleteCol(1);
  Settle();
  const vcl::TRect R = Grid->BoxRect(1, 1, 2, 1);
  // No grid line between the two remaining cells of the block.
  const int LineX = 129; // after 64 + 1 + 64 pixels
  ASSERT_EQ(R.Left, 65);
  // Compares the pixel where the grid line would run with one just inside the block at the same
  // height. Equal colours mean that no line was drawn.
  EXPECT_EQ(Pixel(LineX, (R.Top + R.Bottom) / 2), Pixel(R.Left + 2, (R.Top + R.Bottom) / 2));
  Grid->FocusCell(2, 1, true);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 2, 1}));
}

// ---------------------------------------------------------------------------
// Re-entry: the store's handlers may not start another change

namespace {

const std::string Refused =
    "TKyCellsHolder::The cells cannot be changed while they are being sized or restructured";

} // namespace

// Each case starts one edit and asks for a second from a handler of the first. The expected counts
// are those of the outer edit alone: a column inserted into five by five gives six by five, with
// no sixth row from the inner request.
TEST_F(GridTest, EditsAskedForFromAnEditsHandlersAreRefusedAndTheEditFinishes) {
  using Ask = std::function<void(TKyCellsHolder&)>;
  struct Case {
    const char* Name;
    const char* Event; // InitCell, FreeCell, InitCellsVector or FreeCellsVector
    Ask Inner, Outer;
    int Cols, Rows;
  };
  auto Rows = [](TKyCellsHolder& H, std::vector<int> I) {
    auto L = std::make_shared<TKyVectorList>();
    for (int K : I)
      L->Add(H.GetRows(K));
    return L;
  };
  const Case Cases[] = {
      {"a row from a new column's cell", "InitCell", [](auto& H) { H.AddRow(true); },
       [](auto& H) { H.InsertCol(2, true); }, 6, 5},
      {"a deletion from a deleted cell", "FreeCell", [](auto& H) { H.DeleteRow(1); },
       [](auto& H) { H.DeleteCol(3); }, 4, 5},
      {"hiding from a new row", "InitCellsVector", [](auto& H) { H.GetCols(2)->SetVisible(false); },
       [](auto& H) { H.AddRow(true); }, 5, 6},
      {"a sort from a deleted row", "FreeCellsVector",
       [](auto& H) { H.Sort([](void*, void*) { return 0; }, true); },
       [&](auto& H) {
         // The temporary shared pointer lives until the end of this statement, so the list is
         // still there while the holder reads it.
         H.DeleteRowsRange(Rows(H, {1, 2}).get());
       },
       5, 3},
      {"a sizing from a new cell", "InitCell", [](auto& H) { H.SetColCount(2); },
       [](auto& H) { H.AddCol(false); }, 6, 5},
      {"a move from a deleted cell", "FreeCell", [](auto& H) { H.DoMoveColumn(1, 3); },
       [](auto& H) { H.DeleteRow(4); }, 5, 4},
  };
  for (const Case& C : Cases) {
    // A new grid for each case, with handlers attached only after construction, so creating the
    // initial cells does not use up the single request.
    auto G = std::make_unique<TKyGrid>(nullptr);
    TKyCellsHolder& H = *G->GetHolder();
    std::string Seen;
    bool Asked = false;
    auto Inner = [&] {
      // Asks on the first event only. The flag is set before the request, so an event raised by
      // the request itself could not ask again. ErrorOf catches the refusal, and the handler
      // returns normally to the outer edit.
      if (!std::exchange(Asked, true)) Seen = ErrorOf([&] { C.Inner(H); });
    };
    const std::string E = C.Event;
    if (E == "InitCell") G->SetOnInitCell([&](vcl::TObject*, TKyCell*) { Inner(); });
    if (E == "FreeCell") G->SetOnFreeCell([&](vcl::TObject*, TKyCell*) { Inner(); });
    if (E == "InitCellsVector")
      G->SetOnInitCellsVector([&](vcl::TObject*, TKyCellsVector*) { Inner(); });
    if (E == "FreeCellsVector")
      G->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector*) { Inner(); });
    C.Outer(H);
    // Seen stays empty if the handler never ran, so this also fails when the event was not raised.
    EXPECT_EQ(Seen, Refused) << C.Name;
    EXPECT_EQ(H.GetColCount(), C.Cols) << C.Name;
    EXPECT_EQ(H.GetRowCount(), C.Rows) << C.Name;
    // The case that hides column 2 changes no count, so its refusal has to be seen here.
    EXPECT_TRUE(H.GetCols(2)->GetVisible()) << C.Name;
    EXPECT_FALSE(H.GetChanging()) << C.Name;
    EXPECT_EQ(KyTest::StoreViolations(*G), "") << C.Name;
    // The handlers refer to Inner, Asked and Seen, which are declared after the grid and so
    // destroyed before it. Detaching them keeps any event raised during the grid's destruction
    // from reaching dead variables.
    G->SetOnInitCell(nullptr);
    G->SetOnFreeCell(nullptr);
    G->SetOnInitCellsVector(nullptr);
    G->SetOnFreeCellsVector(nullptr);
  }
}
