// The object table, stock objects and device contexts.

#include <cstring>

#include "kyplatform/win32/desktop.h"
#include "text/text_cache.h"
#include "win32/gdi_state.h"
#include "win32/raster.h"
#include "win32/surface_dc.h"
#include "win32/text_layout.h"

namespace win32::detail {

// Keeps pens, brushes, fonts, palettes and bitmaps in one table and device contexts in another,
// with handles that are plain numbers from one shared counter. The public calls reach both tables
// through Gdi(), which needs a current desktop. AddDC selects stock objects into a new context;
// after that SelectObject swaps them and keeps each object's Selected count, which DeleteObject
// checks before it removes anything. A context draws on the window surface it was given or, as a
// memory context, on its selected bitmap.
TSurface* TDeviceContext::Surface() const {
  if (!Memory) return WindowSurface;
  return BitmapData ? &BitmapData->Surface : nullptr;
}

// A memory context takes its depth from the selected bitmap, and counts as monochrome while it has
// none.
int TDeviceContext::BitsPerPixel() const {
  if (!Memory) return 32;
  return BitmapData ? BitmapData->BitsPerPixel : 1;
}

namespace {

TGdiObject MakePen(int Style, int Width, COLORREF Color) {
  TGdiObject O;
  O.Type = OBJ_PEN;
  O.Pen.lopnStyle = UINT(Style);
  O.Pen.lopnWidth = TPoint{Width, 0};
  O.Pen.lopnColor = Color;
  return O;
}

TGdiObject MakeBrush(UINT Style, COLORREF Color) {
  TGdiObject O;
  O.Type = OBJ_BRUSH;
  O.Brush.lbStyle = Style;
  O.Brush.lbColor = Color;
  return O;
}

TGdiObject MakeFont(const char* Face, int Height) {
  TGdiObject O;
  O.Type = OBJ_FONT;
  O.Font.lfHeight = Height;
  std::strncpy(O.Font.lfFaceName, Face, LF_FACESIZE - 1);
  return O;
}

// The surface holds 32-bit pixels even for a monochrome bitmap; Bpp only records the depth the
// bitmap reports.
TGdiObject MakeBitmap(int Width, int Height, int Bpp) {
  TGdiObject O;
  O.Type = OBJ_BITMAP;
  O.Bitmap = std::make_unique<TGdiBitmap>();
  O.Bitmap->BitsPerPixel = Bpp;
  O.Bitmap->Surface.Resize(Width, Height, 0);
  return O;
}

} // namespace

TGdiState::TGdiState()
    : FText(std::make_unique<kyplatform::text::TTextCache>()),
      FTextScratch(std::make_unique<TTextLayout>()) {
  // Indexes that get no object below stay null, and Stock() hands that null on. A new stock index
  // must be under 20 or the table must grow.
  FStock.assign(20, nullptr);
  auto AddStock = [this](int Index, TGdiObject O) {
    O.Stock = true;
    FStock[size_t(Index)] = AddObject(std::move(O));
  };
  AddStock(WHITE_BRUSH, MakeBrush(BS_SOLID, RGB(255, 255, 255)));
  AddStock(LTGRAY_BRUSH, MakeBrush(BS_SOLID, RGB(192, 192, 192)));
  AddStock(GRAY_BRUSH, MakeBrush(BS_SOLID, RGB(128, 128, 128)));
  AddStock(DKGRAY_BRUSH, MakeBrush(BS_SOLID, RGB(64, 64, 64)));
  AddStock(BLACK_BRUSH, MakeBrush(BS_SOLID, 0));
  AddStock(NULL_BRUSH, MakeBrush(BS_NULL, 0));
  AddStock(WHITE_PEN, MakePen(PS_SOLID, 1, RGB(255, 255, 255)));
  AddStock(BLACK_PEN, MakePen(PS_SOLID, 1, 0));
  AddStock(NULL_PEN, MakePen(PS_NULL, 1, 0));
  AddStock(SYSTEM_FONT, MakeFont(KDefaultFontName, -11));
  AddStock(DEFAULT_GUI_FONT, MakeFont(KDefaultFontName, -11));
  TGdiObject Palette;
  Palette.Type = OBJ_PAL;
  AddStock(DEFAULT_PALETTE, std::move(Palette));
  // The 1 x 1 monochrome bitmap a fresh memory context holds.
  AddStock(STOCK_DEFAULT_BITMAP, MakeBitmap(1, 1, 1));
  // Pushed in index order, so the position in FSysBrushes is the colour index; Object() and
  // SysColorBrush() rely on that. The Stock flag keeps DeleteObject away from these brushes.
  for (int I = 0; I <= COLOR_ENDCOLORS; ++I) {
    TGdiObject O = MakeBrush(BS_SOLID, GetSysColor(I));
    O.Stock = true;
    FSysBrushes.push_back(AddObject(std::move(O)));
  }
}

TGdiState::~TGdiState() = default;

HGDIOBJ TGdiState::AddObject(TGdiObject Object) {
  uintptr_t Id = FNextId++;
  FObjects.emplace(Id, std::move(Object));
  return reinterpret_cast<HGDIOBJ>(Id);
}

// Returns null for an unknown handle, a null one included. Handle 1 gives the brush of colour 0,
// handle 6 that of colour 5, so ids from the counter must lie above this range.
TGdiObject* TGdiState::Object(HGDIOBJ Handle) {
  uintptr_t Id = reinterpret_cast<uintptr_t>(Handle);
  // A system colour index plus one stands for that colour's brush.
  if (Id >= 1 && Id <= uintptr_t(COLOR_ENDCOLORS) + 1) return Object(FSysBrushes[Id - 1]);
  auto It = FObjects.find(Id);
  return It == FObjects.end() ? nullptr : &It->second;
}

void TGdiState::RemoveObject(HGDIOBJ Handle) {
  FObjects.erase(reinterpret_cast<uintptr_t>(Handle));
}

HGDIOBJ TGdiState::Stock(int Index) const {
  if (Index < 0 || size_t(Index) >= FStock.size()) return nullptr;
  return FStock[size_t(Index)];
}

HBRUSH TGdiState::SysColorBrush(int Index) const {
  if (Index < 0 || Index > COLOR_ENDCOLORS) return nullptr;
  return FSysBrushes[size_t(Index)];
}

// The slots are cleared first because SelectObject lowers the count of whatever object a slot
// names. The context must be in the table before the selects, as they look it up by handle. Only a
// memory context gets a bitmap.
HDC TGdiState::AddDC(std::unique_ptr<TDeviceContext> DC) {
  uintptr_t Id = FNextId++;
  TDeviceContext* P = DC.get();
  FDCs.emplace(Id, std::move(DC));
  HDC Handle = reinterpret_cast<HDC>(Id);
  // Every context starts with the stock objects selected.
  P->Pen = P->Brush = P->Font = P->Bitmap = P->Palette = nullptr;
  SelectObject(Handle, Stock(BLACK_PEN));
  SelectObject(Handle, Stock(WHITE_BRUSH));
  SelectObject(Handle, Stock(SYSTEM_FONT));
  SelectObject(Handle, Stock(DEFAULT_PALETTE));
  if (P->Memory) SelectObject(Handle, Stock(STOCK_DEFAULT_BITMAP));
  return Handle;
}

// Remembers the last context found. The pointer stays good while the table grows, since the
// context is owned through a unique_ptr, but RemoveDC has to drop it.
TDeviceContext* TGdiState::DC(HDC Handle) {
  const uintptr_t Id = reinterpret_cast<uintptr_t>(Handle);
  // A paint makes dozens of calls in a row on one context.
  if (Id == FLastDCId && FLastDC) return FLastDC;
  auto It = FDCs.find(Id);
  if (It == FDCs.end()) return nullptr;
  FLastDCId = Id;
  return FLastDC = It->second.get();
}

void TGdiState::RemoveDC(HDC Handle) {
  TDeviceContext* DC = this->DC(Handle);
  if (!DC) return;
  // Gives back the counts that SelectObject took; otherwise these objects could never be deleted.
  for (HGDIOBJ H : {DC->Pen, DC->Brush, DC->Font, DC->Bitmap, DC->Palette})
    if (TGdiObject* O = Object(H)) --O->Selected;
  FDCs.erase(reinterpret_cast<uintptr_t>(Handle));
  // Without this the next DC() call with the old handle would return the freed context.
  if (FLastDC == DC) FLastDC = nullptr;
}

TGdiState& Gdi() {
  TDesktop* Desktop = TDesktop::Current();
  KY_CHECK(Desktop != nullptr);
  return Desktop->Gdi();
}

TDeviceContext* FindDC(HDC Handle) {
  return Gdi().DC(Handle);
}

// Clip is given relative to Origin and stored in surface pixels: with Origin (10, 20), the
// rectangle (0, 0, 5, 5) becomes (10, 20, 15, 25). Only a pointer to Surface is kept, so it must
// outlive the context. The handle goes back through ReleaseSurfaceDC.
HDC CreateSurfaceDC(HWND Window, TSurface* Surface, TPoint Origin, const std::vector<TRect>& Clip) {
  KY_CHECK(Surface != nullptr);
  auto DC = std::make_unique<TDeviceContext>();
  DC->Window = Window;
  DC->WindowSurface = Surface;
  DC->Origin = Origin;
  std::vector<TRect> Shifted = Clip;
  for (TRect& R : Shifted)
    OffsetRect(R, Origin.X, Origin.Y);
  // Overlaps are removed and parts outside the surface cut off, as the clipping calls expect a
  // list of separate rectangles within it.
  DC->Clip = DisjointRects(Shifted, Rect(0, 0, Surface->Width, Surface->Height));
  DC->ClipIsWholeSurface = false;
  return Gdi().AddDC(std::move(DC));
}

void ReleaseSurfaceDC(HDC DC) {
  Gdi().RemoveDC(DC);
}

} // namespace win32::detail

