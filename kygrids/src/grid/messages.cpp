// The grid's message table: which handler answers which message. Messages
// it does not name go to the control's own dispatch.

#include "grid/message_handlers.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

// Passes a message through up to three stages: the editing code sees it first, then a table of
// handlers is searched, and the inherited Dispatch takes what is left.
void TKyCustomGrid::Dispatch(vcl::TMessage& Message) {
  using M = TKyGridMessages;
  struct THandler {
    vcl::Cardinal Msg;
    void (*Handler)(TKyCustomGrid&, vcl::TMessage&);
  };
  static const THandler Handlers[] = {
      {win32::WM_HSCROLL, &M::WMHScroll},
      {win32::WM_VSCROLL, &M::WMVScroll},
      {win32::WM_SIZE, &M::WMSize},
      {vcl::CM_SHOWINGCHANGED, &M::CMShowingChanged},
      {win32::WM_GETDLGCODE, &M::WMGetDlgCode},
      {win32::WM_CANCELMODE, &M::WMCancelMode},
      {vcl::CM_CANCELMODE, &M::CMCancelMode},
      {win32::WM_SETCURSOR, &M::WMSetCursor},
      {win32::WM_NCHITTEST, &M::WMNCHitTest},
      {win32::WM_LBUTTONDBLCLK, &M::WMLButtonDblClk},
      {win32::WM_TIMER, &M::WMTimer},
      {win32::WM_SETFOCUS, &M::WMSetFocus},
      {win32::WM_KILLFOCUS, &M::WMKillFocus},
      {vcl::CM_FONTCHANGED, &M::CMFontChanged},
      {vcl::CM_CTL3DCHANGED, &M::CMCtl3DChanged},
      {vcl::CM_DESIGNHITTEST, &M::CMDesignHitTest},
  };
  // A true result ends the dispatch, so this test has to stay ahead of the table for the editing
  // code to get first call.
  if (EditGridMessage(Message)) return;
  // The first match wins, so a second entry for the same message would never run.
  for (const THandler& H : Handlers)
    if (H.Msg == Message.Msg) {
      H.Handler(*this, Message);
      return;
    }
  vcl::TCustomControl::Dispatch(Message);
}

} // namespace KyGrids
