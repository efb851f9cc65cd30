// DrawTextA and the other text calls, drawing cached glyph images into the
// context's surface.

#include <cstring>

#include "kyplatform/inspect.h"
#include "text/text_cache.h"
#include "text/text_layout.h"
#include "win32/raster.h"

namespace win32::detail {

namespace {

// Passes the font's handle value to the text cache as the id, so repeated drawing with one font
// skips building a key. The object's type is checked on each call, before the cache is asked. Null
// means there is no usable font, and callers then return 0.
TFontFace* SelectedFace(TDeviceContext& DC) {
  TGdiObject* O = Gdi().Object(DC.Font);
  if (!O || O->Type != OBJ_FONT) return nullptr;
  return &Gdi().Text().Face(DC.Font, O->Font);
}

// Mixes red and blue in one multiplication, as two 16-bit lanes; a lane reaches at most 255 * 255
// + 128, so it can't carry into its neighbour. Ink 200 over 100 with A 128 gives (25600 + 12700 +
// 128) >> 8 = 150. Shifting by 8 divides by 256, so 255 over 255 would yield 254, which is why
// DrawImage stores full coverage directly. The top byte of the result is zero.
inline uint32_t Blend(uint32_t Ink, uint32_t Dst, unsigned A) {
  unsigned RB = ((Ink & 0xFF00FF) * A + (Dst & 0xFF00FF) * (255 - A) + 0x800080) >> 8;
  unsigned G = ((Ink & 0x00FF00) * A + (Dst & 0x00FF00) * (255 - A) + 0x008000) >> 8;
  return (RB & 0xFF00FF) | (G & 0x00FF00);
}

// Draws G with its pen position at (X, Baseline), surface pixels, inside Limit.
void DrawImage(TDeviceContext& DC, const TGlyphImage& G, int X, int Baseline, uint32_t Ink,
               const TRect& Limit, bool Mono) {
  if (G.Width == 0) return;
  TRect Box = Rect(X + G.Left, Baseline + G.Top, X + G.Left + G.Width, Baseline + G.Top + G.Height);
  TRect Part;
  if (!IntersectRect(Part, Box, Limit)) return;
  ForEachClip(DC, Part, [&](TSurface& S, const TRect& P) {
    for (int Y = P.Top; Y < P.Bottom; ++Y) {
      // The pointer is shifted back by Box.Left so that the surface column can index it directly:
      // with Box.Left at 40, column 43 reads the fourth byte of the image row.
      const uint8_t* A = G.Alpha.data() + size_t(Y - Box.Top) * size_t(G.Width) - Box.Left;
      uint32_t* Row = S.Row(Y);
      for (int Px = P.Left; Px < P.Right; ++Px) {
        unsigned Alpha = A[Px];
        if (Alpha == 0) continue;
        if (Mono) {
          // A one-bit surface has no shades to blend, so coverage of at least half becomes solid
          // ink and the rest is dropped.
          if (Alpha >= 128) Row[Px] = Ink;
        } else {
          Row[Px] = Alpha == 255 ? Ink : Blend(Ink, Row[Px], Alpha);
        }
      }
    }
  });
}

void DrawLine(TDeviceContext& DC, const TTextLine& L, const TTextLayout& Layout, TFontFace& Face,
              const TRect& Limit) {
  // The layout's coordinates belong to the device context; from here on everything is in surface
  // pixels, as Limit is.
  TRect Box = ToSurface(DC, Rect(L.X, L.Y, L.X + L.Width, L.Y + Layout.LineHeight));
  TRect Cut;
  // The background goes down before the glyphs, or it would cover them. It fills only the line's
  // own box, so ink that leans outside the box is drawn without it.
  if (DC.BkMode == OPAQUE && IntersectRect(Cut, Box, Limit))
    MixRect(DC, Cut, DevicePixel(DC, DC.BkColor), R2_COPYPEN);
  bool Mono = DC.BitsPerPixel() == 1;
  uint32_t Ink = DevicePixel(DC, DC.TextColor);
  int Baseline = Box.Top + Face.Ascent();
  Face.ForEachImage(L.Text, [&](const TGlyphImage& G, int X) {
    DrawImage(DC, G, Box.Left + X, Baseline, Ink, Limit, Mono);
  });
  auto Stroke = [&](int X0, int X1, int Y) {
    if (IntersectRect(Cut, Rect(X0, Y, X1, Y + Face.LineThickness()), Limit))
      MixRect(DC, Cut, Ink, R2_COPYPEN);
  };
  const LOGFONTA& F = Face.Font();
  // Both positions are positive distances from the baseline, so the underline adds its own and the
  // strike-out subtracts.
  if (F.lfUnderline) Stroke(Box.Left, Box.Right, Baseline + Face.UnderlinePos());
  if (F.lfStrikeOut) Stroke(Box.Left, Box.Right, Baseline - Face.StrikePos());
  // By now PrefixX is a pixel offset within the line, no longer a byte offset; -1 means no marked
  // character.
  if (L.PrefixX >= 0)
    Stroke(Box.Left + L.PrefixX, Box.Left + L.PrefixX + L.PrefixWidth,
           Baseline + Face.UnderlinePos());
}

// Runs before anything is drawn, so a text that is clipped away entirely is still recorded. Text
// holds the caller's string with its accelerator marks, while Lines holds what the layout made of
// it.
void Record(TDeviceContext& DC, HDC Handle, std::string_view Text, const TRect& R, UINT Format,
            const TTextLayout& Layout, TFontFace& Face) {
  TDrawTextRecord Rec;
  Rec.DC = Handle;
  Rec.Window = DC.Window;
  Rec.Text.assign(Text);
  Rec.Rect = R;
  Rec.Format = Format;
  const LOGFONTA& F = Face.Font();
  Rec.FontName = Face.FamilyName();
  Rec.FontHeight = F.lfHeight;
  Rec.Bold = F.lfWeight >= FW_BOLD;
  Rec.Italic = F.lfItalic;
  Rec.Underline = F.lfUnderline;
  Rec.StrikeOut = F.lfStrikeOut;
  Rec.TextColor = DC.TextColor & 0x00FFFFFF;
  for (const TTextLine& L : Layout.Lines)
    Rec.Lines.push_back({L.Text, TPoint{L.X, L.Y}, L.Width});
  Gdi().Records.push_back(std::move(Rec));
}

int DrawTextImpl(HDC Handle, std::string_view Text, RECT& R, UINT Format) {
  TDeviceContext* DC = FindDC(Handle);
  TFontFace* Face = DC ? SelectedFace(*DC) : nullptr;
  if (!Face) return 0;
  // The layout is one shared object that is refilled on each call, so its lines must be recorded
  // and drawn before another text is laid out.
  TTextLayout& Layout = Gdi().Text().Scratch;
  LayoutText(Text, Format, R, *Face, Layout);
  int Height = Layout.Top - R.Top + Layout.LineHeight * int(Layout.Lines.size());
  // Measuring only resizes R and leaves before the recording and drawing steps. R.Bottom follows
  // from the line count alone, without the alignment gap in Height.
  if (Format & DT_CALCRECT) {
    R.Right = R.Left + Layout.MaxWidth;
    R.Bottom = R.Top + Layout.LineHeight * int(Layout.Lines.size());
    return Height;
  }
  if (Gdi().Recording) Record(*DC, Handle, Text, R, Format, Layout, *Face);
  // The huge rectangle stands for no limit, while staying far enough from the ends of int for
  // offsets to be added.
  TRect Limit =
      (Format & DT_NOCLIP) ? Rect(-(1 << 28), -(1 << 28), 1 << 28, 1 << 28) : ToSurface(*DC, R);
  for (const TTextLine& L : Layout.Lines)
    DrawLine(*DC, L, Layout, *Face, Limit);
  return Height;
}

} // namespace

} // namespace win32::detail

