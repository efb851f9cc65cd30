// Shaped text against Pango's own layout, and text that must not hurt:
// huge lines, malformed bytes, huge and absurd font sizes, huge texts in a
// small cell.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pango/pangocairo.h>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/gdi.h"
#include "memory_dc_fixture.h"

using namespace win32;
using kycore::Rect;

namespace {

constexpr int SW = 200, SH = 100;
constexpr uint32_t White = 0xFFFFFF;

struct ShapingTest : KyTest::MemoryDCFixture {
  ShapingTest() : MemoryDCFixture(SW, SH, White) {}
  void SetUp() override {
    SetBkMode(DC, TRANSPARENT);
    UseFont("DejaVu Sans", -13);
  }
  void UseFont(const char* Face, int Height) {
    LOGFONTA LF;
    LF.lfHeight = Height;
    std::strcpy(LF.lfFaceName, Face);
    SelectObject(DC, CreateFontIndirectA(LF));
  }
  int Width(const std::string& S) {
    SIZE Sz{};
    EXPECT_TRUE(GetTextExtentPoint32A(DC, S.data(), int(S.size()), &Sz));
    return Sz.X;
  }
  // Inked pixels inside and outside R.
  std::pair<int, int> Ink(const RECT& R) const {
    int In = 0, Out = 0;
    for (int Y = 0; Y < SH; ++Y)
      for (int X = 0; X < SW; ++X)
        if (Surface->Pixel(X, Y) != White)
          ++(X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom ? In : Out);
    return {In, Out};
  }
};

// Pango's own layout widths, set up as a screen at 96 dpi with hinted
// metrics.
class TPangoMeasure {
public:
  TPangoMeasure(const char* Family, int Pixels, PangoWeight Weight = PANGO_WEIGHT_NORMAL) {
    Map = pango_cairo_font_map_new();
    Context = pango_font_map_create_context(Map);
    cairo_font_options_t* Options = cairo_font_options_create();
    cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(Context, Options);
    cairo_font_options_destroy(Options);
    pango_cairo_context_set_resolution(Context, 96);
    PangoFontDescription* Desc = pango_font_description_from_string(Family);
    pango_font_description_set_absolute_size(Desc, Pixels * PANGO_SCALE);
    pango_font_description_set_weight(Desc, Weight);
    Layout = pango_layout_new(Context);
    pango_layout_set_font_description(Layout, Desc);
    pango_font_description_free(Desc);
  }
  ~TPangoMeasure() {
    g_object_unref(Layout);
    g_object_unref(Context);
    g_object_unref(Map);
  }
  TPangoMeasure(const TPangoMeasure&) = delete;
  TPangoMeasure& operator=(const TPangoMeasure&) = delete;
  int Width(const std::string& Text) {
    pango_layout_set_text(Layout, Text.data(), int(Text.size()));
    int W = 0, H = 0;
    pango_layout_get_pixel_size(Layout, &W, &H);
    return W;
  }

private:
  PangoFontMap* Map = nullptr;
  PangoContext* Context = nullptr;
  PangoLayout* Layout = nullptr;
};

int PangoWidth(const char* Text) {
  return TPangoMeasure("DejaVu Sans", 13).Width(Text);
}

} // namespace

TEST_F(ShapingTest, KernedWordsMeasureAsPangoSetsThem) {
  const char* Words[] = {"AV", "To", "Wa", "AVATAR", "Tower", "Water", "WAVE To Wall"};
  for (const char* W : Words)
    EXPECT_EQ(Width(W), PangoWidth(W)) << W;
  // The pairs really are kerned: glyph by glyph they would be wider.
  for (const char* Pair : {"AV", "To", "Wa"}) {
    const std::string S(Pair);
    EXPECT_LT(Width(S), Width(S.substr(0, 1)) + Width(S.substr(1))) << Pair;
  }
}

// Printable ASCII is mostly laid out from per-font tables of advances and
// kerning pairs; whatever the text, it must measure as Pango sets it:
// kerned pairs, ligature letters, digits, spaces and punctuation, at several
// sizes and weights, in faces with and without kerning.
TEST_F(ShapingTest, AsciiTextsMeasureAsPangoSetsThem) {
  struct Case {
    const char* Family;
    int Pixels;
    int Weight;
  };
  const Case Cases[] = {
      {"DejaVu Sans", 13, 400},  {"DejaVu Sans", 17, 400},      {"DejaVu Sans", 11, 700},
      {"DejaVu Serif", 15, 400}, {"DejaVu Sans Mono", 14, 400}, {"DejaVu Sans", 37, 400},
  };
  // Kerning-heavy letters, the letters of ligatures, digits, a space and
  // punctuation, drawn more often than the rest.
  const std::string Favoured = "AVTWYLPoaey.,-fil 0123456789";
  for (const Case& C : Cases) {
    SCOPED_TRACE(std::string(C.Family) + " " + std::to_string(C.Pixels) + "px " +
                 std::to_string(C.Weight));
    LOGFONTA LF;
    LF.lfHeight = -C.Pixels;
    LF.lfWeight = C.Weight;
    std::strcpy(LF.lfFaceName, C.Family);
    HGDIOBJ Old = SelectObject(DC, CreateFontIndirectA(LF));
    TPangoMeasure Pango(C.Family, C.Pixels, PangoWeight(C.Weight));
    uint32_t Seed = 2024;
    auto Next = [&] { return (Seed = Seed * 1664525u + 1013904223u) >> 8; };
    for (int I = 0; I < 1500; ++I) {
      std::string S;
      const int Length = 1 + int(Next() % 12);
      for (int K = 0; K < Length; ++K)
        S += Next() % 2 ? Favoured[Next() % Favoured.size()] : char(0x20 + Next() % 95);
      ASSERT_EQ(Width(S), Pango.Width(S)) << "\"" << S << "\"";
    }
    DeleteObject(SelectObject(DC, Old));
  }
}

