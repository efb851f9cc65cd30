#pragma once
// The column layout the viewer keeps per file: order, widths, hidden columns
// and the sort, as lines of text under the user's configuration directory.
//
//   kygrid-demo layout 1
//   column WIDTH VISIBLE NAME      one line a column, in screen order
//   sort asc|desc NAME             one line a sort key, the first deciding first
//   freeze N                       the first N columns in screen order stay put
//   font POINTS                    the cells' font size, when not the default
//   heading yes|no                 chosen by hand; told from the file without
//   filter TEXT                    the filter in force, as typed (filter.h)

#include <string>
#include <vector>

namespace kydemo {

class TCsvGrid;

struct TColumnLayout {
  std::string Name;
  int Width = 0;
  bool Visible = true;
  bool operator==(const TColumnLayout&) const = default;
};

struct TSortLayout {
  std::string Name;
  bool Descending = false;
  bool operator==(const TSortLayout&) const = default;
};

struct TLayout {
  std::vector<TColumnLayout> Columns;
  std::string Sort; // the first sort key
  bool Descending = false;
  // "yes" or "no" when the heading was chosen by hand, else empty.
  std::string Heading;
  int Frozen = 0;                    // columns frozen, hidden ones among them
  int FontSize = 0;                  // 0: the default
  std::string Filter;                // the filter's text; empty for none
  std::vector<TSortLayout> ThenBy{}; // the further sort keys, in order
  bool operator==(const TLayout&) const = default;
};

std::string WriteLayout(const TLayout& Layout);
// False with Error naming the line when the text is not a layout (or has
// more columns than a file can have); Layout is then left as it was.
bool ReadLayout(const std::string& Text, TLayout& Layout, std::string& Error);

// $XDG_CONFIG_HOME (or ~/.config)/kygrid-demo/layouts/NAME-HASH.layout, the
// hash taken of the file's absolute path; the sample has one of its own.
std::string DefaultLayoutPath(const std::string& File);

// Reads and writes one layout file; an empty path keeps nothing.
class TLayoutStore {
public:
  // A layout is small: what is bigger is not one, and is not read.
  static constexpr size_t MaxBytes = 16 << 20;
  explicit TLayoutStore(std::string Path) : FPath(std::move(Path)) {}
  const std::string& Path() const { return FPath; }
  // False without a file (no error) or with a bad one (Error says why).
  // Only a regular file is read, never more than MaxBytes of it.
  bool Load(TLayout& Layout, std::string& Error) const;
  bool Save(const TLayout& Layout, std::string& Error) const;

private:
  std::string FPath;
};

TLayout CaptureLayout(const TCsvGrid& View);
// Makes the first Count columns after the number column fixed (0 unfreezes);
// false, with nothing changed, when no shown column would stay scrollable.
bool FreezeColumns(TCsvGrid& View, int Count);
// Columns are matched by name, a name the heading repeats line by line in
// order; names the file no longer has are passed over, columns the layout
// does not name keep their places after the named ones. A layout that does
// not fit the file (none of its names is there) is not applied: false, and
// Error says why. Frozen columns are the first ones in the order, at most
// all but the last shown; the font size is the form's to apply.
bool ApplyLayout(TCsvGrid& View, const TLayout& Layout, std::string& Error);

} // namespace kydemo
