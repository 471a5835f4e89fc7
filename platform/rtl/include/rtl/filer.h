// Component streaming over the reflection: TFiler, TReader, TWriter, reference fixups, the
// reader error policy and the description providers that build forms from their images.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/formtext.h"

class TReader;
class TWriter;

using qx::rtl::ffInherited, qx::rtl::ffChildPos, qx::rtl::ffInline;
using qx::rtl::TValueType;
using qx::rtl::vaNull, qx::rtl::vaList, qx::rtl::vaInt8, qx::rtl::vaInt16, qx::rtl::vaInt32, qx::rtl::vaExtended,
    qx::rtl::vaString, qx::rtl::vaIdent, qx::rtl::vaFalse, qx::rtl::vaTrue, qx::rtl::vaBinary, qx::rtl::vaSet,
    qx::rtl::vaLString, qx::rtl::vaNil, qx::rtl::vaCollection, qx::rtl::vaSingle, qx::rtl::vaCurrency, qx::rtl::vaDate,
    qx::rtl::vaWString, qx::rtl::vaInt64, qx::rtl::vaUTF8String;
using TFilerFlags = uint8_t;

using TReaderProc = std::function<void(TReader* Reader)>;
using TWriterProc = std::function<void(TWriter* Writer)>;
using TStreamProc = std::function<void(TStream* Stream)>;

// Common base of the reader and the writer: the stream, the root, the ancestor, and the
// definition of properties beyond the published ones.
class TFiler : public TObject {
  QX_CLASS(TFiler, TObject)
  explicit TFiler(TStream* Stream);
  ~TFiler() override;

  virtual void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                              bool HasData) = 0;
  virtual void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                                    bool HasData) = 0;

  TStream* Stream() const { return FStream; }
  TComponent* Root() const { return FRoot; }
  virtual void SetRoot(TComponent* Value) { FRoot = Value; }
  TComponent* LookupRoot() const { return FLookupRoot; }
  TPersistent* Ancestor() const { return FAncestor; }
  void SetAncestor(TPersistent* Value) { FAncestor = Value; }
  bool IgnoreChildren = false;

 protected:
  TStream* FStream;
  TComponent* FRoot = nullptr;
  TComponent* FLookupRoot = nullptr;
  TPersistent* FAncestor = nullptr;
};

// ---- Reader ---------------------------------------------------------------------------

using TFindMethodEvent =
    std::function<void(TReader* Reader, const std::string& MethodName, void*& Address, bool& Error)>;
using TSetNameEvent = std::function<void(TReader* Reader, TComponent* Component, std::string& Name)>;
using TReferenceNameEvent = std::function<void(TReader* Reader, std::string& Name)>;
using TAncestorNotFoundEvent = std::function<void(TReader* Reader, const std::string& ComponentName,
                                                  TClass ComponentClass, TComponent*& Component)>;
using TReaderError = std::function<void(TReader* Reader, const std::string& Message, bool& Handled)>;
using TFindComponentClassEvent =
    std::function<void(TReader* Reader, const std::string& ClassName, TClass& ComponentClass)>;
using TCreateComponentEvent = std::function<void(TReader* Reader, TClass ComponentClass, TComponent*& Component)>;

// Decides for a reader without an OnError handler whether a reading error is ignored (true)
// or raised. The designer kit sets one that ignores errors of readers that read into forms.
using TReaderErrorPolicy = std::function<bool(TReader* Reader, const std::string& Message)>;
TReaderErrorPolicy SetReaderErrorPolicy(TReaderErrorPolicy Policy); // answers the previous

class TReader : public TFiler {
  QX_CLASS(TReader, TFiler)
  explicit TReader(TStream* Stream, int BufSize = 4096);
  ~TReader() override;

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  // Values. Each checks the value type and raises EReadError on anything else.
  TValueType ReadValue();
  TValueType NextValue();
  void CheckValue(TValueType Value);
  bool EndOfList();
  void ReadListBegin();
  void ReadListEnd();
  int32_t ReadInteger();
  int64_t ReadInt64();
  bool ReadBoolean();
  char ReadChar();
  double ReadFloat();
  float ReadSingle();
  double ReadCurrency(); // the value, not scaled
  double ReadDate();
  std::string ReadString(); // any string kind, as UTF-8
  std::string ReadIdent();  // identifiers, True/False/nil/Null
  std::string ReadStr();    // the short string of names
  Variant ReadVariant();
  void ReadSignature();
  void ReadPrefix(TFilerFlags& Flags, int& AChildPos);
  void SkipValue();
  void ReadCollection(TCollection* Collection);
  void ReadProperty(TPersistent* Instance);

