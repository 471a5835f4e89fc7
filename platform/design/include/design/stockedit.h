// The class library's stock property editors for the types of the control
// layer: component name, font name, colour, cursor, character set, input
// method, font, modal result, short cut, tab order, caption, dates and times,
// and the media file name. CreatePropertyEditor makes them as the default of
// their type; a registration still beats them.
#pragma once

#include "design/propedit.h"

// The Name of one component at a time; the component checks the name.
class TComponentNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
};

// A face name offered from the screen's fonts, sorted.
class TFontNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// A colour by name ("clRed") or as "$00BBGGRR"; the names offered are every
// colour name the control layer knows; Edit opens the colour dialog.
class TColorProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
  void Edit() override;
};

// A cursor by name ("crHourGlass") or number.
class TCursorProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// A character set by name ("ANSI_CHARSET") or number.
class TFontCharsetProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// An input method name offered from the screen's installed input methods.
class TImeNameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// A font: its sub-properties, and Edit opens the font dialog on the first
// component's font and assigns the choice to every component's font.
class TFontProperty : public TClassProperty {
 public:
  using TClassProperty::TClassProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// A modal result by name ("mrOk") or number.
class TModalResultProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// A short cut by its text ("Ctrl+S"); "(None)" and "" clear it.
class TShortCutProperty : public TOrdinalProperty {
 public:
  using TOrdinalProperty::TOrdinalProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
  void GetValues(const std::function<void(const std::string&)>& Proc) const override;
};

// The tab position of one control at a time.
class TTabOrderProperty : public TIntegerProperty {
 public:
  using TIntegerProperty::TIntegerProperty;
  TPropertyAttributes GetAttributes() const override;
};

// A caption, applied while it is typed.
class TCaptionProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
};

// A date, a date and time, a time, in the short formats; "" is 0.
class TDateProperty : public TFloatProperty {
 public:
  using TFloatProperty::TFloatProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TDateTimeProperty : public TFloatProperty {
 public:
  using TFloatProperty::TFloatProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

class TTimeProperty : public TFloatProperty {
 public:
  using TFloatProperty::TFloatProperty;
  TPropertyAttributes GetAttributes() const override;
  std::string GetValue() const override;
  void SetValue(const std::string& Value) override;
};

// A media file name: typed, or chosen in an open dialog for media files.
class TMPFilenameProperty : public TStringProperty {
 public:
  using TStringProperty::TStringProperty;
  TPropertyAttributes GetAttributes() const override;
  void Edit() override;
};

// The stock editor for a property of a component of ComponentClass (by its
// type's name; ModalResult, ImeName and a component's Name by the property's
// name too), null when none serves it.
TPropertyEditorPtr CreateStockPropertyEditor(PPropInfo PropInfo, int PropCount, const TPropertyEditor* Parent,
                                             TClass ComponentClass);