namespace win32 {

using namespace detail;

HDC CreateCompatibleDC(HDC) {
  auto DC = std::make_unique<TDeviceContext>();
  DC->Memory = true;
  return Gdi().AddDC(std::move(DC));
}

BOOL DeleteDC(HDC DC) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  Gdi().RemoveDC(DC);
  return 1;
}

HWND WindowFromDC(HDC DC) {
  TDeviceContext* P = FindDC(DC);
  return P ? P->Window : nullptr;
}

int SaveDC(HDC DC) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  // Saved handles do not add to the Selected counts, so an object that is saved but no longer
  // selected can still be deleted.
  P->Saved.push_back(*P);
  return int(P->Saved.size());
}

// A positive SavedDC is a level as SaveDC returned it; a negative one counts back from the newest.
// With three levels saved, -1 gives 3 + 1 - 1 = 3 and -3 gives 1.
BOOL RestoreDC(HDC DC, int SavedDC) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return 0;
  int N = int(P->Saved.size());
  int Level = SavedDC < 0 ? N + 1 + SavedDC : SavedDC;
  if (Level < 1 || Level > N) return 0;
  TDCAttributes A = P->Saved[size_t(Level - 1)];
  // Drops the restored level and all those saved after it.
  P->Saved.resize(size_t(Level - 1));
  // Objects go back through SelectObject so the selection counts stay right.
  for (HGDIOBJ H : {A.Pen, A.Brush, A.Font, A.Bitmap})
    SelectObject(DC, H);
  // The slots are taken from the context, not from the saved copy, because a select above may have
  // been refused, for instance for an object deleted since. The assignment below would otherwise
  // put back a handle that was never counted. The palette stays the one now selected.
  A.Pen = P->Pen;
  A.Brush = P->Brush;
  A.Font = P->Font;
  A.Bitmap = P->Bitmap;
  A.Palette = P->Palette;
  static_cast<TDCAttributes&>(*P) = A;
  return 1;
}

