/*
 * Turns a field's place in the file into text, exact or fit for one line on screen. FieldView
 * undoes doubled quotes only where the place is flagged as escaped, and FieldText builds on it to
 * return a copy. DisplayText cuts first, then repairs bad UTF-8, then swaps in its marks, so the
 * limit counts source bytes.
 */
#include "csv_text.h"

namespace kydemo {

namespace {

constexpr std::string_view Replacement = "\xEF\xBF\xBD";
constexpr std::string_view LineMark = "\xE2\x8F\x8E"; // U+23CE RETURN SYMBOL
constexpr std::string_view TabMark = "\xE2\x86\x92";  // U+2192 RIGHTWARDS ARROW

void Unescape(std::string_view Raw, std::string& Out) {
  Out.clear();
  Out.reserve(Raw.size());
  for (size_t I = 0; I < Raw.size(); ++I) {
    Out += Raw[I];
    // Skips the second quote of a pair, so four in a row give two; a lone quote stays.
    if (Raw[I] == '"' && I + 1 < Raw.size() && Raw[I + 1] == '"') ++I;
  }
}

} // namespace

// For an escaped field the view points into Owned and holds only while Owned is unchanged;
// otherwise it points into Data.
std::string_view FieldView(const char* Data, TFieldRef Ref, std::string& Owned) {
  std::string_view Raw(Data + Ref.Offset(), Ref.Length());
  if (!Ref.Escaped()) return Raw;
  Unescape(Raw, Owned);
  return Owned;
}

std::string FieldText(const char* Data, TFieldRef Ref) {
  std::string Owned;
  std::string_view V = FieldView(Data, Ref, Owned);
  return Ref.Escaped() ? Owned : std::string(V);
}

std::string RepairUtf8(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  size_t I = 0;
  while (I < Text.size()) {
    size_t Bad = 0;
    if (ValidUtf8(Text.data() + I, Text.size() - I, Bad)) {
      Out.append(Text.substr(I));
      break;
    }
    Out.append(Text.substr(I, Bad));
    Out.append(Replacement);
    // Bad counts from I, so this steps past the good bytes and one bad one.
    I += Bad + 1;
  }
  return Out;
}

std::string DisplayText(std::string_view Text, size_t Limit) {
  if (Text.size() > Limit) {
    size_t Cut = Limit;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte.
    while (Cut > 0 && (static_cast<unsigned char>(Text[Cut]) & 0xC0) == 0x80)
      --Cut;
    return DisplayText(Text.substr(0, Cut)) + "\xE2\x80\xA6"; // U+2026
  }
  bool Plain = true;
  for (char C : Text)
    Plain = Plain && C != '\n' && C != '\r' && C != '\t' && !(C & 0x80);
  if (Plain) return std::string(Text);
  std::string Repaired = RepairUtf8(Text);
  std::string Out;
  Out.reserve(Repaired.size());
  for (size_t I = 0; I < Repaired.size(); ++I) {
    char C = Repaired[I];
    // The line feed that follows writes the mark, so a CRLF pair shows one, not two.
    if (C == '\r' && I + 1 < Repaired.size() && Repaired[I + 1] == '\n') continue;
    if (C == '\n' || C == '\r') {
      Out.append(LineMark);
    } else if (C == '\t') {
      Out.append(TabMark);
    } else {
      Out += C;
    }
  }
  return Out;
}

std::string Grouped(int64_t Value) {
  std::string Digits = std::to_string(Value < 0 ? -Value : Value);
  std::string Out;
  for (size_t I = 0; I < Digits.size(); ++I) {
    // With 7 digits, commas go before indexes 1 and 4, where 6 and 3 digits remain.
    if (I > 0 && (Digits.size() - I) % 3 == 0) Out += ',';
    Out += Digits[I];
  }
  return Value < 0 ? "-" + Out : Out;
}

} // namespace kydemo
