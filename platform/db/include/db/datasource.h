// Data sources and data links: how controls and detail data sets follow a data set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/dataset.h"

QX_EVENT(TDataChangeEvent, void(TObject* Sender, TField* Field));

class TDataSource : public TComponent {
  QX_CLASS(TDataSource, TComponent)
  explicit TDataSource(TComponent* AOwner);
  ~TDataSource() override;
  void BeforeDestruction() override;
  // Starts editing when AutoEdit is on and the data set is browsing; answers nothing.
  void Edit();
  bool IsLinkedTo(TDataSet* DataSet) const;

  bool AutoEdit() const { return FAutoEdit; }
  void SetAutoEdit(bool Value) { FAutoEdit = Value; }
  TDataSet* DataSet() const { return FDataSet; }
  void SetDataSet(TDataSet* Value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  TDataSetState State() const { return FState; }

  TNotifyEvent OnStateChange;
  TDataChangeEvent OnDataChange;
  TNotifyEvent OnUpdateData;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  friend class TDataSet;
  friend class TDataLink;
  void AddDataLink(TDataLink* DataLink);
  void RemoveDataLink(TDataLink* DataLink);
  void DataEvent(TDataEvent Event, intptr_t Info);
  void NotifyDataLinks(TDataEvent Event, intptr_t Info) {
    if (!FDataLinks.empty()) NotifyAllLinks(Event, Info);
  }
  void NotifyAllLinks(TDataEvent Event, intptr_t Info);
  void NotifyLinkTypes(TDataEvent Event, intptr_t Info, bool LinkType);
  void SetState(TDataSetState Value);
  void UpdateState();

  TDataSet* FDataSet = nullptr;
  std::vector<TDataLink*> FDataLinks;
  bool FEnabled = true;
  bool FAutoEdit = true;
  TDataSetState FState = dsInactive;
};

// A link from a client (control, detail data set) to a data source. Descendants
// override the notifications; the link keeps its window of BufferCount records.
class TDataLink : public TPersistent {
  QX_CLASS(TDataLink, TPersistent)
  TDataLink();
  ~TDataLink() override;
  // Starts editing through the data source when allowed; answers whether the link is editing.
  bool Edit();
  // Sends deUpdateRecord so the client writes its value into the field.
  void UpdateRecord();

  bool Active() const { return FActive; }
  int ActiveRecord() const;
  void SetActiveRecord(int Value);
  int BufferCount() const { return FBufferCount; }
  void SetBufferCount(int Value);
  TDataSet* DataSet() const;
  TDataSource* DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource* Value);
  bool DataSourceFixed() const { return FDataSourceFixed; }
  void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
  bool Editing() const { return FEditing; }
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  int RecordCount() const;
  // Set by controls; links that are no control (detail data sets) hear of changes first.
  bool VisualControl = false;

 protected:
  virtual void ActiveChanged() {}
  virtual void CheckBrowseMode() {}
  virtual void DataSetChanged() { RecordChanged(nullptr); }
  virtual void DataSetScrolled(int Distance) { DataSetChanged(); }
  virtual void FocusControl(TField** Field) {}
  virtual void EditingChanged() {}
  virtual void LayoutChanged() { DataSetChanged(); }
  virtual void RecordChanged(TField* Field) {}
  virtual void UpdateData() {}
  virtual void DataEvent(TDataEvent Event, intptr_t Info);

 private:
  friend class TDataSource;
  friend class TDataSet;
  void SetActive(bool Value);
  void SetEditing(bool Value);
  void UpdateRange();
  void CheckActiveAndEditing();

  TDataSource* FDataSource = nullptr;
  int FFirstRecord = 0;
  int FBufferCount = 1;
  bool FActive = false;
  bool FEditing = false;
  bool FReadOnly = false;
  bool FUpdating = false;
  bool FDataSourceFixed = false;
};

// The link of a control bound to one field.
class TFieldDataLink : public TDataLink {
  QX_CLASS(TFieldDataLink, TDataLink)
  TFieldDataLink() = default;
  bool Edit();
  void Modified();
  void Reset();
  bool CanModify() const;

  TField* Field() const { return FField; }
  const std::string& FieldName() const { return FFieldName; }
  void SetFieldName(const std::string& Value);
  // The control; a control-layer descendant focuses it from FocusControl.
  TObject* Control = nullptr;

  TNotifyEvent OnDataChange;
  TNotifyEvent OnEditingChange;
  TNotifyEvent OnUpdateData;
  TNotifyEvent OnActiveChange;

 protected:
  void ActiveChanged() override;
  void EditingChanged() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;
  void UpdateData() override;

 private:
  void SetField(TField* Value);
  void UpdateField();
  TField* FField = nullptr;
  std::string FFieldName;
  bool FModified = false;
};

// The link a detail data set keeps to its master: MasterFields of the master's
// data set, and a callback when the master scrolls or changes.
class TMasterDataLink : public TDataLink {
  QX_CLASS(TMasterDataLink, TDataLink)
  explicit TMasterDataLink(TDataSet* DetailDataSet);
  const std::vector<TField*>& Fields() const { return FFields; }
  const std::string& FieldNames() const { return FFieldNames; }
  void SetFieldNames(const std::string& Value);
  TNotifyEvent OnMasterChange;
  TNotifyEvent OnMasterDisable;

 protected:
  void ActiveChanged() override;
  void CheckBrowseMode() override;
  void LayoutChanged() override;
  void RecordChanged(TField* Field) override;

 private:
  TDataSet* FDetail;
  std::vector<TField*> FFields;
  std::string FFieldNames;
};
