#pragma once
// The parsed form file: objects with their property lines, before anything
// is applied to a component.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

struct TFormValue {
  enum TKind { Integer, Ident, String, Set, List };
  TKind Kind = Integer;
  int64_t Int = 0;
  std::string Text; // an identifier or a string
  // The values of a set or a list. A list of integers only keeps them in
  // Ints instead, 8 bytes each: lists of extents hold millions.
  std::vector<TFormValue> Items;
  std::vector<int64_t> Ints;
  size_t Count() const { return Ints.empty() ? Items.size() : Ints.size(); }
};

struct TFormProp {
  int Line = 0;
  std::string Path;
  TFormValue Value;
};

struct TFormNode {
  int Line = 0;
  std::string Name;
  std::string ClassName;
  std::vector<TFormProp> Props;
  std::vector<TFormNode> Children;
};

// Raises EReadError naming the line of the first fault.
std::unique_ptr<TFormNode> ParseForm(const std::string& Text);

// The text of a string value: quoted printable runs, #n for other bytes.
std::string QuoteString(const std::string& Value);

bool IsIdentStart(char C);
bool IsIdentChar(char C);

} // namespace vcl