namespace win32 {

using namespace detail;

int DrawTextA(HDC DC, const char* Text, int Count, RECT* R, UINT Format) {
  if (!Text || !R) return 0;
  size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  return DrawTextImpl(DC, std::string_view(Text, N), *R, Format);
}

// Without alignment flags only the rectangle's top-left corner matters. A single-line layout holds
// one line even for empty text, so success shows as a height above zero.
BOOL TextOutA(HDC DC, int X, int Y, const char* Text, int Count) {
  if (!Text) return 0;
  size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  RECT R = Rect(X, Y, X + (1 << 20), Y + (1 << 20));
  return DrawTextImpl(DC, std::string_view(Text, N), R, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP) >
         0;
}

// Measures the raw string without the layout, so ampersands, tabs and line breaks get no special
// treatment and the height is that of one line.
BOOL GetTextExtentPoint32A(HDC DC, const char* Text, int Count, SIZE* Size) {
  TDeviceContext* P = FindDC(DC);
  TFontFace* Face = P ? SelectedFace(*P) : nullptr;
  if (!Face || !Text || !Size) return 0;
  size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  *Size = TPoint{Face->Measure(std::string_view(Text, N)), Face->Height()};
  return 1;
}

BOOL GetTextMetricsA(HDC DC, TEXTMETRICA* M) {
  TDeviceContext* P = FindDC(DC);
  TFontFace* Face = P ? SelectedFace(*P) : nullptr;
  if (!Face || !M) return 0;
  *M = TEXTMETRICA{};
  M->tmHeight = Face->Height();
  M->tmAscent = Face->Ascent();
  M->tmDescent = Face->Descent();
  M->tmAveCharWidth = Face->AverageWidth();
  M->tmMaxCharWidth = Face->Measure("W");
  M->tmWeight = Face->Font().lfWeight;
  return 1;
}

void StartDrawTextRecord() {
  Gdi().Recording = true;
}
void StopDrawTextRecord() {
  Gdi().Recording = false;
}
// Refers to the live list: further recording or clearing can invalidate references to its
// elements. Stopping keeps the records.
const std::vector<TDrawTextRecord>& DrawTextRecords() {
  return Gdi().Records;
}
void ClearDrawTextRecords() {
  Gdi().Records.clear();
}

} // namespace win32
