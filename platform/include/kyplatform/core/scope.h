#pragma once
// Work that must happen when a scope ends, whether it returns or throws:
// putting a variable back, running a clean-up, or finishing the rest of the
// work before the first error goes on.

#include <exception>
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

// Work that must be finished even when a step of it throws: each step runs
// through Run, which keeps the first error and lets the work go on; Rethrow
// raises that error once everything is done.
class TFirstError {
public:
  // False when Fn threw.
  template <class F> bool Run(F&& Fn) {
    try {
      std::forward<F>(Fn)();
      return true;
    } catch (...) {
      if (!FError) FError = std::current_exception();
      return false;
    }
  }
  bool Failed() const { return bool(FError); }
  void Rethrow() {
    if (FError) std::rethrow_exception(std::exchange(FError, nullptr));
  }

private:
  std::exception_ptr FError;
};

} // namespace kycore