TEST_F(ShapingTest, InkIsABlendOfTextAndBackground) {
  RECT All = Rect(0, 0, SW, SH);
  HBRUSH Back = CreateSolidBrush(RGB(10, 250, 120));
  FillRect(DC, &All, Back);
  SetTextColor(DC, RGB(200, 30, 90));
  RECT R = Rect(3, 5, SW, SH);
  DrawTextA(DC, "Wavy glyphs, kerned: AV To", -1, &R, DT_NOPREFIX | DT_WORDBREAK);
  const int Ink[3] = {200, 30, 90}, Bg[3] = {10, 250, 120};
  int Mixed = 0;
  for (int Y = 0; Y < SH; ++Y)
    for (int X = 0; X < SW; ++X) {
      const uint32_t P = Surface->Pixel(X, Y);
      const int C[3] = {int(P >> 16) & 255, int(P >> 8) & 255, int(P) & 255};
      // Some coverage a in [0, 255] gives every channel, within rounding.
      bool OnTheLine = false;
      for (int A = 0; A <= 255 && !OnTheLine; ++A) {
        OnTheLine = true;
        for (int K = 0; K < 3; ++K)
          OnTheLine &= std::abs(C[K] * 255 - (Ink[K] * A + Bg[K] * (255 - A))) <= 2 * 255;
      }
      EXPECT_TRUE(OnTheLine) << X << "," << Y << " " << std::hex << P;
      Mixed += P != 0x0AFA78u && P != 0xC81E5Au;
    }
  EXPECT_GT(Mixed, 50); // antialiased edges, not only full ink
  DeleteObject(Back);
}

// The blender takes eight pixels at a time where the processor can and the
// rest one by one: text drawn whole must come out as the same text drawn
// in narrow clipped strips, which leave most pixels to the one-by-one road
// and shift where the eights start.
TEST_F(ShapingTest, InkIsTheSameDrawnWholeOrInStrips) {
  UseFont("DejaVu Sans", -17);
  HBRUSH Back = CreateSolidBrush(RGB(240, 32, 10));
  SetTextColor(DC, RGB(16, 224, 127));
  const RECT All = Rect(0, 0, SW, SH);
  auto Draw = [&](int Strip) {
    FillRect(DC, &All, Back);
    for (int Left = 0; Left < SW; Left += Strip) {
      const int Saved = SaveDC(DC);
      IntersectClipRect(DC, Left, 0, Left + Strip, SH);
      RECT R = Rect(3, 5, SW, SH);
      DrawTextA(DC, "Wavy glyphs, kerned: AV To 0123456789", -1, &R, DT_NOPREFIX | DT_WORDBREAK);
      RestoreDC(DC, Saved);
    }
    return Surface->Pixels;
  };
  const std::vector<uint32_t> Whole = Draw(SW);
  EXPECT_GT(Changed(std::vector<uint32_t>(Whole.size(), 0xF0200A)), 500);
  for (int Strip : {1, 3, 5, 11})
    EXPECT_EQ(Draw(Strip), Whole) << Strip << " pixels a strip";
  DeleteObject(Back);
}

