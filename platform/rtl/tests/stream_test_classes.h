// Small component classes for the streaming tests: a form with controls that have parents,
// non-visual components, a collection, string lists, sets, events and defined properties.
#pragma once

#include <string>
#include <vector>

#include "rtl/classes.h"
#include "rtl/filer.h"

QX_ENUM(TTestAlign, taNone, taTop, taBottom, taClient);
QX_ENUM(TTestStyle, tsBold, tsItalic, tsUnderline);
QX_SET(TTestStyles, TTestStyle);

// Every Loaded call, in order, as "Name".
std::vector<std::string>& LoadedLog();

class TTestColumn : public TCollectionItem {
  QX_CLASS(TTestColumn, TCollectionItem)
  explicit TTestColumn(TCollection* C) : TCollectionItem(C) {}
  std::string FCaption;
  int FWidth = 64;
  TComponent* FField = nullptr;
};

class TTestControl : public TComponent {
  QX_CLASS(TTestControl, TComponent)
  explicit TTestControl(TComponent* AOwner);
  ~TTestControl() override;

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 75;
  std::string FCaption;
  TTestAlign FAlign = taNone;
  TTestStyles FStyle;
  bool FVisible = true;
  double FRatio = 0;
  int64_t FBig = 0;
  Variant FValue;
  TStringList* FLines;
  TCollection* FColumns;
  TTestControl* FBuddy = nullptr;
  TNotifyEvent FOnClick;
  int FSecret = 0;   // written through DefineProperty
  std::string FData; // written through DefineBinaryProperty
  int FColor = 0;    // an integer with identifier names
  std::string FHint; // stored only when not "auto"
  bool StateSeenLoading = false;

  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& V) { FHint = V; }
  bool IsHintStored() const { return FHint != "auto"; }
  void SetBuddy(TTestControl* V) { FBuddy = V; }
  void SetWidth(int V);

  TTestControl* ParentControl() const { return FParentControl; }
  void SetParentControl(TTestControl* P);
  const std::vector<TTestControl*>& Controls() const { return FControls; }

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParentControl; }
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Loaded() override;
  void DefineProperties(TFiler* Filer) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TTestControl* FParentControl = nullptr;
  std::vector<TTestControl*> FControls;
};

// A form: a control that also writes its non-visual components and publishes handlers.
class TTestForm : public TTestControl {
  QX_CLASS(TTestForm, TTestControl)
  explicit TTestForm(TComponent* AOwner) : TTestControl(AOwner) {}
  bool HasParent() const override { return false; }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  void FormClick(TObject* Sender) { ++Clicks; }
  void OtherClick(TObject* Sender) { Clicks += 10; }
  int Clicks = 0;
};

// A descendant form class (inheritance through images).
class TTestChildForm : public TTestForm {
  QX_CLASS(TTestChildForm, TTestForm)
  explicit TTestChildForm(TComponent* AOwner) : TTestForm(AOwner) {}
};

// Built from its class's image when constructed, as forms and frames are.
class TTestFrame : public TTestControl {
  QX_CLASS(TTestFrame, TTestControl)
  explicit TTestFrame(TComponent* AOwner) : TTestControl(AOwner) {}
  void AfterConstruction() override;
};

class TTestTimer : public TComponent {
  QX_CLASS(TTestTimer, TComponent)
  explicit TTestTimer(TComponent* AOwner) : TComponent(AOwner) {}
  int FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  TComponent* FTarget = nullptr;
  void Loaded() override;
};

// A data module: owns non-visual components only.
class TTestModule : public TComponent {
  QX_CLASS(TTestModule, TComponent)
  explicit TTestModule(TComponent* AOwner) : TComponent(AOwner) {}
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
};

// Image of a component as form text (for readable comparisons).
std::string ImageText(TComponent* C, TComponent* Ancestor = nullptr);
std::string ImageOf(TComponent* C, TComponent* Ancestor = nullptr);
// Reads a text image into Root (nil: creates the root); Setup may set the reader's events.
TComponent* ReadText(const std::string& Text, TComponent* Root, const std::function<void(TReader&)>& Setup = {});
PTypeInfo TypeInfo_TTestColor();
