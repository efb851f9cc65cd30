/*
 * Keeps two tables for the grid, one of colours and one of fonts, each addressed by an unscoped
 * enum whose values are the array positions. Two macros turn each published enumerator into a
 * named getter and setter, which go through the indexed pair GetColor and SetColor, or GetFont and
 * SetFont, so both routes reach the same entry. Colours are handed out by value, fonts as pointers
 * to the stored objects. Both classes also keep a pointer to their grid.
 */
#pragma once
// The grid's colours and fonts by cell state.

#include "kygrids/types.h"

namespace KyGrids {

// Indices of TKyGridColors: 0..16 are published, 17..22 derived.
enum TKyGridColorIndex {
  kycBakgroundFieldColor = 0,
  kycCurColRowColorNotMark = 1,
  kycCurColRowColorMark = 2,
  kycCurColRowColorNotMarkUnActive = 3,
  kycCurColRowColorMarkUnActive = 4,
  kycDefaultCellColor1NotMark = 5,
  kycDefaultCellColor2NotMark = 6,
  kycDefaultCellColorMark = 7,
  kycDefaultCellColorMarkUnActive = 8,
  kycFocusCellColorNotMark = 9,
  kycFocusCellColorMark = 10,
  kycFocusCellColorNotMarkUnActive = 11,
  kycFocusCellColorMarkUnActive = 12,
  kycFocusFrameColorNotMark = 13,
  kycFocusFrameColorMark = 14,
  kycFixedButtonsColor = 15,
  kycGridLineColor = 16,
  // From here on the entries have no named accessor and are read with GetColor and the index. By
  // name, 17..20 pair with 1..4 and 21..22 with 13..14.
  kycActualCurColRowColorNotMark = 17,
  kycActualCurColRowColorMark = 18,
  kycActualCurColRowColorNotMarkUnActive = 19,
  kycActualCurColRowColorMarkUnActive = 20,
  kycActualFocusFrameColorNotMark = 21,
  kycActualFocusFrameColorMark = 22
};

// Indices of TKyGridFonts.
enum TKyGridFontIndex {
  // Not parallel to the colour indices: kyfDefaultCellFontMark is 6 but kycDefaultCellColorMark is
  // 7. Both enums convert silently to int, so the compiler accepts a kyc value in GetFont;
  // kycFixedButtonsColor, 15, would read past the 13 fonts.
  kyfCurColRowFontNotMark = 0,
  kyfCurColRowFontMark = 1,
  kyfCurColRowFontNotMarkUnActive = 2,
  kyfCurColRowFontMarkUnActive = 3,
  kyfDefaultCellFont1NotMark = 4,
  kyfDefaultCellFont2NotMark = 5,
  kyfDefaultCellFontMark = 6,
  kyfDefaultCellFontMarkUnActive = 7,
  kyfFocusCellFontNotMark = 8,
  kyfFocusCellFontMark = 9,
  kyfFocusCellFontNotMarkUnActive = 10,
  kyfFocusCellFontMarkUnActive = 11,
  kyfFixedButtonsFont = 12
};

// The argument is pasted after Get, Set and kyc, so it must match the enumerator letter for
// letter: GridLineColor gives GetGridLineColor and SetGridLineColor on kycGridLineColor, entry 16.
#define KY_GRID_COLOR(Name)                                                                        \
  vcl::TColor Get##Name() const {                                                                  \
    return GetColor(kyc##Name);                                                                    \
  }                                                                                                \
  void Set##Name(vcl::TColor Value) {                                                              \
    SetColor(kyc##Name, Value);                                                                    \
  }

// The grid's brush colours by cell state, with the derived colours of the
// current column and row and of the focus frame.
class TKyGridColors : public vcl::TPersistent {
public:
  // One more than the last published index, 16; the derived entries start at this value.
  static constexpr int KPublishedCount = 17;
  // Sizes FColorTable, so it must stay one above the highest index, 22.
  static constexpr int KCount = 23;

  explicit TKyGridColors(TKyCustomGrid* AGrid);
  const char* ClassName() const override { return "TKyGridColors"; }
  TKyCustomGrid* GetGrid() const { return FGrid; }
  void Assign(vcl::TPersistent* Source) override;

