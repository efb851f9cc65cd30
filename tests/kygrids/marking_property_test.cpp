// Random sequences of marks, unions, sizings, visibility, fixed counts,
// option changes, deletions, insertions, moves and sorts; after each step the counts and lists of
// the holder and of the grid must agree with a model worked out from the flags alone.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "mark_model.h"

using namespace KyGrids;

namespace {

// One grid and one random generator. Step changes the grid in a random way and returns a short
// name for the trail; the test then compares the grid with the model. Guards in the steps keep at
// least two columns and two rows in the holder, which the ranges passed to Pick rely on.
class MarkingWalk {
public:
  explicit MarkingWalk(unsigned Seed) : Rng(Seed), Grid(std::make_unique<TKyGrid>(nullptr)) {
    Grid->GetHolder()->ChangeSize(8, 8);
    Grid->SetOptions({kygoRowsMarking});
  }

  // A number from 0 to 119 picks the action, and the width of its band is its weight: marking has
  // 40 of 120, deleting a union 4. Moving a limit, or adding a Pick anywhere, changes the whole
  // walk that a seed stands for.
  std::string Step() {
    const int Op = Pick(120);
    if (Op < 40) return Mark();
    if (Op < 50) return AddUnion();
    if (Op < 54)
      return Act("delete union", [&] {
        // Without this test Pick(0) would give index 0 in an empty list. The step then does
        // nothing but still appears in the trail under its name.
        if (Unions().GetUnionsCount()) Unions().Delete(Pick(Unions().GetUnionsCount()));
      });
    if (Op < 58)
      return Act("enable union", [&] {
        if (Unions().GetUnionsCount())
          Unions().GetUnions(Pick(Unions().GetUnionsCount()))->SetEnabled(Pick(2));
      });
    if (Op < 63)
      return Act("union mark", [&] {
        if (Unions().GetUnionsCount())
          Unions().GetUnions(Pick(Unions().GetUnionsCount()))->SetMarked(Pick(2));
      });
    if (Op < 71) return Sizing();
    if (Op < 81) return ToggleVisible();
    if (Op < 85)
      return Act("fixed", [&] {
        // The greatest value is the count minus 2, so at least one column and one row of the
        // holder remain scrollable.
        Holder().SetFixedCols(Pick(Holder().GetColCount() - 1));
        Holder().SetFixedRows(Pick(Holder().GetRowCount() - 1));
      });
    if (Op < 91)
      return Act("option", [&] {
        static const TKyGridOption Kinds[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
        // 0 to 2 choose one marking kind, 3 switches every option off.
        const int K = Pick(4);
        // At design time the marks stay through the change.
        Grid->SetDesigning(Pick(2));
        Grid->SetOptions(K == 3 ? TKyGridOptions{} : TKyGridOptions{Kinds[K]});
        Grid->SetDesigning(false);
      });
    if (Op < 94) return Act("clear", [&] { Holder().ClearMark(); });
    // Called for its reading alone: the result is dropped, and the test makes its own comparison
    // right after the step.
    if (Op < 100) return Act("read", [&] { KyTest::MarkDisagreement(*Grid, true); });
    if (Op < 105) return Delete();
    if (Op < 110) return Insert();
    if (Op < 115) return Move();
    return Act("sort", [&] { Holder().Sort(CompareScrambled, Pick(2)); });
  }

  TKyCustomGrid& GetGrid() { return *Grid; }
  // Draws from the same generator as the steps, so each call also shifts what follows.
  bool Coin() { return Pick(2); }

private:
  // Gives 0 to N - 1, and 0 without a draw when N is not positive. The remainder is taken from the
  // raw output of the generator, whose sequence the C++ standard fixes, while results of the
  // standard distributions may differ between libraries.
  int Pick(int N) { return N <= 0 ? 0 : int(Rng() % unsigned(N)); }
  TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  TKyCellsUnions& Unions() { return *Holder().GetCellsUnions(); }
  template <class Fn> std::string Act(const char* What, Fn&& F) {
    F();
    return What;
  }

  // Tries rows, columns and cells whatever the current option is, so marks the option does not
  // allow are attempted too. Two draws of three set the mark, so marks pile up. The trail shows
  // both coordinates even where one was used.
  std::string Mark() {
    const int C = Pick(Holder().GetColCount()), R = Pick(Holder().GetRowCount());
    const bool Value = Pick(3) != 0;
    switch (Pick(3)) {
    case 0:
      Holder().GetRows(R)->SetMarked(Value);
      break;
    case 1:
      Holder().GetCols(C)->SetMarked(Value);
      break;
    default:
      Holder().GetCells(C, R)->SetMarked(Value);
    }
    return "mark " + std::to_string(C) + "," + std::to_string(R);
  }

  // Blocks are one to three cells wide and high, cut at the last column and row: with 8 columns, a
  // start at 6 and 2 more gives 8, limited to 7. The main cell may be any cell of the block, not
  // just its corner.
  std::string AddUnion() {
    const int C = Pick(Holder().GetColCount() - 1), R = Pick(Holder().GetRowCount() - 1);
    const int C2 = vcl::Min(C + Pick(3), Holder().GetColCount() - 1);
    const int R2 = vcl::Min(R + Pick(3), Holder().GetRowCount() - 1);
    Unions().Add(GridCoord(C + Pick(C2 - C + 1), R + Pick(R2 - R + 1)), GridCoord(C, R),
                 GridCoord(C2, R2), false);
    return "union";
  }

  int VisibleAmongFirst(bool Cols, int N) {
    int Visible = 0;
    for (int I = 0; I < N; ++I)
      Visible += Cols ? Holder().GetCols(I)->GetVisible() : Holder().GetRows(I)->GetVisible();
    return Visible;
  }

  std::string Sizing() {
    const int Cols = 2 + Pick(9), Rows = 2 + Pick(9);
    const int KeptCols = vcl::Min(Cols, Holder().GetColCount());
    const int KeptRows = vcl::Min(Rows, Holder().GetRowCount());
    // Shrinking keeps the first vectors, and those may be hidden. The change is skipped unless two
    // visible columns and two visible rows survive; vectors that the sizing would add are not
    // counted.
    if (VisibleAmongFirst(true, KeptCols) < 2 || VisibleAmongFirst(false, KeptRows) < 2)
      return "keep sizing";
    Holder().ChangeSize(Cols, Rows);
    return "sizing " + std::to_string(Cols) + "x" + std::to_string(Rows);
  }

  // Rows in an order unrelated to their holder order.
  static int CompareScrambled(void* A, void* B) {
    // Indices 0, 1, 2, 3 give keys 0, 7, 3, 10. 7 and 11 share no factor, so keys differ up to
    // index 10; index 11 gives 0 again, so larger grids also sort with ties.
    auto Key = [](void* V) { return static_cast<TKyCellsVector*>(V)->GetHolderIndex() * 7 % 11; };
    return Key(A) - Key(B);
  }

  std::string Delete() {
    const bool Cols = Pick(2);
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    TKyCellsVector* V = Cols ? Holder().GetCols(Pick(N)) : Holder().GetRows(Pick(N));
    const int Shown = Cols ? Grid->GetColCount() : Grid->GetRowCount();
    // A hidden vector may go as long as more than two exist; a visible one also needs more than
    // three shown, so three stay visible.
    if (N <= 2 || (V->GetVisible() && Shown <= 3)) return "keep";
    // The same deletion goes at random through the single call or the list call, so both are held
    // to the same model.
    if (Pick(2)) {
      Cols ? Holder().DeleteCol(V->GetHolderIndex()) : Holder().DeleteRow(V->GetHolderIndex());
      return "delete one";
    }
    TKyVectorList List;
    List.Add(V);
    Cols ? Holder().DeleteColsRange(&List) : Holder().DeleteRowsRange(&List);
    return "delete range";
  }

  std::string Insert() {
    const bool Cols = Pick(2), Visible = Pick(3) != 0;
    // One more than the count of positions, so the new vector can also go after the last.
    const int At = Pick((Cols ? Holder().GetColCount() : Holder().GetRowCount()) + 1);
    Cols ? Holder().InsertCol(At, Visible) : Holder().InsertRow(At, Visible);
    return "insert";
  }

  std::string Move() {
    const bool Cols = Pick(2);
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    // From and To may be equal, so a move onto itself is tried as well.
    const int From = Pick(N), To = Pick(N);
    Cols ? Holder().DoMoveColumn(From, To) : Holder().DoMoveRow(From, To);
    return "move";
  }

  // Keeps two vectors of each kind visible, so a cell stays current.
  std::string ToggleVisible() {
    const bool Cols = Pick(2);
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    TKyCellsVector* V = Cols ? Holder().GetCols(Pick(N)) : Holder().GetRows(Pick(N));
    const int Shown = Cols ? Grid->GetColCount() : Grid->GetRowCount();
    // Limits hiding alone; a hidden vector may be shown at any time.
    if (V->GetVisible() && Shown <= 3) return "keep visible";
    if (Pick(2)) {
      // The list call shows exactly the listed vectors.
      TKyVectorList Listed;
      for (int I = 0; I < N; ++I)
        if (Pick(3)) Listed.Add(Cols ? Holder().GetCols(I) : Holder().GetRows(I));
      Cols ? Holder().SetVisibleColsRange(&Listed, false)
           : Holder().SetVisibleRowsRange(&Listed, false);
      return "visible range";
    }
    V->SetVisible(!V->GetVisible());
    return "visibility";
  }

  std::mt19937 Rng;
  std::unique_ptr<TKyGrid> Grid;
};

// Runs 40 seeds of 250 steps, each seed on a fresh grid. An empty string from MarkDisagreement
// means agreement. The first disagreement ends the test, since later steps would build on a wrong
// state; the message gives seed and step to repeat it.
TEST(MarkingProperty, AccessorsAgreeWithTheFlagsAfterEveryStep) {
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    MarkingWalk Walk(Seed);
    std::vector<std::string> Trail;
    for (int I = 0; I < 250; ++I) {
      Trail.push_back(Walk.Step());
      const std::string D = KyTest::MarkDisagreement(Walk.GetGrid(), Walk.Coin());
      if (D.empty()) continue;
      std::string Last;
      // Shows the last twelve steps at most. The size is compared before subtracting because
      // size_t would wrap below zero.
      for (size_t K = Trail.size() > 12 ? Trail.size() - 12 : 0; K < Trail.size(); ++K)
        Last += Trail[K] + "; ";
      FAIL() << "seed " << Seed << " step " << I << ": " << D << " after ..." << Last;
    }
  }
}

} // namespace
