#include "layout_store.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "csv_grid.h"

namespace kydemo {

using namespace KyGrids;

namespace {

constexpr const char* Magic = "kygrid-demo layout 1";

// Names stay on one line.
std::string Escape(const std::string& S) {
  std::string Out;
  for (char C : S) {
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
    Out += N == 'n' ? '\n' : N == 'r' ? '\r' : N;
  }
  return Out;
}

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
    if (!(In >> C.Width >> Visible) || C.Width < 0 || C.Width > 100000 ||
        (Visible != 0 && Visible != 1)) {
      Why = "a column needs a width and 0 or 1";
      return false;
    }
    std::getline(In >> std::ws, C.Name);
    C.Name = Unescape(C.Name);
    C.Visible = Visible == 1;
    L.Columns.push_back(C);
    return true;
  }
  if (Verb == "sort") {
    std::string Dir;
    In >> Dir;
    if (Dir != "asc" && Dir != "desc") {
      Why = "a sort is asc or desc";
      return false;
    }
    std::getline(In >> std::ws, L.Sort);
    L.Sort = Unescape(L.Sort);
    L.Descending = Dir == "desc";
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
  if (!L.Sort.empty())
    Out += std::string("sort ") + (L.Descending ? "desc " : "asc ") + Escape(L.Sort) + "\n";
  if (L.Frozen > 0) Out += "freeze " + std::to_string(L.Frozen) + "\n";
  if (L.FontSize > 0) Out += "font " + std::to_string(L.FontSize) + "\n";
  return Out;
}

bool ReadLayout(const std::string& Text, TLayout& Layout, std::string& Error) {
  std::istringstream In(Text);
  std::string Line;
  if (!std::getline(In, Line) || Line != Magic) {
    Error = "line 1: not a layout file";
    return false;
  }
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
    Key = Ec ? File : Abs.lexically_normal().string();
    Name = fs::path(File).filename().string();
  }
  char Hash[17];
  std::snprintf(Hash, sizeof Hash, "%016llx", static_cast<unsigned long long>(Fnv1a(Key)));
  return Base + "/kygrid-demo/layouts/" + Name + "-" + Hash + ".layout";
}

bool TLayoutStore::Load(TLayout& Layout, std::string& Error) const {
  if (FPath.empty()) return false;
  std::ifstream In(FPath);
  if (!In) return false;
  std::stringstream S;
  S << In.rdbuf();
  if (ReadLayout(S.str(), Layout, Error)) return true;
  Error = FPath + ": " + Error;
  return false;
}

bool TLayoutStore::Save(const TLayout& Layout, std::string& Error) const {
  if (FPath.empty()) return true;
  namespace fs = std::filesystem;
  std::error_code Ec;
  fs::create_directories(fs::path(FPath).parent_path(), Ec);
  // Written beside and renamed, so a crash never leaves half a layout.
  std::string Temp = FPath + ".new";
  {
    std::ofstream Out(Temp, std::ios::trunc);
    Out << WriteLayout(Layout);
    if (!Out) {
      Error = FPath + ": cannot write";
      return false;
    }
  }
  fs::rename(Temp, FPath, Ec);
  if (Ec) {
    Error = FPath + ": " + Ec.message();
    return false;
  }
  return true;
}

bool FreezeColumns(TCsvGrid& View, int Count) {
  TKyCellsHolder* H = View.Grid()->GetHolder();
  // One shown column stays scrollable.
  int Shown = 0;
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
    int F = int(reinterpret_cast<intptr_t>(V->Data)) - 1;
    if (F < 0) continue;
    L.Columns.push_back({View.ColumnName(F), V->GetSize(), V->GetVisible()});
  }
  if (View.SortColumn() >= 0) {
    L.Sort = View.ColumnName(View.SortColumn());
    L.Descending = View.SortDescending();
  }
  L.Frozen = H->GetFixedCols() - 1;
  return L;
}

void ApplyLayout(TCsvGrid& View, const TLayout& L) {
  TKyGrid* G = View.Grid();
  TKyCellsHolder* H = G->GetHolder();
  H->SetVisibleAllCols();
  auto FileColumn = [&](const std::string& Name) {
    for (int F = 0; F < View.FileColumns(); ++F)
      if (View.ColumnName(F) == Name) return F;
    return -1;
  };
  int Place = 1;
  std::vector<TKyCellsVector*> Hide;
  for (const TColumnLayout& C : L.Columns) {
    int F = FileColumn(C.Name);
    if (F < 0) continue;
    TKyCellsVector* V = View.ColumnVector(F);
    if (V->GetHolderIndex() != Place) H->DoMoveColumn(V->GetHolderIndex(), Place);
    V->SetSize(std::max(C.Width, 0));
    if (!C.Visible) Hide.push_back(V);
    ++Place;
  }
  // At least one data column stays visible.
  if (int(Hide.size()) >= View.FileColumns()) Hide.pop_back();
  for (TKyCellsVector* V : Hide)
    V->SetVisible(false);
  int S = L.Sort.empty() ? -1 : FileColumn(L.Sort);
  if (S >= 0) View.SetSortMark(S, L.Descending);
  FreezeColumns(View, L.Frozen);
  G->InvalidateGrid();
}

} // namespace kydemo
