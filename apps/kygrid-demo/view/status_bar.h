#pragma once
// The line under the grid: the status text, and while a file loads a bar
// that shows how far.

#include "kyplatform/vcl/controls.h"
#include "status_line.h"

namespace kydemo {

class TStatusBar : public vcl::TCustomControl {
public:
  static constexpr int Height = 24;
  explicit TStatusBar(vcl::TComponent* AOwner);
  const char* ClassName() const override { return "TStatusBar"; }
  void SetStatus(const TStatus& Status);
  const TStatus& GetStatus() const { return FStatus; }

protected:
  void Paint() override;

private:
  TStatus FStatus;
  std::string FText;
};

} // namespace kydemo
