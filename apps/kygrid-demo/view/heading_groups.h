#pragma once
// Flattened nested data names its columns "address.city", "address.zip": a
// run of neighbouring columns that share the part before the first dot gets
// one merged heading over them.

#include <string>
#include <vector>

namespace kydemo {

struct THeadingGroup {
  std::string Prefix;
  int First; // column indices into the names, inclusive
  int Last;
  bool operator==(const THeadingGroup&) const = default;
};

std::vector<THeadingGroup> FindHeadingGroups(const std::vector<std::string>& Names);
// "address.city" -> "city"; a name without a dot as it is.
std::string NameAfterPrefix(const std::string& Name);

} // namespace kydemo
