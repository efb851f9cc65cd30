#pragma once
// The invariants of a grid's cell store and unions, checked after every step
// of a fuzz run.

#include <cstdio>
#include <exception>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "KyGrids.h"
#include "grid_fixture.h"

namespace KyFuzz {

// Stops the run with a message the fuzzer prints next to the input.
[[noreturn]] inline void Fail(const std::string& Step, const std::string& What) {
  std::fprintf(stderr, "fuzz: after %s:\n%s\n", Step.c_str(), What.c_str());
  __builtin_trap();
}

// Checks Run, then runs and checks up to MaxSteps of its steps while input
// lasts. A step that throws fails the run: the steps expect their errors.
template <class TRun> void RunSteps(TRun& Run, int MaxSteps) {
  Run.Check();
  for (int I = 0; I < MaxSteps && !Run.In.AtEnd(); ++I) {
    try {
      Run.Step();
    } catch (const std::exception& E) {
      Run.Fail(std::string("unexpected exception: ") + E.what());
    }
    Run.Check();
  }
}

namespace Detail {

using namespace KyGrids;
using TCellSet = std::unordered_set<const TKyCell*>;
using TOwners = std::unordered_map<const TKyCell*, const TKyCellsUnion*>;

inline TCellSet HolderCells(const TKyCellsHolder& H) {
  TCellSet Cells;
  Cells.reserve(size_t(H.GetColCount()) * size_t(H.GetRowCount()));
  for (int R = 0; R < H.GetRowCount(); ++R) {
    const TKyCellList* Row = H.GetRows(R)->GetCells();
    for (int C = 0; C < Row->Count(); ++C)
      Cells.insert(Row->List()[C]);
  }
  return Cells;
}

// A visible cell's block, or -1 for one in no block.
using TBlockOf = std::map<std::pair<int, int>, int>;

// The blocks of an enabled union: visible cells of the union inside their
// rectangles, each cell in one block, each naming it by index.
inline void CheckBlocks(std::ostringstream& Out, const TKyCustomGrid& Grid, const TKyCellsUnion* U,
                        int UIndex, const std::set<const TKyCell*>& Own, TBlockOf& BlockOf) {
  std::set<const TKyCell*> InBlock;
  for (int K = 0; K < U->GetGridUnionsCount(); ++K) {
    const TKyGridUnion* B = U->GetGridUnions(K);
    const TKyGridRect& Rc = B->GridRect();
    if (B->GetCellsUnion() != U) Out << "union " << UIndex << " block " << K << ": owner\n";
    if (B->GetCount() < 2) Out << "union " << UIndex << " block " << K << ": one cell\n";
    if (Rc.Left < 0 || Rc.Top < 0 || Rc.Right >= Grid.GetColCount() ||
        Rc.Bottom >= Grid.GetRowCount())
      Out << "union " << UIndex << " block " << K << ": rectangle outside the grid\n";
    for (int I = 0; I < B->GetCount(); ++I) {
      const TKyCell* Cell = B->GetCells(I);
      if (!Own.count(Cell)) {
        Out << "union " << UIndex << " block " << K << ": foreign cell\n";
        continue;
      }
      if (!InBlock.insert(Cell).second) Out << "union " << UIndex << ": cell in two blocks\n";
      const int C = Cell->GetGridCol(), R = Cell->GetGridRow();
      if (C < 0 || R < 0) Out << "union " << UIndex << " block " << K << ": hidden cell\n";
      if (!PtInGridRect(C, R, Rc))
        Out << "union " << UIndex << " block " << K << ": cell outside its rectangle\n";
      if (Cell->GetGridUnionIndex() != K || Cell->GetGridUnion() != B)
        Out << "union " << UIndex << " block " << K << ": cell names another block\n";
      BlockOf[{C, R}] = K;
    }
  }
  for (const TKyCell* Cell : Own) {
    if (InBlock.count(Cell)) continue;
    if (Cell->GetGridUnionIndex() != -1)
      Out << "union " << UIndex << ": cell outside the blocks names one\n";
    if (Cell->GetGridCol() >= 0 && Cell->GetGridRow() >= 0)
      BlockOf.emplace(std::make_pair(Cell->GetGridCol(), Cell->GetGridRow()), -1);
  }
}

// Grid neighbours in one union lie in one block: blocks are whole groups.
inline void CheckGrouping(std::ostringstream& Out, int UIndex, const TBlockOf& BlockOf) {
  for (const auto& [At, K] : BlockOf) {
    const std::pair<int, int> Next[2] = {{At.first + 1, At.second}, {At.first, At.second + 1}};
    for (const auto& N : Next) {
      auto It = BlockOf.find(N);
      if (It != BlockOf.end() && (It->second != K || K < 0))
        Out << "union " << UIndex << ": neighbours " << At.first << "," << At.second
            << " split between blocks\n";
    }
  }
}

inline void CheckUnion(std::ostringstream& Out, const TKyCustomGrid& Grid, const TCellSet& All,
                       TOwners& Owner, int UIndex) {
  const TKyCellsUnions& Unions = *Grid.GetHolder()->GetCellsUnions();
  const TKyCellsUnion* U = Unions.GetUnions(UIndex);
  if (!U) {
    Out << "union " << UIndex << ": null\n";
    return;
  }
  if (U->GetOwner() != &Unions) Out << "union " << UIndex << ": owner\n";
  if (U->GetCellsCount() < 2) Out << "union " << UIndex << ": fewer than two cells\n";
  std::set<const TKyCell*> Own;
  for (int I = 0; I < U->GetCellsCount(); ++I) {
    const TKyCell* Cell = U->GetCells(I);
    // Compared before any use: a destroyed or foreign cell is never read.
    if (!All.count(Cell)) {
      Out << "union " << UIndex << ": cell not in the store\n";
      return;
    }
    if (!Own.insert(Cell).second) Out << "union " << UIndex << ": cell listed twice\n";
    if (!Owner.emplace(Cell, U).second) Out << "union " << UIndex << ": cell in two unions\n";
    if (Cell->GetUnion() != (U->GetEnabled() ? U : nullptr))
      Out << "union " << UIndex << ": cell's union pointer\n";
    if (!U->GetEnabled() && Cell->GetGridUnionIndex() != -1)
      Out << "union " << UIndex << ": disabled, cell names a block\n";
  }
  if (!Own.count(U->MainCell())) Out << "union " << UIndex << ": main cell not its own\n";
  if (!U->GetEnabled()) {
    if (U->GetGridUnionsCount() != 0) Out << "union " << UIndex << ": disabled with blocks\n";
    return;
  }
  TBlockOf BlockOf;
  CheckBlocks(Out, Grid, U, UIndex, Own, BlockOf);
  // Visible cells on both sides of the fixed boundary form no block.
  bool AnyFixed = false, AnyScrollable = false;
  for (const TKyCell* Cell : Own) {
    if (Cell->GetGridCol() < 0 || Cell->GetGridRow() < 0) continue;
    const bool Fixed = Cell->GetColVector()->GetFixed() || Cell->GetRowVector()->GetFixed();
    AnyFixed = AnyFixed || Fixed;
    AnyScrollable = AnyScrollable || !Fixed;
  }
  if (AnyFixed && AnyScrollable) {
    if (U->GetGridUnionsCount() != 0)
      Out << "union " << UIndex << ": a block across the fixed boundary\n";
    return;
  }
  CheckGrouping(Out, UIndex, BlockOf);
}

} // namespace Detail

// Empty when the store and the unions keep their invariants.
inline std::string GridViolations(const KyGrids::TKyCustomGrid& Grid) {
  std::ostringstream Out;
  Out << KyTest::StoreViolations(Grid);
  const KyGrids::TKyCellsHolder& H = *Grid.GetHolder();
  const Detail::TCellSet All = Detail::HolderCells(H);
  Detail::TOwners Owner;
  for (int I = 0; I < H.GetCellsUnions()->GetUnionsCount(); ++I)
    Detail::CheckUnion(Out, Grid, All, Owner, I);
  for (const KyGrids::TKyCell* Cell : All)
    if (!Owner.count(Cell) && (Cell->GetUnion() || Cell->GetGridUnionIndex() != -1))
      Out << "cell " << Cell->GetHolderCol() << "," << Cell->GetHolderRow()
          << " names a union it is not in\n";
  return Out.str();
}

} // namespace KyFuzz