TEST_F(ShapingTest, BadTextDrawsClippedOrMeasures) {
  std::string Wide;
  for (int I = 0; I < 6000; ++I)
    Wide += "WM";
  std::string Hebrew;
  while (Hebrew.size() < 64 * 1024)
    Hebrew += "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "; // a word and a space
  // Stray continuation bytes, bytes no UTF-8 has, cut sequences and NULs.
  std::string Invalid;
  for (int I = 0; I < 32 * 1024; ++I)
    Invalid += char(I % 7 == 0 ? 0xFF : I % 11 == 0 ? 0 : I % 13 == 0 ? 0xE2 : 0x80 + I % 64);
  struct Case {
    const char* Name;
    const std::string& Text;
    int MinWidth;
  };
  const Case Cases[] = {
      {"a line wider than 32767 pixels", Wide, 32768},
      {"a 64 KB right-to-left line", Hebrew, 32768},
      {"32 KB of malformed UTF-8", Invalid, 32768},
  };
  const RECT R = Rect(20, 20, 120, 60);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_GE(Width(C.Text), C.MinWidth);
    RECT Calc = Rect(0, 0, 10, 10);
    DrawTextA(DC, C.Text.data(), int(C.Text.size()), &Calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_GE(Calc.Right - Calc.Left, C.MinWidth);
    for (UINT Align : {DT_LEFT, DT_RIGHT, DT_CENTER}) {
      RECT All = Rect(0, 0, SW, SH);
      FillRect(DC, &All, (HBRUSH)GetStockObject(WHITE_BRUSH));
      RECT Box = R;
      DrawTextA(DC, C.Text.data(), int(C.Text.size()), &Box, Align | DT_SINGLELINE | DT_VCENTER);
      const auto [In, Out] = Ink(R);
      EXPECT_GT(In, 100) << Align;
      EXPECT_EQ(Out, 0) << Align;
    }
    // Unclipped, it runs across the surface to its right edge.
    RECT Free = Rect(0, 0, 10, 10);
    DrawTextA(DC, C.Text.data(), int(C.Text.size()), &Free, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink(Rect(SW - 20, 0, SW, 20)).first, 10);
  }
}

TEST_F(ShapingTest, HugeAndAbsurdFontSizesDrawClipped) {
  struct Case {
    const char* Name;
    int Height;
    int MinHeight;
  };
  const Case Cases[] = {
      {"a glyph of 40,000 points", -53333, 50000},
      {"a height of INT_MIN", INT_MIN, 50000},
      {"a positive height of INT_MAX", INT_MAX, 50000},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    UseFont("DejaVu Sans", C.Height);
    TEXTMETRICA M{};
    ASSERT_TRUE(GetTextMetricsA(DC, &M));
    EXPECT_GE(M.tmHeight, C.MinHeight);
    EXPECT_LE(M.tmHeight, 1 << 18);
    RECT All = Rect(0, 0, SW, SH);
    FillRect(DC, &All, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // A full block with its baseline far below: the surface is all ink, but
    // for the rows the rectangle leaves out.
    RECT R = Rect(-100, -M.tmAscent / 2, SW, SH - 10);
    DrawTextA(DC, "\xE2\x96\x88", -1, &R, DT_SINGLELINE | DT_NOPREFIX);
    const auto [In, Out] = Ink(Rect(0, 0, SW, SH - 10));
    EXPECT_EQ(In, SW * (SH - 10));
    EXPECT_EQ(Out, 0);
    const int Wide = Width("HH");
    EXPECT_GT(Wide, 2 * 20000);
  }
}

TEST_F(ShapingTest, AHugeTextInASmallCellLaysOutOnlyWhatShows) {
  std::string Big;
  int Lines = 0;
  while (Big.size() < 1024 * 1024)
    Big += "line " + std::to_string(Lines++) + " of a long text\n";
  TEXTMETRICA M{};
  GetTextMetricsA(DC, &M);
  StartDrawTextRecord();
  const RECT Cell = Rect(10, 10, 110, 10 + 3 * M.tmHeight);
  struct Case {
    const char* Name;
    UINT Format;
  };
  // Wrapped paragraphs below the cell count one line each.
  const Case Cases[] = {{"lines", DT_NOPREFIX}, {"wrapped words", DT_NOPREFIX | DT_WORDBREAK}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    ClearDrawTextRecords();
    RECT R = Cell;
    const int Height = DrawTextA(DC, Big.data(), int(Big.size()), &R, C.Format);
    ASSERT_EQ(DrawTextRecords().size(), 1u);
    const auto& Shown = DrawTextRecords()[0].Lines;
    ASSERT_GE(Shown.size(), 3u);
    EXPECT_LE(Shown.size(), 8u);
    EXPECT_EQ(Shown[0].Text.substr(0, 6), "line 0");
    EXPECT_EQ(Shown[1].Origin.Y, 10 + M.tmHeight);
    // Every line counts in the height, laid out or not; the text ends with
    // an empty line.
    if (C.Format & DT_WORDBREAK)
      EXPECT_GE(Height, (Lines + 1) * M.tmHeight);
    else
      EXPECT_EQ(Height, (Lines + 1) * M.tmHeight);
  }
  // Scrolled far down, the lines that show are the ones there.
  ClearDrawTextRecords();
  RECT Far = Rect(10, 10 - 1000 * M.tmHeight, 110, 10 + 3 * M.tmHeight);
  IntersectClipRect(DC, Cell.Left, Cell.Top, Cell.Right, Cell.Bottom);
  DrawTextA(DC, Big.data(), int(Big.size()), &Far, DT_NOPREFIX);
  const auto& Shown = DrawTextRecords().back().Lines;
  ASSERT_FALSE(Shown.empty());
  EXPECT_LE(Shown.size(), 8u);
  bool Found = false;
  for (const auto& L : Shown)
    Found |= L.Text.substr(0, 10) == "line 1000 " && L.Origin.Y == 10;
  EXPECT_TRUE(Found);
}
