#include "win32/text_layout.h"

#include <algorithm>
#include <climits>

#include "text/text_utf8.h"

namespace win32::detail {

namespace {

using kyplatform::text::NextCodepoint;
using kyplatform::text::TFontFace;

// Lines longer than this with an end ellipsis are measured from their start
// in growing pieces until a piece no longer fits.
constexpr size_t KLongLine = 4096;

// Where the code point that holds byte I starts.
size_t CodepointStart(std::string_view S, size_t I) {
  while (I > 0 && I < S.size() && (uint8_t(S[I]) & 0xC0) == 0x80)
    --I;
  return std::min(I, S.size());
}

// Removes accelerator marks: "&&" is an ampersand, "&x" marks x. Returns
// the offset of the marked character or -1.
int StripPrefixes(std::string& S) {
  int Marked = -1;
  std::string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '&' && I + 1 < S.size()) {
      ++I;
      if (S[I] != '&') Marked = int(Out.size());
    }
    Out += S[I];
  }
  S.swap(Out);
  return Marked;
}

void ExpandTabs(std::string& S, TFontFace& Face, bool Expand) {
  if (S.find('\t') == std::string::npos) return;
  const int64_t Stop = 8 * int64_t(Face.AverageWidth()), Space = Face.Measure(" ");
  std::string Out;
  int64_t Width = 0;
  for (size_t I = 0; I < S.size();) {
    if (S[I] != '\t') {
      const size_t Start = I;
      NextCodepoint(S, I);
      const std::string_view C = std::string_view(S).substr(Start, I - Start);
      Out += C;
      Width += Face.Measure(C);
      continue;
    }
    ++I;
    const int64_t Next = Expand ? (Width / Stop + 1) * Stop : Width + Space;
    do {
      Out += ' ';
      Width += Space;
    } while (Width < Next && Space > 0);
  }
  S.swap(Out);
}

// Splits a paragraph into lines no wider than Limit, breaking after spaces;
// a word wider than Limit keeps a line of its own. Stops after MaxLines
// lines and says whether the paragraph had more.
bool WrapWords(std::string_view Para, int64_t Limit, TFontFace& Face, size_t MaxLines,
               std::vector<std::string>& Out) {
  std::string Line;
  int64_t LineWidth = 0;
  size_t I = 0, Made = 0;
  while (I < Para.size()) {
    const size_t WordStart = Para.find_first_not_of(' ', I);
    if (WordStart == std::string_view::npos) break;
    size_t WordEnd = Para.find(' ', WordStart);
    if (WordEnd == std::string_view::npos) WordEnd = Para.size();
    const std::string_view Gap = Para.substr(I, WordStart - I);
    const std::string_view Word = Para.substr(WordStart, WordEnd - WordStart);
    const int64_t Add = int64_t(Face.Measure(Gap)) + Face.Measure(Word);
    if (!Line.empty() && LineWidth + Add > Limit) {
      Out.push_back(std::move(Line));
      if (++Made == MaxLines) return true;
      Line.assign(Word);
      LineWidth = Face.Measure(Word);
    } else {
      Line.append(Gap).append(Word);
      LineWidth += Add;
    }
    I = WordEnd;
  }
  Out.push_back(std::move(Line));
  return false;
}

// A line too long to shape whole, of which only the start can matter, keeps
// only the start that already overflows Limit.
void CutLongLine(std::string& Text, int64_t Limit, TFontFace& Face) {
  for (size_t Probe = KLongLine; Probe < Text.size(); Probe *= 2) {
    const size_t Cut = CodepointStart(Text, Probe);
    if (Face.Measure(std::string_view(Text).substr(0, Cut)) > Limit) {
      Text.resize(Cut);
      return;
    }
  }
}

// Cuts the line so that it and "..." fit in Limit.
void EndEllipsis(TTextLine& L, int64_t Limit, TFontFace& Face) {
  const int Dots = Face.Measure("...");
  size_t Keep = Face.Shape(L.Text).FittingPrefix(Limit - Dots);
  Keep = std::min(Keep, L.Text.size());
  std::string Cut;
  for (;;) {
    Cut.assign(L.Text, 0, Keep);
    Cut += "...";
    L.Width = Face.Measure(Cut);
    // Kerning across the cut may widen it; step back until it fits.
    if (L.Width <= Limit || Keep == 0) break;
    Keep = CodepointStart(L.Text, Keep - 1);
  }
  L.Text.swap(Cut);
  if (L.PrefixX >= 0 && size_t(L.PrefixX) >= Keep) L.PrefixX = -1;
}