HGDIOBJ GetStockObject(int Index) {
  return Gdi().Stock(Index);
}

// The type of the object decides which slot it goes into. Returns the handle it replaces, or null
// with nothing changed if the handle is unknown or the object does not fit.
HGDIOBJ SelectObject(HDC DC, HGDIOBJ Object) {
  TDeviceContext* P = FindDC(DC);
  TGdiObject* O = Gdi().Object(Object);
  if (!P || !O) return nullptr;
  HGDIOBJ* Slot = nullptr;
  switch (O->Type) {
  case OBJ_PEN:
    Slot = &P->Pen;
    break;
  case OBJ_BRUSH:
    Slot = &P->Brush;
    break;
  case OBJ_FONT:
    Slot = &P->Font;
    break;
  case OBJ_PAL:
    Slot = &P->Palette;
    break;
  // Stock bitmaps are exempt, as every fresh memory context holds the same one. Selecting the
  // bitmap this context already has is also allowed.
  case OBJ_BITMAP:
    // A bitmap lives in one memory context at a time.
    if (!P->Memory || (O->Selected > 0 && P->Bitmap != Object && !O->Stock)) return nullptr;
    Slot = &P->Bitmap;
    break;
  default:
    return nullptr;
  }
  HGDIOBJ Old = *Slot;
  // Selecting the same object again must leave its count alone; for a bitmap it also leaves the
  // clip as it is.
  if (Old == Object) return Old;
  if (TGdiObject* OldO = Gdi().Object(Old)) --OldO->Selected;
  ++O->Selected;
  *Slot = Object;
  if (O->Type == OBJ_BITMAP) {
    // A plain pointer into the object. It holds while the bitmap is selected, because DeleteObject
    // refuses an object whose count is above zero.
    P->BitmapData = O->Bitmap.get();
    const TSurface& S = O->Bitmap->Surface;
    // A new bitmap resets the clip to its full area. One without area gets an empty list, which
    // means nothing is visible.
    P->Clip = {Rect(0, 0, S.Width, S.Height)};
    if (IsRectEmpty(P->Clip[0])) P->Clip.clear();
  }
  return Old;
}

