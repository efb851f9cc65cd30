#pragma once
// Form streaming: a table of published properties per class, and a text form
// file written and read from it.
//
// The file, one property a line, nested objects as dotted paths:
//
//   object Form1: TForm
//     Width = 400
//     object Grid1: TKyGrid
//       Options = [kygoFixedVertLine, kygoTabs]
//       Holder.ColWidths = (64 64 120)
//       Images = ImageList1
//     end
//   end
//
// Values: integers, True/False, identifiers (enumerations, colour names,
// component references: the root, a component it owns, or one its owner
// holds), 'strings' ('' is a quote, #n a character outside
// printable ASCII), [sets] and (lists). The same form always gives the same
// bytes: properties in table order, only those that differ from their default.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kyplatform/vcl/classes.h"

namespace vcl {

class EFilerError : public Exception {
public:
  using Exception::Exception;
};

// A form file that cannot be read. The message is "line N: Path: reason";
// Path is the property's dotted path, or the object's name for errors that
// belong to no property.
class EReadError : public EFilerError {
public:
  EReadError(int ALine, const std::string& AProperty, const std::string& AReason);
  int Line() const { return FLine; }
  const std::string& Property() const { return FProperty; }
  const std::string& Reason() const { return FReason; }

private:
  int FLine;
  std::string FProperty;
  std::string FReason;
};

enum class TPropKind { Integer, Boolean, Enum, Set, Color, String, Object, Component };

// One published property. Ordinal kinds (integers, booleans, enumerations,
// sets as their bits, colours) go through GetOrd/SetOrd; a property without
// a setter is read-only and never stored.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::Integer;
  std::function<int64_t(TPersistent&)> GetOrd;
  std::function<void(TPersistent&, int64_t)> SetOrd;
  std::function<std::string(TPersistent&)> GetStr;
  std::function<void(TPersistent&, const std::string&)> SetStr;
  // The nested object (Object) or the referenced component (Component).
  std::function<TPersistent*(TPersistent&)> GetObj;
  std::function<void(TPersistent&, TComponent*)> SetComp;
  // Enumeration values or set elements by ordinal.
  std::vector<std::string> Names;
  // Not written while the value equals it; no default: always written.
  std::optional<int64_t> Default;
  std::optional<std::string> DefaultStr;
  // When set and false, the value is not written (it follows from another).
  std::function<bool(TPersistent&)> Stored;
  // Lowest and highest value an integer accepts.
  int64_t Min = INT32_MIN;
  int64_t Max = INT32_MAX;

  bool ReadOnly() const { return Kind != TPropKind::Object && !SetOrd && !SetStr && !SetComp; }
};

using TComponentFactory = std::function<TComponent*(TComponent* Owner)>;

// A class's published properties follow those of its parent class.
struct TStreamClass {
  std::string Name;
  std::string Parent;
  std::vector<TPropInfo> Properties;
  // Creates a component of the class when a form names one that does not exist.
  TComponentFactory Create;
};

// Registering a name again replaces the class.
void RegisterStreamClass(TStreamClass Class);
const TStreamClass* FindStreamClass(const std::string& Name);
// Every published property of the class, its parents' first; empty when unknown.
std::vector<const TPropInfo*> PublishedProperties(const std::string& ClassName);

using TReaderProc = std::function<void(class TReader*)>;
using TWriterProc = std::function<void(class TWriter*)>;

class TFiler : public TObject {
public:
  const char* ClassName() const override { return "TFiler"; }
  // Data of the object's own beyond its published properties. HasData false
  // leaves it out of the file.
  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                              const TWriterProc& WriteData, bool HasData) = 0;
  TComponent* GetRoot() const { return FRoot; }

protected:
  // A persistent's own data, which it defines in DefineProperties.
  static void DefineOf(TPersistent* Instance, TFiler* Filer) { Instance->DefineProperties(Filer); }
  TComponent* FRoot = nullptr;
};

class TWriter : public TFiler {
public:
  TWriter();
  ~TWriter() override;
  const char* ClassName() const override { return "TWriter"; }
  // Root and the components it owns, nested by parent.
  void WriteRootComponent(TComponent* Root);
  const std::string& Text() const { return FText; }

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int64_t Value);
  void WriteBoolean(bool Value);
  void WriteIdent(const std::string& Value);
  void WriteString(const std::string& Value);

private:
  void WriteObject(TComponent* Component, int Depth);
  void WriteProperties(TPersistent& Instance, const std::string& Prefix);
  void WriteProperty(TPersistent& Instance, const TPropInfo& Prop, const std::string& Path);
  void WriteValueSeparator();
  void BeginLine(const std::string& Path);

  std::string FText;
  std::string FIndent;
  std::string FPrefix;
  // Values written on the current line; lists open on it.
  int FValues = 0;
  int FListDepth = 0;
};

struct TFormNode;
struct TFormValue;

class TReader : public TFiler {
public:
  explicit TReader(const std::string& Text);
  ~TReader() override;
  const char* ClassName() const override { return "TReader"; }
  // Reads the form into Root, whose class the file's first object must name;
  // an unnamed Root takes the object's name.
  // Components named in the file that Root does not own yet are created.
  // The file is parsed whole first: one that is not well formed changes
  // nothing. A property that cannot be set raises the read error there: the
  // components this read created are destroyed again, Root and the
  // components that existed keep what the lines before the error set, and
  // all are out of the loading state (Loaded has run).
  void ReadRootComponent(TComponent* Root);

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                      const TWriterProc& WriteData, bool HasData) override;
  void ReadListBegin();
  void ReadListEnd();
  bool EndOfList() const;
  // How many values of the list being read are still to come; 0 outside one.
  int64_t ValuesLeft() const;
  int64_t ReadInteger();
  bool ReadBoolean();
  std::string ReadIdent();
  std::string ReadString();

  // Raises EReadError for the line and property being read.
  [[noreturn]] void Error(const std::string& Reason) const;

private:
  struct TReference;
  void ReadRoot(TComponent* Root);
  void ReadObject(const TFormNode& Node, TComponent* Component);
  void ReadProperty(TComponent* Component, const std::string& Path, const TFormValue& Value);
  void SetProperty(TPersistent& Instance, const TPropInfo& Prop, const TFormValue& Value);
  TComponent* ChildFor(const TFormNode& Node, TComponent* Parent);
  const TFormValue& Next(const char* Expected);
  void ResolveReferences();
  void SetRootName();
  void FinishLoading();

  std::string FText;
  std::unique_ptr<TFormNode> FTree;
  std::vector<TComponent*> FLoading;
  std::vector<TComponent*> FCreated;
  std::vector<TReference> FReferences;
  // Where the reader is: the line and path, and the value of a defined property.
  int FLine = 0;
  std::string FPath;
  std::string FDefining;
  bool FDefined = false;
  std::vector<std::pair<const TFormValue*, size_t>> FCursor;
  // The value handed out for an item of a list of integers.
  std::unique_ptr<TFormValue> FIntItem;
  TFormValue& FInt;
};

// The form file of Root with the components it owns.
std::string WriteComponentText(TComponent* Root);
// Reads Text into Root; see TReader::ReadRootComponent.
void ReadComponentText(const std::string& Text, TComponent* Root);

} // namespace vcl