  // Components.
  TComponent* ReadRootComponent(TComponent* Root);
  TComponent* ReadComponent(TComponent* Component);
  void ReadComponents(TComponent* AOwner, TComponent* AParent, const std::function<void(TComponent*)>& Proc);
  void ReadData(TComponent* Instance); // the state of a component: properties, children

  // Reports a reading error; answers true when it is to be ignored.
  virtual bool Error(const std::string& Message);
  virtual void* FindMethod(TComponent* Root, const std::string& MethodName);
  TClass FindComponentClass(const std::string& ClassName);

  TComponent* Owner() const { return FOwner; }
  void SetOwner(TComponent* Value) { FOwner = Value; }
  TComponent* Parent() const { return FParent; }
  void SetParent(TComponent* Value) { FParent = Value; }
  int64_t Position();

  TFindMethodEvent OnFindMethod;
  TSetNameEvent OnSetName;
  TReferenceNameEvent OnReferenceName;
  TAncestorNotFoundEvent OnAncestorNotFound;
  TReaderError OnError;
  TFindComponentClassEvent OnFindComponentClass;
  TCreateComponentEvent OnCreateComponent;

 protected:
  virtual void SetName(TComponent* Component, std::string& Name);
  virtual TComponent* FindAncestorComponent(const std::string& Name, TClass ComponentClass);
  [[noreturn]] void ReadError(const std::string& Message);
  [[noreturn]] void PropValueError();

 private:
  struct TDepthGuard;
  uint8_t ReadByte();
  uint64_t ReadUint(int Bytes);
  std::string ReadBytes(uint64_t Count);
  uint64_t Remaining();
  void ReadPropValue(TPersistent* Instance, PPropInfo Prop);
  void ReadStringsProperty(TStrings* Strings);
  void ReadDataInner(TComponent* Instance);
  void SkipProperty();
  void SkipComponent(bool SkipHeader);
  void SkipSetBody();
  void SkipBytes(uint64_t Count);
  int64_t ReadIntOf(TValueType T);
  void DoFixupReferences();
  void AddFixup(TPersistent* Instance, PPropInfo Prop, const std::string& Name);

  TComponent* FOwner = nullptr;
  TComponent* FParent = nullptr;
  std::string FPropName; // the property a DefineProperties call should claim
  int FDepth = 0;
  std::vector<TComponent*>* FLoaded = nullptr;
  struct TLocalFixup {
    TPersistent* Instance;
    PPropInfo Prop;
    std::string Name;
  };
  std::vector<TLocalFixup>* FFixups = nullptr;
};

// ---- Writer ---------------------------------------------------------------------------

using TFindAncestorEvent = std::function<void(TWriter* Writer, TComponent* Component, const std::string& Name,
                                              TComponent*& Ancestor, TComponent*& RootAncestor)>;
using TFindMethodNameEvent = std::function<void(TWriter* Writer, const TMethod& Method, std::string& Name)>;

class TWriter : public TFiler {
  QX_CLASS(TWriter, TFiler)
  explicit TWriter(TStream* Stream, int BufSize = 4096);
  ~TWriter() override;

  void DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc& WriteData,
                      bool HasData) override;
  void DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc& WriteData,
                            bool HasData) override;

  void WriteValue(TValueType Value);
  void WriteListBegin();
  void WriteListEnd();
  void WriteInteger(int64_t Value); // smallest form
  void WriteBoolean(bool Value);
  void WriteChar(char Value);
  void WriteFloat(double Value); // extended
  void WriteSingle(float Value);
  void WriteCurrency(double Value);
  void WriteDate(double Value);
  void WriteString(const std::string& Value); // ASCII short/long, other UTF-8 as UTF-8 string
  void WriteWideString(const std::string& Utf8);
  void WriteIdent(const std::string& Ident);
  void WriteStr(const std::string& Value); // short string of names
  void WriteVariant(const Variant& Value);
  void WriteSignature();
  void WritePrefix(TFilerFlags Flags, int AChildPos);
  void WriteCollection(TCollection* Value);
  void WriteProperties(TPersistent* Instance);
  void WriteProperty(TPersistent* Instance, PPropInfo Prop);

  void WriteRootComponent(TComponent* Root);
  void WriteDescendent(TComponent* Root, TComponent* AAncestor);
  void WriteComponent(TComponent* Component);
  void WriteData(TComponent* Instance);
  int64_t Position();
  // Writes what is buffered to the stream (also done by the destructor and after each root).
  void FlushBuffer();

  TComponent* RootAncestor() const { return FRootAncestor; }
  void SetRootAncestor(TComponent* Value) { FRootAncestor = Value; }

  TFindAncestorEvent OnFindAncestor;
  TFindMethodNameEvent OnFindMethodName;

 private:
  void WriteBuf(const void* Data, size_t Count);
  void WritePropName(const std::string& Name);
  void WriteStringsProperty(TStrings* Strings, TStrings* AncestorStrings);
  bool AncestorValidFor(TPersistent* Instance) const;
  std::string MethodNameOf(const TMethod& M);
  std::string ComponentValue(TComponent* C) const;

  void WriteObjectProp(TPersistent* Instance, PPropInfo Prop, bool AncestorValid);
  bool CollectionsEqual(TCollection* A, TCollection* B);

  std::string FBuf;
  TComponent* FRootAncestor = nullptr;
  std::string FPropPath;
  bool FStringsDefined = false;
  std::vector<TComponent*>* FAncestorList = nullptr;
  size_t FAncestorPos = 0;
  int FChildPos = 0;
};

