#pragma once
// What the open prompt offers: file names that complete what was typed, and
// a list of files to step through with Up and Down (files named on the
// command line, then the recent ones, kept beside the layouts).

#include <string>
#include <vector>

namespace kydemo {

// The entries of the typed path's folder whose names start with its last
// part, sorted, as paths with the typed folder part kept ("data/ca" ->
// "data/cars.csv", "data/cats/"); folders end in '/'. A leading "~/" stands
// for the home folder and stays as typed.
std::vector<std::string> CompleteFileName(const std::string& Typed);
// The longest start that every one shares.
std::string CommonStart(const std::vector<std::string>& Names);
// "~/x" -> "$HOME/x"; other paths as they are.
std::string ExpandHome(const std::string& Path);

// The files opened last, newest first, one absolute path a line.
class TRecentFiles {
public:
  static constexpr size_t Kept = 20;
  explicit TRecentFiles(std::string Path = {});
  // $XDG_CONFIG_HOME (or ~/.config)/kygrid-demo/recent; empty without a home.
  static std::string DefaultPath();
  const std::vector<std::string>& Files() const { return FFiles; }
  // Puts File first (once) and writes the list; false when it cannot be written.
  bool Add(const std::string& File);

private:
  std::string FPath;
  std::vector<std::string> FFiles;
};

// Stepping through offered texts with Up and Down; Up goes to the first
// offer, further Up to later ones; Down back, and past the first to what
// was typed before.
class TOfferList {
public:
  void SetOffers(std::vector<std::string> Offers);
  const std::vector<std::string>& Offers() const { return FOffers; }
  // Starts afresh from what is typed now.
  void Reset() { FIndex = -1; }
  // The text to show after Up (Older true) or Down, given what is typed.
  std::string Step(bool Older, const std::string& Typed);

private:
  std::vector<std::string> FOffers;
  std::string FTyped;
  int FIndex = -1;
};

} // namespace kydemo
