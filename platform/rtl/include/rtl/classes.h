// Persistent objects, components, collections, lists and streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "rtl/sysutils.h"
#include "rtl/system.h"
#include "rtl/typinfo.h"

class TFiler; // component streaming (filer.h)
class TWriter;
class TStream;

QX_EXCEPTION(EListError, Exception);
QX_EXCEPTION(EStringListError, Exception);
QX_EXCEPTION(EComponentError, Exception);
QX_EXCEPTION(EStreamError, Exception);
QX_EXCEPTION(EFCreateError, EStreamError);
QX_EXCEPTION(EFOpenError, EStreamError);
QX_EXCEPTION(EFilerError, EStreamError);
QX_EXCEPTION(EReadError, EFilerError);
QX_EXCEPTION(EWriteError, EFilerError);
QX_EXCEPTION(EClassNotFound, EFilerError);
QX_EXCEPTION(EMethodNotFound, EFilerError);
QX_EXCEPTION(EInvalidImage, EFilerError);
QX_EXCEPTION(EOutOfResources, Exception);
QX_EXCEPTION(EBitsError, Exception);

// ---- TList -------------------------------------------------------------------------
using TListSortCompare = int (*)(void* Item1, void* Item2);
enum TListNotification { lnAdded, lnExtracted, lnDeleted };

class TList : public TObject {
  QX_CLASS(TList, TObject)
  TList() = default;
  ~TList() override;
  int Add(void* Item);
  void Insert(int Index, void* Item);
  void Delete(int Index);
  int Remove(void* Item);
  void* Extract(void* Item);
  int IndexOf(void* Item) const;
  void Exchange(int Index1, int Index2);
  void Move(int CurIndex, int NewIndex);
  void Pack(); // removes nil items
  void Sort(TListSortCompare Compare);
  TList* Expand();
  virtual void Clear();
  void* First() const;
  void* Last() const;
  void* Get(int Index) const;
  void Put(int Index, void* Item);
  void* operator[](int Index) const { return Get(Index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void SetCount(int NewCount);
  int Capacity() const { return FCapacity; }
  void SetCapacity(int NewCapacity);
  void Assign(const TList& Source);
  void** List() { return FItems.data(); }
  [[noreturn]] static void Error(const std::string& Msg, int64_t Data);

 protected:
  virtual void Notify(void* Ptr, TListNotification Action) {}
  void Grow();

 private:
  std::vector<void*> FItems;
  int FCapacity = 0;
};

// ---- TPersistent ----------------------------------------------------------------------
class TPersistent : public TObject {
  QX_CLASS(TPersistent, TObject)
  TPersistent() = default;
  // Copies Source into this object; falls back to Source->AssignTo(this).
  virtual void Assign(TPersistent* Source);
  virtual std::string GetNamePath() const;
  // Hook for properties the filer writes beyond the published ones.
  virtual void DefineProperties(TFiler* Filer) {}

 protected:
  // Raises EConvertError "Cannot assign a X to a Y".
  virtual void AssignTo(TPersistent* Dest);
  virtual TPersistent* GetOwner() const { return nullptr; }
  [[noreturn]] void AssignError(TPersistent* Source);
  friend class TCollection;
};

// ---- TComponent -------------------------------------------------------------------------
QX_ENUM(TOperation, opInsert, opRemove);
QX_ENUM(TComponentStateItem, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
        csFixups, csFreeNotification, csInline, csDesignInstance);
QX_SET(TComponentState, TComponentStateItem);
QX_ENUM(TComponentStyleItem, csInheritable, csCheckPropAvail, csSubComponent, csTransient);
QX_SET(TComponentStyle, TComponentStyleItem);
// Text alignment, shared by controls and data fields.
QX_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter);

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
  QX_CLASS(TComponent, TPersistent)
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  // Frees owned components while the object is whole, tells the components
  // that asked for free notification, and leaves the owner.
  void BeforeDestruction() override;
  void DestroyComponents();
  void Destroying();

  TComponent* Owner() const { return FOwner; }
  TComponent* GetComponent(int Index) const;
  TComponent* Components(int Index) const { return GetComponent(Index); }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  TComponent* FindComponent(const std::string& AName) const; // ignores case
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& NewName);
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  // Design position of a non-visual component: Left in the low word, Top in the
  // high word. Streamed as the unpublished properties Left and Top.
  int32_t DesignInfo() const { return FDesignInfo; }
  void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }
  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }

  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  void DefineProperties(TFiler* Filer) override;
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root) {}
  virtual void SetChildOrder(TComponent* Child, int Order) {}
  virtual TComponent* GetChildOwner() { return nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void Loaded();
  virtual void SetParentComponent(TComponent* Value) {}
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual bool HasParent() const { return false; }
  // Writes the component through the writer; a component that is never stored writes nothing.
  virtual void WriteState(TWriter* Writer);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);
  virtual void ValidateContainer(TComponent* AComponent) {}
  std::string GetNamePath() const override;

  void SetDesigning(bool Value, bool SetChildren = true);
  void SetInline(bool Value);
  void SetDesignInstance(bool Value);
  void SetAncestor(bool Value);
  // State changes used by the component reader and writer.
  void IncludeState(TComponentStateItem S) { FComponentState.Include(S); }
  void ExcludeState(TComponentStateItem S) { FComponentState.Exclude(S); }
  virtual void Updating();
  virtual void Updated();
  void IncludeStyle(TComponentStyleItem S) { FComponentStyle.Include(S); }
  // Sends the owner's opInsert notification held back while a class-reference
  // creation ran the constructors (see NewObject).
  void SendDeferredInsert();
  void ExcludeStyle(TComponentStyleItem S) { FComponentStyle.Exclude(S); }

 protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateInsert(TComponent* AComponent) {}
  void ChangeName(const std::string& NewName) { FName = NewName; }
  TPersistent* GetOwner() const override { return FOwner; }
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::string FName;
  int FTag = 0;
  int32_t FDesignInfo = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  bool FDestroyingDone = false;
  bool FInsertPending = false;
};

