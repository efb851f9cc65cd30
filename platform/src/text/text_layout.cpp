/*
 * Turns a string and its format flags into measured, positioned lines, without drawing anything.
 * LayoutText strips the accelerator marks, splits the text into paragraphs, expands tabs and wraps
 * words, then shortens, aligns and stacks the resulting lines. The marked character is carried as
 * a byte offset through these steps and becomes a pixel offset only at the end, once the line's
 * text is final.
 */
#include "text/text_layout.h"

#include <algorithm>

namespace win32::detail {

namespace {

// Removes accelerator marks: "&&" is an ampersand, "&x" marks x. Returns
// the offset of the marked character or -1.
int StripPrefixes(std::string& S) {
  int Marked = -1;
  std::string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    // A lone ampersand at the very end has nothing to mark and stays in the text. "A&&B &C"
    // becomes "A&B C" with the mark at offset 4, and of several marks the last one counts.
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
  int Stop = 8 * Face.AverageWidth(), Space = Face.Measure(" ");
  std::string Out;
  int Width = 0;
  for (char C : S) {
    if (C != '\t') {
      Out += C;
      Width += Face.Measure(std::string_view(&C, 1));
      continue;
    }
    // With an average width of 6 the stops lie 48 apart, so a tab at 50 aims for 96; spaces 3 wide
    // then end at 98, the first position not short of it. Without Expand a tab becomes one space.
    int Next = Expand ? (Width / Stop + 1) * Stop : Width + Space;
    // Puts in at least one space, and stops after it when a space has no width, which would
    // otherwise loop forever.
    do {
      Out += ' ';
      Width += Space;
    } while (Width < Next && Space > 0);
  }
  S.swap(Out);
}

// Splits a paragraph into lines no wider than Limit, breaking after spaces;
// a word wider than Limit keeps a line of its own.
void WrapWords(std::string_view Para, int Limit, TFontFace& Face, std::vector<std::string>& Out) {
  std::string Line;
  int LineWidth = 0;
  size_t I = 0;
  while (I < Para.size()) {
    size_t WordStart = Para.find_first_not_of(' ', I);
    if (WordStart == std::string_view::npos) break;
    size_t WordEnd = Para.find(' ', WordStart);
    if (WordEnd == std::string_view::npos) WordEnd = Para.size();
    std::string_view Gap = Para.substr(I, WordStart - I);
    std::string_view Word = Para.substr(WordStart, WordEnd - WordStart);
    int Add = Face.Measure(Gap) + Face.Measure(Word);
    // The spaces before a word that moves down are dropped. With Limit 100, a line of 70, a gap of
    // 4 and a word of 30 make 104, so the word starts a new line.
    if (!Line.empty() && LineWidth + Add > Limit) {
      Out.push_back(std::move(Line));
      Line.assign(Word);
      LineWidth = Face.Measure(Word);
    } else {
      Line.append(Gap).append(Word);
      LineWidth += Add;
    }
    I = WordEnd;
  }
  // Runs for an empty paragraph too, so a blank line keeps its place.
  Out.push_back(std::move(Line));
}

// Cuts the line so that it and "..." fit in Limit.
void EndEllipsis(TTextLine& L, int Limit, TFontFace& Face) {
  int Dots = Face.Measure("...");
  int Width = 0;
  size_t Keep = 0;
  for (size_t I = 0; I < L.Text.size();) {
    size_t Start = I;
    // Steps over a whole character, so the cut can't split a UTF-8 sequence.
    TFontFace::NextCodepoint(L.Text, I);
    int W = Face.Measure(std::string_view(L.Text).substr(Start, I - Start));
    // With Limit 50, dots 9 wide and characters of 7, five are kept for a width of 44, as a sixth
    // would make 51. If even the dots don't fit, they stand alone.
    if (Width + W + Dots > Limit) break;
    Width += W;
    Keep = I;
  }
  L.Text.resize(Keep);
  L.Text += "...";
  L.Width = Width + Dots;
  // PrefixX is still a byte offset here; a mark on a character that was cut off is dropped.
  if (L.PrefixX >= 0 && size_t(L.PrefixX) >= Keep) L.PrefixX = -1;
}

} // namespace

void LayoutText(std::string_view Text, UINT Format, const TRect& R, TFontFace& Face,
                TTextLayout& Out) {
  Out.Lines.clear();
  Out.LineHeight = Face.Height();
  std::string S(Text);
  int Marked = (Format & DT_NOPREFIX) ? -1 : StripPrefixes(S);
  bool Single = Format & DT_SINGLELINE;
  std::vector<std::string> Lines;
  if (Single) {
    if (S.find_first_of("\r\n") != std::string::npos) {
      std::erase(S, '\r');
      std::erase(S, '\n');
      // Removing characters shifts the text, so the stored offset no longer names the marked one.
      Marked = -1;
    }
    ExpandTabs(S, Face, Format & DT_EXPANDTABS);
    Lines.push_back(std::move(S));
  } else {
    size_t Start = 0;
    // The test includes the end of the text, so an empty string gives one line and a final line
    // break is followed by an empty one.
    while (Start <= S.size()) {
      size_t End = S.find_first_of("\r\n", Start);
      if (End == std::string::npos) End = S.size();
      std::string Para = S.substr(Start, End - Start);
      ExpandTabs(Para, Face, Format & DT_EXPANDTABS);
      if (Format & DT_WORDBREAK)
        WrapWords(Para, R.Width(), Face, Lines);
      else
        Lines.push_back(std::move(Para));
      if (End + 1 < S.size() && S[End] == '\r' && S[End + 1] == '\n') ++End;
      Start = End + 1;
    }
    // The mark is an offset into the whole text, which matches an offset into a line only when
    // there is a single line.
    if (Lines.size() > 1) Marked = -1;
  }
  int Y = R.Top;
  if (Single && (Format & DT_VCENTER))
    Y = R.Top + (R.Height() - Out.LineHeight) / 2;
  else if (Single && (Format & DT_BOTTOM))
    Y = R.Bottom - Out.LineHeight;
  Out.Top = Y;
  Out.MaxWidth = 0;
  for (std::string& Text : Lines) {
    TTextLine L;
    L.Text = std::move(Text);
    L.Width = Face.Measure(L.Text);
    L.PrefixX = Marked;
    // Done before alignment, which needs the shortened width.
    if ((Format & DT_END_ELLIPSIS) && L.Width > R.Width()) EndEllipsis(L, R.Width(), Face);
    if (L.PrefixX >= 0) {
      size_t End = size_t(L.PrefixX);
      TFontFace::NextCodepoint(L.Text, End);
      std::string_view V(L.Text);
      // The width is measured first, because the next statement replaces the byte offset with
      // pixels.
      L.PrefixWidth = Face.Measure(V.substr(size_t(L.PrefixX), End - size_t(L.PrefixX)));
      L.PrefixX = Face.Measure(V.substr(0, size_t(L.PrefixX)));
    }
    if (Format & DT_CENTER)
      L.X = R.Left + (R.Width() - L.Width) / 2;
    else if (Format & DT_RIGHT)
      L.X = R.Right - L.Width;
    else
      L.X = R.Left;
    L.Y = Y;
    Y += Out.LineHeight;
    Out.MaxWidth = std::max(Out.MaxWidth, L.Width);
    Out.Lines.push_back(std::move(L));
  }
}

} // namespace win32::detail