void PlaceLine(TTextLine& L, UINT Format, const TRect& R, TFontFace& Face) {
  const int64_t Width = int64_t(R.Right) - R.Left;
  // A left-aligned clipped line shows only its start; right to left, the
  // start may stand at the far end.
  const bool StartShows = !(Format & (DT_NOCLIP | DT_CALCRECT | DT_CENTER | DT_RIGHT)) &&
                          L.Text.size() > KLongLine && kyplatform::text::LeftToRightOnly(L.Text);
  if ((Format & DT_END_ELLIPSIS) || StartShows) CutLongLine(L.Text, Width, Face);
  L.Width = Face.Measure(L.Text);
  if ((Format & DT_END_ELLIPSIS) && L.Width > Width) EndEllipsis(L, Width, Face);
  if (L.PrefixX >= 0) {
    size_t End = size_t(L.PrefixX);
    NextCodepoint(L.Text, End);
    const std::string_view V(L.Text);
    L.PrefixWidth = Face.Measure(V.substr(size_t(L.PrefixX), End - size_t(L.PrefixX)));
    L.PrefixX = Face.Measure(V.substr(0, size_t(L.PrefixX)));
  }
  if (Format & DT_CENTER)
    L.X = kycore::ClampToInt(R.Left + (Width - L.Width) / 2);
  else if (Format & DT_RIGHT)
    L.X = kycore::ClampToInt(int64_t(R.Right) - L.Width);
  else
    L.X = R.Left;
}

// The paragraphs of S, one line each unless words wrap; lines outside
// Visible are counted only. Returns the number of lines.
int64_t LayoutParagraphs(const std::string& S, UINT Format, const TRect& R,
                         const TVisibleRows& Visible, TFontFace& Face, TTextLayout& Out) {
  const int64_t LH = std::max(1, Out.LineHeight);
  int64_t Y = Out.Top, Count = 0;
  std::vector<std::string> Wrapped;
  size_t Start = 0;
  while (Start <= S.size()) {
    size_t End = S.find_first_of("\r\n", Start);
    if (End == std::string::npos) End = S.size();
    const bool Shows = Y + LH > Visible.Top && Y < Visible.Bottom;
    // Unwrapped lines that cannot show are only counted; wrapped ones above
    // the visible rows are laid out, as their count moves what follows.
    if (Shows || ((Format & DT_WORDBREAK) && Y < Visible.Bottom)) {
      std::string Para = S.substr(Start, End - Start);
      ExpandTabs(Para, Face, Format & DT_EXPANDTABS);
      Wrapped.clear();
      if (Format & DT_WORDBREAK) {
        const size_t Room = size_t(std::max<int64_t>(1, (Visible.Bottom - Y) / LH + 1));
        // The rest of a paragraph cut short counts as one more line.
        if (WrapWords(Para, int64_t(R.Right) - R.Left, Face, Room, Wrapped)) ++Count;
      } else {
        Wrapped.push_back(std::move(Para));
      }
      for (std::string& Text : Wrapped) {
        if (Y + LH > Visible.Top && Y < Visible.Bottom) {
          TTextLine L;
          L.Text = std::move(Text);
          L.Y = kycore::ClampToInt(Y);
          Out.Lines.push_back(std::move(L));
        }
        Y += LH;
        ++Count;
      }
    } else {
      Y += LH;
      ++Count;
    }
    if (End + 1 < S.size() && S[End] == '\r' && S[End + 1] == '\n') ++End;
    Start = End + 1;
  }
  return Count;
}

} // namespace

void LayoutText(std::string_view Text, UINT Format, const TRect& R, const TVisibleRows& Visible,
                TFontFace& Face, TTextLayout& Out) {
  Out.Lines.clear();
  Out.LineHeight = Face.Height();
  Out.MaxWidth = 0;
  std::string S(Text);
  int Marked = (Format & DT_NOPREFIX) ? -1 : StripPrefixes(S);
  int64_t Count = 1;
  if (Format & DT_SINGLELINE) {
    if (S.find_first_of("\r\n") != std::string::npos) {
      std::erase(S, '\r');
      std::erase(S, '\n');
      Marked = -1;
    }
    int64_t Y = R.Top;
    if (Format & DT_VCENTER)
      Y = R.Top + ((int64_t(R.Bottom) - R.Top) - Out.LineHeight) / 2;
    else if (Format & DT_BOTTOM)
      Y = int64_t(R.Bottom) - Out.LineHeight;
    Out.Top = kycore::ClampToInt(Y);
    ExpandTabs(S, Face, Format & DT_EXPANDTABS);
    TTextLine L;
    L.Text = std::move(S);
    L.Y = Out.Top;
    Out.Lines.push_back(std::move(L));
  } else {
    Out.Top = R.Top;
    Count = LayoutParagraphs(S, Format, R, Visible, Face, Out);
    if (Count > 1) Marked = -1;
  }
  for (TTextLine& L : Out.Lines) {
    L.PrefixX = Marked;
    PlaceLine(L, Format, R, Face);
    Out.MaxWidth = std::max(Out.MaxWidth, L.Width);
  }
  Out.Height = kycore::ClampToInt(int64_t(Out.Top) - R.Top + Count * Out.LineHeight);
}

} // namespace win32::detail
