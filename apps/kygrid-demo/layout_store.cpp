/*
 * Turns the grid's column arrangement into lines of text and back, and keeps that text in one
 * file. On the way out CaptureLayout reads the grid, WriteLayout makes the text and Save puts it
 * in place of the old file; on the way in Load hands the bytes to ReadLayout, and ApplyLayout
 * rearranges the grid. Columns are tied to the file by name, not by number, so a layout still fits
 * after the file's columns have changed places. Heading, font size and filter travel through the
 * text but are neither captured nor applied here.
 */
#include "layout_store.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

#include "csv_grid.h"

namespace kydemo {

using namespace KyGrids;

namespace {

constexpr const char* Magic = "kygrid-demo layout 1";

// Names stay on one line.
std::string Escape(const std::string& S) {
  std::string Out;
  for (char C : S) {
    // The backslash itself is doubled, so a name with a backslash followed by the letter n does
    // not come back as a line break.
    if (C == '\\')
      Out += "\\\\";
    else if (C == '\n')
      Out += "\\n";
    else if (C == '\r')
      Out += "\\r";
    else
      Out += C;
  }
  return Out;
}

std::string Unescape(const std::string& S) {
  std::string Out;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != '\\' || I + 1 == S.size()) {
      Out += S[I];
      continue;
    }
    char N = S[++I];
    // After a backslash, n and r give line breaks; any other character stands for itself, which
    // undoes the doubled backslash.
    Out += N == 'n' ? '\n' : N == 'r' ? '\r' : N;
  }
  return Out;
}

// The bytes are taken unsigned, so the result does not depend on the platform's char. It is part
// of the layout's file name: with other constants the layouts already kept would no longer be
// found.
uint64_t Fnv1a(const std::string& S) {
  uint64_t H = 1469598103934665603ull;
  for (unsigned char C : S)
    H = (H ^ C) * 1099511628211ull;
  return H;
}

bool ReadLine(const std::string& Line, TLayout& L, std::string& Why) {
  std::istringstream In(Line);
  std::string Verb;
  In >> Verb;
  if (Verb == "column") {
    TColumnLayout C;
    int Visible = -1;
    // Both numbers must read well before the name is looked at: "column 80 0 City" gives width 80,
    // hidden, named City.
    if (!(In >> C.Width >> Visible) || C.Width < 0 || C.Width > 100000 ||
        (Visible != 0 && Visible != 1)) {
      Why = "a column needs a width and 0 or 1";
      return false;
    }
    std::getline(In >> std::ws, C.Name);
    C.Name = Unescape(C.Name);
    C.Visible = Visible == 1;
    if (L.Columns.size() >= size_t(TCsvDocument::MaxColumns)) {
      Why = "more columns than a file can have";
      return false;
    }
    L.Columns.push_back(C);
    return true;
  }
  if (Verb == "heading") {
    std::string Choice;
    In >> Choice;
    if (Choice != "yes" && Choice != "no") {
      Why = "a heading is yes or no";
      return false;
    }
    L.Heading = Choice;
    return true;
  }
  if (Verb == "sort") {
    std::string Dir;
    In >> Dir;
    if (Dir != "asc" && Dir != "desc") {
      Why = "a sort is asc or desc";
      return false;
    }
    std::string Name;
    std::getline(In >> std::ws, Name);
    Name = Unescape(Name);
    // The order of the lines is the order of the keys: "sort asc City" then "sort desc Price"
    // gives Sort City and one ThenBy entry, Price descending.
    if (L.Sort.empty()) {
      L.Sort = Name;
      L.Descending = Dir == "desc";
    } else {
      L.ThenBy.push_back({Name, Dir == "desc"});
    }
    return true;
  }
  if (Verb == "filter") {
    std::getline(In >> std::ws, L.Filter);
    L.Filter = Unescape(L.Filter);
    return true;
  }
  if (Verb == "freeze" || Verb == "font") {
    int N = -1;
    const int Most = Verb == "freeze" ? 100000 : 200;
    if (!(In >> N) || N < 0 || N > Most) {
      Why = "a " + Verb + " line needs a number from 0 to " + std::to_string(Most);
      return false;
    }
    (Verb == "freeze" ? L.Frozen : L.FontSize) = N;
    return true;
  }
  Why = "unknown line \"" + Verb + "\"";
  return false;
}

} // namespace

std::string WriteLayout(const TLayout& L) {
  std::string Out = std::string(Magic) + "\n";
  for (const TColumnLayout& C : L.Columns)
    Out += "column " + std::to_string(C.Width) + " " + (C.Visible ? "1 " : "0 ") + Escape(C.Name) +
           "\n";
  // Goes before the ThenBy lines, because ReadLine takes the first sort line as the first key.
  if (!L.Sort.empty())
    Out += std::string("sort ") + (L.Descending ? "desc " : "asc ") + Escape(L.Sort) + "\n";
  for (const TSortLayout& K : L.ThenBy)
    Out += std::string("sort ") + (K.Descending ? "desc " : "asc ") + Escape(K.Name) + "\n";
  // Zero and empty mean the default and leave no line; a fresh TLayout has the same values when
  // the text is read back.
  if (L.Frozen > 0) Out += "freeze " + std::to_string(L.Frozen) + "\n";
  if (L.FontSize > 0) Out += "font " + std::to_string(L.FontSize) + "\n";
  if (!L.Heading.empty()) Out += "heading " + L.Heading + "\n";
  if (!L.Filter.empty()) Out += "filter " + Escape(L.Filter) + "\n";
  return Out;
}

