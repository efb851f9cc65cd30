/*
 * Passes each structural edit to the grid library if its classes offer the call, and otherwise
 * reports false without touching the grid. The choice falls at compile time: each public function
 * hands its pointer to a small template that tests for the method. True means the call was made,
 * not that it changed something.
 */
#include "grid_structure.h"

namespace kydemo {

using namespace KyGrids;

namespace {

// This has to be a template: only with a dependent type does a missing method make the requires
// test false and drop the branch instead of stopping the build.
template <class H> bool Sort(H* Holder, const TRowCompare& Compare) {
  if constexpr (requires { Holder->Sort(Compare, true); }) {
    Holder->Sort(Compare, true);
    return true;
  } else {
    return false;
  }
}

template <class V> bool Visible(V* Vector, bool Value) {
  if constexpr (requires { Vector->SetVisible(Value); }) {
    Vector->SetVisible(Value);
    return true;
  } else {
    return false;
  }
}

template <class H> bool ShowAll(H* Holder) {
  if constexpr (requires { Holder->SetVisibleAllCols(); }) {
    Holder->SetVisibleAllCols();
    return true;
  } else {
    return false;
  }
}

template <class H> bool Move(H* Holder, int From, int To) {
  if constexpr (requires { Holder->DoMoveColumn(From, To); }) {
    Holder->DoMoveColumn(From, To);
    return true;
  } else {
    return false;
  }
}

} // namespace

bool SortHolderRows(TKyCellsHolder* Holder, const TRowCompare& Compare) {
  return Sort(Holder, Compare);
}
// The underscore keeps the parameter from hiding the helper Visible, which the body calls.
bool SetVectorVisible(TKyCellsVector* Vector, bool Visible_) {
  return Visible(Vector, Visible_);
}
bool ShowAllCols(TKyCellsHolder* Holder) {
  return ShowAll(Holder);
}
bool MoveHolderCol(TKyCellsHolder* Holder, int FromIndex, int ToIndex) {
  return Move(Holder, FromIndex, ToIndex);
}

} // namespace kydemo
