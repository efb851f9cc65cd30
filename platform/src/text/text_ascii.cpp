#include "text/text_ascii.h"

#include <hb-ot.h>
#include <pango/pango.h>

namespace kyplatform::text {

namespace {

// Big-endian reads inside a font table; anything out of bounds reads as
// failed, and the caller then trusts nothing it found.
struct TTable {
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  bool Bad = false;

  unsigned U16(size_t At) {
    if (At + 2 > Size) return Bad = true, 0;
    return unsigned(Data[At]) << 8 | Data[At + 1];
  }
  size_t U32(size_t At) { return size_t(U16(At)) << 16 | U16(At + 2); }
};

// Adds the glyphs of the coverage table at At.
void AddCoverage(TTable& T, size_t At, hb_set_t* Into) {
  const unsigned Format = T.U16(At), Count = T.U16(At + 2);
  for (unsigned I = 0; I < Count && !T.Bad; ++I) {
    if (Format == 1) {
      hb_set_add(Into, T.U16(At + 4 + 2 * I));
    } else if (Format == 2) {
      const unsigned First = T.U16(At + 4 + 6 * I), Last = T.U16(At + 6 + 6 * I);
      if (First <= Last) hb_set_add_range(Into, First, Last);
    } else {
      T.Bad = true;
    }
  }
}

// The glyphs at which positioning lookup Index may start other than as the
// first glyph of a kerning pair whose second glyph keeps its place; false
// when the table cannot be read.
bool AddPositioningStarts(hb_face_t* Face, TTable& T, unsigned Index, hb_set_t* Into) {
  const size_t List = T.U16(8);
  if (Index >= T.U16(List)) return false;
  const size_t Lookup = List + T.U16(List + 2 + 2 * Index);
  const unsigned Type = T.U16(Lookup), Count = T.U16(Lookup + 4);
  bool Whole = false;
  for (unsigned S = 0; S < Count && !T.Bad && !Whole; ++S) {
    size_t Sub = Lookup + T.U16(Lookup + 6 + 2 * S);
    unsigned SubType = Type;
    if (Type == 9) {
      SubType = T.U16(Sub + 2);
      Sub += T.U32(Sub + 4);
    }
    switch (SubType) {
    case 1: // a single adjustment, which the advance alone shows
      break;
    case 2: // a pair; one that moves its second glyph skips it as a first
      Whole = T.U16(Sub + 6) != 0;
      break;
    case 4:
    case 5:
    case 6: // attachments start at the mark
      AddCoverage(T, Sub + T.U16(Sub + 2), Into);
      break;
    default:
      Whole = true;
    }
  }
  if (Whole) {
    hb_set_t* Input = hb_set_create();
    hb_ot_layout_lookup_collect_glyphs(Face, HB_OT_TAG_GPOS, Index, nullptr, Input, nullptr,
                                       nullptr);
    hb_set_union(Into, Input);
    hb_set_destroy(Input);
  }
  return !T.Bad;
}

bool HasTable(hb_face_t* Face, hb_tag_t Tag) {
  hb_blob_t* Blob = hb_face_reference_table(Face, Tag);
  const bool Has = hb_blob_get_length(Blob) > 0;
  hb_blob_destroy(Blob);
  return Has;
}

// The glyphs some lookup of the shaping plan may start at: every glyph a
// substitution takes in, and the starts of positioning. False when the font
// is shaped in ways the tables do not follow.
bool CollectStarts(PangoFont* Font, PangoLanguage* Language, bool Latin, hb_set_t* Starts) {
  hb_font_t* HbFont = pango_font_get_hb_font(Font);
  if (!HbFont) return false;
  hb_face_t* Face = hb_font_get_face(HbFont);
  // Apple's layout tables, and old kerning tables, which may be contextual.
  for (hb_tag_t Tag : {HB_TAG('m', 'o', 'r', 'x'), HB_TAG('m', 'o', 'r', 't'),
                       HB_TAG('k', 'e', 'r', 'x'), HB_TAG('t', 'r', 'a', 'k')})
    if (HasTable(Face, Tag)) return false;
  if (!HasTable(Face, HB_OT_TAG_GPOS) && HasTable(Face, HB_TAG('k', 'e', 'r', 'n'))) return false;
  hb_feature_t Features[32];
  unsigned FeatureCount = 0;
  pango_font_get_features(Font, Features, 32, &FeatureCount);
  hb_segment_properties_t Props = HB_SEGMENT_PROPERTIES_DEFAULT;
  Props.direction = HB_DIRECTION_LTR;
  Props.script = Latin ? HB_SCRIPT_LATIN : HB_SCRIPT_COMMON;
  Props.language = hb_language_from_string(pango_language_to_string(Language), -1);
  hb_shape_plan_t* Plan =
      hb_shape_plan_create_cached(Face, &Props, Features, FeatureCount, nullptr);
  hb_set_t* Lookups = hb_set_create();
  hb_ot_shape_plan_collect_lookups(Plan, HB_OT_TAG_GSUB, Lookups);
  for (hb_codepoint_t L = HB_SET_VALUE_INVALID; hb_set_next(Lookups, &L);)
    hb_ot_layout_lookup_collect_glyphs(Face, HB_OT_TAG_GSUB, L, nullptr, Starts, nullptr, nullptr);
  hb_set_clear(Lookups);
  hb_ot_shape_plan_collect_lookups(Plan, HB_OT_TAG_GPOS, Lookups);
  hb_blob_t* Blob = hb_face_reference_table(Face, HB_OT_TAG_GPOS);
  unsigned Length = 0;
  const char* Data = hb_blob_get_data(Blob, &Length);
  TTable T{reinterpret_cast<const uint8_t*>(Data), Length};
  bool Ok = true;
  for (hb_codepoint_t L = HB_SET_VALUE_INVALID; Ok && hb_set_next(Lookups, &L);)
    Ok = AddPositioningStarts(Face, T, L, Starts);
  hb_blob_destroy(Blob);
  hb_set_destroy(Lookups);
  hb_shape_plan_destroy(Plan);
  return Ok;
}

} // namespace

TAsciiLayout::TAsciiLayout(PangoFont* Font, PangoLanguage* Language, bool Latin) {
  FAlone.fill(KUnknown);
  hb_set_t* Starts = hb_set_create();
  hb_font_t* HbFont = Font ? pango_font_get_hb_font(Font) : nullptr;
  if (HbFont && CollectStarts(Font, Language, Latin, Starts)) {
    for (int C = 0; C < KChars; ++C) {
      hb_codepoint_t Glyph = 0;
      FPlain[size_t(C)] = hb_font_get_nominal_glyph(HbFont, hb_codepoint_t(C + 0x20), &Glyph) &&
                          !hb_set_has(Starts, Glyph);
      FGlyph[size_t(C)] = Glyph;
    }
  }
  hb_set_destroy(Starts);
}

bool TAsciiLayout::Printable(std::string_view Text) {
  for (char C : Text)
    if (uint8_t(C) - 0x20u >= unsigned(KChars)) return false;
  return true;
}

int32_t TAsciiLayout::Alone(int C, TPairShaper& Shaper) {
  int32_t& A = FAlone[size_t(C)];
  if (A != KUnknown) return A;
  A = KShaped;
  const char Text[1] = {char(C + 0x20)};
  TShapedRun Run;
  if (!FPlain[size_t(C)] || !Shaper.ShapePiece(std::string_view(Text, 1), Run)) return A;
  const TPlacedGlyph& G = Run.Glyphs.size() == 1 ? Run.Glyphs[0] : TPlacedGlyph{};
  if (Run.Glyphs.size() == 1 && G.Glyph == FGlyph[size_t(C)] && G.X == 0 && G.Y == 0) A = G.Advance;
  return A;
}

int32_t TAsciiLayout::First(int C, int Next, TPairShaper& Shaper) {
  if (FFirst.empty()) FFirst.assign(size_t(KChars) * KChars, KUnknown);
  int32_t& F = FFirst[size_t(C) * KChars + size_t(Next)];
  if (F != KUnknown) return F;
  F = KShaped;
  const int32_t AloneNext = Alone(Next, Shaper);
  if (Alone(C, Shaper) == KShaped || AloneNext == KShaped) return F;
  const char Text[2] = {char(C + 0x20), char(Next + 0x20)};
  TShapedRun Run;
  if (!Shaper.ShapePiece(std::string_view(Text, 2), Run) || Run.Glyphs.size() != 2) return F;
  const TPlacedGlyph &A = Run.Glyphs[0], &B = Run.Glyphs[1];
  // The pair kerns only its first glyph, and nothing else changed.
  if (A.Glyph == FGlyph[size_t(C)] && B.Glyph == FGlyph[size_t(Next)] && A.Cluster == 0 &&
      B.Cluster == 1 && A.X == 0 && A.Y == 0 && B.Y == 0 && B.X == A.Advance &&
      B.Advance == AloneNext)
    F = A.Advance;
  return F;
}

bool TAsciiLayout::Lay(std::string_view Text, TShapedRun& Run, TPairShaper& Shaper) {
  Run.Glyphs.resize(Text.size());
  int64_t X = 0;
  for (size_t I = 0; I < Text.size(); ++I) {
    const int C = uint8_t(Text[I]) - 0x20;
    const int32_t Advance =
        I + 1 < Text.size() ? First(C, uint8_t(Text[I + 1]) - 0x20, Shaper) : Alone(C, Shaper);
    if (Advance == KShaped) {
      Run.Glyphs.clear();
      return false;
    }
    TPlacedGlyph& G = Run.Glyphs[I];
    G = TPlacedGlyph{};
    G.Glyph = FGlyph[size_t(C)];
    G.Cluster = uint32_t(I);
    G.X = X;
    G.Advance = Advance;
    X += Advance;
  }
  Run.Width = X;
  return true;
}

} // namespace kyplatform::text
