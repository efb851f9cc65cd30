// The grid's colour and font sets, and the grid's setters that copy them.

#include <cstdlib>

#include "kygrids/grid.h"
#include "kyplatform/vcl/graphics.h"

namespace KyGrids {

namespace {

// Indexed by the published colour constants, so the order here must match theirs. The derived
// colours have no entry; RefreshColors computes them.
constexpr vcl::TColor PublishedDefaults[TKyGridColors::KPublishedCount] = {
    vcl::clBtnFace, vcl::clSkyBlue,  vcl::clMoneyGreen, 0x00D9CEBD,     0x00C8D5C8,
    vcl::clWindow,  0x00EFEFEF,      vcl::clGreen,      0x00638365,     vcl::clHighlight,
    vcl::clTeal,    0x00917064,      0x005B7D5E,        vcl::clSkyBlue, vcl::clMoneyGreen,
    vcl::clBtnFace, vcl::clBtnShadow};

// Where each derived colour comes from: the published colour copied without
// the automatic option, and the colour blended with the plain cell colour
// with it.
struct TDerivation {
  int Target;
  int Plain;
  int Blend;
};
// No target serves as a source in another row, so the rows can be worked out in any order.
constexpr TDerivation Derived[] = {
    {kycActualCurColRowColorNotMark, kycCurColRowColorNotMark, kycFocusCellColorNotMark},
    {kycActualCurColRowColorMark, kycCurColRowColorMark, kycDefaultCellColorMark},
    {kycActualCurColRowColorNotMarkUnActive, kycCurColRowColorNotMarkUnActive,
     kycFocusCellColorNotMarkUnActive},
    {kycActualCurColRowColorMarkUnActive, kycCurColRowColorMarkUnActive,
     kycDefaultCellColorMarkUnActive},
    {kycActualFocusFrameColorNotMark, kycFocusFrameColorNotMark, kycFocusCellColorNotMark},
    {kycActualFocusFrameColorMark, kycFocusFrameColorMark, kycDefaultCellColorMark},
};

// Tells SetColor whether a change can alter a derived colour. The plain cell colour is tested
// apart because every blend uses it, though it does not stand in the table.
bool FeedsDerived(int Index) {
  if (Index == kycDefaultCellColor1NotMark) return true;
  for (const TDerivation& D : Derived)
    if (Index == D.Plain || Index == D.Blend) return true;
  return false;
}

// Repaints are pointless while loading and impossible without a window.
bool CanRepaint(const TKyCustomGrid* Grid) {
  return !Grid->GetComponentState().Contains(vcl::csLoading) && Grid->HandleAllocated();
}

// Colour and weight are the only things in which the default fonts differ; face and size are
// common to all.
struct TFontDefault {
  vcl::TColor Color;
  bool Bold;
};
// Indexed by the font constants. Entries 6 to 11 are bold in the highlight text colour, the rest
// are normal window text.
constexpr TFontDefault FontDefaults[TKyGridFonts::KCount] = {
    {vcl::clWindowText, false},   {vcl::clWindowText, false},   {vcl::clWindowText, false},
    {vcl::clWindowText, false},   {vcl::clWindowText, false},   {vcl::clWindowText, false},
    {vcl::clHighlightText, true}, {vcl::clHighlightText, true}, {vcl::clHighlightText, true},
    {vcl::clHighlightText, true}, {vcl::clHighlightText, true}, {vcl::clHighlightText, true},
    {vcl::clWindowText, false}};
// Every font of a new grid has the platform's face at this size (points).
constexpr int KFontSize = 8;

} // namespace

// ---------------------------------------------------------------------------
// Colours

TKyGridColors::TKyGridColors(TKyCustomGrid* AGrid) : FGrid(AGrid) {
  // The entries past the published ones start as clNone, and RefreshColors then fills the derived
  // ones. It reads the grid's options, so these must already be readable when the grid creates
  // this object.
  for (int I = 0; I < KCount; ++I)
    FColorTable[I] = I < KPublishedCount ? PublishedDefaults[I] : vcl::clNone;
  RefreshColors();
}

// Index must be below KPublishedCount, the size of the table.
vcl::TColor TKyGridColors::DefaultColor(int Index) {
  return PublishedDefaults[Index];
}

// Blends each colour byte separately, three quarters of the way towards the larger value: 200 and
// 100 give 200 - 100 / 4 = 175. The result stays between the two inputs, so no byte can spill into
// the next. System colours are resolved to RGB first, since their constants hold no usable bytes.
vcl::TColor TKyGridColors::AutoColor(vcl::TColor Color1, vcl::TColor Color2) {
  const win32::COLORREF A = vcl::ColorToRGB(Color1), B = vcl::ColorToRGB(Color2);
  win32::COLORREF Result = 0;
  for (int Shift = 0; Shift <= 16; Shift += 8) {
    const int ByteA = int((A >> Shift) & 0xFF), ByteB = int((B >> Shift) & 0xFF);
    const int Byte = vcl::Max(ByteA, ByteB) - std::abs(ByteA - ByteB) / 4;
    Result |= win32::COLORREF(Byte) << Shift;
  }
  return vcl::TColor(Result);
}

// Rebuilds every derived colour from the table. It must run after a source colour changes, and a
// change of the automatic option also takes effect only through it. Without a grid the plain
// colours are copied.
void TKyGridColors::RefreshColors() {
  const bool Auto = FGrid && FGrid->GetOptions().Contains(kygoAutoColorCurColRow);
  for (const TDerivation& D : Derived)
    FColorTable[D.Target] =
        Auto ? AutoColor(FColorTable[kycDefaultCellColor1NotMark], FColorTable[D.Blend])
             : FColorTable[D.Plain];
}

void TKyGridColors::SetColor(int Index, vcl::TColor Value) {
  // An unchanged value causes neither a refresh nor a repaint.
  if (FColorTable[Index] == Value) return;
  FColorTable[Index] = Value;
  if (FeedsDerived(Index)) RefreshColors();
  if (FGrid && CanRepaint(FGrid)) FGrid->InvalidateGrid();
}

void TKyGridColors::Assign(vcl::TPersistent* Source) {
  auto* Colors = dynamic_cast<TKyGridColors*>(Source);
  if (!Colors) return vcl::TPersistent::Assign(Source);
  // Copies the derived entries as they stand in the source, without working them out again for
  // this grid's options.
  for (int I = 0; I < KCount; ++I)
    FColorTable[I] = Colors->FColorTable[I];
  if (FGrid) FGrid->InvalidateGrid();
}

// ---------------------------------------------------------------------------
// Fonts

TKyGridFonts::TKyGridFonts(TKyCustomGrid* AGrid) : FGrid(AGrid) {
  // The table owns its fonts: they are created here, deleted in the destructor, and only ever
  // assigned to in between, so a pointer to one stays valid as long as this object.
  for (int I = 0; I < KCount; ++I) {
    auto* Font = new vcl::TFont;
    FFontTable[I] = Font;
    Font->SetName(win32::KDefaultFontName);
    Font->SetSize(KFontSize);
    Font->SetColor(FontDefaults[I].Color);
    Font->SetStyle(FontDefaults[I].Bold ? vcl::TFontStyles{vcl::fsBold} : vcl::TFontStyles{});
  }
}

TKyGridFonts::~TKyGridFonts() {
  for (vcl::TFont*& Font : FFontTable) {
    delete Font;
    Font = nullptr;
  }
}

void TKyGridFonts::SetFont(int Index, vcl::TFont* Value) {
  // Copies the contents, and the caller keeps Value. Passing the table's own font does nothing.
  if (Value != FFontTable[Index]) FFontTable[Index]->Assign(Value);
}

void TKyGridFonts::Assign(vcl::TPersistent* Source) {
  // A source of another type, or null, fails the cast and is left to the base class.
  auto* Fonts = dynamic_cast<TKyGridFonts*>(Source);
  if (!Fonts) return vcl::TPersistent::Assign(Source);
  for (int I = 0; I < KCount; ++I)
    FFontTable[I]->Assign(Fonts->FFontTable[I]);
  if (FGrid && !FGrid->GetComponentState().Contains(vcl::csDesigning)) FGrid->InvalidateGrid();
}

// ---------------------------------------------------------------------------
// The grid's setters

void TKyCustomGrid::SetColors(TKyGridColors* Value) {
  // Copies into the grid's own set and does not keep Value, so the caller still owns it.
  FColors->Assign(Value);
}

void TKyCustomGrid::SetFonts(TKyGridFonts* Value) {
  FFonts->Assign(Value);
}

} // namespace KyGrids
