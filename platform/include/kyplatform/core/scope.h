#pragma once
// Work that must happen when a scope ends, whether it returns or throws:
// putting a variable back, or running a clean-up.

#include <utility>

namespace kycore {

// Gives Var back the value it had when the guard was made. The value is
// moved back, so the restore itself cannot fail for plain values.
template <class T> class TRestoreOnExit {
public:
  explicit TRestoreOnExit(T& Var) : FVar(Var), FSaved(Var) {}
  // Saves Var, then sets it to Value for the rest of the scope.
  TRestoreOnExit(T& Var, T Value) : FVar(Var), FSaved(std::move(Var)) { FVar = std::move(Value); }
  ~TRestoreOnExit() { FVar = std::move(FSaved); }
  TRestoreOnExit(const TRestoreOnExit&) = delete;
  TRestoreOnExit& operator=(const TRestoreOnExit&) = delete;

private:
  T& FVar;
  T FSaved;
};

// Runs Fn when the scope ends, unless Dismiss was called. Fn runs during
// unwinding too, so it must not throw.
template <class F> class TRunOnExit {
public:
  explicit TRunOnExit(F Fn) : FFn(std::move(Fn)) {}
  ~TRunOnExit() {
    if (FArmed) FFn();
  }
  TRunOnExit(const TRunOnExit&) = delete;
  TRunOnExit& operator=(const TRunOnExit&) = delete;
  void Dismiss() { FArmed = false; }

private:
  F FFn;
  bool FArmed = true;
};

} // namespace kycore
