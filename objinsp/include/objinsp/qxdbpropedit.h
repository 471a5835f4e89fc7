// The family's editors of data properties: drop-down lists of server drivers,
// databases, tables, indexes, stored procedures and fields, asked of the data
// layer. Each offers nothing when the edited components disagree (types,
// databases, tables) or lack a driver.
#pragma once

#include <string>
#include <vector>

#include "design/propedit.h" // platform/design

namespace qxinsp {

class TQXDBStringProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  virtual void GetValueList(std::vector<std::string>& List) const = 0;
};

class TQXDataSetStringProperty : public TQXDBStringProperty {
 public:
  using TQXDBStringProperty::TQXDBStringProperty;
  // True when every edited component inherits from ClassName and all have
  // the same DataSetType (ignoring case).
  bool SameDataSetType(const std::string& ClassName) const;

 protected:
  mutable std::string FDataSetType;
};

class TQXDataSetTypeProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXDatabaseNameProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXTableNameProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXIndexNameProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

// The index names of the table that owns the edited auto number or duplicate check.
class TQXAutonumIndexNameProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXRepeatCheckIndexNameProperty : public TQXDataSetStringProperty {
 public:
  using TQXDataSetStringProperty::TQXDataSetStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXStoredProcNameProperty : public TQXDBStringProperty {
 public:
  using TQXDBStringProperty::TQXDBStringProperty;
  void GetValueList(std::vector<std::string>& List) const override;
};

class TQXFieldNameProperty : public TQXDBStringProperty {
 public:
  using TQXDBStringProperty::TQXDBStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValueList(std::vector<std::string>& List) const override;
};

} // namespace qxinsp
