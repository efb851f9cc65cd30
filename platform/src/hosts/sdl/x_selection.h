#pragma once
// The clipboard on X, served by the program itself: SDL's clipboard call
// puts the whole text in one property, which the server refuses past its
// request size (a few MB), and the program then dies of the X error. Here
// the text goes in pieces when it is large (X's incremental transfer).
//
// Vocabulary. The selection is X's CLIPBOARD; its owner answers requests
// for it. A requestor is the window of the program that pastes; the
// property is where on that window the answer goes. A transfer is one
// incremental answer under way: a piece is written each time the requestor
// deletes the property, and an empty piece ends it.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace win32 {

class TXSelection {
public:
  // Null unless an X display can be opened.
  static std::unique_ptr<TXSelection> Open();
  ~TXSelection();
  TXSelection(const TXSelection&) = delete;
  TXSelection& operator=(const TXSelection&) = delete;

  // Takes the selection with Text to give.
  void Set(const std::string& Text);
  // While owned, the text given; another program's copy ends the ownership.
  bool Owned() const { return FOwned; }
  const std::string& Text() const { return FText; }
  // Answers what has come in, without waiting.
  void Serve();
  // How long the host may sleep without starving a requestor: short while
  // a transfer is under way, longer while only owning, -1 for no limit.
  int WaitLimitMs() const;

private:
  struct TImpl;
  struct TTransfer {
    unsigned long Requestor = 0;
    unsigned long Property = 0;
    unsigned long Type = 0;
    size_t Offset = 0;
    std::chrono::steady_clock::time_point Last;
  };
  explicit TXSelection(std::unique_ptr<TImpl> Impl);
  void Answer(const void* Request);
  void Continue(unsigned long Requestor, unsigned long Property);
  void DropStale();

  std::unique_ptr<TImpl> FImpl;
  std::string FText;
  bool FOwned = false;
  std::vector<TTransfer> FTransfers;
};

} // namespace win32
