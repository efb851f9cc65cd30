// Block transfers with ternary raster operations, between 32-bit and 1-bit
// surfaces.
//
// Colour conversion: a 1-bit source pixel 1 becomes the destination's
// background colour and 0 its text colour; a colour source pixel becomes 1 in
// a 1-bit destination when it equals the source's background colour, else 0.

#include <vector>

#include "win32/raster.h"

namespace win32::detail {

namespace {

uint32_t Rop3(DWORD Rop, uint32_t P, uint32_t S, uint32_t D) {
  unsigned T = (Rop >> 16) & 0xFF;
  switch (T) {
  case 0xCC:
    return S;
  case 0x88:
    return S & D;
  case 0xEE:
    return S | D;
  case 0x66:
    return S ^ D;
  case 0x33:
    return ~S & 0x00FFFFFF;
  case 0xF0:
    return P;
  case 0x00:
    return 0;
  case 0xFF:
    return 0x00FFFFFF;
  default:
    break;
  }
  uint32_t R = 0;
  for (unsigned I = 0; I < 8; ++I) {
    if (!(T & (1u << I))) continue;
    R |= ((I & 4) ? P : ~P) & ((I & 2) ? S : ~S) & ((I & 1) ? D : ~D);
  }
  return R & 0x00FFFFFF;
}

bool UsesSource(DWORD Rop) {
  unsigned T = (Rop >> 16) & 0xFF;
  return ((T >> 2) ^ T) & 0x33;
}

// Turns source pixels into the destination's format.
struct TConverter {
  int Mode = 0; // 0 none, 1 mono to colour, 2 colour to mono
  uint32_t One = 0, Zero = 0, SrcBk = 0;
  uint32_t operator()(uint32_t S) const {
    if (Mode == 1) return S ? One : Zero;
    if (Mode == 2) return S == SrcBk ? 0x00FFFFFF : 0;
    return S;
  }
};

TConverter MakeConverter(const TDeviceContext& Dst, const TDeviceContext& Src) {
  TConverter C;
  int DB = Dst.BitsPerPixel(), SB = Src.BitsPerPixel();
  if (SB == 1 && DB != 1) {
    C.Mode = 1;
    C.One = ColorRefToPixel(Dst.BkColor & 0x00FFFFFF);
    C.Zero = ColorRefToPixel(Dst.TextColor & 0x00FFFFFF);
  } else if (SB != 1 && DB == 1) {
    C.Mode = 2;
    C.SrcBk = ColorRefToPixel(Src.BkColor & 0x00FFFFFF);
  }
  return C;
}

uint32_t PatternPixel(TDeviceContext& DC) {
  TGdiObject* O = Gdi().Object(DC.Brush);
  if (!O || O->Type != OBJ_BRUSH || O->Brush.lbStyle == BS_NULL) return 0;
  return DevicePixel(DC, O->Brush.lbColor);
}

} // namespace

// Transfers Src (surface pixels of the source) onto D (surface pixels of the
// destination), scaling by nearest neighbour.
void Transfer(TDeviceContext& Dst, const TRect& D, TDeviceContext* Src, const TRect& S, DWORD Rop) {
  uint32_t Pat = PatternPixel(Dst);
  if (!Src) {
    ForEachClip(Dst, D, [&](TSurface& Surface, const TRect& Part) {
      for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
        uint32_t* Row = Surface.Row(Y);
        for (int X = Part.Left; X < Part.Right; ++X)
          Row[X] = Rop3(Rop, Pat, 0, Row[X]);
      }
    });
    return;
  }
  TSurface* SrcSurface = Src->Surface();
  if (!SrcSurface || IsRectEmpty(S) || IsRectEmpty(D)) return;
  TConverter Convert = MakeConverter(Dst, *Src);
  // Reading from a copy keeps overlapping transfers within one surface right.
  std::vector<uint32_t> Copy;
  const TSurface& From = *SrcSurface;
  bool Same = SrcSurface == Dst.Surface();
  if (Same) Copy = From.Pixels;
  const uint32_t* Base = Same ? Copy.data() : From.Pixels.data();
  int DW = D.Width(), DH = D.Height(), SW = S.Width(), SH = S.Height();
  ForEachClip(Dst, D, [&](TSurface& Surface, const TRect& Part) {
    for (int Y = Part.Top; Y < Part.Bottom; ++Y) {
      int SY = S.Top + int(int64_t(Y - D.Top) * SH / DH);
      if (SY < 0 || SY >= From.Height) continue;
      const uint32_t* SrcRow = Base + From.RowOffset(SY);
      uint32_t* Row = Surface.Row(Y);
      for (int X = Part.Left; X < Part.Right; ++X) {
        int SX = S.Left + (SW == DW ? X - D.Left : int(int64_t(X - D.Left) * SW / DW));
        if (SX < 0 || SX >= From.Width) continue;
        Row[X] = Rop3(Rop, Pat, Convert(SrcRow[SX]), Row[X]);
      }
    }
  });
}

} // namespace win32::detail

namespace win32 {

using namespace detail;

BOOL StretchBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY,
                int SrcWidth, int SrcHeight, DWORD Rop) {
  TDeviceContext* D = FindDC(Dest);
  if (!D) return 0;
  TRect DR = ToSurface(*D, Rect(X, Y, X + Width, Y + Height));
  if (!UsesSource(Rop)) {
    Transfer(*D, DR, nullptr, TRect{}, Rop);
    return 1;
  }
  TDeviceContext* S = FindDC(Src);
  if (!S) return 0;
  Transfer(*D, DR, S, ToSurface(*S, Rect(SrcX, SrcY, SrcX + SrcWidth, SrcY + SrcHeight)), Rop);
  return 1;
}

BOOL BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int SrcX, int SrcY, DWORD Rop) {
  return StretchBlt(Dest, X, Y, Width, Height, Src, SrcX, SrcY, Width, Height, Rop);
}

} // namespace win32
