// Glyph images and run masks, and handing out the ink of a shaped run.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <pango/pangocairo.h>

#include "text/text_font.h"

namespace kyplatform::text {

namespace {

// Glyphs larger than this (pixels, either way) are drawn from their outline
// each time, only where they show.
constexpr int KMaxImageSide = 1024;
// Runs whose ink exceeds these are drawn glyph by glyph.
constexpr int64_t KMaxMaskPixels = 64 * 1024;
constexpr int KMaxMaskWidth = 4096;
// The largest piece of a large glyph rendered at once.
constexpr int KTileSide = 1024;

uint64_t Key(const TPlacedGlyph& G) {
  return (uint64_t(G.Font) << 32) | G.Glyph;
}

PangoGlyphString* OneGlyph(uint32_t Glyph) {
  PangoGlyphString* GS = pango_glyph_string_new();
  pango_glyph_string_set_size(GS, 1);
  GS->glyphs[0].glyph = Glyph;
  GS->glyphs[0].geometry = PangoGlyphGeometry{0, 0, 0};
  GS->glyphs[0].attr.is_cluster_start = 1;
  GS->log_clusters[0] = 0;
  return GS;
}

// The pixel box around a glyph's ink, from its pen position, with a pixel
// to spare on each side for antialiasing.
TPixelBox InkBox(PangoFont* Font, uint32_t Glyph) {
  PangoRectangle Ink;
  pango_font_get_glyph_extents(Font, Glyph, &Ink, nullptr);
  if (Ink.width <= 0 || Ink.height <= 0) return {};
  auto Floor = [](int64_t U) { return int64_t(std::floor(double(U) / PANGO_SCALE)) - 1; };
  auto Ceil = [](int64_t U) { return int64_t(std::ceil(double(U) / PANGO_SCALE)) + 1; };
  return {Floor(Ink.x), Floor(Ink.y), Ceil(int64_t(Ink.x) + Ink.width),
          Ceil(int64_t(Ink.y) + Ink.height)};
}

// Renders the glyph with its pen at (PenX, PenY) into an alpha image that
// covers Box; false when cairo refuses.
bool Render(PangoFont* Font, uint32_t Glyph, double PenX, double PenY, const TPixelBox& Box,
            bool Outline, TGlyphImage& Out) {
  const int W = int(Box.Right - Box.Left), H = int(Box.Bottom - Box.Top);
  cairo_surface_t* S = cairo_image_surface_create(CAIRO_FORMAT_A8, W, H);
  if (cairo_surface_status(S) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(S);
    return false;
  }
  cairo_t* Cr = cairo_create(S);
  PangoGlyphString* GS = OneGlyph(Glyph);
  cairo_move_to(Cr, PenX - double(Box.Left), PenY - double(Box.Top));
  if (Outline) {
    // Very large glyphs go through their outline, which cairo fills clipped.
    pango_cairo_glyph_string_path(Cr, Font, GS);
    cairo_fill(Cr);
  } else {
    pango_cairo_show_glyph_string(Cr, Font, GS);
  }
  pango_glyph_string_free(GS);
  const bool Ok = cairo_status(Cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(Cr);
  cairo_surface_flush(S);
  const unsigned char* Data = cairo_image_surface_get_data(S);
  if (Ok && Data) {
    const int Stride = cairo_image_surface_get_stride(S);
    Out.Left = int(Box.Left);
    Out.Top = int(Box.Top);
    Out.Width = W;
    Out.Height = H;
    Out.Alpha.resize(size_t(W) * size_t(H));
    for (int Y = 0; Y < H; ++Y)
      std::memcpy(Out.Alpha.data() + size_t(Y) * size_t(W), Data + size_t(Y) * size_t(Stride),
                  size_t(W));
  }
  cairo_surface_destroy(S);
  return Ok && Data;
}

// Cuts the image down to the rows and columns that hold ink.
void Trim(TGlyphImage& G) {
  int L = G.Width, T = G.Height, R = 0, B = 0;
  for (int Y = 0; Y < G.Height; ++Y)
    for (int X = 0; X < G.Width; ++X)
      if (G.Alpha[size_t(Y) * size_t(G.Width) + size_t(X)]) {
        L = std::min(L, X), R = std::max(R, X + 1);
        T = std::min(T, Y), B = std::max(B, Y + 1);
      }
  if (L >= R) {
    G = TGlyphImage{};
    return;
  }
  TGlyphImage Out;
  Out.Left = G.Left + L;
  Out.Top = G.Top + T;
  Out.Width = R - L;
  Out.Height = B - T;
  Out.Alpha.resize(size_t(Out.Width) * size_t(Out.Height));
  for (int Y = 0; Y < Out.Height; ++Y)
    std::memcpy(Out.Alpha.data() + size_t(Y) * size_t(Out.Width),
                G.Alpha.data() + size_t(Y + T) * size_t(G.Width) + size_t(L), size_t(Out.Width));
  G = std::move(Out);
}

// Coverage of two inks of one colour laid over each other.
inline uint8_t Over(unsigned A, unsigned B) {
  return uint8_t(A + B - (A * B + 127) / 255);
}

} // namespace

const TGlyphImage* TFontFace::Image(const TPlacedGlyph& G) {
  const uint64_t K = Key(G);
  auto It = FImages.find(K);
  if (It != FImages.end()) return &It->second;
  if (FLarge.count(K)) return nullptr;
  PangoFont* Font = G.Font < FFonts.size() ? FFonts[G.Font] : nullptr;
  TGlyphImage Image;
  const TPixelBox Box = Font ? InkBox(Font, G.Glyph) : TPixelBox{};
  if (!Box.Empty()) {
    if (Box.Right - Box.Left > KMaxImageSide || Box.Bottom - Box.Top > KMaxImageSide) {
      FLarge[K] = true;
      return nullptr;
    }
    if (Render(Font, G.Glyph, 0, 0, Box, false, Image)) Trim(Image);
  }
  return &FImages.emplace(K, std::move(Image)).first->second;
}

void TFontFace::MakeMask(TShapedRun& Run) {
  Run.MaskState = TShapedRun::TMask::TooLarge;
  std::vector<const TGlyphImage*> Images;
  Images.reserve(Run.Glyphs.size());
  TPixelBox Box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const TPlacedGlyph& G : Run.Glyphs) {
    const TGlyphImage* I = Image(G);
    if (!I) return;
    Images.push_back(I);
    if (I->Width == 0) continue;
    Box.Left = std::min(Box.Left, G.X + I->Left);
    Box.Top = std::min<int64_t>(Box.Top, G.Y + I->Top);
    Box.Right = std::max(Box.Right, G.X + I->Left + I->Width);
    Box.Bottom = std::max<int64_t>(Box.Bottom, G.Y + I->Top + I->Height);
  }
  TGlyphImage& M = Run.Mask;
  M = TGlyphImage{};
  if (!Box.Empty()) {
    // Rows padded to whole eights of pixels, which the blender takes at once.
    const int64_t W = (Box.Right - Box.Left + 7) / 8 * 8, H = Box.Bottom - Box.Top;
    if (W > KMaxMaskWidth || W * H > KMaxMaskPixels) return;
    M.Left = int(Box.Left);
    M.Top = int(Box.Top);
    M.Width = int(W);
    M.Height = int(H);
    M.Alpha.assign(size_t(W * H), 0);
    // Glyphs left of all ink so far are copied; overlapping ones mix.
    int64_t InkRight = INT64_MIN;
    for (size_t K = 0; K < Images.size(); ++K) {
      const TGlyphImage& I = *Images[K];
      if (I.Width == 0) continue;
      const int64_t X0 = Run.Glyphs[K].X + I.Left - Box.Left;
      const int64_t Y0 = Run.Glyphs[K].Y + I.Top - Box.Top;
      const bool Clear = X0 >= InkRight;
      InkRight = std::max(InkRight, X0 + I.Width);
      for (int Y = 0; Y < I.Height; ++Y) {
        uint8_t* To = M.Alpha.data() + size_t(Y0 + Y) * size_t(W) + size_t(X0);
        const uint8_t* From = I.Alpha.data() + size_t(Y) * size_t(I.Width);
        if (Clear) {
          std::memcpy(To, From, size_t(I.Width));
          continue;
        }
        for (int X = 0; X < I.Width; ++X)
          To[X] = Over(To[X], From[X]);
      }
    }
  }
  Run.MaskState = TShapedRun::TMask::Made;
  FRuns.Grew(M.Alpha.size());
}

void TFontFace::Draw(const TShapedRun& Run, int64_t X, int64_t Baseline, const TPixelBox& Window,
                     TImageSink Sink) {
  if (Window.Empty() || Run.Glyphs.empty()) return;
  if (Run.MaskState == TShapedRun::TMask::NotMade) MakeMask(const_cast<TShapedRun&>(Run));
  if (Run.MaskState == TShapedRun::TMask::Made) {
    if (Run.Mask.Width) Sink(Run.Mask, X + Run.Mask.Left, Baseline + Run.Mask.Top);
    return;
  }
  for (const TPlacedGlyph& G : Run.Glyphs) {
    const int64_t PenX = X + G.X, PenY = Baseline + G.Y;
    // Nothing of a glyph reaches further than its font's size from its pen.
    const int64_t Reach = KMaxFontPixels * 2;
    if (PenX + Reach <= Window.Left || PenX - Reach >= Window.Right) continue;
    if (const TGlyphImage* I = Image(G)) {
      if (I->Width && PenX + I->Left < Window.Right && PenX + I->Left + I->Width > Window.Left)
        Sink(*I, PenX + I->Left, PenY + I->Top);
      continue;
    }
    DrawLarge(G, PenX, PenY, Window, Sink);
  }
}

void TFontFace::DrawLarge(const TPlacedGlyph& G, int64_t PenX, int64_t PenY,
                          const TPixelBox& Window, TImageSink Sink) {
  PangoFont* Font = G.Font < FFonts.size() ? FFonts[G.Font] : nullptr;
  if (!Font) return;
  TPixelBox Box = InkBox(Font, G.Glyph);
  Box = {std::max(Window.Left, PenX + Box.Left), std::max(Window.Top, PenY + Box.Top),
         std::min(Window.Right, PenX + Box.Right), std::min(Window.Bottom, PenY + Box.Bottom)};
  TGlyphImage Tile;
  for (int64_t Top = Box.Top; Top < Box.Bottom; Top += KTileSide)
    for (int64_t Left = Box.Left; Left < Box.Right; Left += KTileSide) {
      const TPixelBox Part{Left, Top, std::min(Box.Right, Left + KTileSide),
                           std::min(Box.Bottom, Top + KTileSide)};
      if (Render(Font, G.Glyph, double(PenX), double(PenY), Part, true, Tile))
        Sink(Tile, Part.Left, Part.Top);
    }
}

} // namespace kyplatform::text