BOOL DeleteObject(HGDIOBJ Object) {
  TGdiObject* O = Gdi().Object(Object);
  if (!O || O->Stock || O->Selected > 0) return 0;
  Gdi().RemoveObject(Object);
  return 1;
}

HGDIOBJ GetCurrentObject(HDC DC, UINT Type) {
  TDeviceContext* P = FindDC(DC);
  if (!P) return nullptr;
  switch (Type) {
  case OBJ_PEN:
    return P->Pen;
  case OBJ_BRUSH:
    return P->Brush;
  case OBJ_FONT:
    return P->Font;
  case OBJ_BITMAP:
    return P->Bitmap;
  case OBJ_PAL:
    return P->Palette;
  default:
    return nullptr;
  }
}

DWORD GetObjectType(HGDIOBJ Object) {
  TGdiObject* O = Gdi().Object(Object);
  return O ? O->Type : 0;
}

// Copies the whole structure and returns its size, or returns 0 if Size is too small for it; there
// is no partial copy. Palettes yield 0.
int GetObjectA(HGDIOBJ Object, int Size, void* Buffer) {
  TGdiObject* O = Gdi().Object(Object);
  if (!O || !Buffer) return 0;
  auto Copy = [&](const auto& Value) {
    if (size_t(Size) < sizeof(Value)) return 0;
    std::memcpy(Buffer, &Value, sizeof(Value));
    return int(sizeof(Value));
  };
  switch (O->Type) {
  case OBJ_PEN:
    return Copy(O->Pen);
  case OBJ_BRUSH:
    return Copy(O->Brush);
  case OBJ_FONT:
    return Copy(O->Font);
  case OBJ_BITMAP: {
    BITMAP B;
    B.bmWidth = O->Bitmap->Surface.Width;
    B.bmHeight = O->Bitmap->Surface.Height;
    B.bmBitsPixel = WORD(O->Bitmap->BitsPerPixel);
    // Monochrome rows are padded to 16 bits: a width of 17 gives (32 / 16) * 2 = 4 bytes. At 32
    // bits the same width gives 68.
    B.bmWidthBytes = B.bmBitsPixel == 1 ? ((B.bmWidth + 15) / 16) * 2 : B.bmWidth * 4;
    return Copy(B);
  }
  default:
    return 0;
  }
}

