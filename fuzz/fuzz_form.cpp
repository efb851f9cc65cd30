// Reads arbitrary bytes as a form file into a form that holds a grid and an
// image list. Every input gives either a good form or a read error, never
// another exception, a crash, a hang or a leak; the components the read
// created are gone after an error, nothing stays loading, the grid keeps its
// invariants, and a good form written out and read into a fresh form writes
// the same bytes again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "KyGrids.h"
#include "grid_invariants.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/win32/desktop.h"

using namespace KyGrids;

namespace {

// Counts beyond this would only measure how fast millions of cells are made.
constexpr int64_t MaxCount = 64;

void LimitCounts() {
  vcl::TStreamClass Holder = *vcl::FindStreamClass("TKyCellsHolder");
  for (vcl::TPropInfo& P : Holder.Properties)
    if (P.Name == "ColCount" || P.Name == "RowCount") P.Max = MaxCount;
  vcl::RegisterStreamClass(std::move(Holder));
}

struct TForm {
  std::unique_ptr<vcl::TForm> Form = std::make_unique<vcl::TForm>(nullptr);
  TForm() {
    Form->SetName("Form1");
    auto* Images = new vcl::TImageList(Form.get());
    Images->SetName("Images");
    auto* Grid = new TKyGrid(Form.get());
    Grid->SetName("Grid1");
    Grid->SetParent(Form.get());
  }
  void Check(const std::string& Step) const {
    for (int I = 0; I < Form->GetComponentCount(); ++I) {
      vcl::TComponent* C = Form->GetComponents(I);
      if (C->GetComponentState().Contains(vcl::csLoading))
        KyFuzz::Fail(Step, C->GetName() + " loading");
      if (auto* Grid = dynamic_cast<TKyGrid*>(C)) {
        const std::string V = KyFuzz::GridViolations(*Grid) + KyTest::CurrentViolations(*Grid);
        if (!V.empty()) KyFuzz::Fail(Step, V);
      }
    }
    if (Form->GetComponentState().Contains(vcl::csLoading)) KyFuzz::Fail(Step, "form loading");
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const bool Limited = (LimitCounts(), true);
  (void)Limited;
  win32::TDesktop Desktop;
  const std::string Text(reinterpret_cast<const char*>(Data), Size);
  TForm First;
  try {
    vcl::ReadComponentText(Text, First.Form.get());
  } catch (const vcl::EReadError&) {
    First.Check("a read error");
    if (First.Form->GetComponentCount() != 2) KyFuzz::Fail("a read error", "components left");
    return 0;
  } catch (const std::exception& E) {
    KyFuzz::Fail("reading", std::string("not a read error: ") + E.what());
  }
  First.Check("reading");
  const std::string Written = vcl::WriteComponentText(First.Form.get());
  TForm Second;
  try {
    vcl::ReadComponentText(Written, Second.Form.get());
  } catch (const std::exception& E) {
    KyFuzz::Fail("reading back", std::string(E.what()) + "\n" + Written);
  }
  Second.Check("reading back");
  if (vcl::WriteComponentText(Second.Form.get()) != Written)
    KyFuzz::Fail("reading back", "a different form:\n" + Written);
  return 0;
}
