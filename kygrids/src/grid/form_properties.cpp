// What the grid stores in a form file: the published properties of the grid,
// its holder, colours and fonts, and the holder's lists of extents.

#include "cellstore/holder_access.h"
#include "cellstore/stored_extents.h"
#include "kygrids/grid.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/vcl/menus.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/vcl/streaming_props.h"

namespace KyGrids {

using vcl::TPropInfo;
using vcl::TPropKind;

namespace {

// The names are passed without values, so their position ties them to the members of
// TKyGridOptions. A new option needs its name at the matching place.
const std::vector<std::string> OptionNames = {"kygoFixedVertLine",
                                              "kygoFixedHorzLine",
                                              "kygoVertLine",
                                              "kygoHorzLine",
                                              "kygoShowFocusCell",
                                              "kygoShowFocusFrame",
                                              "kygoShowCurCol",
                                              "kygoShowCurRow",
                                              "kygoHideFocusCellOnExit",
                                              "kygoHideCurColRowOnExit",
                                              "kygoAutoColorCurColRow",
                                              "kygoDrawMaskedImages",
                                              "kygoSupportFixedButtons",
                                              "kygoRowsMarking",
                                              "kygoColsMarking",
                                              "kygoCellsMarking",
                                              "kygoZebraCols",
                                              "kygoZebraRows",
                                              "kygoRowSizing",
                                              "kygoColSizing",
                                              "kygoRowMoving",
                                              "kygoColMoving",
                                              "kygoTabs",
                                              "kygoThumbTracking",
                                              "kygoEditing"};

const char* const ColorNames[TKyGridColors::KPublishedCount] = {"BakgroundFieldColor",
                                                                "CurColRowColorNotMark",
                                                                "CurColRowColorMark",
                                                                "CurColRowColorNotMarkUnActive",
                                                                "CurColRowColorMarkUnActive",
                                                                "DefaultCellColor1NotMark",
                                                                "DefaultCellColor2NotMark",
                                                                "DefaultCellColorMark",
                                                                "DefaultCellColorMarkUnActive",
                                                                "FocusCellColorNotMark",
                                                                "FocusCellColorMark",
                                                                "FocusCellColorNotMarkUnActive",
                                                                "FocusCellColorMarkUnActive",
                                                                "FocusFrameColorNotMark",
                                                                "FocusFrameColorMark",
                                                                "FixedButtonsColor",
                                                                "GridLineColor"};

const char* const FontNames[TKyGridFonts::KCount] = {"CurColRowFontNotMark",
                                                     "CurColRowFontMark",
                                                     "CurColRowFontNotMarkUnActive",
                                                     "CurColRowFontMarkUnActive",
                                                     "DefaultCellFont1NotMark",
                                                     "DefaultCellFont2NotMark",
                                                     "DefaultCellFontMark",
                                                     "DefaultCellFontMarkUnActive",
                                                     "FocusCellFontNotMark",
                                                     "FocusCellFontMark",
                                                     "FocusCellFontNotMarkUnActive",
                                                     "FocusCellFontMarkUnActive",
                                                     "FixedButtonsFont"};

// Sets the lower limit alone; the upper one stays as P came with it.
TPropInfo Counted(TPropInfo P) {
  P.Min = 0;
  return P;
}

// What a grid never holds is refused rather than cut down while reading.
TPropInfo Extent(TPropInfo P) {
  // The range is symmetric because extents may be negative. TKyStoredExtents::Read holds the
  // listed extents to the same limits.
  P.Min = -KMaxExtent;
  P.Max = KMaxExtent;
  return P;
}

// A value that follows the parent while Follows says so is not stored then.
template <class C> TPropInfo Unless(bool (C::*Follows)() const, TPropInfo P) {
  // The answer is negated: while GetParentShowHint returns true, ShowHint is not stored. The cast
  // is unchecked, so C must be a class that the object owning the property really has.
  P.Stored = [Follows](vcl::TPersistent& O) { return !(static_cast<C&>(O).*Follows)(); };
  return P;
}

// Builds the table that the grid's class is registered with. Entries with a null setter, such as
// ColCount and FixedRows, can be read from the grid but not set through it; the sizes are set
// through the properties of Holder instead.
std::vector<TPropInfo> GridProperties() {
  using G = TKyCustomGrid;
  using W = vcl::TWinControl;
  using C = vcl::TControl;
  // The default of Options, given below as set bits: the four line options on and the others off.
  const TKyGridOptions Lines{kygoFixedVertLine, kygoFixedHorzLine, kygoVertLine, kygoHorzLine};
  // The order of the entries matters. Holder, with its lists of extents, stands before
  // DefaultColWidth and DefaultRowHeight, whose setters overwrite the extents just read. That is
  // why the lists are kept while loading and applied again in ApplyLoaded. FocusFrameStyle passes
  // nullopt where the others pass a default.
  return {
      OrdProp("TabStop", TPropKind::Boolean, &W::GetTabStop, &W::SetTabStop, 1),
      OrdProp("Align", TPropKind::Enum, &C::GetAlign, &C::SetAlign, vcl::alNone,
              {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}),
      OrdProp("Anchors", TPropKind::Set, &C::GetAnchors, &C::SetAnchors,
              vcl::TAnchors{vcl::akLeft, vcl::akTop}.ToBits(),
              {"akLeft", "akTop", "akRight", "akBottom"}),
      Unless(&C::GetParentBiDiMode, OrdProp("BiDiMode", TPropKind::Enum, &C::GetBiDiMode,
                                            &C::SetBiDiMode, vcl::bdLeftToRight,
                                            {"bdLeftToRight", "bdRightToLeft",
                                             "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"})),
      OrdProp("BorderStyle", TPropKind::Enum, &G::GetBorderStyle, &G::SetBorderStyle, bsSingle,
              {"bsNone", "bsSingle"}),
      vcl::ObjectProp("Colors", &G::GetColors),
      vcl::ObjectProp("Fonts", &G::GetFonts),
      vcl::ObjectProp("Holder", &G::GetHolder),
      vcl::ComponentProp("Images", &G::GetImages, &G::SetImages),
      OrdProp("ColCount", TPropKind::Integer, &G::GetColCount, nullptr),
      OrdProp("RowCount", TPropKind::Integer, &G::GetRowCount, nullptr),
      OrdProp("FixedCols", TPropKind::Integer, &G::GetFixedCols, nullptr),
      OrdProp("FixedRows", TPropKind::Integer, &G::GetFixedRows, nullptr),
      Extent(OrdProp("DefaultColWidth", TPropKind::Integer, &G::GetDefaultColWidth,
                     &G::SetDefaultColWidth, G::KDefaultColWidth)),
      Extent(OrdProp("DefaultRowHeight", TPropKind::Integer, &G::GetDefaultRowHeight,
                     &G::SetDefaultRowHeight, G::KDefaultRowHeight)),
      vcl::ObjectProp("Constraints", &C::GetConstraints),
      Unless(&W::GetParentCtl3D,
             OrdProp("Ctl3D", TPropKind::Boolean, &W::GetCtl3D, &W::SetCtl3D, 1)),
      OrdProp("DragCursor", TPropKind::Integer, &C::GetDragCursor, &C::SetDragCursor, vcl::crDrag),
      OrdProp("DragKind", TPropKind::Enum, &C::GetDragKind, &C::SetDragKind, vcl::dkDrag,
              {"dkDrag", "dkDock"}),
      OrdProp("DragMode", TPropKind::Enum, &C::GetDragMode, &C::SetDragMode, vcl::dmManual,
              {"dmManual", "dmAutomatic"}),
      OrdProp("Enabled", TPropKind::Boolean, &C::GetEnabled, &C::SetEnabled, 1),
      OrdProp("FocusFrameStyle", TPropKind::Enum, &G::GetFocusFrameStyle, &G::SetFocusFrameStyle,
              std::nullopt, {"kyffDotRect", "kyffRect"}),
      Extent(OrdProp("GridLineWidth", TPropKind::Integer, &G::GetGridLineWidth,
                     &G::SetGridLineWidth, 1)),
      OrdProp("Options", TPropKind::Set, &G::GetOptions, &G::SetOptions, Lines.ToBits(),
              OptionNames),
      OrdProp("ParentBiDiMode", TPropKind::Boolean, &C::GetParentBiDiMode, &C::SetParentBiDiMode,
              1),
      OrdProp("ParentColor", TPropKind::Boolean, &C::GetParentColor, &C::SetParentColor, 0),
      OrdProp("ParentCtl3D", TPropKind::Boolean, &W::GetParentCtl3D, &W::SetParentCtl3D, 1),
      OrdProp("ParentFont", TPropKind::Boolean, &C::GetParentFont, &C::SetParentFont, 1),
      OrdProp("ParentShowHint", TPropKind::Boolean, &C::GetParentShowHint, &C::SetParentShowHint,
              1),
      vcl::ComponentProp("PopupMenu", &C::GetPopupMenu, &C::SetPopupMenu),
      OrdProp("ScrollBars", TPropKind::Enum, &G::GetScrollBars, &G::SetScrollBars, ssBoth,
              {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"}),
      Unless(&C::GetParentShowHint,
             OrdProp("ShowHint", TPropKind::Boolean, &C::GetShowHint, &C::SetShowHint, 0)),
      OrdProp("TabOrder", TPropKind::Integer, &W::GetTabOrder, &W::SetTabOrder, -1),
      OrdProp("Visible", TPropKind::Boolean, &C::GetVisible, &C::SetVisible, 1),
      OrdProp("VisibleColCount", TPropKind::Integer, &G::GetVisibleColCount, nullptr),
      OrdProp("VisibleRowCount", TPropKind::Integer, &G::GetVisibleRowCount, nullptr),
  };
}

// The holder's size as the form stores it: every state the store can be in
// reads back, no columns and all of them fixed among them.
TPropInfo HolderSize(const char* Name, bool IsCols, bool Fixed, int Default) {
  TPropInfo P;
  P.Name = Name;
  P.Kind = TPropKind::Integer;
  P.Default = Default;
  // Both accessors capture IsCols and Fixed by value, because they outlive this call inside the
  // table. One pair of lambdas thus serves the four properties, the flags choosing the count at
  // each call.
  P.GetOrd = [IsCols, Fixed](vcl::TPersistent& O) -> int64_t {
    auto& H = static_cast<TKyCellsHolder&>(O);
    if (Fixed) return IsCols ? H.GetFixedCols() : H.GetFixedRows();
    return IsCols ? H.GetColCount() : H.GetRowCount();
  };
  // The stored variants of the setters are used so that a state such as zero columns, or as many
  // fixed columns as there are columns, is taken as it was written.
  P.SetOrd = [IsCols, Fixed](vcl::TPersistent& O, int64_t V) {
    auto& H = static_cast<TKyCellsHolder&>(O);
    Fixed ? H.SetStoredFixed(IsCols, int(V)) : H.SetStoredCount(IsCols, int(V));
  };
  // The lower limit of 0 is put on the column and row counts; a fixed count keeps the limits
  // TPropInfo starts with.
  return Fixed ? P : Counted(P);
}

// The flags after each name are IsCols and Fixed. The counts are listed before the fixed counts,
// so that reading in this order sets a fixed count against the number of vectors already read.
std::vector<TPropInfo> HolderProperties() {
  return {
      HolderSize("ColCount", true, false, TKyCellsHolder::KDefaultVectorCount),
      HolderSize("RowCount", false, false, TKyCellsHolder::KDefaultVectorCount),
      HolderSize("FixedCols", true, true, 1),
      HolderSize("FixedRows", false, true, 1),
  };
}

// Makes one property per published colour, its name, default and accessors all taken from the same
// index.
std::vector<TPropInfo> ColorProperties() {
  std::vector<TPropInfo> Out;
  for (int I = 0; I < TKyGridColors::KPublishedCount; ++I) {
    TPropInfo P;
    P.Name = ColorNames[I];
    P.Kind = TPropKind::Color;
    P.Default = TKyGridColors::DefaultColor(I);
    P.GetOrd = [I](vcl::TPersistent& O) {
      return int64_t(static_cast<TKyGridColors&>(O).GetColor(I));
    };
    P.SetOrd = [I](vcl::TPersistent& O, int64_t V) {
      static_cast<TKyGridColors&>(O).SetColor(I, vcl::TColor(V));
    };
    Out.push_back(std::move(P));
  }
  return Out;
}

// A font is an object with properties of its own, so its entry has neither a default nor a setter.
// GetObj hands out the font the grid already has.
std::vector<TPropInfo> FontProperties() {
  std::vector<TPropInfo> Out;
  for (int I = 0; I < TKyGridFonts::KCount; ++I) {
    TPropInfo P;
    P.Name = FontNames[I];
    P.Kind = TPropKind::Object;
    P.GetObj = [I](vcl::TPersistent& O) -> vcl::TPersistent* {
      return static_cast<TKyGridFonts&>(O).GetFont(I);
    };
    Out.push_back(std::move(P));
  }
  return Out;
}

// The classes are registered as a side effect of initialising this constant, during the static
// initialisation of the program. It must stay below OptionNames, which GridProperties copies:
// objects in one source file are initialised in the order of their definitions, and an earlier
// call would read a vector not yet constructed.
const bool Registered = [] {
  // The grid is the one class here with a factory, which makes a TKyGrid for the given owner.
  vcl::RegisterStreamClass(
      {"TKyGrid", "TControl", GridProperties(),
       [](vcl::TComponent* Owner) -> vcl::TComponent* { return new TKyGrid(Owner); }});
  // The holder, the colours and the fonts are registered without a factory. They are reached
  // through the grid's object properties, whose getters return the existing objects.
  vcl::RegisterStreamClass({"TKyCellsHolder", "", HolderProperties(), nullptr});
  vcl::RegisterStreamClass({"TKyGridColors", "", ColorProperties(), nullptr});
  vcl::RegisterStreamClass({"TKyGridFonts", "", FontProperties(), nullptr});
  return true;
}();

} // namespace

// Adds the two lists of extents, which have no single value and so no place in HolderProperties.
// The flag passed on to Read and Write picks the columns or the rows.
void TKyCellsHolder::DefineProperties(vcl::TFiler* Filer) {
  vcl::TPersistent::DefineProperties(Filer);
  (void)Registered;
  Filer->DefineProperty(
      "ColWidths", [this](vcl::TReader* R) { TKyStoredExtents::Read(*this, R, true); },
      [this](vcl::TWriter* W) { TKyStoredExtents::Write(*this, W, true); }, true);
  Filer->DefineProperty(
      "RowHeights", [this](vcl::TReader* R) { TKyStoredExtents::Read(*this, R, false); },
      [this](vcl::TWriter* W) { TKyStoredExtents::Write(*this, W, false); }, true);
}

// Writes one integer per vector of the current count, in index order. Three columns of 64, 64 and
// 100 give a list of those three numbers, and no columns give an empty list that still has its
// begin and end marks. Read relies on this one-to-one match.
void TKyStoredExtents::Write(const TKyCellsHolder& Holder, vcl::TWriter* Writer, bool Cols) {
  Writer->WriteListBegin();
  for (int I = 0, N = Cols ? Holder.GetColCount() : Holder.GetRowCount(); I < N; ++I)
    Writer->WriteInteger(Cols ? Holder.GetColWidths(I) : Holder.GetRowHeights(I));
  Writer->WriteListEnd();
}

// Sets each extent through the holder's setter at once and, while the grid loads, also notes it
// for ApplyLoaded. It runs once per axis, and the two runs share one TLoadedExtents.
void TKyStoredExtents::Read(TKyCellsHolder& Holder, vcl::TReader* Reader, bool Cols) {
  const bool Loading = Holder.FGrid->GetComponentState().Contains(vcl::csLoading);
  std::unique_ptr<TKyCellsHolder::TLoadedExtents>& Kept = Holder.FLoadedExtents;
  // Whichever list is read first makes the object; the second must find it and not replace it, or
  // the first list would be lost.
  if (Loading && !Kept) Kept = std::make_unique<TKyCellsHolder::TLoadedExtents>();
  // While loading this is never null, since Kept has just been made if it was missing, so the uses
  // under Loading below need no check.
  std::vector<int>* Loaded = Kept ? &(Cols ? Kept->ColWidths : Kept->RowHeights) : nullptr;
  // A list read a second time replaces the first instead of being appended to it. Outside loading,
  // a list still kept is emptied, so its old values are not applied over the ones read now.
  if (Loaded) Loaded->clear();
  Reader->ReadListBegin();
  // The holder's counts must already be set, since they decide how many values belong to the list.
  // With 5 columns, a list of 6 widths is refused.
  const int N = Cols ? Holder.GetColCount() : Holder.GetRowCount();
  // A list longer than the vectors is refused before any extent is set.
  if (Reader->ValuesLeft() > N) Reader->Error("the list holds more values than expected");
  if (Loading) Loaded->reserve(size_t(N));
  for (int I = 0; I < N; ++I) {
    // The value stays 64 bits wide until its range is checked. Cut down to int first, 4294967306
    // would become 10 and pass as a valid extent.
    const int64_t V = Reader->ReadInteger();
    // Every extent a grid can hold reads back, negative ones too.
    if (V < -KMaxExtent || V > KMaxExtent)
      Reader->Error("an extent of " + std::to_string(V) + " at " + std::to_string(I));
    Cols ? Holder.SetColWidths(I, int(V)) : Holder.SetRowHeights(I, int(V));
    // What is kept is the number from the form, not what the setter made of it, so ApplyLoaded
    // repeats the same calls.
    if (Loading) Loaded->push_back(int(V));
  }
  Reader->ReadListEnd();
}

// Restores the extents that the grid's defaults have overwritten. If widths of 64 and 100 were
// read and a DefaultColWidth of 80 then set both columns to 80, this makes them 64 and 100 again.
void TKyStoredExtents::ApplyLoaded(TKyCellsHolder& Holder) {
  // Moving the pointer out leaves the holder without kept lists, so a second call does nothing,
  // and the lists are freed on return even if a setter throws.
  const std::unique_ptr<TKyCellsHolder::TLoadedExtents> Kept = std::move(Holder.FLoadedExtents);
  if (!Kept) return;
  // The count may differ from what it was when the list was read. With 5 widths kept and 3 columns
  // now, the first 3 are applied; with 7 columns, the last 2 keep the width they have.
  for (int I = 0, N = vcl::Min(int(Kept->ColWidths.size()), Holder.GetColCount()); I < N; ++I)
    Holder.SetColWidths(I, Kept->ColWidths[size_t(I)]);
  // The heights are bounded by their own list and count, so a form that stored one list alone
  // leaves this or the loop above with nothing to do.
  for (int I = 0, N = vcl::Min(int(Kept->RowHeights.size()), Holder.GetRowCount()); I < N; ++I)
    Holder.SetRowHeights(I, Kept->RowHeights[size_t(I)]);
}

// The image list set while loading did not repaint.
void TKyCustomGrid::Loaded() {
  // The stored extents go back before the inherited Loaded runs, so whatever that does already
  // finds the final sizes. The repaint comes last and shows them.
  TKyStoredExtents::ApplyLoaded(*FHolder);
  vcl::TCustomControl::Loaded();
  InvalidateGrid();
}

} // namespace KyGrids
