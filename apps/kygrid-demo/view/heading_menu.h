#pragma once
// The menu a right click on a column's heading opens, with the commands for
// that column; features add their items. A right click elsewhere, or a right
// drag that moved a column, opens none.

#include <functional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "kyplatform/vcl/menus.h"

namespace kydemo {

class TCsvGrid;

class THeadingMenu {
public:
  using TRun = std::function<void(int FileCol)>;
  using TEnabled = std::function<bool()>;
  // The view whose headings open the menu; null while there is none.
  using TViewOf = std::function<const TCsvGrid*()>;
  // The menu and its items belong to Owner; the grid shows it on its headings.
  THeadingMenu(vcl::TComponent* Owner, KyGrids::TKyGrid* Grid, TViewOf View);
  // An item in the order added; Run gets the file column clicked. Enabled,
  // when given, is asked each time the menu opens.
  void AddItem(const std::string& Caption, TRun Run, TEnabled Enabled = nullptr);
  vcl::TPopupMenu* Menu() const { return FMenu; }
  // The file column whose heading opened the menu last; -1 before any.
  int FileColumn() const { return FFileCol; }

private:
  void ContextPopup(const vcl::TPoint& At, bool& Handled);

  vcl::TComponent* FOwner;
  KyGrids::TKyGrid* FGrid;
  vcl::TPopupMenu* FMenu; // owned by FOwner
  TViewOf FView;
  std::vector<std::pair<vcl::TMenuItem*, TEnabled>> FItems; // owned by FOwner
  int FFileCol = -1;
};

} // namespace kydemo
