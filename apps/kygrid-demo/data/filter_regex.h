#pragma once
// A filter's regular expression: PCRE2, compiled once with its JIT, matched
// against one field at a time. Texts are UTF-8; bytes that are not never
// match a character. Each field gets a bounded amount of work, so a pattern
// that backtracks without end cannot stop the window: past the bound the
// field counts as not matching, and a pass over many fields has a deadline.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace kydemo {

class TFilterRegex {
public:
  // Null with Why set ("missing closing parenthesis at character 3") when
  // Pattern is not a regular expression.
  static std::shared_ptr<const TFilterRegex> Compile(const std::string& Pattern, std::string& Why);
  ~TFilterRegex();
  TFilterRegex(const TFilterRegex&) = delete;
  TFilterRegex& operator=(const TFilterRegex&) = delete;

  // Matching state for one thread; made once for a pass over many fields.
  class TMatcher {
  public:
    // Searches after Deadline answer false and Expired says so.
    TMatcher(const TFilterRegex& Regex, std::chrono::steady_clock::time_point Deadline);
    ~TMatcher();
    TMatcher(const TMatcher&) = delete;
    TMatcher& operator=(const TMatcher&) = delete;
    // Whether the pattern matches somewhere in Text.
    bool Search(std::string_view Text);
    bool Expired() const { return FExpired; }

  private:
    const TFilterRegex& FRegex;
    std::chrono::steady_clock::time_point FDeadline;
    unsigned FSearches = 0;
    bool FExpired = false;
    struct TState;
    std::unique_ptr<TState> FState;
  };

private:
  TFilterRegex() = default;
  struct TCode;
  std::unique_ptr<TCode> FCode;
};

} // namespace kydemo
