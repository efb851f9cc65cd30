// The grid's image list: a reference the grid is told to drop when the list
// goes away, and a change link through which the list asks for a repaint.

#include "kygrids/grid.h"
#include "kyplatform/vcl/imglist.h"

namespace KyGrids {

void TKyCustomGrid::SetImages(vcl::TCustomImageList* Value) {
  if (Value == FImages) return;
  if (FImages) FImages->UnRegisterChanges(FImageChangeLink);
  FImages = Value;
  if (FImages) {
    FImages->RegisterChanges(FImageChangeLink);
    FImages->FreeNotification(this);
  }
  if (!GetComponentState().Contains(vcl::csLoading)) InvalidateGrid();
}

void TKyCustomGrid::ImageListChange(vcl::TObject*) {
  if (!GetComponentState().Contains(vcl::csDestroying)) InvalidateGrid();
}

void TKyCustomGrid::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
  vcl::TCustomControl::Notification(AComponent, Operation);
  EditNotification(AComponent, Operation);
  if (Operation != vcl::opRemove || AComponent != FImages) return;
  SetImages(nullptr);
  if (!GetComponentState().Contains(vcl::csDestroying)) InvalidateGrid();
}

} // namespace KyGrids
