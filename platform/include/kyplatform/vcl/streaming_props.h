#pragma once
// Builders of published-property entries from a class's getters and setters.

#include <type_traits>

#include "kyplatform/vcl/streaming.h"

namespace vcl {

namespace streaming_detail {

template <class T> int64_t ToOrd(T V) {
  if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
    return int64_t(V);
  else
    return int64_t(V.ToBits());
}

template <class T> T FromOrd(int64_t V) {
  if constexpr (std::is_enum_v<T> || std::is_integral_v<T>)
    return T(V);
  else
    return T::FromBits(typename T::Bits(V));
}

} // namespace streaming_detail

// An ordinal property (integer, boolean, enumeration, set, colour) of class C.
template <class C, class T, class S>
TPropInfo OrdProp(const std::string& Name, TPropKind Kind, T (C::*Get)() const, S Set,
                  std::optional<int64_t> Default = std::nullopt,
                  std::vector<std::string> Names = {}) {
  TPropInfo P;
  P.Name = Name;
  P.Kind = Kind;
  P.Default = Default;
  P.Names = std::move(Names);
  P.GetOrd = [Get](TPersistent& O) { return streaming_detail::ToOrd((static_cast<C&>(O).*Get)()); };
  if constexpr (!std::is_same_v<S, std::nullptr_t>) {
    P.SetOrd = [Set](TPersistent& O, int64_t V) {
      using Arg = std::remove_cvref_t<T>;
      (static_cast<C&>(O).*Set)(streaming_detail::FromOrd<Arg>(V));
    };
  }
  return P;
}

// A nested object, stored as the dotted paths of its own properties.
template <class C, class T> TPropInfo ObjectProp(const std::string& Name, T* (C::*Get)() const) {
  TPropInfo P;
  P.Name = Name;
  P.Kind = TPropKind::Object;
  P.GetObj = [Get](TPersistent& O) -> TPersistent* { return (static_cast<C&>(O).*Get)(); };
  return P;
}

// A reference to another component of the form, stored by its name.
template <class C, class T>
TPropInfo ComponentProp(const std::string& Name, T* (C::*Get)() const, void (C::*Set)(T*)) {
  TPropInfo P;
  P.Name = Name;
  P.Kind = TPropKind::Component;
  P.GetObj = [Get](TPersistent& O) -> TPersistent* { return (static_cast<C&>(O).*Get)(); };
  P.SetComp = [Set](TPersistent& O, TComponent* V) {
    T* Typed = dynamic_cast<T*>(V);
    if (V && !Typed)
      throw EFilerError(std::string(V->ClassName()) + " is the wrong kind of component");
    (static_cast<C&>(O).*Set)(Typed);
  };
  return P;
}

} // namespace vcl
