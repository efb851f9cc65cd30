// Random sequences of marks, unions, sizings, visibility, fixed counts and
// option changes; after each step the counts and lists of the holder and of
// the grid must agree with a model worked out from the flags alone.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "grid_fixture.h"

using namespace KyGrids;

namespace {

struct TModel {
  std::vector<const void*> All, Visible;
};

TKyGridOption KindOf(TKyGridOptions O) {
  if (O.Contains(kygoRowsMarking)) return kygoRowsMarking;
  if (O.Contains(kygoColsMarking)) return kygoColsMarking;
  return kygoCellsMarking;
}

bool AnyMarking(TKyGridOptions O) {
  return O.Contains(kygoRowsMarking) || O.Contains(kygoColsMarking) || O.Contains(kygoCellsMarking);
}

TModel ModelOf(TKyCustomGrid& Grid) {
  TModel M;
  TKyCellsHolder& H = *Grid.GetHolder();
  const TKyGridOptions O = Grid.GetOptions();
  if (!AnyMarking(O)) return M;
  const TKyGridOption Kind = KindOf(O);
  if (Kind == kygoCellsMarking) {
    for (int R = H.GetFixedRows(); R < H.GetRowCount(); ++R)
      for (int C = H.GetFixedCols(); C < H.GetColCount(); ++C) {
        TKyCell* Cell = H.GetCells(C, R);
        if (!Cell->GetOwnMarked()) continue;
        M.All.push_back(Cell);
        if (Cell->GetColVector()->GetVisible() && Cell->GetRowVector()->GetVisible())
          M.Visible.push_back(Cell);
      }
    return M;
  }
  const bool Rows = Kind == kygoRowsMarking;
  const int N = Rows ? H.GetRowCount() : H.GetColCount();
  for (int I = Rows ? H.GetFixedRows() : H.GetFixedCols(); I < N; ++I) {
    TKyCellsVector* V = Rows ? H.GetRows(I) : H.GetCols(I);
    if (!V->GetMarked()) continue;
    M.All.push_back(V);
    if (V->GetVisible()) M.Visible.push_back(V);
  }
  return M;
}

const void* Entry(TKyCustomGrid& Grid, TKyGridOption Kind, bool GridList, int I) {
  TKyCellsHolder& H = *Grid.GetHolder();
  if (Kind == kygoRowsMarking) return GridList ? Grid.GetMarkedRows(I) : H.GetMarkedRows(I);
  if (Kind == kygoColsMarking) return GridList ? Grid.GetMarkedCols(I) : H.GetMarkedCols(I);
  return GridList ? Grid.GetMarkedCells(I) : H.GetMarkedCells(I);
}

// Empty when the grid agrees with the model. Counts first, since reading an
// entry rebuilds the lists.
std::string Disagreement(TKyCustomGrid& Grid, bool Entries) {
  const TModel M = ModelOf(Grid);
  TKyCellsHolder& H = *Grid.GetHolder();
  if (H.GetMarkedCount() != int(M.All.size()))
    return "holder count " + std::to_string(H.GetMarkedCount()) + " for " +
           std::to_string(M.All.size());
  if (Grid.GetMarkedCount() != int(M.Visible.size()))
    return "grid count " + std::to_string(Grid.GetMarkedCount()) + " for " +
           std::to_string(M.Visible.size());
  if (!Entries || !AnyMarking(Grid.GetOptions())) return "";
  const TKyGridOption Kind = KindOf(Grid.GetOptions());
  for (bool GridList : {false, true}) {
    const std::vector<const void*>& L = GridList ? M.Visible : M.All;
    for (int I = 0; I < int(L.size()); ++I)
      if (Entry(Grid, Kind, GridList, I) != L[size_t(I)])
        return std::string(GridList ? "grid" : "holder") + " entry " + std::to_string(I);
    if (KyTest::ErrorOf([&] { Entry(Grid, Kind, GridList, int(L.size())); }) == "no error")
      return "entry past the end";
  }
  return "";
}

class MarkingWalk {
public:
  explicit MarkingWalk(unsigned Seed) : Rng(Seed), Grid(std::make_unique<TKyGrid>(nullptr)) {
    Grid->GetHolder()->ChangeSize(8, 8);
    Grid->SetOptions({kygoRowsMarking});
  }

  std::string Step() {
    const int Op = Pick(100);
    if (Op < 40) return Mark();
    if (Op < 50) return AddUnion();
    if (Op < 54)
      return Act("delete union", [&] {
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
        Holder().SetFixedCols(Pick(Holder().GetColCount() - 1));
        Holder().SetFixedRows(Pick(Holder().GetRowCount() - 1));
      });
    if (Op < 91)
      return Act("option", [&] {
        static const TKyGridOption Kinds[] = {kygoRowsMarking, kygoColsMarking, kygoCellsMarking};
        const int K = Pick(4);
        // At design time the marks stay through the change.
        Grid->SetDesigning(Pick(2));
        Grid->SetOptions(K == 3 ? TKyGridOptions{} : TKyGridOptions{Kinds[K]});
        Grid->SetDesigning(false);
      });
    if (Op < 94) return Act("clear", [&] { Holder().ClearMark(); });
    return Act("read", [&] { Disagreement(*Grid, true); });
  }

  TKyCustomGrid& GetGrid() { return *Grid; }
  bool Coin() { return Pick(2); }

private:
  int Pick(int N) { return N <= 0 ? 0 : int(Rng() % unsigned(N)); }
  TKyCellsHolder& Holder() { return *Grid->GetHolder(); }
  TKyCellsUnions& Unions() { return *Holder().GetCellsUnions(); }
  template <class Fn> std::string Act(const char* What, Fn&& F) {
    F();
    return What;
  }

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
    if (VisibleAmongFirst(true, KeptCols) < 2 || VisibleAmongFirst(false, KeptRows) < 2)
      return "keep sizing";
    Holder().ChangeSize(Cols, Rows);
    return "sizing " + std::to_string(Cols) + "x" + std::to_string(Rows);
  }

  // Keeps two vectors of each kind visible, so a cell stays current.
  std::string ToggleVisible() {
    const bool Cols = Pick(2);
    const int N = Cols ? Holder().GetColCount() : Holder().GetRowCount();
    TKyCellsVector* V = Cols ? Holder().GetCols(Pick(N)) : Holder().GetRows(Pick(N));
    const int Shown = Cols ? Grid->GetColCount() : Grid->GetRowCount();
    if (V->GetVisible() && Shown <= 3) return "keep visible";
    V->SetVisible(!V->GetVisible());
    return "visibility";
  }

  std::mt19937 Rng;
  std::unique_ptr<TKyGrid> Grid;
};

TEST(MarkingProperty, AccessorsAgreeWithTheFlagsAfterEveryStep) {
  for (unsigned Seed = 1; Seed <= 40; ++Seed) {
    MarkingWalk Walk(Seed);
    std::vector<std::string> Trail;
    for (int I = 0; I < 250; ++I) {
      Trail.push_back(Walk.Step());
      const std::string D = Disagreement(Walk.GetGrid(), Walk.Coin());
      if (D.empty()) continue;
      std::string Last;
      for (size_t K = Trail.size() > 12 ? Trail.size() - 12 : 0; K < Trail.size(); ++K)
        Last += Trail[K] + "; ";
      FAIL() << "seed " << Seed << " step " << I << ": " << D << " after ..." << Last;
    }
  }
}

} // namespace
