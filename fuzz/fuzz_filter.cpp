// Reads arbitrary bytes as a filter over a small file whose column names
// need quotes. A text that parses must write back as a text that parses to
// the same filter; a text that does not must say why. Matching must end, and
// plain text must keep exactly the records a field-by-field search keeps.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "csv_text.h"
#include "filter.h"
#include "loaded_records.h"
#include "text_search.h"

using namespace kydemo;

namespace {

void Fail(const char* What, const std::string& Text) {
  std::fprintf(stderr, "fuzz_filter: %s: [%s]\n", What, Text.c_str());
  std::abort();
}

const char* const Bytes = "id,unit price,a=b,\"say \"\"x\"\"\",in,and,\"c,d\"\n"
                          "1,2.5,x=y,\"q\"\"uote\",in,and,\"e, f\"\n"
                          "2,-3,,Graz,(x),AND,\n"
                          "3,1e3,\"line\nbreak\",graz,in (a),sand\n"
                          "4\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const TLoadedRecords File(Bytes, THeadingMode::Heading);
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  TFilter F;
  std::string Error;
  if (!TFilter::Parse(Text, File.Names, F, Error)) {
    if (Error.empty()) Fail("refused without a reason", Text);
    return 0;
  }
  const std::string Written = F.Text(File.Names);
  TFilter Back;
  if (!TFilter::Parse(Written, File.Names, Back, Error))
    Fail(("written text refused: " + Error).c_str(), Written);
  if (!(Back == F)) Fail("written text reads as another filter", Written);
  std::vector<uint8_t> Keep;
  if (!MatchRecords(F, File.Doc, File, Keep, Error, 0.05)) return 0;
  if (F.Conditions().size() != 1 || F.Conditions()[0].Kind != TFilterKind::Text) return 0;
  const std::string Needle = FoldAscii(F.Conditions()[0].Value);
  for (size_t R = 0; R < File.Rows.size(); ++R) {
    bool Holds = false;
    for (TFieldRef Field : File.Rows[R])
      Holds =
          Holds || FoldAscii(FieldText(File.Doc.Data(), Field)).find(Needle) != std::string::npos;
    if ((Keep[R] == 1) != Holds) Fail("plain text kept other records than a search", Text);
  }
  return 0;
}
