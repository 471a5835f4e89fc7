// The members of the grids' family reached as the host's search finds them:
// the data grid, its columns and a column component, the navigator, the lookup
// list and the in-grid editors, over the grids tests' dBASE tables.
#include <gtest/gtest.h>

#include "codestable.h"
#include "grids/qxlookup.h"
#include "grids/qxnavig.h"
#include "grids/qxtrigger.h"
#include "host/marshal.h"
#include "itemstable.h"
#include "membercall.h"
#include "navtables.h"

using namespace qxgrids;
using namespace gridstest;
using membercall::Member;

namespace {

TEST(GridMembers, ProgramsMoveSelectAndReadTheGrid) {
  TItemsGrid t(4);
  TQXGrid* g = t.Grid;
  Member(g, "NextRow");
  EXPECT_EQ(t.Code(), ItemCode(2));
  Member(g, "PriorRow");
  EXPECT_EQ(t.Code(), ItemCode(1));
  EXPECT_EQ(Member(g, "FieldCount").AsInteger(), 4);
  EXPECT_EQ(Member(g, "GetEditText", {Variant(2), Variant(1)}).AsString(), "name 1");
  const Variant limit = Member(g, "GetEditLimit");
  EXPECT_EQ(limit.VarType(), varString) << "the limit arrives as a character value";
  EXPECT_EQ(limit.AsString(), "6");
  EXPECT_EQ(Member(g, "Fields", {Variant(1)}), qxhost::ObjectVariant(t.Table->FieldByName("NAME")));
  Member(g, "SelectedIndex", {}, true, Variant(2));
  EXPECT_EQ(g->Col(), 3);
  EXPECT_EQ(Member(g, "SelectedField"), qxhost::ObjectVariant(t.Table->FieldByName("QTY")));
  // Selection and deletion as a program drives them; the selection list is an object.
  Member(g, "DeleteSelect");
  EXPECT_EQ(t.Table->RecordCount(), 4) << "no argument and no multiple selection: nothing";
  g->SetMultiSelect(true);
  Member(g, "SetSelect", {Variant(true)});
  EXPECT_TRUE(Member(g, "IsSelected").AsBoolean());
  Member(g, "SelectAll");
  EXPECT_EQ(Member(g, "SelectCount").AsInteger(), 4);
  EXPECT_EQ(Member(g, "Selects"), qxhost::ObjectVariant(g->Selects()));
  Member(g, "ClearSelect");
  EXPECT_EQ(Member(g, "SelectCount").AsInteger(), 0);
  Member(g, "DeleteSelect", {Variant(true)});
  EXPECT_EQ(t.Table->RecordCount(), 3);
  // A data set of another class is refused.
  EXPECT_THROW(Member(g, "DataSet", {}, true, qxhost::ObjectVariant(g)), Exception);
  // The columns and a column component.
  ASSERT_EQ(Member(g, "Columns"), qxhost::ObjectVariant(g->Columns()));
  EXPECT_EQ(Member(g->Columns(), "Count").AsInteger(), 4);
  EXPECT_EQ(Member(g->Columns(), "Fields", {Variant(1)}), qxhost::ObjectVariant(t.Fields[1]));
  EXPECT_EQ(Member(t.Fields[1], "TransferedText").AsString(), "name 2");
  EXPECT_EQ(Member(t.Fields[1], "Parent"), qxhost::ObjectVariant(g));
  EXPECT_EQ(Member(t.Fields[1], "Field"), qxhost::ObjectVariant(t.Table->FieldByName("NAME")));
  Member(t.Fields[1], "Oldtext", {}, true, Variant("kept"));
  EXPECT_EQ(Member(t.Fields[1], "Oldtext").AsString(), "kept");
  // Paint and ReCalculateTotal do nothing; the column's data source is its data set's own.
  Member(t.Fields[1], "Paint");
  Member(t.Fields[1], "ReCalculateTotal");
  EXPECT_EQ(Member(t.Fields[1], "DataSource"), qxhost::ObjectVariant(t.Table->RelDataSource()));
}

TEST(NavigatorMembers, NamesAliasesAndButtons) {
  TNavItems t;
  auto* n = new TQXNavigator(t.Form);
  n->SetParent(t.Form);
  n->SetDataSet(t.Table);
  Member(n, "Next");
  EXPECT_EQ(t.Name(), "ABC");
  Member(n, "Last");
  Member(n, "Previous");
  EXPECT_EQ(t.Code(), "EF");
  Member(n, "BtnClick", {Variant(0)});
  EXPECT_EQ(t.Code(), "AB");
  Member(n, "BtnClick", {Variant(13)}); // outside 0..12: nothing
  EXPECT_EQ(t.Code(), "AB");
  t.Answer = mrNo;
  Member(n, "Delete");
  EXPECT_EQ(t.Shown.size(), 1u);
  // Insert and Add both insert and both ask while additions are confirmed.
  n->ConfirmAdd = true;
  Member(n, "Add");
  EXPECT_EQ(t.Shown.size(), 2u);
  EXPECT_EQ(t.Table->State(), dsBrowse) << "answered No";
  n->ConfirmAdd = false;
  Member(n, "Insert");
  EXPECT_EQ(t.Table->State(), dsInsert);
  Member(n, "Cancel");
  Member(n, "Add");
  EXPECT_EQ(t.Table->State(), dsInsert);
  Member(n, "Cancel");
  EXPECT_EQ(t.Table->State(), dsBrowse);
  EXPECT_EQ(Member(n, "QueryData"), qxhost::ObjectVariant(n->QueryData()));
  // The data source: the family's only.
  EXPECT_THROW(Member(n, "DataSource", {}, true, qxhost::ObjectVariant(n)), Exception);
}

TEST(LookupListMembers, TheListAndTheEditors) {
  TCodesTable t;
  TQXLookupList* l = t.List();
  auto* trigger = new Ttrigger(t.Form);
  trigger->SetParent(t.Form);
  trigger->SetHost(t.Form);
  trigger->SetVisible(true);
  Member(l, "Exact", {}, true, Variant(true));
  EXPECT_TRUE(l->Exact);
  Member(l, "Value", {}, true, Variant("0124"));
  EXPECT_EQ(t.Code(), "0124");
  EXPECT_TRUE(Member(l, "Foundvalue").AsBoolean());
  EXPECT_EQ(Member(l, "DataField").AsString(), "CODE");
  l->ConnectObj = trigger;
  EXPECT_EQ(Member(l, "ConnectObj"), qxhost::ObjectVariant(trigger));
  // The editors: a trigger answers as an in-grid editor.
  Member(trigger, "Text", {}, true, Variant("typed"));
  EXPECT_EQ(trigger->GetText(), "typed");
  Member(trigger, "MaxLength", {}, true, Variant(4));
  EXPECT_EQ(Member(trigger, "MaxLength").AsInteger(), 4);
  EXPECT_TRUE(Member(trigger, "CanVisible").AsBoolean());
  Member(trigger, "Hide");
  EXPECT_FALSE(trigger->Visible());
}

} // namespace