bool ReadLayout(const std::string& Text, TLayout& Layout, std::string& Error) {
  std::istringstream In(Text);
  std::string Line;
  if (!std::getline(In, Line) || Line != Magic) {
    Error = "line 1: not a layout file";
    return false;
  }
  // Filled apart and handed over after the last line, so a bad line leaves the caller's layout
  // untouched.
  TLayout L;
  int Number = 1;
  while (std::getline(In, Line)) {
    ++Number;
    if (Line.empty()) continue;
    std::string Why;
    if (!ReadLine(Line, L, Why)) {
      Error = "line " + std::to_string(Number) + ": " + Why;
      return false;
    }
  }
  Layout = L;
  return true;
}

std::string DefaultLayoutPath(const std::string& File) {
  namespace fs = std::filesystem;
  std::string Base;
  if (const char* X = std::getenv("XDG_CONFIG_HOME"); X && *X) {
    Base = X;
  } else if (const char* H = std::getenv("HOME"); H && *H) {
    Base = std::string(H) + "/.config";
  } else {
    return {};
  }
  std::string Key = "sample", Name = "sample";
  if (!File.empty()) {
    std::error_code Ec;
    fs::path Abs = fs::absolute(File, Ec);
    // From /data both a.csv and ./a.csv give the key /data/a.csv and so share a layout. Links are
    // not resolved: another path to the same file has a layout of its own.
    Key = Ec ? File : Abs.lexically_normal().string();
    Name = fs::path(File).filename().string();
  }
  char Hash[17];
  std::snprintf(Hash, sizeof Hash, "%016llx", static_cast<unsigned long long>(Fnv1a(Key)));
  return Base + "/kygrid-demo/layouts/" + Name + "-" + Hash + ".layout";
}

bool TLayoutStore::Load(TLayout& Layout, std::string& Error) const {
  if (FPath.empty()) return false;
  // Asked before opening: a FIFO would block, a device never end.
  struct stat St {};
  if (::stat(FPath.c_str(), &St) != 0) return false;
  if (!S_ISREG(St.st_mode)) {
    Error = FPath + ": not a regular file";
    return false;
  }
  if (size_t(St.st_size) > MaxBytes) {
    Error = FPath + ": larger than a layout can be";
    return false;
  }
  int Fd = ::open(FPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) {
    Error = FPath + ": " + std::strerror(errno);
    return false;
  }
  // No more than was asked about, whatever the file turned into since.
  std::string Text(size_t(St.st_size) + 1, '\0');
  size_t Got = 0;
  // The buffer has one byte to spare: for a file of 120 bytes a 121st one read shows that it has
  // grown, and it is refused below.
  while (Got < Text.size()) {
    ssize_t N = ::read(Fd, Text.data() + Got, Text.size() - Got);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Got += size_t(N);
  }
  ::close(Fd);
  if (Got > size_t(St.st_size)) {
    Error = FPath + ": changed while it was read";
    return false;
  }
  Text.resize(Got);
  if (ReadLayout(Text, Layout, Error)) return true;
  Error = FPath + ": " + Error;
  return false;
}

