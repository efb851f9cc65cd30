#pragma once
// Forward declarations of the grid's classes.
//
// Vocabulary. A vector is one column or one row. Its holder index is its
// place in the holder's list of its kind (storage order); its grid index is
// its place among the visible vectors of its kind, or -1 while it is hidden.
// Holder code works in holder indices, the screen and the events in grid
// indices; the two meet only in the grid's two maps.

namespace vcl {
class TBitmap;
class TCanvas;
class TChangeLink;
class TCustomImageList;
class TFont;
} // namespace vcl

namespace KyGrids {

class TKyCell;
class TKyCellsVector;
class TKyCellsHolder;
class TKyStoreClient;
class TKyHolderAccess;
class TKyCellPool;
class TKyRowPool;
class TKyGridUnion;
class TKyCellsUnion;
class TKyCellsUnions;
class TKyGridColors;
class TKyGridFonts;
class TKyCustomGrid;
class TKyGrid;
struct TKyTestAccess;
class TKyGridPainter;

} // namespace KyGrids
