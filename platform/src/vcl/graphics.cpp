#include "kyplatform/graphics.h"

namespace vcl {

TCanvas::TCanvas() = default;
TCanvas::~TCanvas() = default;

} // namespace vcl
