// The component clipboard (unit VClipbrd): copied components of a designed
// form as component images, each with a stream of extra data, and the origin
// of the copied group; carried on the system clipboard by TTmpClipComponent in
// the component format ("application/x-qx-Component").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/clipbrd.h" // platform/ui
#include "rtl/classes.h"
#include "rtl/filer.h"

namespace qxkit {

class TQXStream : public TMemoryStream {
  QX_CLASS(TQXStream, TMemoryStream)
  TQXStream() = default;
  TComponent* Root = nullptr;
};

// The carrier on the system clipboard. Tag holds the origin, X in the high
// 16 bits and Y in the low 16 bits.
class TTmpClipComponent : public TComponent {
  QX_CLASS(TTmpClipComponent, TComponent)
  explicit TTmpClipComponent(TComponent* AOwner);
  ~TTmpClipComponent() override;
  void DefineProperties(TFiler* Filer) override;
  std::vector<TMemoryStream*> Data;
  std::vector<TMemoryStream*> AddData;

 private:
  void ReadData(TReader* Reader);
  void WriteData(TWriter* Writer);
  void ReadAddData(TReader* Reader);
  void WriteAddData(TWriter* Writer);
};

class TQXclipBoard : public TObject {
  QX_CLASS(TQXclipBoard, TObject)
  // Over the given clipboard object (the system one when nil).
  explicit TQXclipBoard(TClipboard* Clipboard = nullptr);
  ~TQXclipBoard() override;

  void StartContent(TComponent* Component, TStream* Extra);
  void AddItem(TComponent* Component, TStream* Extra);
  void Commit();
  void Load();
  int Count() const { return int(Items.size()); }
  std::string ClassNameAt(int Index = -1);
  // Reads the item at the read position into Owner and Parent; the item's extra
  // data goes to Extra. Nil when there are no items.
  TComponent* ReadNext(TComponent* Owner, TComponent* Parent, TStream* Extra);
  void Skip() { ++ReadPosition; }
  TComponent* ReadItem(TStream* Item, TComponent* Owner, TComponent* Parent);
  void Clear();

  std::vector<TQXStream*> Items;
  TComponent* NameOwner = nullptr;
  int ReadPosition = 0;
  int32_t OriginX = 0, OriginY = 0;
  std::vector<TMemoryStream*> Extras;
  // Decides which classes an item may create (nil: any class); a refused
  // class fails the item with the reader's class-not-found text.
  std::function<bool(TClass)> ClassFilter;

 private:
  void WriteToSystemClipboard();
  void ReadFromSystemClipboard();
  TClipboard* FClipboard;
};

// The process's component clipboard.
TQXclipBoard* ComponentClipboard();

// The class name of an item image ("TPF0", then the class name); raises
// EReadError with an empty message on another signature.
std::string ItemClassName(TStream* Item);

} // namespace qxkit
