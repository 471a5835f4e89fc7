// The data grid's column collection (unit QXGrid): TDbGridColumns of TQxColumn items,
// each with a TColumnTitle. An item holds what the grid needs to map, size and draw
// one column; each value is either set on the item (its bit in the assigned values)
// or follows a default from the field, the grid or the column. The column components
// (TQXField) create and drive the items; none of these classes is streamed.
#pragma once

#include <memory>
#include <string>

#include "db/fields.h"
#include "ui/graphics.h"
#include "ui/menus.h"

class TQXDataset;

namespace qxgrids {

class TQxCustomDbGrid;
class TQXField;
class TQxColumn;

// Bits of a column's assigned values.
enum : uint16_t {
  cvColor = 1 << 0,
  cvWidth = 1 << 1,
  cvFont = 1 << 2,
  cvAlignment = 1 << 3,
  cvReadOnly = 1 << 4,
  cvTitleColor = 1 << 5,
  cvTitleCaption = 1 << 6,
  cvTitleAlignment = 1 << 7,
  cvTitleFont = 1 << 8,
  cvImeMode = 1 << 9,
  cvImeName = 1 << 10
};

class TColumnTitle : public TPersistent {
  QX_CLASS(TColumnTitle, TPersistent)
  explicit TColumnTitle(TQxColumn* Column);
  ~TColumnTitle() override;
  TQxColumn* Column() const { return FColumn; }
  std::string Caption() const;
  virtual void SetCaption(const std::string& Value);
  TColor Color() const;
  void SetColor(TColor Value);
  TAlignment Alignment() const;
  void SetAlignment(TAlignment Value);
  TFont* Font();
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* DefaultFont() const;
  void RefreshDefaultFont();
  virtual void RestoreDefaults();
  void Assign(TPersistent* Source) override;

 protected:
  friend class TQxColumn;
  void FontChanged(TObject* Sender);
  TQxColumn* FColumn;
  std::string FCaption;
  std::unique_ptr<TFont> FFont;
  TColor FColor = clBtnFace;
  TAlignment FAlignment = taLeftJustify;
};

class TQxColumn : public TCollectionItem {
  QX_CLASS(TQxColumn, TCollectionItem)
  explicit TQxColumn(TCollection* Collection);
  ~TQxColumn() override;

  TQxCustomDbGrid* GetGrid() const;
  TQXDataset* ColumnDataSet() const { return FColumnDataSet; }
  void SetColumnDataSet(TQXDataset* Value) { FColumnDataSet = Value; }
  TQXField* Component() const { return FComponent; }
  void SetComponent(TQXField* Value) { FComponent = Value; }
  const std::string& Picture() const { return FPicture; }
  void SetPicture(const std::string& Value) { FPicture = Value; }
  // The field, looked up again in the component's open data set (so it follows a re-open).
  TField* Field();
  TField* StoredField() const { return FField; }
  virtual void SetField(TField* Value);
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  TColor Color() const;
  void SetColor(TColor Value);
  TColor TotalColor() const { return FTotalColor; }
  void SetTotalColor(TColor Value) { FTotalColor = Value; }
  TFont* Font();
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* DefaultFont() const;
  void RefreshDefaultFont();
  TAlignment Alignment() const;
  virtual void SetAlignment(TAlignment Value);
  bool ReadOnly() const;
  virtual void SetReadOnly(bool Value);
  int Width() const;
  virtual void SetWidth(int Value);
  int DefaultWidth() const;
  uint8_t ImeMode() const;
  virtual void SetImeMode(uint8_t Value);
  std::string ImeName() const;
  virtual void SetImeName(const std::string& Value);
  TStrings* PickList();
  void SetPickList(TStrings* Value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);
  int DropDownRows() const { return FDropDownRows; }
  void SetDropDownRows(int Value) { FDropDownRows = Value; }
  uint8_t ButtonStyle() const { return FButtonStyle; }
  void SetButtonStyle(uint8_t Value);
  TColumnTitle* Title() const { return FTitle.get(); }
  void SetTitle(TColumnTitle* Value) { FTitle->Assign(Value); }
  uint16_t AssignedValues() const { return FAssigned; }
  bool IsAssigned(uint16_t Bit) const { return (FAssigned & Bit) != 0; }
  virtual void RestoreDefaults();
  void Assign(TPersistent* Source) override;
  std::string DisplayName() const override;
  // Changed (false) for a change of this column only, (true) for the whole collection.
  void ColumnChanged(bool AllItems) { Changed(AllItems); }

 protected:
  friend class TColumnTitle;
  virtual TColumnTitle* CreateTitle();
  void FontChanged(TObject* Sender);
  void CreateTitleNow() { FTitle.reset(CreateTitle()); }
  TQXDataset* FColumnDataSet = nullptr;
  TQXField* FComponent = nullptr;
  std::string FPicture;
  TField* FField = nullptr;
  std::string FFieldName;
  TColor FColor = clWindow;
  TColor FTotalColor = clWhite;
  int FWidth = 0;
  std::unique_ptr<TColumnTitle> FTitle;
  std::unique_ptr<TFont> FFont;
  uint8_t FImeMode = 3;
  std::string FImeName;
  std::unique_ptr<TStrings> FPickList;
  TPopupMenu* FPopupMenu = nullptr;
  int FDropDownRows = 7;
  uint8_t FButtonStyle = 0;
  TAlignment FAlignment = taLeftJustify;
  bool FReadOnly = false;
  uint16_t FAssigned = 0;
};

class TDbGridColumns : public TCollection {
  QX_CLASS(TDbGridColumns, TCollection)
  TDbGridColumns(TQxCustomDbGrid* Grid, TCollectionItemClass ItemClass);
  TQxColumn* Add() { return static_cast<TQxColumn*>(TCollection::Add()); }
  // Nil for an index outside the collection.
  TQxColumn* Items(int Index) const;
  TQxCustomDbGrid* Grid() const { return FGrid; }
  // Always 1 (customised); 0 empties the collection.
  int State() const { return 1; }
  void SetState(int Value);

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* Item) override;

 private:
  TQxCustomDbGrid* FGrid;
};

// Variants whose title caption, alignment, read-only flag and width write through to the field.
class TPassthroughColumnTitle : public TColumnTitle {
  QX_CLASS(TPassthroughColumnTitle, TColumnTitle)
  using TColumnTitle::TColumnTitle;
  void SetCaption(const std::string& Value) override;
};

class TPassthroughColumn : public TQxColumn {
  QX_CLASS(TPassthroughColumn, TQxColumn)
  explicit TPassthroughColumn(TCollection* Collection);
  void SetAlignment(TAlignment Value) override;
  void SetReadOnly(bool Value) override;
  void SetField(TField* Value) override;
  void SetWidth(int Value) override;
  void SetIndex(int Value) override;

 protected:
  TColumnTitle* CreateTitle() override;
};

} // namespace qxgrids
