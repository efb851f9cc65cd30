// The grid's message table: which handler answers which message. Messages
// it does not name go to the control's own dispatch.

#include "kygrids/grid.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/win32/windows.h"

namespace KyGrids {

void TKyCustomGrid::Dispatch(vcl::TMessage& Message) {
  static const vcl::TMessageHandler<TKyCustomGrid> Handlers[] = {
      {win32::WM_HSCROLL, &TKyCustomGrid::WMHScroll},
      {win32::WM_VSCROLL, &TKyCustomGrid::WMVScroll},
      {win32::WM_SIZE, &TKyCustomGrid::WMSize},
      {vcl::CM_SHOWINGCHANGED, &TKyCustomGrid::CMShowingChanged},
      {win32::WM_GETDLGCODE, &TKyCustomGrid::WMGetDlgCode},
      {win32::WM_CANCELMODE, &TKyCustomGrid::WMCancelMode},
      {vcl::CM_CANCELMODE, &TKyCustomGrid::CMCancelMode},
      {win32::WM_SETCURSOR, &TKyCustomGrid::WMSetCursor},
      {win32::WM_NCHITTEST, &TKyCustomGrid::WMNCHitTest},
      {win32::WM_LBUTTONDBLCLK, &TKyCustomGrid::WMLButtonDblClk},
      {win32::WM_TIMER, &TKyCustomGrid::WMTimer},
      {win32::WM_SETFOCUS, &TKyCustomGrid::WMSetFocus},
      {win32::WM_KILLFOCUS, &TKyCustomGrid::WMKillFocus},
      {vcl::CM_FONTCHANGED, &TKyCustomGrid::CMFontChanged},
      {vcl::CM_CTL3DCHANGED, &TKyCustomGrid::CMCtl3DChanged},
      {vcl::CM_DESIGNHITTEST, &TKyCustomGrid::CMDesignHitTest},
  };
  if (!vcl::DispatchByNumber(this, Handlers, Message)) vcl::TCustomControl::Dispatch(Message);
}

} // namespace KyGrids
