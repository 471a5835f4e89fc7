// Design-time containers: the 28 x 28 stand-ins of non-visual components on
// a designed form with their caption labels, the list that remembers their
// positions between designs, and the design surface of a data module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ui/controls.h" // platform/ui
#include "ui/panel.h"    // platform/ui
#include "qxfw/rtarray.h"
#include "qxfw/rtintf.h"

class TBitmap;

namespace qxfw {

class TContainerLabel;

class TRTContainer : public TCustomControl {
  QX_CLASS(TRTContainer, TCustomControl)
  explicit TRTContainer(TComponent* AOwner);
  ~TRTContainer() override;
  virtual void SetComponent(TComponent* C) = 0;
  TComponent* Component() const { return FComponent; }
  TContainerLabel* CaptionLabel() const { return FCaptionLabel; }
  bool ShowCaption() const { return FShowCaption; }
  // Moving the container writes the component's design position.
  bool TrackDesignPos = false;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  TComponent* FComponent = nullptr;
  TContainerLabel* FCaptionLabel = nullptr;
  bool FShowCaption = false;
  friend void SetContainerCaption(TRTContainer*, bool);
};

class TRTCompContainer : public TRTContainer {
  QX_CLASS(TRTCompContainer, TRTContainer)
  explicit TRTCompContainer(TComponent* AOwner);
  ~TRTCompContainer() override;
  void SetComponent(TComponent* C) override;
  TBitmap* Glyph() const { return FGlyph.get(); }
  bool HasParent() const override { return true; }

 protected:
  void Paint() override;

 private:
  std::unique_ptr<TBitmap> FGlyph;
};

// The name under a container; a click on it is a click on the container.
class TContainerLabel : public TCustomControl {
  QX_CLASS(TContainerLabel, TCustomControl)
  explicit TContainerLabel(TComponent* AOwner);
  ~TContainerLabel() override;
  TRTContainer* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TRTContainer* C);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool V);
  void AdjustBounds();
  void WndProc(TMessage& M) override;

 protected:
  void Paint() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TRTContainer* FFocusControl = nullptr;
  bool FAutoSize = true;
};

TRTCompContainer* CreateCompContainer(TCustomForm* Form, TComponent* Root, TPoint Position, bool ShowCaption);
void SetContainerCaption(TRTContainer* Container, bool Show);

// Root name -> (component name -> position, X in the high 16 bits).
class TRTContainerList : public TRTStringList {
  QX_CLASS(TRTContainerList, TRTStringList)
  TRTContainerList() = default;
  ~TRTContainerList() override;
  void AddItem(const std::string& Key, const std::string& Name, int16_t X, int16_t Y);
  bool FindItem(const std::string& Key, const std::string& Name, int16_t& X, int16_t& Y) const;
  void Clear() override;
  // The filer property "Containers", written only when the list has lines.
  void DefineProperties(TFiler* Filer) override;
  void ReadContainers(TReader* Reader);
  void WriteContainers(TWriter* Writer);

 private:
  TRTStringList* SubList(int Index) const { return static_cast<TRTStringList*>(GetObject(Index)); }
};

class TRTDMPanel : public TCustomPanel {
  QX_CLASS(TRTDMPanel, TCustomPanel)
  explicit TRTDMPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
  // Mouse messages go to the surface.
  void WndProc(TMessage& M) override;
};

// The design surface of a data module or another non-form root: a form with a
// white panel on which the root's containers lie.
class TRTDataModuleForm : public TRTIDataModuleForm {
  QX_CLASS(TRTDataModuleForm, TRTIDataModuleForm)
  explicit TRTDataModuleForm(TComponent* AOwner);
  ~TRTDataModuleForm() override;
  void SetDesignedRoot(TComponent* Root) override;
  TRTDMPanel* Panel() const { return FPanel; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DoClose(TCloseAction& Action) override;

 private:
  TRTDMPanel* FPanel = nullptr;
  bool FConstructing = true;
};

} // namespace qxfw
