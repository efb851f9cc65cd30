#pragma once
// The text of a field, read from its place in the file.

#include <cstdint>
#include <string>
#include <string_view>

#include "csv_scan.h"

namespace kydemo {

// The field's value exactly: doubled quotes undone, nothing else changed.
std::string FieldText(const char* Data, TFieldRef Ref);
// The raw bytes when they need no undoing, else empty with Owned filled:
// lets sorting and finding skip a copy for most fields.
std::string_view FieldView(const char* Data, TFieldRef Ref, std::string& Owned);
// For the screen: invalid UTF-8 as U+FFFD, line breaks and tabs as one visible
// mark each, so a cell stays one line. Past Limit bytes the text is cut
// (at a character's start) and ends in an ellipsis.
std::string DisplayText(std::string_view Text, size_t Limit = SIZE_MAX);
// Invalid UTF-8 sequences replaced by U+FFFD, one mark per bad byte.
std::string RepairUtf8(std::string_view Text);
// 1234567 -> "1,234,567"
std::string Grouped(int64_t Value);

} // namespace kydemo
