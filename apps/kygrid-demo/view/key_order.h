#pragma once
// Who a key goes to, first to last: an open editor, an open prompt, an
// overlay or a second window, the viewer's commands, the grid. Each taker
// that is there is asked in turn; the first that takes the key ends the walk,
// and a key none takes goes on to the grid. Only an editor or a prompt takes
// a key that types a character: elsewhere typing is the grid's.

#include <functional>
#include <vector>

#include "kyplatform/vcl/controls.h"

namespace kydemo {

enum class TKeyTaker { Editor, Prompt, Overlay, Viewer, Grid };

class TKeyOrder {
public:
  using TPresent = std::function<bool()>;
  using TKeyDown = std::function<bool(vcl::Word Key, vcl::TShiftState Shift)>;
  // A taker asked while Present says it is there (an open prompt, a shown
  // overlay); takers of one kind are asked in the order they were added.
  void Add(TKeyTaker Taker, TPresent Present, TKeyDown KeyDown);
  // The taker that took the key; Grid when none did.
  TKeyTaker KeyDown(vcl::Word Key, vcl::TShiftState Shift) const;

private:
  struct TEntry {
    TKeyTaker Taker;
    TPresent Present;
    TKeyDown KeyDown;
  };
  std::vector<TEntry> FEntries; // in taker order
};

} // namespace kydemo
