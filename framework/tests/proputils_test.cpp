// Property editor queries over the editors of a real control's properties.
#include <gtest/gtest.h>

#include <map>

#include "ui/forms.h"
#include "qxfw/qxproputils.h"
#include "ui/extctrls.h"
#include "qxfw/qxlistbox.h"

using namespace qxfw;

namespace {

TPropertyEditorPtr Take(const std::vector<TPersistent*>& objects, const TPropertyEditor* parent,
                        const std::string& name) {
  TPropertyEditorPtr found;
  GetComponentProperties(
      objects, tkProperties,
      [&](TPropertyEditorPtr e) {
        if (e->GetName() == name) found = std::move(e);
      },
      parent);
  return found;
}

TPropertyEditorPtr Sub(const TPropertyEditor& parent, const std::string& name) {
  TPropertyEditorPtr found;
  parent.GetProperties([&](TPropertyEditorPtr e) {
    if (e->GetName() == name) found = std::move(e);
  });
  return found;
}

} // namespace

TEST(PropertyEditors, PropInfoNameAndPath) {
  InitApplication();
  TForm* form = new TForm(nullptr, 0);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetName("Panel1");

  TPropertyEditorPtr font = Take({panel}, nullptr, "Font");
  ASSERT_TRUE(font);
  TPropertyEditorPtr fontName = Sub(*font, "Name");
  TPropertyEditorPtr fontStyle = Sub(*font, "Style");
  ASSERT_TRUE(fontName && fontStyle);
  TPropertyEditorPtr bold = Sub(*fontStyle, "fsBold");
  ASSERT_TRUE(bold);

  EXPECT_EQ(GetEditorPropInfo(font.get()), GetPropInfo(panel, "Font"));
  EXPECT_EQ(GetEditorPropInfo(fontName.get()), GetPropInfo(panel->Font(), "Name"));
  EXPECT_EQ(GetEditorPropName(fontName.get()), "Name");
  EXPECT_EQ(GetEditorPropInfo(nullptr), nullptr);
  EXPECT_EQ(GetEditorPropName(nullptr), "");

  struct Case {
    const TPropertyEditor* node;
    bool withClass;
    const char* path;
  };
  const Case cases[] = {
      {fontName.get(), false, ".Font.Name"},
      {fontName.get(), true, "TPanel::ExtCtrls.Font.Name"},
      {font.get(), false, ".Font"},
      {font.get(), true, "TPanel::ExtCtrls.Font"},
      // A set element is named by its element.
      {bold.get(), false, ".Font.Style.fsBold"},
      {nullptr, true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPropertyPath(c.node, c.withClass), c.path);

  // The class is that of the edited component, not of the object holding the sub-property.
  auto* list = new TQXListBox(form);
  list->SetParent(form);
  TPropertyEditorPtr listFont = Take({list}, nullptr, "Font");
  ASSERT_TRUE(listFont);
  TPropertyEditorPtr size = Sub(*listFont, "Size");
  ASSERT_TRUE(size);
  EXPECT_EQ(GetPropertyPath(size.get(), true), "TQXListBox::QXListBox.Font.Size");
  // And the editor really edits the list box's font.
  size->SetValue("14");
  EXPECT_EQ(list->Font()->GetSize(), 14);
  form->Free();
}
