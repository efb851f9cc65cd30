#pragma once
// The grid's message handlers, which only its message table (messages.cpp)
// calls; the grid names this struct as a friend.

#include "kygrids/grid.h"

namespace KyGrids {

struct TKyGridMessages {
  // scrolling.cpp
  static void WMHScroll(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMVScroll(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMSize(TKyCustomGrid& G, vcl::TMessage& Message);
  static void CMShowingChanged(TKyCustomGrid& G, vcl::TMessage& Message);
  // keyboard.cpp, mouse.cpp, buttons.cpp
  static void WMGetDlgCode(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMCancelMode(TKyCustomGrid& G, vcl::TMessage& Message);
  static void CMCancelMode(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMNCHitTest(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMLButtonDblClk(TKyCustomGrid& G, vcl::TMessage& Message);
  // line_drag.cpp
  static void WMSetCursor(TKyCustomGrid& G, vcl::TMessage& Message);
  // timed.cpp
  static void WMTimer(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMSetFocus(TKyCustomGrid& G, vcl::TMessage& Message);
  static void WMKillFocus(TKyCustomGrid& G, vcl::TMessage& Message);
  static void CMFontChanged(TKyCustomGrid& G, vcl::TMessage& Message);
  static void CMCtl3DChanged(TKyCustomGrid& G, vcl::TMessage& Message);
  static void CMDesignHitTest(TKyCustomGrid& G, vcl::TMessage& Message);
};

} // namespace KyGrids
