// The registry of streamed classes and the framework's own tables.

#include <map>

#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/imglist.h"
#include "kyplatform/vcl/menus.h"
#include "kyplatform/vcl/streaming_props.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {

// Maps class names to their published properties and, where one is given, the function that
// creates an object. The map is built on first use and already holds the framework's classes;
// RegisterStreamClass adds to it or replaces an entry. An entry lists only its own properties and
// names its parent, and PublishedProperties joins the chain when asked. Lookups return pointers
// into the map, which hold until the same class is registered again.
std::map<std::string, TStreamClass>& Registry();

TPropInfo BoundsProp(const char* Name, int (TControl::*Get)() const, void (TControl::*Set)(int)) {
  return OrdProp(Name, TPropKind::Integer, Get, Set);
}

// A window larger than the window system holds could be read but never
// shown: its size is refused while reading. Width comes before Height.
TPropInfo SizeProp(const char* Name, bool IsWidth) {
  TPropInfo P = IsWidth ? BoundsProp(Name, &TControl::GetWidth, &TControl::SetWidth)
                        : BoundsProp(Name, &TControl::GetHeight, &TControl::SetHeight);
  // Limits one side alone; the setter below limits the area.
  P.Max = win32::KMaxWindowExtent;
  // Replaces the setter that OrdProp supplied. The object must really be a TControl, since the
  // cast is not checked.
  P.SetOrd = [IsWidth](TPersistent& O, int64_t V) {
    auto& C = static_cast<TControl&>(O);
    // Width is checked against the height the control already has, and Height then against the
    // width just read. The product is formed in 64 bits, where two int sizes cannot overflow it.
    const int64_t Other = IsWidth ? C.GetHeight() : C.GetWidth();
    if (V > 0 && Other > 0 && V * Other > win32::KMaxWindowPixels)
      throw EInvalidOperation("a window of more than " + std::to_string(win32::KMaxWindowPixels) +
                              " pixels");
    IsWidth ? C.SetWidth(int(V)) : C.SetHeight(int(V));
  };
  return P;
}

// Fills the map it is given and must not call Registry or RegisterStreamClass: it runs inside the
// initialisation of that static map, which may not be entered again.
void RegisterFrameworkClasses(std::map<std::string, TStreamClass>& R) {
  auto Add = [&R](TStreamClass C) { R[C.Name] = std::move(C); };
  // Bounds have no default: they are always written.
  Add({"TControl",
       "",
       {BoundsProp("Left", &TControl::GetLeft, &TControl::SetLeft),
        BoundsProp("Top", &TControl::GetTop, &TControl::SetTop), SizeProp("Width", true),
        SizeProp("Height", false)},
       nullptr});
  // Adds only the colour; the bounds come from the TControl entry through the parent name.
  Add({"TForm",
       "TControl",
       {OrdProp("Color", TPropKind::Color, &TControl::GetColor, &TControl::SetColor,
                int64_t(clWindow))},
       [](TComponent* Owner) -> TComponent* { return new TForm(Owner); }});
  Add({"TImageList",
       "",
       {OrdProp("BkColor", TPropKind::Color, &TCustomImageList::GetBkColor,
                &TCustomImageList::SetBkColor, int64_t(clNone)),
        OrdProp("Height", TPropKind::Integer, &TCustomImageList::GetHeight,
                &TCustomImageList::SetHeight, 16),
        OrdProp("Width", TPropKind::Integer, &TCustomImageList::GetWidth,
                &TCustomImageList::SetWidth, 16)},
       [](TComponent* Owner) -> TComponent* { return new TImageList(Owner); }});
  // Built by hand because it is a string, read and written through GetStr and SetStr. Since
  // SetName ignores empty text, an empty name leaves the font's present one.
  TPropInfo Name;
  Name.Name = "Name";
  Name.Kind = TPropKind::String;
  Name.GetStr = [](TPersistent& O) { return static_cast<TFont&>(O).GetName(); };
  Name.SetStr = [](TPersistent& O, const std::string& V) { static_cast<TFont&>(O).SetName(V); };
  Add({"TFont",
       "",
       {OrdProp("Charset", TPropKind::Integer, &TFont::GetCharset, &TFont::SetCharset, 1),
        OrdProp("Color", TPropKind::Color, &TFont::GetColor, &TFont::SetColor),
        OrdProp("Height", TPropKind::Integer, &TFont::GetHeight, &TFont::SetHeight), Name,
        OrdProp("Style", TPropKind::Set, &TFont::GetStyle, &TFont::SetStyle, 0,
                {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"})},
       nullptr});
  // Index 0 is Charset, the first property in the list above. A property put before it would
  // receive this range instead.
  R["TFont"].Properties[0].Min = 0;
  R["TFont"].Properties[0].Max = 255;
  Add({"TPopupMenu",
       "",
       {OrdProp("AutoPopup", TPropKind::Boolean, &TPopupMenu::GetAutoPopup,
                &TPopupMenu::SetAutoPopup, 1)},
       [](TComponent* Owner) -> TComponent* { return new TPopupMenu(Owner); }});
  using SC = TSizeConstraints;
  Add({"TSizeConstraints",
       "",
       {OrdProp("MaxHeight", TPropKind::Integer, &SC::GetMaxHeight, &SC::SetMaxHeight, 0),
        OrdProp("MaxWidth", TPropKind::Integer, &SC::GetMaxWidth, &SC::SetMaxWidth, 0),
        OrdProp("MinHeight", TPropKind::Integer, &SC::GetMinHeight, &SC::SetMinHeight, 0),
        OrdProp("MinWidth", TPropKind::Integer, &SC::GetMinWidth, &SC::SetMinWidth, 0)},
       nullptr});
  // Taken by reference, so that the limit lands in the registry's own entries.
  for (TPropInfo& P : R["TSizeConstraints"].Properties)
    P.Min = 0;
}

std::map<std::string, TStreamClass>& Registry() {
  // Being local, the map exists by the first call, even one made while other static objects are
  // still being initialised.
  static std::map<std::string, TStreamClass> R = [] {
    std::map<std::string, TStreamClass> Classes;
    RegisterFrameworkClasses(Classes);
    return Classes;
  }();
  return R;
}

} // namespace

// Registering a name again overwrites the old entry, and with it the property list that earlier
// results of PublishedProperties point into.
void RegisterStreamClass(TStreamClass Class) {
  // The key is a separate copy, independent of Class being moved from.
  std::string Name = Class.Name;
  Registry()[Name] = std::move(Class);
}

const TStreamClass* FindStreamClass(const std::string& Name) {
  auto& R = Registry();
  auto It = R.find(Name);
  return It == R.end() ? nullptr : &It->second;
}

// For TForm the chain is TForm, TControl, and the result is Left, Top, Width, Height, Color. An
// unknown class gives an empty list.
std::vector<const TPropInfo*> PublishedProperties(const std::string& ClassName) {
  std::vector<const TPropInfo*> Out;
  const TStreamClass* C = FindStreamClass(ClassName);
  // Parents first; a chain longer than the registry is a loop.
  std::vector<const TStreamClass*> Chain;
  // An empty or unregistered parent name ends the walk. A loop is cut, not reported: with 6
  // classes registered, it stops after 7 links.
  for (; C && Chain.size() <= Registry().size(); C = FindStreamClass(C->Parent))
    Chain.push_back(C);
  // Walked backwards to put the parents first. A property declared by both parent and child
  // appears twice, the parent's before the child's.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    for (const TPropInfo& P : (*It)->Properties)
      Out.push_back(&P);
  return Out;
}

} // namespace vcl
