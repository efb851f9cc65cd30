// Random sequences of sizings (to nothing as well), fixed counts, deletions,
// insertions, hiding, moves, sorts and extents, the extreme ones included;
// after each step the form the grid writes must read into a fresh grid that
// writes the same form again.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "kyplatform/vcl/streaming.h"

using namespace KyGrids;

namespace {

// A random walk over one grid. Step changes the grid and returns a short text for the failure
// trail; the generator is seeded, so the seed in a failure message is enough to replay the walk.
class FormWalk {
public:
  explicit FormWalk(unsigned Seed) : Rng(Seed), Grid(std::make_unique<TKyGrid>(nullptr)) {
    // The name is part of the written text. The grid that reads it back is given none, so equal
    // texts also prove that the read restores the name.
    Grid->SetName("Grid1");
  }

  std::string Step() {
    // Deleting owns two of the twelve numbers and so comes up twice as often as any other step; 11
    // falls to the default branch.
    switch (Pick(12)) {
    case 0: {
      // Pick(7) yields 0 to 6, so either count can drop to nothing.
      const int Cols = Pick(7), Rows = Pick(7);
      H().ChangeSize(Cols, Rows);
      return "size " + std::to_string(Cols) + "x" + std::to_string(Rows);
    }
    case 1: {
      const bool Cols = Pick(2);
      const int N = Cols ? H().GetColCount() : H().GetRowCount();
      // At most N - 1, which leaves one line unfixed. Grids with every line fixed come about
      // through the deletions instead.
      const int F = Pick(N);
      Cols ? H().SetFixedCols(F) : H().SetFixedRows(F);
      return std::string(Cols ? "fixed cols " : "fixed rows ") + std::to_string(F);
    }
    case 2:
    case 3: {
      const bool Cols = Pick(2);
      const int N = Cols ? H().GetColCount() : H().GetRowCount();
      if (N == 0) return "nothing to delete";
      const int I = Pick(N);
      Cols ? H().DeleteCol(I) : H().DeleteRow(I);
      return std::string(Cols ? "delete col " : "delete row ") + std::to_string(I);
    }
    case 4: {
      const bool Cols = Pick(2);
      const int N = Cols ? H().GetColCount() : H().GetRowCount();
      // N + 1 choices, because index N appends; on an empty axis that leaves index 0.
      const int I = Pick(N + 1);
      Cols ? H().InsertCol(I, Pick(2)) : H().InsertRow(I, Pick(2));
      return std::string(Cols ? "insert col " : "insert row ") + std::to_string(I);
    }
    case 5: {
      const bool Cols = Pick(2);
      const int N = Cols ? H().GetColCount() : H().GetRowCount();
      if (N == 0) return "nothing to hide";
      TKyCellsVector* V = Cols ? H().GetCols(Pick(N)) : H().GetRows(Pick(N));
      V->SetVisible(!V->GetVisible());
      return "visibility";
    }
    case 6: {
      const bool Cols = Pick(2);
      const int N = Cols ? H().GetColCount() : H().GetRowCount();
      if (N == 0) return "no extent";
      // The trail names the value asked for, which for INT_MAX and INT_MIN is not the value the
      // grid keeps.
      const int I = Pick(N), V = Extent();
      Cols ? H().SetColWidths(I, V) : H().SetRowHeights(I, V);
      return "extent " + std::to_string(V);
    }
    case 7: {
      const int V = Extent();
      Pick(2) ? Grid->SetDefaultColWidth(V) : Grid->SetDefaultRowHeight(V);
      return "default extent " + std::to_string(V);
    }
    case 8: {
      const int V = Extent();
      Grid->SetGridLineWidth(V);
      return "line width " + std::to_string(V);
    }
    case 9: {
      const int N = H().GetRowCount();
      if (N == 0) return "no rows to move";
      // Both picks may be equal, so a row is sometimes moved onto itself.
      H().DoMoveRow(Pick(N), Pick(N));
      return "move row";
    }
    case 10:
      H().Sort(Scrambled, Pick(2));
      return "sort";
    default: {
      static const TKyGridOption Options[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking,
                                              kygoTabs, kygoZebraRows};
      // Options are only added, so the set grows in the course of a walk. The 5 must match the
      // length of the table.
      Grid->SetOptions(Grid->GetOptions() + Options[Pick(5)]);
      return "option";
    }
    }
  }

  TKyGrid& GetGrid() { return *Grid; }

private:
  // An empty range gives 0 instead of a division by zero, and then draws no number from the
  // generator.
  int Pick(int N) { return N <= 0 ? 0 : int(Rng() % unsigned(N)); }
  TKyCellsHolder& H() { return *Grid->GetHolder(); }
  int Extent() {
    static const int Values[] = {0, 1, 24, 64, 500, 32767, INT_MAX, -1, INT_MIN};
    return Values[Pick(9)];
  }
  // Holder indexes 0 to 6 get the keys 0, 5, 3, 1, 6, 4, 2, so a sort really reorders the lines;
  // index 7 gets 0 again, which brings ties into larger grids.
  static int Scrambled(void* A, void* B) {
    auto Key = [](void* V) { return static_cast<TKyCellsVector*>(V)->GetHolderIndex() * 5 % 7; };
    return Key(A) - Key(B);
  }

  std::mt19937 Rng;
  std::unique_ptr<TKyGrid> Grid;
};

TEST(FormProperty, EveryFormAGridWritesReadsBackEqual) {
  for (unsigned Seed = 1; Seed <= 200; ++Seed) {
    FormWalk Walk(Seed);
    std::vector<std::string> Trail;
    for (int I = 0; I < 80; ++I) {
      Trail.push_back(Walk.Step());
      const std::string Text = vcl::WriteComponentText(&Walk.GetGrid());
      TKyGrid Read(nullptr);
      std::string Error;
      try {
        vcl::ReadComponentText(Text, &Read);
      } catch (const std::exception& E) {
        Error = E.what();
      }
      // After a read error nothing is written again, and the message shows the error in place of a
      // second form.
      const std::string Again = Error.empty() ? vcl::WriteComponentText(&Read) : "";
      if (Error.empty() && Again == Text && KyTest::CurrentViolations(Read).empty() &&
          KyTest::CurrentViolations(Walk.GetGrid()).empty())
        continue;
      std::string Last;
      // Only the last ten steps are listed. The size is compared before subtracting because size_t
      // would wrap round below zero; with 25 steps the list starts at 15.
      for (size_t K = Trail.size() > 10 ? Trail.size() - 10 : 0; K < Trail.size(); ++K)
        Last += Trail[K] + "; ";
      // FAIL leaves the test at the first mismatch, so one broken state is not reported again by
      // each step after it.
      FAIL() << "seed " << Seed << " step " << I << " after ..." << Last << "\n"
             << (Error.empty() ? "a different form or current cell" : Error) << "\n"
             << Text << "read back as\n"
             << Again << KyTest::CurrentViolations(Read)
             << KyTest::CurrentViolations(Walk.GetGrid());
    }
  }
}

} // namespace