  // No range check: Index must lie in 0..22.
  vcl::TColor GetColor(int Index) const { return FColorTable[Index]; }
  void SetColor(int Index, vcl::TColor Value);
  void RefreshColors();
  // Each RGB byte of the larger colour moved a quarter towards the smaller.
  static vcl::TColor AutoColor(vcl::TColor Color1, vcl::TColor Color2);
  static vcl::TColor DefaultColor(int Index);

  KY_GRID_COLOR(BakgroundFieldColor)
  KY_GRID_COLOR(CurColRowColorNotMark)
  KY_GRID_COLOR(CurColRowColorMark)
  KY_GRID_COLOR(CurColRowColorNotMarkUnActive)
  KY_GRID_COLOR(CurColRowColorMarkUnActive)
  KY_GRID_COLOR(DefaultCellColor1NotMark)
  KY_GRID_COLOR(DefaultCellColor2NotMark)
  KY_GRID_COLOR(DefaultCellColorMark)
  KY_GRID_COLOR(DefaultCellColorMarkUnActive)
  KY_GRID_COLOR(FocusCellColorNotMark)
  KY_GRID_COLOR(FocusCellColorMark)
  KY_GRID_COLOR(FocusCellColorNotMarkUnActive)
  KY_GRID_COLOR(FocusCellColorMarkUnActive)
  KY_GRID_COLOR(FocusFrameColorNotMark)
  KY_GRID_COLOR(FocusFrameColorMark)
  KY_GRID_COLOR(FixedButtonsColor)
  KY_GRID_COLOR(GridLineColor)

private:
  TKyCustomGrid* FGrid;
  // Has no initialiser, unlike the font table, so an entry must be written before GetColor reads
  // it.
  vcl::TColor FColorTable[KCount];
};

#undef KY_GRID_COLOR

// The getter is const yet returns a modifiable font, so a change made through that pointer alters
// the stored font without passing through SetFont.
#define KY_GRID_FONT(Name)                                                                         \
  vcl::TFont* Get##Name() const {                                                                  \
    return GetFont(kyf##Name);                                                                     \
  }                                                                                                \
  void Set##Name(vcl::TFont* Value) {                                                              \
    SetFont(kyf##Name, Value);                                                                     \
  }

// The grid's fonts by cell state; owns its 13 fonts.
class TKyGridFonts : public vcl::TPersistent {
public:
  // One more than the last font index, 12; an added font needs both raised.
  static constexpr int KCount = 13;

  explicit TKyGridFonts(TKyCustomGrid* AGrid);
  ~TKyGridFonts() override;
  const char* ClassName() const override { return "TKyGridFonts"; }
  TKyCustomGrid* GetGrid() const { return FGrid; }
  void Assign(vcl::TPersistent* Source) override;

  // The stored font itself; no range check: Index must lie in 0..12.
  vcl::TFont* GetFont(int Index) const { return FFontTable[Index]; }
  // The stored font takes over Value's settings; it is never replaced.
  void SetFont(int Index, vcl::TFont* Value);

  // Unlike the colours, every font index has its named pair.
  KY_GRID_FONT(CurColRowFontNotMark)
  KY_GRID_FONT(CurColRowFontMark)
  KY_GRID_FONT(CurColRowFontNotMarkUnActive)
  KY_GRID_FONT(CurColRowFontMarkUnActive)
  KY_GRID_FONT(DefaultCellFont1NotMark)
  KY_GRID_FONT(DefaultCellFont2NotMark)
  KY_GRID_FONT(DefaultCellFontMark)
  KY_GRID_FONT(DefaultCellFontMarkUnActive)
  KY_GRID_FONT(FocusCellFontNotMark)
  KY_GRID_FONT(FocusCellFontMark)
  KY_GRID_FONT(FocusCellFontNotMarkUnActive)
  KY_GRID_FONT(FocusCellFontMarkUnActive)
  KY_GRID_FONT(FixedButtonsFont)

private:
  TKyCustomGrid* FGrid;
  // The braces set every entry to null, so GetFont returns null for an entry until its font is
  // stored.
  vcl::TFont* FFontTable[KCount] = {};
};

#undef KY_GRID_FONT

} // namespace KyGrids