HPEN CreatePen(int Style, int Width, COLORREF Color) {
  return Gdi().AddObject(MakePen(Style, Width < 0 ? 0 : Width, Color & 0x00FFFFFF));
}

HPEN CreatePenIndirect(const LOGPEN& Pen) {
  return CreatePen(int(Pen.lopnStyle), Pen.lopnWidth.X, Pen.lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF Color) {
  return Gdi().AddObject(MakeBrush(BS_SOLID, Color & 0x00FFFFFF));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& Brush) {
  // Every style but BS_NULL becomes a solid brush of the given colour.
  return Gdi().AddObject(
      MakeBrush(Brush.lbStyle == BS_NULL ? BS_NULL : BS_SOLID, Brush.lbColor & 0x00FFFFFF));
}

HFONT CreateFontIndirectA(const LOGFONTA& Font) {
  TGdiObject O;
  O.Type = OBJ_FONT;
  O.Font = Font;
  // The caller's name may fill the whole array, so the end is forced.
  O.Font.lfFaceName[LF_FACESIZE - 1] = 0;
  return Gdi().AddObject(std::move(O));
}

// Accepts one plane of 1 or 32 bits per pixel. With null Bits the bitmap stays all zero, which is
// black.
HBITMAP CreateBitmap(int Width, int Height, UINT Planes, UINT BitsPerPixel, const void* Bits) {
  if (Width < 0 || Height < 0 || Planes != 1 || (BitsPerPixel != 1 && BitsPerPixel != 32))
    return nullptr;
  TGdiObject O = MakeBitmap(Width, Height, int(BitsPerPixel));
  if (Bits) {
    TSurface& S = O.Bitmap->Surface;
    if (BitsPerPixel == 32) {
      // Bits must supply four bytes for every pixel of the surface. The top byte is cleared
      // afterwards, as surface pixels here carry only colour.
      std::memcpy(S.Pixels.data(), Bits, S.Pixels.size() * 4);
      for (uint32_t& Px : S.Pixels)
        Px &= 0x00FFFFFF;
    } else {
      const auto* B = static_cast<const uint8_t*>(Bits);
      // Rows are padded to 16 bits and the leftmost pixel is the highest bit: X = 9 is read from
      // byte 1 with mask 0x40. Set bits become white.
      int Stride = ((Width + 15) / 16) * 2;
      for (int Y = 0; Y < Height; ++Y)
        for (int X = 0; X < Width; ++X)
          S.Row(Y)[X] = (B[Y * Stride + X / 8] & (0x80 >> (X % 8))) ? 0x00FFFFFF : 0;
    }
  }
  return Gdi().AddObject(std::move(O));
}

// Takes the depth of DC, so a fresh memory context, which holds the monochrome stock bitmap,
// yields a monochrome one. A null DC gives 32 bits.
HBITMAP CreateCompatibleBitmap(HDC DC, int Width, int Height) {
  TDeviceContext* P = DC ? FindDC(DC) : nullptr;
  if (DC && !P) return nullptr;
  return CreateBitmap(Width, Height, 1, P ? UINT(P->BitsPerPixel()) : 32u, nullptr);
}

HPALETTE CreateHalftonePalette(HDC) {
  TGdiObject O;
  O.Type = OBJ_PAL;
  return Gdi().AddObject(std::move(O));
}

HPALETTE SelectPalette(HDC DC, HPALETTE Palette, BOOL) {
  TGdiObject* O = Gdi().Object(Palette);
  // SelectObject would accept an object of any type, so the palette type is checked here.
  if (!O || O->Type != OBJ_PAL) return nullptr;
  return SelectObject(DC, Palette);
}

UINT RealizePalette(HDC DC) {
  return FindDC(DC) ? 0 : UINT(-1);
}

TSurface* GetBitmapSurface(HBITMAP Bitmap) {
  TGdiObject* O = Gdi().Object(Bitmap);
  return O && O->Type == OBJ_BITMAP ? &O->Bitmap->Surface : nullptr;
}

TSurface* GetDCSurface(HDC DC) {
  TDeviceContext* P = FindDC(DC);
  return P ? P->Surface() : nullptr;
}

} // namespace win32
