#include "heading_groups.h"

namespace kydemo {

namespace {

// The part before the first dot, or empty when there is none or either side
// of the dot is empty.
std::string PrefixOf(const std::string& Name) {
  size_t Dot = Name.find('.');
  if (Dot == std::string::npos || Dot == 0 || Dot + 1 == Name.size()) return {};
  return Name.substr(0, Dot);
}

} // namespace

std::vector<THeadingGroup> FindHeadingGroups(const std::vector<std::string>& Names) {
  std::vector<THeadingGroup> Groups;
  int I = 0;
  const int N = int(Names.size());
  while (I < N) {
    std::string Prefix = PrefixOf(Names[I]);
    int J = I + 1;
    while (!Prefix.empty() && J < N && PrefixOf(Names[J]) == Prefix)
      ++J;
    if (J - I >= 2) Groups.push_back({Prefix, I, J - 1});
    I = J;
  }
  return Groups;
}

std::string NameAfterPrefix(const std::string& Name) {
  return PrefixOf(Name).empty() ? Name : Name.substr(Name.find('.') + 1);
}

} // namespace kydemo