// ---- Reference fixups ----------------------------------------------------------------
// References to components of other roots ("Form2.Table1") wait in a global list until that
// root is loaded.
using TFindGlobalComponent = std::function<TComponent*(const std::string& Name)>;
int RegisterFindGlobalComponentProc(TFindGlobalComponent Proc); // answers an id
void UnRegisterFindGlobalComponentProc(int Id);
TComponent* FindGlobalComponent(const std::string& Name);
TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath);
void GlobalFixupReferences();
void RemoveFixupReferences(TComponent* Root, const std::string& RootName);
void GetFixupReferenceNames(TComponent* Root, TStrings* Names);
int PendingFixupCount();

// Identifier <-> integer maps for integer properties (colors, cursors, charsets).
using TIdentToInt = std::function<bool(const std::string& Ident, int64_t& Value)>;
using TIntToIdent = std::function<bool(int64_t Value, std::string& Ident)>;
void RegisterIntegerConsts(PTypeInfo IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent);

// ---- Loading in several passes ------------------------------------------------------
// Between BeginGlobalLoading and EndGlobalLoading, components read by any reader are collected
// and get their Loaded call once, from NotifyGlobalLoading.
void BeginGlobalLoading();
void NotifyGlobalLoading();
void EndGlobalLoading();

// ---- Streams of components ----------------------------------------------------------
// Stream->ReadComponent / WriteComponent of the class library.
TComponent* ReadComponentFromStream(TStream* Stream, TComponent* Instance);
void WriteComponentToStream(TStream* Stream, TComponent* Instance);
void WriteDescendentToStream(TStream* Stream, TComponent* Instance, TComponent* Ancestor);
// With the resource wrapping of binary form files (read: wrapping optional).
TComponent* ReadComponentRes(TStream* Stream, TComponent* Instance);
// Skips the resource header of a binary form file when the stream stands at one.
void SkipResourceHeader(TStream* Stream);
void WriteComponentRes(TStream* Stream, const std::string& ResName, TComponent* Instance);
void WriteDescendentRes(TStream* Stream, const std::string& ResName, TComponent* Instance, TComponent* Ancestor);
// Stream conversions; errors raise EReadError (binary) or EParserError (text).
QX_EXCEPTION(EParserError, Exception);
void ObjectBinaryToText(TStream* Input, TStream* Output);
void ObjectTextToBinary(TStream* Input, TStream* Output);
void ObjectResourceToText(TStream* Input, TStream* Output);
void ObjectTextToResource(TStream* Input, TStream* Output);

// ---- Description providers --------------------------------------------------------------
// Forms and data modules are built by their ordinary constructor, which asks this chain for the
// image of each class of the instance's class chain (ancestor first). A provider answers true
// and fills Image (bare or resource-wrapped) when it has the image of ClassName. Providers are
// asked newest first; the built-in provider of images compiled into the program comes last.
using TFormImageProvider = std::function<bool(const std::string& ClassName, std::string& Image)>;
int InstallFormImageProvider(TFormImageProvider Provider); // answers an id
void RemoveFormImageProvider(int Id);
bool FindFormImage(const std::string& ClassName, std::string& Image);
// The built-in provider: images compiled into the program, by class name (case ignored).
void RegisterFormImage(const std::string& ClassName, const std::string& Image);
void UnRegisterFormImage(const std::string& ClassName);
// Whether the program has a compiled-in image of ClassName (the other providers are not asked).
bool ProgramFormImageExists(const std::string& ClassName);
// Reads the image of ClassName into Instance; false when no provider has one.
bool ReadComponentResource(TComponent* Instance, const std::string& ClassName);
// Reads the images of Instance's class chain, from below RootAncestor (exclusive) down to the
// instance's class; answers whether any image was found.
bool InitInheritedComponent(TComponent* Instance, TClass RootAncestor);