// ---- TCollection ------------------------------------------------------------------------
class TCollectionItem;
using TCollectionItemClass = TClass;
enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

class TCollectionItem : public TPersistent {
  QX_CLASS(TCollectionItem, TPersistent)
  explicit TCollectionItem(TCollection* Collection);
  ~TCollectionItem() override;
  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* Value);
  int ID() const { return FID; }
  int Index() const;
  virtual void SetIndex(int Value);
  virtual std::string DisplayName() const;
  virtual void SetDisplayName(const std::string& Value);
  std::string GetNamePath() const override;

 protected:
  void Changed(bool AllItems);
  TPersistent* GetOwner() const override;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
  QX_CLASS(TCollection, TPersistent)
  explicit TCollection(TCollectionItemClass ItemClass);
  ~TCollection() override;
  TCollectionItem* Add();
  TCollectionItem* Insert(int Index);
  void Delete(int Index);
  void Clear();
  void Assign(TPersistent* Source) override;
  virtual void BeginUpdate();
  virtual void EndUpdate();
  TCollectionItem* FindItemID(int ID) const;
  TCollectionItem* GetItem(int Index) const;
  TCollectionItem* Items(int Index) const { return GetItem(Index); }
  void SetItem(int Index, TCollectionItem* Value);
  int Count() const { return static_cast<int>(FItems.size()); }
  TCollectionItemClass ItemClass() const { return FItemClass; }
  int UpdateCount() const { return FUpdateCount; }
  std::string GetNamePath() const override;
  std::string PropName() const;
  void SetPropName(const std::string& Value) { FPropName = Value; }
  TPersistent* Owner() const { return GetOwner(); }

 protected:
  void Changed();
  virtual void Update(TCollectionItem* Item) {}
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action) {}
  virtual std::string GetItemAttr(int Index, int ItemIndex) const { return ""; }

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FUpdateCount = 0;
  int FNextID = 0;
  std::string FPropName;
};

