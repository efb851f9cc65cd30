/*
 * Compiles a pattern with PCRE2 and searches fields with it. The compiled code is made once by
 * Compile and only read afterwards, while a TMatcher owns the scratch memory and limits that a
 * search writes to, so threads can share the pattern but not a matcher. A matcher keeps a plain
 * reference to its pattern, which must outlive it. Once its deadline is seen to have passed, each
 * later search answers false at once.
 */
#include "filter_regex.h"

// Has to come before the include: it makes the plain pcre2_ names stand for the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace kydemo {

namespace {

// Backtracking steps a field may take before it counts as not matching.
constexpr uint32_t MatchLimit = 1000000;
// The deadline is looked at on searches 64, 128 and so on, so up to 63 more fields may be searched
// after it passes.
constexpr unsigned ClockEvery = 64;

} // namespace

struct TFilterRegex::TCode {
  pcre2_code* Code = nullptr;
  bool Jit = false;
  ~TCode() { pcre2_code_free(Code); }
};

struct TFilterRegex::TMatcher::TState {
  pcre2_match_data* Data = nullptr;
  pcre2_match_context* Context = nullptr;
  ~TState() {
    pcre2_match_data_free(Data);
    pcre2_match_context_free(Context);
  }
};

std::shared_ptr<const TFilterRegex> TFilterRegex::Compile(const std::string& Pattern,
                                                          std::string& Why) {
  int Error = 0;
  PCRE2_SIZE Offset = 0;
  // PCRE2_MATCH_INVALID_UTF matters for the JIT path: pcre2_jit_match does not check the subject,
  // and without this option malformed UTF-8 would be undefined behavior there.
  pcre2_code* Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(Pattern.data()), Pattern.size(),
                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &Error, &Offset, nullptr);
  if (!Code) {
    PCRE2_UCHAR Message[256];
    pcre2_get_error_message(Error, Message, sizeof Message);
    // PCRE2 counts the offset from 0, so offset 2 is shown as character 3.
    Why = std::string(reinterpret_cast<const char*>(Message)) + " at character " +
          std::to_string(Offset + 1);
    return nullptr;
  }
  // The constructor is private, so std::make_shared could not call it.
  std::shared_ptr<TFilterRegex> R(new TFilterRegex);
  R->FCode = std::make_unique<TCode>();
  R->FCode->Code = Code;
  // Without the JIT (not built for this machine) the interpreter matches.
  R->FCode->Jit = pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE) == 0;
  return R;
}

// Defined here, where TCode is complete, as unique_ptr needs that to delete it.
TFilterRegex::~TFilterRegex() = default;

TFilterRegex::TMatcher::TMatcher(const TFilterRegex& Regex,
                                 std::chrono::steady_clock::time_point Deadline)
    : FRegex(Regex), FDeadline(Deadline), FState(std::make_unique<TState>()) {
  FState->Data = pcre2_match_data_create_from_pattern(Regex.FCode->Code, nullptr);
  FState->Context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(FState->Context, MatchLimit);
}

TFilterRegex::TMatcher::~TMatcher() = default;

bool TFilterRegex::TMatcher::Search(std::string_view Text) {
  // The clock is read now and then: a field's match takes far less.
  if (FExpired || (++FSearches % ClockEvery == 0 && std::chrono::steady_clock::now() > FDeadline))
    FExpired = true;
  if (FExpired) return false;
  // An empty field has no bytes to point at.
  const auto* Subject = reinterpret_cast<PCRE2_SPTR>(Text.empty() ? "" : Text.data());
  const int Rc = FRegex.FCode->Jit ? pcre2_jit_match(FRegex.FCode->Code, Subject, Text.size(), 0, 0,
                                                     FState->Data, FState->Context)
                                   : pcre2_match(FRegex.FCode->Code, Subject, Text.size(), 0, 0,
                                                 FState->Data, FState->Context);
  // Negative results cover both no match and errors such as the match limit being reached; both
  // count as not matching.
  return Rc >= 0;
}

} // namespace kydemo
