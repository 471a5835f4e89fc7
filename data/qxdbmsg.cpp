// Message section 105, registered with the framework's message manager at start-up.
#include "data/qxdbmsg.h"

namespace {

// Supplies the data layer's message texts as rows of id, tag and text, and gives the rest of the
// layer short calls to fetch them. The registrar hands ListRows to the framework during static
// initialization; DBMsg and DBMsgFmt then ask the framework by section and id and do not read the
// table themselves. Ids are not positions, as 2, 13 and 89 are unused: id 3 is the third row. Some
// callers compute ids, such as 45 plus the mode or 81 plus the parameter type, so those runs must
// keep their order and stay unbroken.
const std::vector<qxfw::TMessageRow> kRows = {
    {0, "errOperNotAllowedAtActive", "Can not perform this operation at active state"},
    {1, "errFieldDoesntExist", "Field %s doesn't exist!"},
    {3, "errDataBaseError", "QX DatabaseError"},
    {4, "errTableNotEditMode", "Table is not in edit mode!"},
    {5, "errFieldNotBlobField", "Sorry,this Field is not a BlobField."},
    {6, "errFieldNotBlobFieldSorry", "Sorry,this Field is not a BlobField.  Please try another Field(Memo or Graphic)"},
    {7, "errFileExistAlready", "File is already Exists,cover with it?"},
    {8, "errNoSuchField", "No such a field: "},
    {9, "errBlobStreamCreateError", "TQXBlobStream Create Error."},
    {10, "errBlobStreamNotBeRead", "TQXBlobStream can not be read."},
    {11, "errBlobStreamNotBeWrite", "TQXBlobStream can not be write."},
    {12, "errAreaUsed", "Area %d already used by other Table!"},
    {14, "errDatasetNotActive", "Dataset is not opened!"},
    {15, "errDatasetActive", "Cannot perform this operation on an open dataset!"},
    {16, "errDatasetIsEmpty", "Cannot perform this operation on an empty dataset!"},
    {17, "errDataSetNotInEdit", "Dataset is not in edit state!"},
    {18, "errDataSetIsReadOnly", "Cannot modify a read-only dataset!"},
    {19, "errNoRightToOpen", "User have no right to open this table!"},
    {20, "errNotDateTimeField", "This field is not a DateTime field: "},
    {21, "capSelectAutoLocateFields", "AutoLocate Fields Setting..."},
    {22, "errIndexChangeDelRelation", "The Index change of the slave table will delete the relation, Are you sure?"},
    {23, "errCanntOpenFile", "Can't open file: "},
    {24, "errWrongWithCopyFiledsList", "something wrong with the fields in copyfieldsList!"},
    {25, "errKeyValueNotMatch", "Key Value does not match!"},
    {26, "errNoRecordIn", "No Record In "},
    {27, "errMatchKeyValue", " match Key Value "},
    {28, "errIndexFieldCanntNull", "Index Field Value Can't be Null for Duplication Check!"},
    {29, "errKeyValueNullInDupCheck", "Key Value Can't be Null for Duplication Check!"},
    {30, "errKeyValueDuplicate", "Key value Duplicate!"},
    {31, "errFixedPartBeNull", "Fixed Part can't be null!"},
    {32, "errAutoNoCantSetAcitve", "Can't set autonum paramter when property AutoNum is true!"},
    {33, "errUnCoverableError", "Unconvokable Error"},
    {34, "errDangerousAutoNumSpace", "Danger:AutoNumber is Nearly Overflown"},
    {35, "errNoNumericalPartOfAutoNum", "No Numerical Part in the AutoNumber Key"},
    {36, "errRepeatCheckWhenActive", "Can't set RepeatCheck paramter when property active is true!"},
    {37, "errIndexNameNull", "IndexName Part can't be null!"},
    {38, "capSystemDefaultForm", "SystemDefault Editor"},
    {39, "capOK", "Ok"},
    {40, "capDelete", "Delete"},
    {41, "capCancel", "Cancel"},
    {42, "capFieldTitle", "Field"},
    {43, "capExpressionTitle", "Expression"},
    {44, "capModeTitle", "Mode"},
    {45, "comboAppendItem", "Append"},
    {46, "combopUpdateItem", "Update"},
    {47, "comboBothItem", "Both"},
    {48, "msgCanNotAssignToTQXDataSetDefs", "Can Not Assign %s To TQXDataSetDefs"},
    {49, "msgCanNotAssignTQXDataSetDefsTo", "Can Not Assign TQXDataSetDefs To "},
    {50, "msgCanNotAssignToTQXFieldDef", "Can Not Assign %s To TQXFieldDef"},
    {51, "msgCanNotAssignTQXFieldDefTo", "Can Not Assign TQXFieldDef To "},
    {52, "capSPName", "Name"},
    {53, "capSPParamType", "ParamType"},
    {54, "capSPDataType", "DataType"},
    {55, "capSPValue", "Value"},
    {56, "capSPParamsEditor", "Params Editor"},
    {57, "capSPClose", "&Close"},
    {58, "capfldUnknown", "Unknown"},
    {59, "capfldftString", "String"},
    {60, "capfldSmallint", "Smallint"},
    {61, "capfldInteger", "Integer"},
    {62, "capfldWord", "Word"},
    {63, "capfldBoolean", "Boolean"},
    {64, "capfldFloat", "Float"},
    {65, "capfldCurrency", "Currency"},
    {66, "capfldBCD", "BCD"},
    {67, "capfldDate", "Date"},
    {68, "capfldTime", "Time"},
    {69, "capfldDateTime", "DateTime"},
    {70, "capfldBytes", "Bytes"},
    {71, "capfldVarBytes", "VarBytes"},
    {72, "capfldAutoInc", "VarAutoInc"},
    {73, "capfldBlob", "Blob"},
    {74, "capfldMemo", "Memo"},
    {75, "capfldGraphic", "Graphic"},
    {76, "capfldFmtMemo", "FmtMemo"},
    {77, "capfldParadoxOle", "ParadoxOle"},
    {78, "capfldDBaseOle", "DBaseOle"},
    {79, "capfldTypedBinary", "TypedBinary"},
    {80, "capfldCursor", "Cursor"},
    {81, "capsptUnknown", "Unknown"},
    {82, "capsptInput", "Input"},
    {83, "capsptOutput", "Output"},
    {84, "capsptInputOutput", "InputOutput"},
    {85, "capsptResult", "Result"},
    {86, "errNoProcedure", "Please input a stored procedure name first!"},
    {87, "capSaveStru", "Save Structure"},
    {88, "capRestStru", "Restore Structure"},
    {90, "capSQLEditor", "CacheUpdate SQL Statement Editor"},
    {91, "capSQLEditorStatement", "SQL Statememt"},
    {92, "capModifyStatement", "Modify"},
    {93, "capInsertStatement", "Insert"},
    {94, "capDeleteStatement", "Delete"},
    {95, "capSQLEditorAutoGenerate", "Auto Generate"},
    {96, "capSQLEditorOK", "OK"},
    {97, "capSQLEditorCancel", "Calcel"},
    {98, "errSQLEditorCannotGenerate", "Can not generate SQL statement now!"},
};

// Passes the rows on one by one in table order through the callback, so the framework needs no
// knowledge of how the table is stored. A row added to kRows is therefore listed without a change
// here.
void ListRows(const qxfw::TAddMessageRow& add) {
  for (const qxfw::TMessageRow& R : kRows) add(R.id, R.tag, R.text);
}

// Has to stay below kRows: objects in one source file are initialized from top to bottom, so the
// table is already filled when this constructor runs and could ask for the rows. The name and
// number of the section come from the header, and the same number is used by both lookups below.
const qxfw::TMessageSectionRegistrar registrar(kQXDataBaseSectionName, kQXDataBaseSection, ListRows);

} // namespace

// Gives the built-in rows themselves, by reference to a table that lives as long as the program,
// so callers need not copy it.
const std::vector<qxfw::TMessageRow>& QXDataBaseRows() { return kRows; }

// Returns the text as the framework holds it, with placeholders such as %s left unfilled.
// DBMsg(45) asks for the entry listed as Append. Being a lookup through the message manager, it
// depends on the registration above having run, so it should not be called from another file's
// static initializers.
std::string DBMsg(int Id) { return qxfw::MsgText(kQXDataBaseSection, Id); }

// For rows with placeholders: id 12 carries one %d and takes one number, id 1 carries one %s and
// takes one text. The arguments must match the placeholders in kind and order.
std::string DBMsgFmt(int Id, const std::vector<qxfw::TFormatArg>& Args) {
  return qxfw::FormatMessage(kQXDataBaseSection, Id, Args);
}
