/*
 * Generates, for each grid event, a stored handler with a public getter and setter, and gathers
 * them in a base class that TKyCustomGrid inherits publicly. An application assigns a handler
 * through the setter; the grid's own code, as a derived class, can reach the protected field
 * directly to test and call it. The macro exists only within this header, being undefined at its
 * end.
 */
#pragma once
// The grid's events: one handler each, read with GetOnX and set with SetOnX.
// The grid's dispatchers fire one only when it is set.

#include <functional>

#include "kygrids/editing.h"
#include "kygrids/types.h"

namespace KyGrids {

// With (TKyEndEditEvent, EndEdit) this makes GetOnEndEdit, SetOnEndEdit and FOnEndEdit. Each use
// leaves the access protected, so the next must reopen public itself. The getter returns a
// reference to the field, so a later set shows through it; copy the handler to keep the old one.
#define KY_GRID_EVENT(Type, Name)                                                                  \
public:                                                                                            \
  const Type& GetOn##Name() const {                                                                \
    return FOn##Name;                                                                              \
  }                                                                                                \
  void SetOn##Name(Type Value) {                                                                   \
    FOn##Name = std::move(Value);                                                                  \
  }                                                                                                \
                                                                                                   \
protected:                                                                                         \
  Type FOn##Name;

class TKyGridEvents {
  // Events of one type, such as ColumnMoved and RowMoved, differ only by name, so the compiler
  // won't notice a mix-up.
  KY_GRID_EVENT(TKyMovedEvent, ColumnMoved)
  KY_GRID_EVENT(TKyMovedEvent, RowMoved)
  KY_GRID_EVENT(TKyFocusCellEvent, FocusCell)
  KY_GRID_EVENT(vcl::TNotifyEvent, TopLeftChanged)
  KY_GRID_EVENT(TKyFixedCellClickEvent, FixedCellClick)
  KY_GRID_EVENT(TKyFixedCellCheckEvent, CheckButton)
  KY_GRID_EVENT(TKySizingDblClickEvent, SizingDblClick)
  KY_GRID_EVENT(vcl::TNotifyEvent, ColumnSized)
  KY_GRID_EVENT(vcl::TNotifyEvent, RowSized)
  KY_GRID_EVENT(vcl::TNotifyEvent, ChangeFocus)
  KY_GRID_EVENT(TKyMarkVectorEvent, MarkCol)
  KY_GRID_EVENT(TKyMarkVectorEvent, MarkRow)
  KY_GRID_EVENT(TKyMarkCellEvent, MarkCell)
  KY_GRID_EVENT(TKyFreeCellEvent, FreeCell)
  KY_GRID_EVENT(TKyInitCellEvent, InitCell)
  KY_GRID_EVENT(TKyFreeVectorEvent, FreeCellsVector)
  KY_GRID_EVENT(TKyInitVectorEvent, InitCellsVector)
  KY_GRID_EVENT(TKyBeforeDrawCellEvent, BeforeDrawCell)
  KY_GRID_EVENT(TKyDrawCellFieldEvent, DrawCellField)
  KY_GRID_EVENT(TKyDrawImageEvent, DrawImage)
  KY_GRID_EVENT(TKyDrawCellTextEvent, DrawCellText)
  KY_GRID_EVENT(TKyAfterDrawCellEvent, AfterDrawCell)
  KY_GRID_EVENT(TKyCanEditCellEvent, CanEditCell)
  KY_GRID_EVENT(TKyGetEditTextEvent, GetEditText)
  KY_GRID_EVENT(TKySetEditTextEvent, SetEditText)
  KY_GRID_EVENT(TKyEndEditEvent, EndEdit)
  KY_GRID_EVENT(TKyGetCellEditorEvent, GetCellEditor)

protected:
  TKyGridEvents() = default;
  // Protected and not virtual: a grid can't be deleted through a TKyGridEvents pointer.
  ~TKyGridEvents() = default;
};

#undef KY_GRID_EVENT

} // namespace KyGrids
