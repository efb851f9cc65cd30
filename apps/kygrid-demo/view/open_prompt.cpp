/*
 * Supports a prompt for file names: it completes a partly typed path from the folder's entries,
 * keeps a list of recent files on disk, and steps through offered texts without losing what was
 * typed.
 */
#include "open_prompt.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kydemo {

namespace fs = std::filesystem;

namespace {

std::string Home() {
  const char* H = std::getenv("HOME");
  return H ? H : "";
}

std::string ConfigBase() {
  // A variable that is set but empty counts as not set.
  if (const char* X = std::getenv("XDG_CONFIG_HOME"); X && *X) return X;
  const std::string H = Home();
  return H.empty() ? std::string() : H + "/.config";
}

} // namespace

std::string ExpandHome(const std::string& Path) {
  // Only the user's own "~" is expanded; "~name/x" stays as it is.
  if (Path == "~" || Path.rfind("~/", 0) == 0) return Home() + Path.substr(1);
  return Path;
}

std::vector<std::string> CompleteFileName(const std::string& Typed) {
  const size_t Slash = Typed.find_last_of('/');
  // "~/da" splits into "~/" and "da". The results keep the folder as typed; only the reading uses
  // the expanded path.
  const std::string Folder =
      Slash == std::string::npos ? std::string() : Typed.substr(0, Slash + 1);
  const std::string Start = Typed.substr(Folder.size());
  std::vector<std::string> Out;
  std::error_code Ec;
  const std::string Where = Folder.empty() ? std::string(".") : ExpandHome(Folder);
  // A folder that cannot be read ends the loop without an exception, leaving what was found so
  // far.
  for (fs::directory_iterator It(Where, Ec), End; !Ec && It != End; It.increment(Ec)) {
    const std::string Name = It->path().filename().string();
    if (Name.rfind(Start, 0) != 0) continue;
    // Hidden entries only when asked for by their dot.
    if (Name[0] == '.' && (Start.empty() || Start[0] != '.')) continue;
    std::error_code DirEc;
    Out.push_back(Folder + Name + (It->is_directory(DirEc) ? "/" : ""));
  }
  std::sort(Out.begin(), Out.end());
  return Out;
}

std::string CommonStart(const std::vector<std::string>& Names) {
  if (Names.empty()) return {};
  std::string Out = Names[0];
  for (const std::string& N : Names) {
    size_t K = 0;
    while (K < Out.size() && K < N.size() && Out[K] == N[K])
      ++K;
    // "data1.csv" and "data2.csv" leave "data".
    Out.resize(K);
  }
  return Out;
}

TRecentFiles::TRecentFiles(std::string Path) : FPath(std::move(Path)) {
  if (FPath.empty()) return;
  std::ifstream In(FPath);
  std::string Line;
  while (FFiles.size() < Kept && std::getline(In, Line))
    if (!Line.empty() && std::find(FFiles.begin(), FFiles.end(), Line) == FFiles.end())
      FFiles.push_back(Line);
}

std::string TRecentFiles::DefaultPath() {
  const std::string Base = ConfigBase();
  return Base.empty() ? std::string() : Base + "/kygrid-demo/recent";
}

bool TRecentFiles::Add(const std::string& File) {
  std::error_code Ec;
  fs::path Abs = fs::absolute(File, Ec);
  // Makes "x/../a.csv" and "a.csv" the same entry, so the erase below finds the older one.
  const std::string Full = Ec ? File : Abs.lexically_normal().string();
  FFiles.erase(std::remove(FFiles.begin(), FFiles.end(), Full), FFiles.end());
  FFiles.insert(FFiles.begin(), Full);
  if (FFiles.size() > Kept) FFiles.resize(Kept);
  if (FPath.empty()) return true;
  fs::create_directories(fs::path(FPath).parent_path(), Ec);
  // Written beside and renamed, so two viewers never leave half a list.
  const std::string Temp = FPath + "." + std::to_string(::getpid()) + ".new";
  {
    std::ofstream Out(Temp, std::ios::trunc);
    for (const std::string& F : FFiles)
      Out << F << '\n';
    if (!Out) return false;
  }
  // The block above has closed the stream, so the text is written out before the new file takes
  // the old one's place.
  fs::rename(Temp, FPath, Ec);
  return !Ec;
}

void TOfferList::SetOffers(std::vector<std::string> Offers) {
  FOffers = std::move(Offers);
  FIndex = -1;
}

std::string TOfferList::Step(bool Older, const std::string& Typed) {
  // The typed text is saved only when leaving it. With two offers, three steps to older give 0, 1,
  // 1; two steps back give 0, then the typed text.
  if (FIndex < 0) FTyped = Typed;
  const int Last = int(FOffers.size()) - 1;
  FIndex = Older ? std::min(FIndex + 1, Last) : std::max(FIndex - 1, -1);
  return FIndex < 0 ? FTyped : FOffers[size_t(FIndex)];
}

} // namespace kydemo
