#pragma once
// State of device contexts and GDI objects, owned by the desktop.
//
// Vocabulary: "logical" coordinates are what a drawing call receives; the
// mapping turns them into "device" coordinates (the context's own, origin at
// the client area's corner); adding the context's origin gives "surface"
// coordinates, the pixel indices. Clip rectangles are kept in surface
// coordinates, disjoint, and inside the surface.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kyplatform/core/check.h"
#include "kyplatform/win32/gdi.h"
#include "kyplatform/win32/inspect.h"

namespace kyplatform::text {
class TTextCache;
}

namespace win32::detail {

using kycore::InflateRect;
using kycore::IntersectRect;
using kycore::IsRectEmpty;
using kycore::Max;
using kycore::Min;
using kycore::MulDiv;
using kycore::OffsetRect;
using kycore::PtInRect;
using kycore::Rect;
using kycore::UnionRect;

struct TTextLayout;

struct TGdiBitmap {
  TSurface Surface;
  int BitsPerPixel = 32; // 1 or 32
};

struct TGdiObject {
  DWORD Type = 0; // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_PAL
  bool Stock = false;
  int Selected = 0; // how many contexts have it selected
  LOGPEN Pen;
  LOGBRUSH Brush;
  LOGFONTA Font;
  std::unique_ptr<TGdiBitmap> Bitmap;
};

// The attributes SaveDC keeps.
struct TDCAttributes {
  HGDIOBJ Pen = nullptr;
  HGDIOBJ Brush = nullptr;
  HGDIOBJ Font = nullptr;
  HGDIOBJ Bitmap = nullptr;
  HGDIOBJ Palette = nullptr;
  COLORREF BkColor = 0x00FFFFFF;
  COLORREF TextColor = 0;
  int BkMode = OPAQUE;
  int Rop2 = R2_COPYPEN;
  int StretchMode = BLACKONWHITE;
  int MapMode = MM_TEXT;
  TPoint WindowOrg;
  TPoint WindowExt{1, 1};
  TPoint ViewportOrg;
  TPoint ViewportExt{1, 1};
  TPoint Position;
  std::vector<TRect> Clip;
};

struct TDeviceContext : TDCAttributes {
  HWND Window = nullptr;
  bool Memory = false;
  // The window's surface; for a memory context the selected bitmap's.
  TSurface* WindowSurface = nullptr;
  TPoint Origin;
  // The clip a memory context gets back when a bitmap is selected.
  bool ClipIsWholeSurface = true;
  std::vector<TDCAttributes> Saved;
  // The selected bitmap's data; a selected bitmap cannot be deleted.
  TGdiBitmap* BitmapData = nullptr;

  TSurface* Surface() const;
  int BitsPerPixel() const;
};

// The stock slot of the 1 x 1 monochrome bitmap of a fresh memory context.
constexpr int STOCK_DEFAULT_BITMAP = 19;

class TGdiState {
public:
  TGdiState();
  ~TGdiState();
  TGdiState(const TGdiState&) = delete;
  TGdiState& operator=(const TGdiState&) = delete;

  HGDIOBJ AddObject(TGdiObject Object);
  // Null for an invalid handle; sys-colour brushes (COLOR_x + 1) resolve too.
  TGdiObject* Object(HGDIOBJ Handle);
  void RemoveObject(HGDIOBJ Handle);
  HGDIOBJ Stock(int Index) const;
  HBRUSH SysColorBrush(int Index) const;

  HDC AddDC(std::unique_ptr<TDeviceContext> DC);
  TDeviceContext* DC(HDC Handle);
  void RemoveDC(HDC Handle);

  kyplatform::text::TTextCache& Text() { return *FText; }
  // Reused by each DrawTextA call so that its lines keep their storage.
  TTextLayout& TextScratch() { return *FTextScratch; }

  bool Recording = false;
  std::vector<TDrawTextRecord> Records;

private:
  uintptr_t FNextId = 0x100;
  std::unordered_map<uintptr_t, TGdiObject> FObjects;
  std::unordered_map<uintptr_t, std::unique_ptr<TDeviceContext>> FDCs;
  // The context found last; reset when it goes.
  uintptr_t FLastDCId = 0;
  TDeviceContext* FLastDC = nullptr;
  std::vector<HGDIOBJ> FStock;
  std::vector<HGDIOBJ> FSysBrushes;
  std::unique_ptr<kyplatform::text::TTextCache> FText;
  std::unique_ptr<TTextLayout> FTextScratch;
};

// The state of the current desktop; a check fails when there is none.
TGdiState& Gdi();
// The context behind a handle, or null.
TDeviceContext* FindDC(HDC Handle);

} // namespace win32::detail
