#pragma once
// Image lists: equally sized images, each with a mask, that tell the
// objects linked to them when they change.

#include <memory>
#include <vector>

#include "kyplatform/vcl/classes.h"
#include "kyplatform/vcl/graphics.h"

namespace vcl {

class TCustomImageList;

// The link an object holds to an image list; the list calls OnChange when
// its images change and clears Sender when it is destroyed.
class TChangeLink : public TObject {
public:
  ~TChangeLink() override;
  const char* ClassName() const override { return "TChangeLink"; }
  TCustomImageList* GetSender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  virtual void Change();

private:
  TCustomImageList* FSender = nullptr;
  TNotifyEvent FOnChange;
};

class TCustomImageList : public TComponent {
public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;
  const char* ClassName() const override { return "TCustomImageList"; }

  int GetWidth() const { return FWidth; }
  int GetHeight() const { return FHeight; }
  // A new size clears the images.
  void SetWidth(int Value);
  void SetHeight(int Value);
  int GetCount() const { return int(FImages.size()); }
  TColor GetBkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);

  // Adds the images in Image (one per Width pixels, left to right); Mask,
  // when given, is white where the image is transparent. Returns the index
  // of the first, -1 when none was added.
  int Add(TBitmap* Image, TBitmap* Mask);
  // The same with every pixel of MaskColor transparent.
  int AddMasked(TBitmap* Image, TColor MaskColor);
  void Delete(int Index);
  void Clear();
  // Sizes Image to one image and draws image Index onto its canvas over the
  // canvas's brush colour; false for an index out of range.
  bool GetBitmap(int Index, TBitmap* Image);
  // Draws image Index with its transparent parts showing the canvas (or
  // filled with BkColor when that is not clNone).
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  // Tells every registered link and fires OnChange.
  virtual void Change();
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
  struct TImage {
    std::vector<uint32_t> Pixels; // 0x00RRGGBB
    std::vector<bool> Opaque;
  };
  int AddImages(TBitmap* Image, const std::function<bool(int X, int Y, uint32_t Pixel)>& IsOpaque);

  int FWidth = 16;
  int FHeight = 16;
  TColor FBkColor = clNone;
  std::vector<TImage> FImages;
  std::vector<TChangeLink*> FLinks;
  TNotifyEvent FOnChange;
};

class TImageList : public TCustomImageList {
public:
  using TCustomImageList::TCustomImageList;
  const char* ClassName() const override { return "TImageList"; }
};

} // namespace vcl
