// Image lists and their change links.

#include "kyplatform/vcl/imglist.h"

#include <algorithm>

#include "kyplatform/win32/gdi.h"

namespace vcl {

// Stores equally sized images as arrays of pixel colours and opacity flags, and draws them pixel
// by pixel. AddImages cuts a bitmap into tiles, while Add and AddMasked differ only in the test
// they hand it for opaque pixels. Edits of the images, the size or the background colour end in
// Change, which tells the linked listeners first and the list's own handler last. Link and list
// point at each other, so the destructor of either one clears the other's reference.
TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (FOnChange) FOnChange(FSender);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // Those told of the list's end may still unregister their links from it.
  BeforeDestruction();
  // Links outlive the list: none may keep pointing at it.
  for (TChangeLink* L : FLinks)
    L->SetSender(nullptr);
  FLinks.clear();
}

void TCustomImageList::SetWidth(int Value) {
  if (Value == FWidth || Value <= 0) return;
  FWidth = Value;
  // The stored arrays are laid out for the old width, and Draw would index them wrongly with the
  // new one, so a change of size drops every image.
  FImages.clear();
  Change();
}

void TCustomImageList::SetHeight(int Value) {
  if (Value == FHeight || Value <= 0) return;
  FHeight = Value;
  FImages.clear();
  Change();
}

void TCustomImageList::SetBkColor(TColor Value) {
  if (Value == FBkColor) return;
  FBkColor = Value;
  Change();
}

int TCustomImageList::AddImages(TBitmap* Image,
                                const std::function<bool(int, int, uint32_t)>& IsOpaque) {
  // The bitmap must hold at least one whole tile; otherwise nothing is added, no change is
  // reported and the result is -1.
  if (!Image || Image->GetHeight() < FHeight || Image->GetWidth() < FWidth) return -1;
  const win32::TSurface* S = win32::GetBitmapSurface(Image->GetHandle());
  int First = GetCount();
  // Only whole tiles are taken: with a tile width of 16, a bitmap 40 wide gives tiles at 0 and 16,
  // and its last 8 columns are ignored. Rows below FHeight are ignored too.
  for (int Left = 0; Left + FWidth <= Image->GetWidth(); Left += FWidth) {
    TImage I;
    I.Pixels.resize(size_t(FWidth) * size_t(FHeight));
    I.Opaque.resize(I.Pixels.size());
    for (int Y = 0; Y < FHeight; ++Y)
      for (int X = 0; X < FWidth; ++X) {
        uint32_t P = S->Pixel(Left + X, Y);
        I.Pixels[size_t(Y * FWidth + X)] = P;
        I.Opaque[size_t(Y * FWidth + X)] = IsOpaque(Left + X, Y, P);
      }
    FImages.push_back(std::move(I));
  }
  Change();
  return First;
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  const win32::TSurface* M =
      Mask && !Mask->Empty() ? win32::GetBitmapSurface(Mask->GetHandle()) : nullptr;
  return AddImages(Image, [M](int X, int Y, uint32_t) {
    // Without a mask, or outside a mask smaller than the image, pixels count as opaque.
    if (!M || X >= M->Width || Y >= M->Height) return true;
    return M->Pixel(X, Y) != 0x00FFFFFFu;
  });
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  uint32_t Key = win32::ColorRefToPixel(ColorToRGB(MaskColor) & 0x00FFFFFF);
  // With clNone every pixel stays opaque, even one that happens to equal Key.
  bool None = MaskColor == clNone;
  return AddImages(Image, [=](int, int, uint32_t P) { return None || P != Key; });
}

void TCustomImageList::Delete(int Index) {
  if (Index < 0 || Index >= GetCount()) throw EInvalidOperation("Invalid image list index");
  FImages.erase(FImages.begin() + Index);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

bool TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
  if (!Image || Index < 0 || Index >= GetCount()) return false;
  Image->SetSize(FWidth, FHeight);
  // Draw leaves transparent pixels alone when FBkColor is clNone, so this fill decides what shows
  // through there.
  Image->GetCanvas()->FillRect(Rect(0, 0, FWidth, FHeight));
  Draw(Image->GetCanvas(), 0, 0, Index);
  return true;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
  if (!Canvas || Index < 0 || Index >= GetCount()) return;
  const TImage& I = FImages[size_t(Index)];
  win32::HDC DC = Canvas->GetHandle();
  win32::COLORREF Bk = ColorToRGB(FBkColor);
  for (int Py = 0; Py < FHeight; ++Py)
    for (int Px = 0; Px < FWidth; ++Px) {
      size_t K = size_t(Py * FWidth + Px);
      win32::COLORREF C = win32::PixelToColorRef(I.Pixels[K]);
      if (!Enabled) {
        // Disabled images are drawn in grey of the same brightness.
        int L =
            (win32::GetRValue(C) * 30 + win32::GetGValue(C) * 59 + win32::GetBValue(C) * 11) / 100;
        // One grey level serves all three channels: pure red gives 255 * 30 / 100 = 76.
        C = win32::RGB(L, L, L);
      }
      if (I.Opaque[K])
        win32::SetPixel(DC, X + Px, Y + Py, C);
      else if (FBkColor != clNone)
        win32::SetPixel(DC, X + Px, Y + Py, Bk);
    }
}

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
  if (!Value) return;
  // A link is entered once however often it registers, so a change reaches it once.
  if (std::find(FLinks.begin(), FLinks.end(), Value) == FLinks.end()) FLinks.push_back(Value);
  Value->SetSender(this);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
  auto It = std::find(FLinks.begin(), FLinks.end(), Value);
  if (It == FLinks.end()) return;
  FLinks.erase(It);
  Value->SetSender(nullptr);
}

void TCustomImageList::Change() {
  // A link may unregister itself while being told.
  std::vector<TChangeLink*> Links = FLinks;
  // The loop runs over the copy but looks each link up in FLinks again, because a link told
  // earlier may have unregistered this one, which may no longer exist.
  for (TChangeLink* L : Links)
    if (std::find(FLinks.begin(), FLinks.end(), L) != FLinks.end()) L->Change();
  if (FOnChange) FOnChange(this);
}

} // namespace vcl