class TOwnedCollection : public TCollection {
  QX_CLASS(TOwnedCollection, TCollection)
  TOwnedCollection(TPersistent* AOwner, TCollectionItemClass ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

 protected:
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

// ---- TStrings / TStringList ---------------------------------------------------------------
class TStrings : public TPersistent {
  QX_CLASS(TStrings, TPersistent)
  TStrings() = default;

  virtual std::string Get(int Index) const = 0;
  virtual int GetCount() const = 0;
  virtual TObject* GetObject(int Index) const { return nullptr; }
  virtual void Put(int Index, const std::string& S);
  virtual void PutObject(int Index, TObject* AObject) {}
  virtual void Insert(int Index, const std::string& S) = 0;
  virtual void Delete(int Index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& S);
  virtual int AddObject(const std::string& S, TObject* AObject);
  void Append(const std::string& S) { Add(S); }
  void InsertObject(int Index, const std::string& S, TObject* AObject);
  virtual void AddStrings(TStrings* Strings);
  void Assign(TPersistent* Source) override;
  virtual void Exchange(int Index1, int Index2);
  virtual void Move(int CurIndex, int NewIndex);
  virtual int IndexOf(const std::string& S) const; // ignores case (AnsiCompareText)
  int IndexOfName(const std::string& Name) const;
  int IndexOfObject(TObject* AObject) const;
  bool Equals(TStrings* Strings) const;
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  int Count() const { return GetCount(); }
  std::string operator[](int Index) const { return Get(Index); }
  std::string Strings(int Index) const { return Get(Index); }
  TObject* Objects(int Index) const { return GetObject(Index); }
  std::string Names(int Index) const;
  std::string Values(const std::string& Name) const;
  void SetValue(const std::string& Name, const std::string& Value);
  std::string ValueFromIndex(int Index) const;

  virtual std::string Text() const;
  virtual void SetText(const std::string& Value);
  std::string CommaText() const;
  void SetCommaText(const std::string& Value);
  std::string DelimitedText() const;
  void SetDelimitedText(const std::string& Value);
  char Delimiter = ',';
  char QuoteChar = '"';
  char NameValueSeparator = '=';
  std::string LineBreak = "\r\n";

  virtual void LoadFromFile(const std::string& FileName);
  virtual void SaveToFile(const std::string& FileName) const;
  virtual void LoadFromStream(TStream* Stream);
  virtual void SaveToStream(TStream* Stream) const;

 protected:
  virtual void SetUpdateState(bool Updating) {}
  virtual int CompareStrings(const std::string& S1, const std::string& S2) const { return AnsiCompareText(S1, S2); }
  [[noreturn]] void Error(const std::string& Msg, int Data) const;

 private:
  int FUpdateCount = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };
class TStringList;
using TStringListSortCompare = int (*)(TStringList* List, int Index1, int Index2);

class TStringList : public TStrings {
  QX_CLASS(TStringList, TStrings)
  TStringList() = default;
  ~TStringList() override;

  std::string Get(int Index) const override;
  int GetCount() const override { return static_cast<int>(FList.size()); }
  TObject* GetObject(int Index) const override;
  void Put(int Index, const std::string& S) override;
  void PutObject(int Index, TObject* AObject) override;
  int Add(const std::string& S) override;
  int AddObject(const std::string& S, TObject* AObject) override;
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  void Exchange(int Index1, int Index2) override;
  int IndexOf(const std::string& S) const override;
  virtual bool Find(const std::string& S, int& Index) const;
  virtual void Sort();
  virtual void CustomSort(TStringListSortCompare Compare);

  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TDuplicates Duplicates = dupIgnore;
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value);
  // Frees the objects of the lines when they are deleted or the list is freed.
  bool OwnsObjects = false;
  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  virtual void Changed();
  virtual void Changing();
  void SetUpdateState(bool Updating) override;
  int CompareStrings(const std::string& S1, const std::string& S2) const override;
  void InsertItem(int Index, const std::string& S, TObject* AObject);

 private:
  struct Item {
    std::string S;
    TObject* O = nullptr;
  };
  void QuickSort(int L, int R, TStringListSortCompare Compare);
  void ExchangeItems(int I, int J);
  std::vector<Item> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
};

// ---- Streams ---------------------------------------------------------------------------
enum : uint16_t { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };
enum TSeekOrigin { soBeginning, soCurrent, soEnd };
enum : uint16_t {
  fmCreate = 0xFFFF,
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040
};

class TStream : public TObject {
  QX_CLASS(TStream, TObject)
  TStream() = default;
  // Transfer up to Count bytes; answer how many moved.
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, int Origin) = 0;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) { return Seek(Offset, static_cast<int>(Origin)); }
  // Raise EReadError / EWriteError when fewer than Count bytes move.
  void ReadBuffer(void* Buffer, int32_t Count);
  void WriteBuffer(const void* Buffer, int32_t Count);
  // Copies Count bytes from Source (all of it from its start when Count is 0).
  int64_t CopyFrom(TStream* Source, int64_t Count);
  int64_t Position() { return Seek(0, soFromCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soFromBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize) {}
};

// A stream over an open file descriptor (not closed by the stream).
class THandleStream : public TStream {
  QX_CLASS(THandleStream, TStream)
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;
  void SetSize(int64_t NewSize) override; // truncates or extends the file
  int Handle() const { return FHandle; }

 protected:
  int FHandle = -1;
};

class TFileStream : public THandleStream {
  QX_CLASS(TFileStream, THandleStream)
  // Raises EFCreateError "Cannot create file %s" / EFOpenError "Cannot open file %s".
  TFileStream(const std::string& FileName, uint16_t Mode);
  ~TFileStream() override;
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

class TCustomMemoryStream : public TStream {
  QX_CLASS(TCustomMemoryStream, TStream)
  TCustomMemoryStream() = default;
  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;
  void SaveToStream(TStream* Stream);
  void SaveToFile(const std::string& FileName);
  void* Memory() const { return FMemory; }

 protected:
  void SetPointer(void* Ptr, int64_t Size) {
    FMemory = Ptr;
    FSize = Size;
  }
  void* FMemory = nullptr;
  int64_t FSize = 0;
  int64_t FPosition = 0;
};

class TMemoryStream : public TCustomMemoryStream {
  QX_CLASS(TMemoryStream, TCustomMemoryStream)
  TMemoryStream() = default;
  ~TMemoryStream() override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  void SetSize(int64_t NewSize) override;
  void Clear();
  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const std::string& FileName);
  int64_t Capacity() const { return FCapacity; }
  void SetCapacity(int64_t NewCapacity);

 private:
  int64_t FCapacity = 0;
};

// Replaces a file with what Write puts into a stream, through the file seam's
// safe save (qx::fileio::ReplaceFile): the old content stays unless the new
// one is complete on disk; raises EFCreateError / EWriteError.
void SaveFileSafely(const std::string& FileName, const std::function<void(TStream*)>& Write);

class TStringStream : public TStream {
  QX_CLASS(TStringStream, TStream)
  explicit TStringStream(const std::string& AString = "") : FDataString(AString) {}
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, int Origin) override;
  void SetSize(int64_t NewSize) override;
  std::string ReadString(int32_t Count);
  void WriteString(const std::string& AString);
  const std::string& DataString() const { return FDataString; }

 private:
  std::string FDataString;
  int64_t FPosition = 0;
};
