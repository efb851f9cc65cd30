#pragma once
// The window system's basic types: integers, handles, colours and the pixel
// surface that windows and bitmaps draw into.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kyplatform/core/geometry.h"

namespace win32 {

using kycore::TPoint;
using kycore::TRect;

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using COLORREF = uint32_t; // 0x00BBGGRR

// Handles name objects in the desktop's tables; they are never dereferenced,
// so a destroyed object's handle is simply invalid.
#define KY_DECLARE_HANDLE(Name)                                                                    \
  struct Name##__ {                                                                                \
    int Unused;                                                                                    \
  };                                                                                               \
  using Name = Name##__*
KY_DECLARE_HANDLE(HWND);
KY_DECLARE_HANDLE(HDROP);
KY_DECLARE_HANDLE(HDC);
KY_DECLARE_HANDLE(HGDIOBJ);
KY_DECLARE_HANDLE(HCURSOR);
KY_DECLARE_HANDLE(HINSTANCE);
#undef KY_DECLARE_HANDLE
// Pens, brushes, fonts, bitmaps, palettes and regions share one table.
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HFONT = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HPALETTE = HGDIOBJ;
using HRGN = HGDIOBJ;

constexpr COLORREF RGB(int R, int G, int B) {
  return COLORREF(R & 0xFF) | (COLORREF(G & 0xFF) << 8) | (COLORREF(B & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF C) {
  return int(C & 0xFF);
}
constexpr int GetGValue(COLORREF C) {
  return int((C >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF C) {
  return int((C >> 16) & 0xFF);
}

constexpr WORD LOWORD(uintptr_t V) {
  return WORD(V & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t V) {
  return WORD((V >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(int Lo, int Hi) {
  return LPARAM(uint32_t(WORD(Lo)) | (uint32_t(WORD(Hi)) << 16));
}
constexpr WPARAM MAKEWPARAM(int Lo, int Hi) {
  return WPARAM(MAKELPARAM(Lo, Hi));
}
// Signed coordinates packed into an LPARAM.
constexpr int GET_X_LPARAM(LPARAM L) {
  return int(int16_t(LOWORD(uintptr_t(L))));
}
constexpr int GET_Y_LPARAM(LPARAM L) {
  return int(int16_t(HIWORD(uintptr_t(L))));
}

// 32-bit pixels, 0x00RRGGBB in native order (Cairo's RGB24/ARGB32 layout),
// each row Width pixels long. Windows (non-client area included) and bitmaps
// each own one. Rows are reached through Row(Y): a vertical scroll may move
// a window's rows by renumbering them instead of copying their pixels, so
// Pixels holds them in storage order, which Order maps from row to row.
struct TSurface {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;
  // The storage row of each row; empty while row Y is stored as row Y.
  std::vector<int> Order;

  void Resize(int AWidth, int AHeight, uint32_t Fill = 0x00FFFFFF) {
    Width = AWidth < 0 ? 0 : AWidth;
    Height = AHeight < 0 ? 0 : AHeight;
    Pixels.assign(size_t(Width) * size_t(Height), Fill);
    Order.clear();
  }
  bool InOrder() const { return Order.empty(); }
  size_t RowOffset(int Y) const {
    return size_t(Order.empty() ? Y : Order[size_t(Y)]) * size_t(Width);
  }
  uint32_t* Row(int Y) { return Pixels.data() + RowOffset(Y); }
  const uint32_t* Row(int Y) const { return Pixels.data() + RowOffset(Y); }
  uint32_t Pixel(int X, int Y) const { return Row(Y)[X]; }
  // Calls Do(Y, Row(Y)) for the rows Top..Bottom; for loops over many rows,
  // which step from row to row while the rows stand in order.
  template <class TDo> void ForRows(int Top, int Bottom, TDo&& Do) {
    if (Order.empty()) {
      const size_t Stride = size_t(Width);
      uint32_t* R = Pixels.data() + size_t(Top) * Stride;
      for (int Y = Top; Y < Bottom; ++Y, R += Stride)
        Do(Y, R);
    } else {
      for (int Y = Top; Y < Bottom; ++Y)
        Do(Y, Row(Y));
    }
  }
};

// The pixel value of a COLORREF, and back.
constexpr uint32_t ColorRefToPixel(COLORREF C) {
  return (uint32_t(GetRValue(C)) << 16) | (uint32_t(GetGValue(C)) << 8) | uint32_t(GetBValue(C));
}
constexpr COLORREF PixelToColorRef(uint32_t P) {
  return RGB(int((P >> 16) & 0xFF), int((P >> 8) & 0xFF), int(P & 0xFF));
}

} // namespace win32
