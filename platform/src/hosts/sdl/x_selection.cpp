// The CLIPBOARD selection served with Xlib on a connection of its own, so
// SDL's event loop and ours never read each other's events.

#include "hosts/sdl/x_selection.h"

#include <algorithm>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace win32 {

namespace {

// Texts up to this size go in one property; larger ones in pieces of it.
constexpr size_t KMaxPiece = 1 << 20;
// A requestor that stops deleting the property for this long has gone.
constexpr auto KStaleAfter = std::chrono::seconds(10);
constexpr int KTransferWaitMs = 1, KOwnerWaitMs = 20;

// Xlib reports errors through one handler per process; the default one ends
// the program. Errors on our connection (a requestor window gone mid-transfer)
// are expected and dropped; others go to whoever had the handler before.
Display* GOurDisplay = nullptr;
XErrorHandler GPreviousHandler = nullptr;

int OnXError(Display* D, XErrorEvent* E) {
  if (D == GOurDisplay) return 0;
  return GPreviousHandler ? GPreviousHandler(D, E) : 0;
}

} // namespace

struct TXSelection::TImpl {
  Display* D = nullptr;
  Window Owner = 0;
  Atom Clipboard = 0, Targets = 0, Utf8 = 0, Text = 0, PlainUtf8 = 0, Incr = 0;
  size_t Piece = KMaxPiece;
};

std::unique_ptr<TXSelection> TXSelection::Open() {
  if (GOurDisplay) return nullptr; // one owner a process
  Display* D = XOpenDisplay(nullptr);
  if (!D) return nullptr;
  auto Impl = std::make_unique<TImpl>();
  Impl->D = D;
  Impl->Owner = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
  Impl->Clipboard = XInternAtom(D, "CLIPBOARD", False);
  Impl->Targets = XInternAtom(D, "TARGETS", False);
  Impl->Utf8 = XInternAtom(D, "UTF8_STRING", False);
  Impl->Text = XInternAtom(D, "TEXT", False);
  Impl->PlainUtf8 = XInternAtom(D, "text/plain;charset=utf-8", False);
  Impl->Incr = XInternAtom(D, "INCR", False);
  // A request's size is counted in 4-byte units, with room for its header.
  long MaxRequest = XExtendedMaxRequestSize(D);
  if (MaxRequest == 0) MaxRequest = XMaxRequestSize(D);
  Impl->Piece = std::min(KMaxPiece, size_t(MaxRequest) * 4 - 1024);
  GOurDisplay = D;
  GPreviousHandler = XSetErrorHandler(OnXError);
  return std::unique_ptr<TXSelection>(new TXSelection(std::move(Impl)));
}

TXSelection::TXSelection(std::unique_ptr<TImpl> Impl) : FImpl(std::move(Impl)) {}

TXSelection::~TXSelection() {
  XDestroyWindow(FImpl->D, FImpl->Owner);
  XCloseDisplay(FImpl->D);
  GOurDisplay = nullptr;
}

void TXSelection::Set(const std::string& Text) {
  FText = Text;
  FTransfers.clear();
  XSetSelectionOwner(FImpl->D, FImpl->Clipboard, FImpl->Owner, CurrentTime);
  FOwned = XGetSelectionOwner(FImpl->D, FImpl->Clipboard) == FImpl->Owner;
  XFlush(FImpl->D);
}

int TXSelection::WaitLimitMs() const {
  if (!FTransfers.empty()) return KTransferWaitMs;
  return FOwned ? KOwnerWaitMs : -1;
}

void TXSelection::Serve() {
  Display* D = FImpl->D;
  while (XPending(D) > 0) {
    XEvent E;
    XNextEvent(D, &E);
    if (E.type == SelectionRequest) {
      Answer(&E.xselectionrequest);
    } else if (E.type == SelectionClear && E.xselectionclear.selection == FImpl->Clipboard) {
      FOwned = false;
      FText.clear();
      FTransfers.clear();
    } else if (E.type == PropertyNotify && E.xproperty.state == PropertyDelete) {
      Continue(E.xproperty.window, E.xproperty.atom);
    }
  }
  DropStale();
  XFlush(D);
}

void TXSelection::Answer(const void* Request) {
  const auto& R = *static_cast<const XSelectionRequestEvent*>(Request);
  TImpl& X = *FImpl;
  XSelectionEvent N{};
  N.type = SelectionNotify;
  N.display = X.D;
  N.requestor = R.requestor;
  N.selection = R.selection;
  N.target = R.target;
  N.time = R.time;
  N.property = None;
  // Old clients name no property: the answer goes under the target's name.
  const Atom Property = R.property == None ? R.target : R.property;
  const bool IsText =
      R.target == X.Utf8 || R.target == XA_STRING || R.target == X.Text || R.target == X.PlainUtf8;
  if (!FOwned || R.selection != X.Clipboard) {
    // Refused: property None.
  } else if (R.target == X.Targets) {
    const Atom List[] = {X.Targets, X.Utf8, X.PlainUtf8, X.Text, XA_STRING};
    XChangeProperty(X.D, R.requestor, Property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(List), int(std::size(List)));
    N.property = Property;
  } else if (IsText) {
    const Atom Type = R.target == XA_STRING ? XA_STRING : X.Utf8;
    if (FText.size() <= X.Piece) {
      XChangeProperty(X.D, R.requestor, Property, Type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(FText.data()), int(FText.size()));
    } else {
      // The requestor deletes the property for each next piece.
      XSelectInput(X.D, R.requestor, PropertyChangeMask);
      const long Size = long(FText.size());
      XChangeProperty(X.D, R.requestor, Property, X.Incr, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&Size), 1);
      FTransfers.push_back({R.requestor, Property, Type, 0, std::chrono::steady_clock::now()});
    }
    N.property = Property;
  }
  XSendEvent(X.D, R.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&N));
}

void TXSelection::Continue(unsigned long Requestor, unsigned long Property) {
  auto It = std::find_if(FTransfers.begin(), FTransfers.end(), [&](const TTransfer& T) {
    return T.Requestor == Requestor && T.Property == Property;
  });
  if (It == FTransfers.end()) return;
  const size_t Size = std::min(FImpl->Piece, FText.size() - It->Offset);
  XChangeProperty(FImpl->D, Requestor, Property, It->Type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(FText.data() + It->Offset), int(Size));
  It->Offset += Size;
  It->Last = std::chrono::steady_clock::now();
  // The empty piece, once written, ends the transfer.
  if (Size == 0) {
    XSelectInput(FImpl->D, Requestor, NoEventMask);
    FTransfers.erase(It);
  }
}

void TXSelection::DropStale() {
  const auto Now = std::chrono::steady_clock::now();
  std::erase_if(FTransfers, [&](const TTransfer& T) { return Now - T.Last > KStaleAfter; });
}

} // namespace win32
