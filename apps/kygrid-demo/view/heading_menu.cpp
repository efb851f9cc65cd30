/*
 * Ties a popup menu to a grid's column headings. A right click first passes through ContextPopup,
 * which stores the file column or stops the menu; the opening menu then updates its items, and a
 * clicked item runs with the stored column. The event handlers hold this object's address, so it
 * must outlive their use.
 */
#include "heading_menu.h"

#include "csv_grid.h"

namespace kydemo {

using namespace KyGrids;

THeadingMenu::THeadingMenu(vcl::TComponent* Owner, TKyGrid* Grid, TViewOf View)
    : FOwner(Owner), FGrid(Grid), FMenu(new vcl::TPopupMenu(Owner)), FView(std::move(View)) {
  FMenu->SetOnPopup([this](vcl::TObject*) {
    // An item added without a condition is always enabled.
    for (auto& [Item, Enabled] : FItems)
      Item->SetEnabled(!Enabled || Enabled());
  });
  FGrid->SetPopupMenu(FMenu);
  FGrid->SetOnContextPopup(
      [this](vcl::TObject*, const vcl::TPoint& At, bool& Handled) { ContextPopup(At, Handled); });
}

void THeadingMenu::AddItem(const std::string& Caption, TRun Run, TEnabled Enabled) {
  auto* Item = new vcl::TMenuItem(FOwner);
  Item->SetCaption(Caption);
  Item->SetOnClick([this, Run = std::move(Run)](vcl::TObject*) {
    if (FFileCol >= 0) Run(FFileCol);
  });
  FMenu->GetItems()->Add(Item);
  FItems.emplace_back(Item, std::move(Enabled));
}

void THeadingMenu::ContextPopup(const vcl::TPoint& At, bool& Handled) {
  // From the keys (At is -1, -1) the menu is the current column's.
  const TKyGridCoord Cell = At.X < 0 ? FGrid->GetCurrent() : FGrid->MouseCoord(At.X, At.Y);
  const bool OnHeading = At.X < 0 || (Cell.Y >= 0 && Cell.Y < FGrid->GetFixedRows());
  const TCsvGrid* View = FView();
  FFileCol = View && OnHeading ? View->FileColumnOf(Cell.X) : -1;
  // Setting Handled keeps the menu from opening where no file column was found.
  Handled = FFileCol < 0;
}

} // namespace kydemo
