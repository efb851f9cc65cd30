#pragma once
// Three grids driven through the same steps: one whose cells are made with
// their rows, one whose cells are made on demand, and one that switches
// between the two now and then. Each tags its vectors as they are announced
// and each cell from its column's and row's tags, so that the same cell can
// be told in all three; after every step they must agree on everything the
// public calls show, reading only some of the cells, so that rows stay
// unmade. Event handlers read cells while changes run.

#include <functional>
#include <memory>
#include <string>

namespace KyTest {

class TLazyTwins {
public:
  // A number 0 .. Bound - 1 (0 when Bound is not positive).
  using TPick = std::function<int(int)>;

  TLazyTwins();
  ~TLazyTwins();
  TLazyTwins(const TLazyTwins&) = delete;
  TLazyTwins& operator=(const TLazyTwins&) = delete;

  void Step(const TPick& Pick);
  // Empty when the three agree and each keeps its own invariants.
  std::string Disagreement(const TPick& Pick);
  // Destroys the grids: every cell announced is released once.
  std::string Finish();
  // The steps so far, one a line.
  const std::string& Log() const;

private:
  struct TState;
  std::unique_ptr<TState> S;
};

} // namespace KyTest
