/*
 * Holds the designer's built-in message texts and answers lookups by number, either from this
 * table or from a source installed at run time. SQLMsg is the entry the statement model calls; it
 * reads one shared source object, which SetSQLMessageSource replaces, and turns to the table only
 * while no source is set. The table also goes out through SQLMessageRows, so that a registrar can
 * hand on its rows. Nothing has to be set up first: without a source the lookups still give texts.
 */
#include "sqldesign/sqlmsg.h"

#include <iterator>

namespace qxsd {

namespace {

// Rows are found by number, not by place: 56 is absent, so 55 stands at index 54 but 57 at index
// 55. Callers pass bare numbers, such as SQLMsg(13) in TSQLFieldList::Insert, so renumbering a row
// changes what they report. A blank at the end of a text is part of it, because QuotedMessage
// appends the quoted value directly: row 3 with the value a b c gives Invalid field expression "a
// b c". ListRows passes the tags on exactly as spelt here.
const TSQLMessageRow kRows[] = {
    {1, "ErrCanNotChangeNodeImage", "Can not change node image , node is nil"},
    {2, "ErrIsNotTSQLObject", " is not TSQLObject "},
    {3, "ErrIsInvalidFieldExpression", "Invalid field expression "},
    {4, "CapTableAlias", "Alias : "},
    {5, "CapTableAliasEditor", "Table alias Editor"},
    {6, "ErrInvalidAlias", "Invalid alias "},
    {7, "CapModifyTableAlias", "Modify table alias"},
    {8, "ErrIsInvalidTableExpression", " Invalid table expression "},
    {9, "ErrNilTSQLTableListObject", "TSQLTableList is nil"},
    {10, "ErrTreeNodeIsNil", "TreeNode is nil ! "},
    {11, "CapAddModField", "Add / Modify field"},
    {12, "CapReorderField", "Reorder field"},
    {13, "ErrInvalidObjIntoTSQLFieldList", "Attempt to insert invalid object into TSQLFieldList"},
    {14, "CapModifyExpression", "Modify expression"},
    {15, "CapRemoveExpression", "Remove expression"},
    {16, "DlgRemoveSignleExpression", "Remove this expression from SQL statement ?"},
    {17, "CapExpressionIsTrue", "Expressions IS TRUE"},
    {18, "CapAddGeneralExpression", "Add general expression"},
    {19, "CapAddCaseExpression", "Add 'CASE' expression"},
    {20, "CapRemoveAllSubExpression", "Remove all subsequent exp(s)"},
    {21, "ErrTSQLCompoundExpReAssembleFialed", "TSQLCompoundExp.ReAssemble failed"},
    {22, "ErrNodeOwnedIsNil", "Can not display child nodes , node owned (self is TSQLCompoundexp) is nil"},
    {23, "WrnCanNotProcessJoin", "Unable create join expression correctly ,"},
    {24, "WrnJoinTransToWhere", "JOIN expressions had been changed to 'WHERE' expression"},
    {25, "DlgRemoveJoinExpression", "Remove JOIN expression from SQL Statement ?"},
    {26, "CapModifyJoinExp", "Modify join condiction"},
    {27, "CapRemoveJoinExp", "Remove join condiction"},
    {28, "capAddJoinExp", "Add new join expression"},
    {29, "ErrRemovingTSQLJoinedTable", "Error removing TSQLJoinedtable !"},
    {30, "ErrInvalidCrossJoin", "Invalid cross join expression "},
    {31, "ErrInvalidJoin", "Invalid join expression "},
    {32, "DlgRemoveOrderExpression", "Remove Order expreesion from SQL statement ?"},
    {33, "CapAddModifyOrderExp", "Add / Modify order expression"},
    {34, "CapRemoveOrderExp", "Remove order expression"},
    {35, "ErrInvalidSelectInto", "INTO statement not allowed in subquery"},
    {36, "ErrInvalidTableIdentifier", "Invalid INTO expression "},
    {37, "ErrMissingSourceTable", "Missing source table "},
    {38, "ErrMissingFieldList", "Field list missing"},
    {39, "ErrWhereExpLost", "Where clause without expression"},
    {40, "ErrHavingExpLost", "Having clause without expression"},
    {41, "ErrInvalidOrderInSubQuery", "Subqueries cannot include an ORDER BY clause"},
    {42, "ErrInvalidOrderByExpression", "Invalid ORDER BY expression "},
    {43, "ErrInvalidSubQueryExpression", "Invalid subquery expression "},
    {44, "ErrTooManyGroupByField", "Too many fields in \"GROUP BY\" statement (maxium is 16 fields ) "},
    {45, "ErrInvalidQueryExpression", "Invalid SQL expression"},
    {46, "ErrInsertTreeNodeFailed", "Insert node failed"},
    {47, "CapCondiction", "Contiction :"},
    {48, "CapSubquery", "SubQuery"},
    {49, "CapSubqueryEditor", "SubQuery Editor"},
    {50, "CapFieldAlias", "Alias :"},
    {51, "CapFieldAliasEditor", "Alias Editor"},
    {52, "CapAddSQLExpression", "Add SQL expression"},
    {53, "CapModifySubQuery", "Modify sub-query expression"},
    {54, "CapShowSubqueryResult", "Show sub-query result"},
    {55, "CapModifyFieldAlias", "Modify field alias"},
    {57, "ErrNotSupportUpdate", "Update is statement not supported"},
    {58, "ErrNotSupportInsert", "Insert is statement not supported"},
    {59, "ErrNotSupportDelete", "Delete is statement not supported"},
    {60, "ErrSelectNotFound", "Select statement not found"},
    {61, "ErrUnbalancedExp", "Unbalanced expression"},
    {62, "ErrNestedUnionStatement", "Nested UNION statement is not supported"},
    {63, "errModifyCaseList", "TSQLCaseList modification failed"},
    {64, "ErrINvalidMathExpression", "Invalid math expression "},
    {65, "CapAddModGroupExp", "Add / Modify group expression"},
    {66, "CapRemoveGroupExp", "Remove group expression"},
    {67, "DlgRemoveGroupExp", "Remove group expreesion from SQL statement ?"},
    {68, "ErrGroupExpLost", "Grouping field missing"},
    {69, "DlgAreYouSure", "Are You Sure ? "},
    {70, "DlgDeleteAllSQLStatement", "This will clear current SQL statement , continue ?"},
    {71, "capQXSQLDesignerTabSheet1", "Result Viewer"},
    {72, "capQXSQLDesignerTabSheet2", "SQL Viewer"},
    {73, "capQXSQLDesignerTabSheet3", "SQL Editor"},
    {74, "capQXSQLDesignerchkShowResult", "Show query result immediately"},
    {75, "capQXSQLDesignerAdd", "&Add"},
    {76, "capQXSQLDesignerDelete", "&Delete"},
    {77, "capQXSQLDesignerOk", "&Ok"},
    {78, "capQXSQLDesignerCancel", "&Cancel"},
    {79, "hntQXSQLDesignerbtnExpand", "Expand all nodes"},
    {80, "hntQXSQLDesignerbtnClear", "Clear the SQL statement"},
    {81, "hntQXSQLDesignerbtnNew", "Add a query"},
    {82, "hntQXSQLDesignerbtnJoin", "Add a join"},
    {83, "hntQXSQLDesignerbtnWhere", "Add a WHERE condition"},
    {84, "hntQXSQLDesignerbtnGroupBy", "Add a GROUP BY list"},
    {85, "hntQXSQLDesignerbtnOrderby", "Add an ORDER BY list"},
    {86, "hntQXSQLDesignerbtnHaving", "Add a HAVING condition"},
    {87, "capQXSQLDesignerForm", "SQL Builder"},
    {88, "capSQLWizard1Form", "SQL Builder"},
    {89, "capSQLWizard1Label1", "Choose"},
    {90, "capSQLWizard1Label2", "Alias :"},
    {91, "capSQLWizard1BtnNext", "&Next"},
    {92, "capSQLWizard2Form", "SQL Builder"},
    {93, "capSQLWizard2btnBack", "&Back"},
    {94, "capSQLWizard2Label2", "fields in your query result ."},
    {95, "capSQLShowResultForm", "Query result"},
    {96, "capSQLShowResultBitBtn1", "&Close"},
    {97, "capSQLOrdEditorForm", "Order statement editor"},
    {98, "capSQLOrdEditorLabel1", "Available field"},
    {99, "capSQLOrdEditorLabel2", "Currently selected field"},
    {100, "capSQLOrdEditorchkUseNumber", "Use 'Select list number'"},
    {101, "capSQLOrdEditormnuAsc", "Ascending"},
    {102, "capSQLOrdEditormnuDesc", "Descending"},
    {103, "capSQLGrpEditorForm", "Group statement editor"},
    {104, "capSQLCExpEditorForm", "Case expression editor"},
    {105, "capSQLCExpEditorLabel1", "ELSE"},
    {106, "capSQLCExpEditorLabel2", "Tables : "},
    {107, "capSQLCExpEditorLabel3", "Logical operator : "},
    {108, "capSQLCExpEditorLabel4", "CASE"},
    {109, "capSQLCExpEditorGridColumn1", "WHEN"},
    {110, "capSQLCExpEditorGridColumn2", "THEN"},
    {111, "capSQLSExpEditorForm", "General expression editor"},
    {112, "capSQLJoinEditorForm", "Join editor"},
    {113, "capSQLJoinEditorLabel1", "Left"},
    {114, "capSQLJoinEditorLabel2", "Operator"},
    {115, "capSQLJoinEditorLabel3", "Right"},
    {116, "capSQLJoinEditorLabel5", "Explained after the SQL language reference of the database server"},
    {117, "capSQLJoinEditorGroupBox1", "Join style"},
    {118, "msgSQLJoinEditorInnerJoin",
     "An inner join returns only the row pairs of both tables for which the join condition is true."},
    {119, "msgSQLJoinEditorLeftOuterJoin",
     "A left outer join returns every row of the left table; where no right row matches, the right "
     "table's columns are NULL."},
    {120, "msgSQLJoinEditorRightuterJoin",
     "A right outer join returns every row of the right table; where no left row matches, the left "
     "table's columns are NULL."},
    {121, "msgSQLJoinEditorFullOuterJoin",
     "A full outer join returns every row of both tables, matched where the condition holds and "
     "filled with NULL on the side that has no match."},
    {122, "msgSQLJoinEditorCrossJoin",
     "A cross join pairs every row of the left table with every row of the right table; it takes no "
     "condition."},
    {123, "capSQLFieldOrderEdtForm", "Reorder fields"},
    {124, "capSQLFieldOrderEdtLabel1", "Origional order"},
    {125, "capSQLFieldOrderEdtLabel2", "New order"},
    {126, "capSQLFieldEditorForm", "Field editor"},
    {127, "capSQLFieldEditorTabSheet1", "Add from available field"},
    {128, "capSQLFieldEditorTabSheet2", "Add from expression / modify expression"},
    {129, "capSQLFieldEditorLabel4", "Expression :"},
    {130, "hntSQLFieldEditorbtnAddAll", "Add all"},
    {131, "hntSQLFieldEditorbtnRemoveAll", "Remove all"},
    {132, "capSQLFieldEditorButton1Add", "Add"},
    {133, "capSQLFieldEditorButton1MOdify", "Modify"},
    {134, "capSQLFieldEditorButton1Save", "Save"},
    {135, "CapAddWhereExpression", "Add 'Where' exp"},
    {136, "CapAddGroupExpression", "Add 'Group' exp"},
    {137, "CapAddHavingExpression", "Add 'Having' exp"},
    {138, "CapAddJoinExpression", "Add 'Join' exp"},
    {139, "CapAddOrderExpression", "Add 'Order' exp"},
};

// The single holder of the installed source, returned by reference so that the setter, the getter
// and SQLMsg share one object. It is a static local because the section registrar assigns it from
// a constructor during static initialisation: a local is built on the first call, whereas a
// namespace-scope object might still be unbuilt then and lose the assignment when its own
// construction ran.
TSQLMessageSource& Source() {
  static TSQLMessageSource source;
  return source;
}

} // namespace

// Gives the table itself, not a copy. The rows have static storage, so the pointer stays good for
// the whole run and the caller must not free it. count is purely an output; its old value is
// overwritten.
const TSQLMessageRow* SQLMessageRows(int& count) {
  count = int(std::size(kRows));
  return kRows;
}

// A linear search that returns the first row with the number, so a second row under the same
// number would never be seen. An unknown number such as 56 or 0 gives an empty string, not an
// error.
std::string SQLDefaultMessage(int number) {
  for (const TSQLMessageRow& row : kRows)
    if (row.number == number) return row.text;
  return {};
}

// A source that is set has the last word: whatever it returns is passed on, even an empty string,
// and the built-in row is not tried as a fallback. A source that wants the default for some
// numbers has to call SQLDefaultMessage; calling SQLMsg would lead back into the source without
// end.
std::string SQLMsg(int number) {
  if (Source()) return Source()(number);
  return SQLDefaultMessage(number);
}

// Sources do not stack; the previous one is dropped. Passing an empty source sends SQLMsg back to
// the built-in rows.
void SetSQLMessageSource(TSQLMessageSource source) { Source() = std::move(source); }

// Refers to the live object, so after a later SetSQLMessageSource the same reference shows the new
// source. Code that swaps the source for a while must copy the old one before the swap. The result
// may be empty and needs a test before it is called.
const TSQLMessageSource& GetSQLMessageSource() { return Source(); }

} // namespace qxsd
