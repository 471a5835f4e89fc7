// The Editor property of a captioned edit in a form and in the designer's editor:
// only pop-up editor kinds are offered, the choice is stored and read back.
#include "grids/qxeditorprop.h"

#include <gtest/gtest.h>

#include "grids/qxedits.h"
#include "grids/qxlist.h"
#include "gridstest.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "rtl/formtext.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

using namespace qxgrids;

namespace {

// One form goes the whole way: text to binary to live components, then the property driven through
// its editor, then back to binary and text. The later steps rest on the earlier ones, so the
// pointers found after reading are asserted before anything uses them.
TEST(EditorProperty, OffersPopupEditorsAndTravelsWithTheForm) {
  gridstest::RequireEngine();
  // Edit1 names List1 before List1 is declared, so the reference can only be resolved once the
  // later object has been read. Button1 is there as a component that must not be offered.
  const char* text = R"(object Form1: TForm
  Width = 300
  Height = 200
  object Edit1: TQXEdit
    Left = 10
    Top = 10
    Width = 200
    Height = 25
    Editor = List1
  end
  object List1: TQXList
    Left = 10
    Top = 50
    Width = 100
    Height = 60
  end
  object Button1: TButton
    Left = 150
    Top = 50
    Width = 60
    Height = 25
  end
end
)";
  auto* form = new TForm(nullptr);
  TStringStream in(qx::rtl::ObjectTextToBinary(text));
  ReadComponentRes(&in, form);
  auto* edit = dynamic_cast<TQXEdit*>(form->FindComponent("Edit1"));
  auto* list = dynamic_cast<TQXList*>(form->FindComponent("List1"));
  ASSERT_TRUE(edit && list);
  EXPECT_EQ(edit->Editor(), list);

  PPropInfo info = GetPropInfo(TQXEdit::StaticClass(), "Editor");
  ASSERT_NE(info, nullptr);
  TPropertyEditorPtr ed = CreatePropertyEditor(info, 1, nullptr, TQXEdit::StaticClass());
  ASSERT_NE(dynamic_cast<TWyxEditorProperty*>(ed.get()), nullptr);
  // The editor was created for one selected component, so entry 0 is the one slot to fill, and it
  // must be filled before values are read or set.
  ed->SetPropEntry(0, edit, info);
  EXPECT_TRUE(ed->GetAttributes().Contains(paValueList));
  EXPECT_TRUE(ed->GetAttributes().Contains(paMultiSelect));
  std::vector<std::string> offered;
  ed->GetValues([&](const std::string& n) { offered.push_back(n); });
  EXPECT_EQ(offered, std::vector<std::string>{"List1"});
  EXPECT_EQ(ed->GetValue(), "List1");
  ed->SetValue("");
  EXPECT_EQ(edit->Editor(), nullptr);
  // Chosen again after the clearing above, or the written form would have no Editor line to find.
  ed->SetValue("List1");

  TStringStream out("");
  WriteComponentToStream(&out, form);
  const std::string written = qx::rtl::ObjectBinaryToText(out.DataString());
  EXPECT_NE(written.find("Editor = List1"), std::string::npos) << written;
  // A freed editor is forgotten.
  list->Free();
  EXPECT_EQ(edit->Editor(), nullptr);
  form->Free();
}

} // namespace
