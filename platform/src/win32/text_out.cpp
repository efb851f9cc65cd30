// DrawTextA and the other text calls: the text engine shapes and renders
// glyph images; this file places the lines and blends the images into the
// context's surface.

#include <climits>
#include <cstring>

#include "kyplatform/win32/inspect.h"
#include "text/text_cache.h"
#include "win32/raster.h"
#include "win32/text_layout.h"

namespace win32::detail {

namespace {

using kyplatform::text::TFontFace;
using kyplatform::text::TGlyphImage;
using kyplatform::text::TPixelBox;

// Both pointers are borrowed: Face belongs to the text engine and Font points into the GDI font
// object. A null Face means nothing can be drawn or measured, and the callers below then return 0.
struct TSelectedFont {
  TFontFace* Face = nullptr;
  const LOGFONTA* Font = nullptr;
};

// The font handle's value is the cache key. The engine is first asked for a face it already knows
// under that key, and a request is built from the LOGFONTA only on a miss.
TSelectedFont SelectedFont(TDeviceContext& DC) {
  TGdiObject* O = Gdi().Object(DC.Font);
  if (!O || O->Type != OBJ_FONT) return {};
  const LOGFONTA& F = O->Font;
  const uintptr_t Id = reinterpret_cast<uintptr_t>(DC.Font);
  if (TFontFace* Face = Gdi().Text().Known(Id)) return {Face, &F};
  kyplatform::text::TFontRequest Request;
  // lfFaceName may fill its whole array with no terminator, so the length is bounded by
  // LF_FACESIZE.
  Request.Family.assign(F.lfFaceName, strnlen(F.lfFaceName, LF_FACESIZE));
  if (Request.Family.empty()) Request.Family = KDefaultFontName;
  Request.Height = F.lfHeight;
  Request.Weight = F.lfWeight;
  Request.Italic = F.lfItalic;
  return {&Gdi().Text().Face(Id, Request), &F};
}

// The rows of logical space that can reach the surface through Limit.
TVisibleRows VisibleRows(const TDeviceContext& DC, const TRect& Limit) {
  TSurface* S = DC.Surface();
  // An empty row range: with no surface, or no overlap with the clip, no line needs laying out.
  if (!S) return {0, 0};
  // Surface rows map back to logical rows through the context's mapping;
  // a line is dropped only when it cannot reach the clip at all.
  TRect Clip;
  for (const TRect& C : DC.Clip)
    UnionRect(Clip, Clip, C);
  // Limit and Clip are both in surface coordinates; the result is turned into logical rows below.
  TRect Box;
  if (!IntersectRect(Box, Limit, Clip)) return {0, 0};
  const TPoint A = ToSurface(DC, TPoint{0, 0});
  // Mapping two points 65536 logical rows apart gives the vertical scale as an integer ratio, with
  // little rounding loss.
  const TPoint B = ToSurface(DC, TPoint{0, 1 << 16});
  const int64_t Scale = int64_t(B.Y) - A.Y; // surface rows per 65536 logical rows
  // A flat or upside-down mapping cannot be divided through in this way, so the default range lets
  // every row pass.
  if (Scale <= 0) return {};
  // The margins of one row above and two below make up for the truncating division. With A.Y =
  // 100, two surface rows per logical row (Scale = 131072) and Box rows 150 to 200, the exact
  // range 25 to 50 becomes 24 to 52.
  const int64_t Top = (int64_t(Box.Top) - A.Y) * 65536 / Scale - 1;
  const int64_t Bottom = (int64_t(Box.Bottom) - A.Y) * 65536 / Scale + 2;
  return {kycore::ClampToInt(Top), kycore::ClampToInt(Bottom)};
}

// Paints from back to front: the opaque background, the glyphs, then the underline, strikeout and
// prefix strokes. Layout positions are logical, while Limit and everything after the ToSurface
// call are in surface coordinates.
void DrawLine(TDeviceContext& DC, const TTextLine& L, const TTextLayout& Layout,
              const TSelectedFont& Sel, const TRect& Limit) {
  TFontFace& Face = *Sel.Face;
  const TRect Box = ToSurface(DC, Rect(L.X, L.Y, L.X + L.Width, L.Y + Layout.LineHeight));
  TRect Cut;
  if (DC.BkMode == OPAQUE && IntersectRect(Cut, Box, Limit))
    MixRect(DC, Cut, DevicePixel(DC, DC.BkColor), R2_COPYPEN);
  const uint32_t Ink = DevicePixel(DC, DC.TextColor);
  const int64_t Baseline = int64_t(Box.Top) + Face.Ascent();
  const TPixelBox Window{Limit.Left, Limit.Top, Limit.Right, Limit.Bottom};
  auto Blend = [&](const TGlyphImage& I, int64_t X, int64_t Y) {
    BlendMask(DC, I.Alpha.data(), I.Width, I.Height, X, Y, Ink, Limit);
  };
  Face.Draw(Face.Shape(L.Text), Box.Left, Baseline, Window, Blend);
  // Clamps the stroke to Limit in 64 bits before narrowing to int. A stroke 2 rows thick at Y = 95
  // with Limit.Bottom = 96 keeps row 95 alone, and one wholly outside becomes empty and is
  // skipped.
  auto Stroke = [&](int64_t X0, int64_t X1, int64_t Y) {
    const TRect Line =
        Rect(int(std::max<int64_t>(X0, Limit.Left)), int(std::max<int64_t>(Y, Limit.Top)),
             int(std::min<int64_t>(X1, Limit.Right)),
             int(std::min<int64_t>(Y + Face.LineThickness(), Limit.Bottom)));
    if (!IsRectEmpty(Line)) MixRect(DC, Line, Ink, R2_COPYPEN);
  };
  if (Sel.Font->lfUnderline) Stroke(Box.Left, Box.Right, Baseline + Face.UnderlinePos());
  if (Sel.Font->lfStrikeOut) Stroke(Box.Left, Box.Right, Baseline - Face.StrikePos());
  // PrefixX stays -1 when the line has no accelerator, and 0 is a valid offset for a marked first
  // character.
  if (L.PrefixX >= 0)
    Stroke(int64_t(Box.Left) + L.PrefixX, int64_t(Box.Left) + L.PrefixX + L.PrefixWidth,
           Baseline + Face.UnderlinePos());
}

// Copies everything by value, because Layout is scratch space that the next call fills again. Rect
// and line positions are logical, not surface coordinates.
void Record(TDeviceContext& DC, HDC Handle, std::string_view Text, const TRect& R, UINT Format,
            const TTextLayout& Layout, const LOGFONTA& F) {
  TDrawTextRecord Rec;
  Rec.DC = Handle;
  Rec.Window = DC.Window;
  Rec.Text.assign(Text);
  Rec.Rect = R;
  Rec.Format = Format;
  Rec.FontName.assign(F.lfFaceName, strnlen(F.lfFaceName, LF_FACESIZE));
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

// Shared by DrawTextA and TextOutA. It lays the text out, then either reports its size in R
// (DT_CALCRECT) or records and draws it. The layout lives in the desktop's scratch object, so its
// contents do not outlast the next call.
int DrawTextImpl(HDC Handle, std::string_view Text, RECT& R, UINT Format) {
  TDeviceContext* DC = FindDC(Handle);
  const TSelectedFont Sel = DC ? SelectedFont(*DC) : TSelectedFont{};
  if (!Sel.Face) return 0;
  TTextLayout& Layout = Gdi().TextScratch();
  const bool Clipped = !(Format & DT_NOCLIP);
  // Without clipping the limit is half the int range on each side, so that its width, exactly
  // INT_MAX, still fits an int.
  const TRect Limit =
      Clipped ? ToSurface(*DC, R) : Rect(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
  const TVisibleRows Everything;
  // Measuring needs every line laid out, since MaxWidth comes from the widest one; drawing can
  // leave out rows that cannot show.
  LayoutText(Text, Format, R, (Format & DT_CALCRECT) ? Everything : VisibleRows(*DC, Limit),
             *Sel.Face, Layout);
  if (Format & DT_CALCRECT) {
    R.Right = int(std::min<int64_t>(int64_t(R.Left) + Layout.MaxWidth, INT_MAX));
    // Takes off the gap between R.Top and the first line. With R.Top = 10, Layout.Top = 30 and
    // Height = 36, Bottom becomes 10 + 36 - 20 = 26.
    R.Bottom =
        int(std::min<int64_t>(int64_t(R.Top) + Layout.Height - (Layout.Top - R.Top), INT_MAX));
    return Layout.Height;
  }
  if (Gdi().Recording) Record(*DC, Handle, Text, R, Format, Layout, *Sel.Font);
  for (const TTextLine& L : Layout.Lines)
    DrawLine(*DC, L, Layout, Sel, Limit);
  return Layout.Height;
}

} // namespace

} // namespace win32::detail

namespace win32 {

using namespace detail;

// Any negative Count means the text is null-terminated; otherwise exactly Count bytes are used,
// embedded nulls included.
int DrawTextA(HDC DC, const char* Text, int Count, RECT* R, UINT Format) {
  if (!Text || !R) return 0;
  const size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  return DrawTextImpl(DC, std::string_view(Text, N), *R, Format);
}

// Goes through DrawTextImpl with a nominal rectangle that does not clip. DT_NOPREFIX keeps an
// ampersand as an ordinary character.
BOOL TextOutA(HDC DC, int X, int Y, const char* Text, int Count) {
  if (!Text) return 0;
  const size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  RECT R = Rect(X, Y, X + (1 << 20), Y + (1 << 20));
  return DrawTextImpl(DC, std::string_view(Text, N), R, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP) >
         0;
}

// Measures the bytes as one run without LayoutText. The height is the font's, so empty text still
// has a height.
BOOL GetTextExtentPoint32A(HDC DC, const char* Text, int Count, SIZE* Size) {
  TDeviceContext* P = FindDC(DC);
  const TSelectedFont Sel = P ? SelectedFont(*P) : TSelectedFont{};
  if (!Sel.Face || !Text || !Size) return 0;
  const size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  *Size = TPoint{Sel.Face->Measure(std::string_view(Text, N)), Sel.Face->Height()};
  return 1;
}

BOOL GetCaretStopsA(HDC DC, const char* Text, int Count, std::vector<TCaretStop>* Stops) {
  TDeviceContext* P = FindDC(DC);
  const TSelectedFont Sel = P ? SelectedFont(*P) : TSelectedFont{};
  if (!Sel.Face || !Text || !Stops) return 0;
  const size_t N = Count < 0 ? std::strlen(Text) : size_t(Count);
  std::vector<kyplatform::text::TFontFace::TCaretStop> Found;
  Sel.Face->CaretStops(std::string_view(Text, N), Found);
  // Cleared only after the checks above, so a failed call leaves the caller's list as it was.
  Stops->clear();
  Stops->reserve(Found.size());
  for (const auto& F : Found)
    Stops->push_back(TCaretStop{F.Offset, F.X});
  return 1;
}

BOOL GetTextMetricsA(HDC DC, TEXTMETRICA* M) {
  TDeviceContext* P = FindDC(DC);
  const TSelectedFont Sel = P ? SelectedFont(*P) : TSelectedFont{};
  if (!Sel.Face || !M) return 0;
  *M = TEXTMETRICA{};
  M->tmHeight = Sel.Face->Height();
  M->tmAscent = Sel.Face->Ascent();
  M->tmDescent = Sel.Face->Descent();
  M->tmAveCharWidth = Sel.Face->AverageWidth();
  // The advance of "W" stands in for the widest character.
  M->tmMaxCharWidth = Sel.Face->Measure("W");
  M->tmWeight = Sel.Font->lfWeight;
  return 1;
}

// Starting keeps earlier records; new ones are appended until ClearDrawTextRecords empties the
// list.
void StartDrawTextRecord() {
  Gdi().Recording = true;
}
void StopDrawTextRecord() {
  Gdi().Recording = false;
}
// Returns the live list, so references into it do not survive further recorded drawing or a clear.
const std::vector<TDrawTextRecord>& DrawTextRecords() {
  return Gdi().Records;
}
void ClearDrawTextRecords() {
  Gdi().Records.clear();
}

} // namespace win32
