/*
 * Exercises GDI text output on a 200 x 100 memory surface. The fixture selects an 11 pixel font
 * and switches on the recording of drawn text. A test then measures text, draws it and looks at
 * the newest record, or reads the pixels. Expected positions come from widths and metrics measured
 * at run time, so they hold for whichever font is really found.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "kyplatform/inspect.h"
#include "kyplatform/win32/gdi.h"
#include "memory_dc_fixture.h"

using namespace win32;
using kycore::Rect;

namespace {

struct TextTest : KyTest::MemoryDCFixture {
  HFONT Font = nullptr;

  TextTest() : MemoryDCFixture(200, 100) {}
  void SetUp() override {
    LOGFONTA LF;
    // A negative height asks for the height of the characters without the leading above them, so a
    // whole line comes out at least 11 high.
    LF.lfHeight = -11;
    std::strcpy(LF.lfFaceName, "Tahoma"); // absent here: fontconfig picks another
    Font = CreateFontIndirectA(LF);
    SelectObject(DC, Font);
    SetBkMode(DC, TRANSPARENT);
    StartDrawTextRecord();
  }
  // Measures with the font selected at that moment, so call it while the font of the drawn text is
  // still in DC.
  int Width(const char* S) {
    SIZE Sz;
    GetTextExtentPoint32A(DC, S, -1, &Sz);
    return Sz.X;
  }
  // Returns a reference into the list of records; the tests read it before they draw again. back()
  // needs a record to exist: the draw after StopDrawTextRecord still finds the earlier ones.
  const TDrawTextRecord& Draw(const char* S, RECT R, UINT Format) {
    DrawTextA(DC, S, -1, &R, Format);
    return DrawTextRecords().back();
  }
};

} // namespace

TEST_F(TextTest, ExtentsGrowWithTheText) {
  SIZE A, B;
  ASSERT_TRUE(GetTextExtentPoint32A(DC, "Hello", -1, &A));
  ASSERT_TRUE(GetTextExtentPoint32A(DC, "Hello, world", -1, &B));
  EXPECT_GT(A.X, 10);
  EXPECT_GT(B.X, A.X);
  EXPECT_EQ(A.Y, B.Y);
  EXPECT_GE(A.Y, 11);
}

TEST_F(TextTest, AlignmentPlacesTheLine) {
  const RECT R = Rect(10, 10, 110, 40);
  int W = Width("Cell"), H = 0;
  TEXTMETRICA M;
  GetTextMetricsA(DC, &M);
  H = M.tmHeight;
  struct Case {
    UINT Format;
    int X, Y;
  };
  // The box is 100 wide and 30 high. With W = 20 and H = 13 the right-aligned line starts at X =
  // 90 and the centred one at 50; the vertically centred one gets Y = 18 and the bottom one 27.
  const Case Cases[] = {
      {DT_LEFT | DT_TOP | DT_SINGLELINE, 10, 10},
      {DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 110 - W, 10 + (30 - H) / 2},
      {DT_CENTER | DT_BOTTOM | DT_SINGLELINE, 10 + (100 - W) / 2, 40 - H},
      // Vertical alignment needs a single line.
      {DT_RIGHT | DT_BOTTOM | DT_WORDBREAK, 110 - W, 10},
  };
  for (const Case& C : Cases) {
    const TDrawTextRecord& Rec = Draw("Cell", R, C.Format);
    ASSERT_EQ(Rec.Lines.size(), 1u);
    EXPECT_EQ(Rec.Lines[0].Origin, kycore::Point(C.X, C.Y)) << std::hex << C.Format;
    EXPECT_EQ(Rec.Format, C.Format);
    // The record keeps the face name that was asked for, not that of the substitute.
    EXPECT_EQ(Rec.FontName, "Tahoma");
  }
}

TEST_F(TextTest, WordBreakWrapsAtWordBoundaries) {
  // The 2 spare pixels let the first two words fit but leave no room for a third.
  int Limit = Width("alpha beta") + 2;
  const TDrawTextRecord& Rec =
      Draw("alpha beta gamma", Rect(0, 0, Limit, 100), DT_WORDBREAK | DT_NOPREFIX);
  ASSERT_EQ(Rec.Lines.size(), 2u) << Rec.Lines[0].Text << "|" << Rec.Lines[1].Text << "|" << Limit;
  EXPECT_EQ(Rec.Lines[0].Text, "alpha beta");
  EXPECT_EQ(Rec.Lines[1].Text, "gamma");
  EXPECT_GT(Rec.Lines[1].Origin.Y, Rec.Lines[0].Origin.Y);
  // Hard breaks always break; a word wider than the rectangle keeps its line.
  const TDrawTextRecord& Hard =
      Draw("one\r\ntwo\nunbreakablelongword", Rect(0, 0, 20, 100), DT_WORDBREAK);
  // "\r\n" counts as one break, so two hard breaks give three lines, and the long word is not
  // split at 20 pixels.
  ASSERT_EQ(Hard.Lines.size(), 3u);
  EXPECT_EQ(Hard.Lines[2].Text, "unbreakablelongword");
}

TEST_F(TextTest, TooLongSingleLineEndsWithEllipsis) {
  const TDrawTextRecord& Rec =
      Draw("A rather long cell text", Rect(0, 0, 64, 24), DT_SINGLELINE | DT_END_ELLIPSIS);
  ASSERT_EQ(Rec.Lines.size(), 1u);
  const std::string& T = Rec.Lines[0].Text;
  // Three dots and at least one letter of the text.
  ASSERT_GE(T.size(), 4u);
  EXPECT_EQ(T.substr(T.size() - 3), "...");
  // rfind from position 0 can match at the start alone, so this tests that what precedes the dots
  // is a prefix of the text.
  EXPECT_EQ(std::string("A rather long cell text").rfind(T.substr(0, T.size() - 3), 0), 0u);
  EXPECT_LE(Rec.Lines[0].Width, 64);
  EXPECT_EQ(Rec.Lines[0].Width, Width(T.c_str()));
  // A text that fits is left alone.
  EXPECT_EQ(Draw("Fits", Rect(0, 0, 64, 24), DT_SINGLELINE | DT_END_ELLIPSIS).Lines[0].Text,
            "Fits");
}

TEST_F(TextTest, PrefixesAndTabs) {
  EXPECT_EQ(Draw("R&&D &Save", Rect(0, 0, 200, 20), DT_SINGLELINE).Lines[0].Text, "R&D Save");
  EXPECT_EQ(Draw("R&&D &Save", Rect(0, 0, 200, 20), DT_SINGLELINE | DT_NOPREFIX).Lines[0].Text,
            "R&&D &Save");
  const TDrawTextRecord& Tab = Draw("a\tb", Rect(0, 0, 200, 20), DT_SINGLELINE | DT_EXPANDTABS);
  TEXTMETRICA M;
  GetTextMetricsA(DC, &M);
  // The tab becomes spaces up to the first tab stop (eight average widths).
  int Stop = 8 * M.tmAveCharWidth;
  // "b" starts at the stop or less than one space behind it, because the gap is filled with whole
  // spaces.
  EXPECT_GE(Tab.Lines[0].Width, Stop + Width("b"));
  EXPECT_LT(Tab.Lines[0].Width, Stop + Width(" ") + Width("b"));
  EXPECT_EQ(Tab.Lines[0].Text.find('\t'), std::string::npos);
}

TEST_F(TextTest, CalcRectMeasuresWithoutDrawing) {
  std::vector<uint32_t> Before = Surface->Pixels;
  size_t Records = DrawTextRecords().size();
  RECT R = Rect(5, 5, 6, 6);
  // The one-pixel rectangle grows to the wider of the two lines and to the height that is
  // returned.
  int H = DrawTextA(DC, "Two\nlines", -1, &R, DT_CALCRECT);
  EXPECT_EQ(R.Right - R.Left, Width("lines"));
  EXPECT_EQ(R.Bottom - R.Top, H);
  EXPECT_EQ(DrawTextRecords().size(), Records);
  EXPECT_EQ(Surface->Pixels, Before);
}

TEST_F(TextTest, InkStaysInsideTheRectangleAndTakesTheTextColour) {
  SetTextColor(DC, RGB(255, 0, 0));
  RECT R = Rect(20, 20, 50, 27); // shorter than the line, narrower than the text
  DrawTextA(DC, "Wide wide text", -1, &R, DT_SINGLELINE | DT_NOPREFIX);
  int Inked = 0;
  for (int Y = 0; Y < 100; ++Y)
    for (int X = 0; X < 200; ++X) {
      uint32_t P = Surface->Pixel(X, Y);
      // White is the untouched background.
      if (P == 0xFFFFFFu) continue;
      EXPECT_TRUE(X >= 20 && X < 50 && Y >= 20 && Y < 27) << X << "," << Y;
      EXPECT_EQ((P >> 8) & 0xFF, P & 0xFF); // red blended on white: green equals blue
      ++Inked;
    }
  // Without this the test would also pass if nothing had been drawn.
  EXPECT_GT(Inked, 20);
}

TEST_F(TextTest, RecordHoldsFontAndColour) {
  LOGFONTA LF;
  LF.lfHeight = -14;
  LF.lfWeight = FW_BOLD;
  LF.lfItalic = 1;
  std::strcpy(LF.lfFaceName, "DejaVu Serif");
  HFONT Bold = CreateFontIndirectA(LF);
  HGDIOBJ Old = SelectObject(DC, Bold);
  SetTextColor(DC, RGB(1, 2, 3));
  const TDrawTextRecord& Rec = Draw("x", Rect(0, 0, 50, 20), 0);
  EXPECT_EQ(Rec.FontName, "DejaVu Serif");
  EXPECT_EQ(Rec.FontHeight, -14);
  EXPECT_TRUE(Rec.Bold);
  EXPECT_TRUE(Rec.Italic);
  EXPECT_EQ(Rec.TextColor, RGB(1, 2, 3));
  // The fixture's font goes back into DC before the last draw.
  SelectObject(DC, Old);
  StopDrawTextRecord();
  size_t N = DrawTextRecords().size();
  Draw("y", Rect(0, 0, 50, 20), 0);
  EXPECT_EQ(DrawTextRecords().size(), N);
}