bool TLayoutStore::Save(const TLayout& Layout, std::string& Error) const {
  if (FPath.empty()) return true;
  namespace fs = std::filesystem;
  // Renaming over a device, a FIFO or a directory would replace it: only a
  // regular file (or none yet) is ever written.
  struct stat St {};
  if (::stat(FPath.c_str(), &St) == 0 && !S_ISREG(St.st_mode)) {
    Error = FPath + ": not a regular file; the layout is not kept";
    return false;
  }
  std::error_code Ec;
  fs::create_directories(fs::path(FPath).parent_path(), Ec);
  // Written beside and renamed, so a crash never leaves half a layout. The
  // scratch name is made anew: whatever lay there is not written through.
  const std::string Temp = FPath + ".new";
  ::unlink(Temp.c_str());
  int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (Fd < 0) {
    Error = FPath + ": cannot write (" + std::strerror(errno) + ")";
    return false;
  }
  const std::string Text = WriteLayout(Layout);
  size_t Done = 0;
  while (Done < Text.size()) {
    ssize_t N = ::write(Fd, Text.data() + Done, Text.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    Done += size_t(N);
  }
  // close comes first in the test, so the descriptor is given back after a short write too; it can
  // also report a write error that came late.
  const bool Written = ::close(Fd) == 0 && Done == Text.size();
  if (!Written || ::rename(Temp.c_str(), FPath.c_str()) != 0) {
    Error = FPath + ": cannot write";
    ::unlink(Temp.c_str());
    return false;
  }
  return true;
}

bool FreezeColumns(TCsvGrid& View, int Count) {
  TKyCellsHolder* H = View.Grid()->GetHolder();
  // One shown column stays scrollable.
  int Shown = 0;
  // Column 0 holds the row numbers, so the first column left to scroll is 1 + Count. With four
  // data columns Count 3 leaves column 4, which must be shown; Count 4 leaves none and is refused.
  for (int C = 1 + Count; C < H->GetColCount(); ++C)
    Shown += H->GetCols(C)->GetVisible() ? 1 : 0;
  if (Count < 0 || Shown == 0) return false;
  H->SetFixedCols(1 + Count);
  return true;
}

TLayout CaptureLayout(const TCsvGrid& View) {
  TLayout L;
  TKyCellsHolder* H = View.Grid()->GetHolder();
  // Holder order is screen order with hidden columns in their places.
  for (int C = 0; C < H->GetColCount(); ++C) {
    TKyCellsVector* V = H->GetCols(C);
    // Data carries the file column plus one, so that null gives -1 and marks a column that is not
    // the file's.
    int F = int(reinterpret_cast<intptr_t>(V->Data)) - 1;
    if (F < 0) continue;
    L.Columns.push_back({View.ColumnName(F), V->GetSize(), V->GetVisible()});
  }
  if (View.SortColumn() >= 0) {
    L.Sort = View.ColumnName(View.SortColumn());
    L.Descending = View.SortDescending();
  }
  for (size_t K = 1; K < View.SortKeys().size(); ++K)
    L.ThenBy.push_back(
        {View.ColumnName(View.SortKeys()[K].FileCol), View.SortKeys()[K].Descending});
  // The number column is fixed as well but not counted, as FreezeColumns expects.
  L.Frozen = H->GetFixedCols() - 1;
  return L;
}

bool ApplyLayout(TCsvGrid& View, const TLayout& L, std::string& Error) {
  // Each name's file columns in order, so a repeated name takes them in turn.
  std::unordered_map<std::string, std::vector<int>> Named;
  // Counted down so that back() is the leftmost: for headings a, b, a the list of a is {2, 0}, and
  // Take gives 0, then 2, then -1.
  for (int F = View.FileColumns() - 1; F >= 0; --F)
    Named[View.ColumnName(F)].push_back(F);
  auto Take = [&](const std::string& Name) {
    auto It = Named.find(Name);
    if (It == Named.end() || It->second.empty()) return -1;
    int F = It->second.back();
    It->second.pop_back();
    return F;
  };
  // All names are matched before the grid is touched, so a layout that does not fit changes
  // nothing. One without columns fits, and may still bring a sort or a freeze.
  std::vector<int> Matched(L.Columns.size());
  bool Any = L.Columns.empty();
  for (size_t I = 0; I < L.Columns.size(); ++I) {
    Matched[I] = Take(L.Columns[I].Name);
    Any = Any || Matched[I] >= 0;
  }
  if (!Any) {
    Error = "none of its columns is in the file";
    return false;
  }
  TKyGrid* G = View.Grid();
  TKyCellsHolder* H = G->GetHolder();
  H->SetVisibleAllCols();
  int Place = 1;
  std::vector<TKyCellsVector*> Hide;
  for (size_t I = 0; I < L.Columns.size(); ++I) {
    if (Matched[I] < 0) continue;
    const TColumnLayout& C = L.Columns[I];
    TKyCellsVector* V = View.ColumnVector(Matched[I]);
    // Columns to the left of Place are settled. For a, b, c and a layout of c, a: c moves from 3
    // to 1, a then stands at 2 already, and b is left behind them.
    if (V->GetHolderIndex() != Place) H->DoMoveColumn(V->GetHolderIndex(), Place);
    V->SetSize(std::max(C.Width, 0));
    if (!C.Visible) Hide.push_back(V);
    ++Place;
  }
  // At least one data column stays visible.
  if (int(Hide.size()) >= View.FileColumns()) Hide.pop_back();
  for (TKyCellsVector* V : Hide)
    V->SetVisible(false);
  // Sort keys by name; a name the file lacks, or a column named twice, is
  // passed over.
  std::vector<TSortKey> Keys;
  auto AddKey = [&](const std::string& Name, bool Descending) {
    for (int F = 0; F < View.FileColumns() && !Name.empty(); ++F)
      if (View.ColumnName(F) == Name) {
        for (const TSortKey& K : Keys)
          if (K.FileCol == F) return;
        Keys.push_back({F, Descending});
        return;
      }
  };
  AddKey(L.Sort, L.Descending);
  for (const TSortLayout& K : L.ThenBy)
    AddKey(K.Name, K.Descending);
  if (!Keys.empty()) View.SetSortKeys(Keys);
  // Last of the changes to the columns, because it counts the shown ones in their final order.
  FreezeColumns(View, L.Frozen);
  G->InvalidateGrid();
  return true;
}

} // namespace kydemo
