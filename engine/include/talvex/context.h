// The engine context: the one record through which the program and the command
// language engine talk. The program allocates it zero-filled, writes the header
// fields and its host slots, then calls newthread; the engine writes its service
// slots and start values. Fields keep their historical order with native widths
// (pointers are 8 bytes here); every slot is a plain C function pointer whose
// first argument is the context.
#pragma once

#include <cstdint>

struct TEngineContext;
class TTokenList;
class TTextBuffer;
struct TVarStore;
struct TCallFrame;

// The interface number both sides agree on; a context with another number is
// reported by the engine when the instance starts.
constexpr int16_t kTalvexInterfaceNo = 211;

// Logical values cross the interface as the bytes 'T' and 'F'. Objects, data sets
// and string lists are opaque pointers owned by the program.
using QXObject = void*;

// A macro text the program runs again and again (mode 'H' of qxexpr): the program sets
// Text and zero-fills the rest, and clears the rest again whenever Text changes; the
// engine notes there where the text's compiled form stands in its cache (List, the cache
// entry's Key: the form's name, then the text) and while which cache state (Stamp), and
// runs that list directly while the state and the form are unchanged. A run does not
// touch the handle once the list runs.
struct TMacroHandle {
  const char* Text;
  void* List;
  const char* Key;
  uint64_t Stamp;
};

extern "C" {

// Host service slots, first run.
typedef QXObject (*QX_GetObject_t)(TEngineContext*, const char* form, const char* component);
typedef QXObject (*QX_GetFormObject_t)(TEngineContext*, QXObject form, const char* component);
typedef bool (*QX_HasProperty_t)(TEngineContext*, QXObject object, const char* property);
typedef QXObject (*QX_NewForm_t)(TEngineContext*, const char* form, const char* store, int32_t show, int32_t left,
                                 int32_t top, int32_t kind, const char* projectFile);
typedef QXObject (*QX_NewObject_t)(TEngineContext*, const char* className, const char* component, const char* form,
                                   const char* parent, int32_t visible, int32_t left, int32_t top);
typedef int32_t (*QX_DelForm_t)(TEngineContext*, QXObject form);
typedef bool (*QX_DelObject_t)(TEngineContext*, QXObject component);
typedef void (*QX_WriteProperty_t)(TEngineContext*, QXObject object, const char* property, const void* value);
typedef void (*QX_WritePropertyN_t)(TEngineContext*, QXObject object, const char* property, double value);
// Answers a pointer to the value data; the type letter is the byte before it.
typedef const char* (*QX_ReadProperty_t)(TEngineContext*, QXObject object, const char* property);
typedef void (*QX_ShowError_t)(TEngineContext*, int32_t code, const char* message, const char* caption,
                               QXObject component, QXObject exception, QXObject component2);
typedef void (*QX_Message_t)(TEngineContext*, int32_t code, const char* message, const char* caption, int32_t x,
                             int32_t y);
typedef void (*QX_AddCompileResult_t)(TEngineContext*, int32_t a, int32_t b, const char* text);
typedef const char* (*QX_GetErrorText_t)(TEngineContext*, int32_t code);
typedef void (*QX_Printf_t)(TEngineContext*, const char* text);
typedef int32_t (*QX_Question_t)(TEngineContext*, int32_t code, const char* message, const char* caption, int32_t x,
                                 int32_t y);
typedef int32_t (*QX_InKey_t)(TEngineContext*, int32_t seconds);
typedef const char* (*QX_GetProgram_t)(TEngineContext*, const char* form, const char* procedure, int32_t mode);
typedef void (*QX_Phrase_t)(TEngineContext*, int32_t group);
typedef void (*QX_Void_t)(TEngineContext*);
typedef int32_t (*QX_Debug_t)(TEngineContext*, const char* form, const char* procedure, int32_t line);
typedef int32_t (*QX_GetArrayCount_t)(TEngineContext*, QXObject object);
typedef bool (*QX_SetArea_t)(TEngineContext*, const char* form, int32_t area);
typedef bool (*QX_SetTable_t)(TEngineContext*, const char* form, const char* alias);
typedef QXObject (*QX_GetTable_t)(TEngineContext*, const char* form, const char* alias);
typedef QXObject (*QX_GetTableArea_t)(TEngineContext*, const char* form, int32_t area);
typedef const char* (*QX_FormText_t)(TEngineContext*, const char* form);
typedef QXObject (*QX_FormObject_t)(TEngineContext*, const char* form);
typedef int32_t (*QX_FormInt_t)(TEngineContext*, const char* form);
typedef void (*QX_UseTable_t)(TEngineContext*, const char* table, const char* index, const char* database,
                              const char* form);
typedef void (*QX_FormVoid_t)(TEngineContext*, const char* form);
// Answers a tagged value: a type letter followed by the value.
typedef const char* (*QX_GetDict_t)(TEngineContext*, const char* database, const char* table, const char* field,
                                    const char* item);
typedef void (*QX_TableInt_t)(TEngineContext*, QXObject table, int32_t value);
typedef void (*QX_TableVoid_t)(TEngineContext*, QXObject table);
typedef int32_t (*QX_TableQuery_t)(TEngineContext*, QXObject table);
typedef bool (*QX_TableBool_t)(TEngineContext*, QXObject table);
typedef bool (*QX_TableLock_t)(TEngineContext*, QXObject table, int32_t timeoutSeconds);
typedef int32_t (*QX_GetField_t)(TEngineContext*, QXObject table, const char* field, const void** data, char* type);
typedef void (*QX_Replace_t)(TEngineContext*, QXObject table, const char* field, const void* value);
typedef char (*QX_GetFieldType_t)(TEngineContext*, QXObject table, const char* field);
typedef void (*QX_TableText_t)(TEngineContext*, QXObject table, const char* text);
typedef void (*QX_SetWhile_t)(TEngineContext*, QXObject table, const char* low, const char* high);
typedef const char* (*QX_GetWhile_t)(TEngineContext*, QXObject table, int32_t which);
typedef void (*QX_AppendFrom_t)(TEngineContext*, QXObject table, const char* text1, const char* text2,
                                const char* text3);
typedef void (*QX_Copy_t)(TEngineContext*, QXObject table, void* pointer, const char* text1, const char* text2);
typedef void (*QX_CopyStructure_t)(TEngineContext*, QXObject table, const char* text1, const char* text2);
typedef void (*QX_CopySdf_t)(TEngineContext*, QXObject table, int32_t mode, const char* file);
typedef int32_t (*QX_SetFilter_t)(TEngineContext*, QXObject table, const char* filter);
typedef const char* (*QX_TableIntText_t)(TEngineContext*, QXObject table, int32_t number);
typedef void (*QX_IndexOn_t)(TEngineContext*, QXObject table, const char* text1, const char* text2, int32_t flag1,
                             int32_t flag2);
typedef const char* (*QX_TableTextResult_t)(TEngineContext*, QXObject table);
typedef void (*QX_Total_t)(TEngineContext*, QXObject table, int32_t number, const char* text1, const char* text2,
                           const char* text3);
typedef int32_t (*QX_GetFieldLen_t)(TEngineContext*, QXObject table, const char* field);
typedef void (*QX_Packs_t)(TEngineContext*, int32_t a, int32_t b);
typedef void (*QX_SetLevel_t)(TEngineContext*, int32_t level);
typedef const char* (*QX_CallMethod_t)(TEngineContext*, QXObject object, const char* method, int32_t count,
                                       const char* types, void** arguments);
typedef const char* (*QX_GetObjectText_t)(TEngineContext*, intptr_t key);
typedef void (*QX_SetObjectText_t)(TEngineContext*, intptr_t key, const char* text);
typedef bool (*QX_BoolVoid_t)(TEngineContext*);
typedef void (*QX_SetField_t)(TEngineContext*, QXObject table, const char* field);
typedef bool (*QX_GetMethod_t)(TEngineContext*, QXObject object, const char* method);
typedef void (*QX_Message2_t)(TEngineContext*, int32_t show, const char* message, const char* caption, int32_t x,
                              int32_t y);
typedef bool (*QX_TableServer_t)(TEngineContext*, const char* name, int32_t byName);
typedef void (*QX_PacksWin_t)(TEngineContext*, const char* database, const char* table);
typedef void (*QX_SetCursor_t)(TEngineContext*, int32_t flag);
typedef intptr_t (*QX_Handle_t)(TEngineContext*);
typedef const char* (*QX_ToSeek_t)(TEngineContext*, QXObject table, const char* text1, const char* text2,
                                   const char* resultField, int32_t ignored);
// Opens a help file with the help viewer: the contents (command 3, HELP_CONTENTS) or a keyword
// search (0x101, HELP_KEY, data the keyword); true when the viewer took it.
typedef bool (*QX_WinHelp_t)(TEngineContext*, const char* file, uint32_t command, const char* data);
// A field of the table itself (a plain name, no "X->" alias), read or assigned
// as QX_GetField and QX_Replace/ENG_dbreplacen do it (the letter 'N' or 'F'
// assigns the double at the pointer to a numeric field only). `place` is a
// hint the caller keeps between calls (start it at -1): the host tries the
// field at that place first and, when it has another name there, finds the
// field by name and writes its place back. Commands over many records resolve
// a field once this way instead of by name on every record.
typedef int32_t (*QX_GetFieldAt_t)(TEngineContext*, QXObject table, const char* field, int32_t* place,
                                   const void** data, char* type);
typedef void (*QX_ReplaceAt_t)(TEngineContext*, QXObject table, const char* field, int32_t* place, char type,
                               const void* value);
// QX_GetFieldType of a plain name through the same place hint.
typedef char (*QX_GetFieldTypeAt_t)(TEngineContext*, QXObject table, const char* field, int32_t* place);
// A command over many records (SUM, COUNT, REPLACE ALL) walks the table's
// records through the host: QX_Walk with kWalkRead (reading only) or
// kWalkWrite (also writing fields) starts on the current record and answers 1
// when the host walks, 0 when the command goes a record at a time (QX_Skip).
// kWalkNext moves on: 1 on a record, 0 at the end (where the table stands as
// after QX_Skip). kWalkEnd ends a walk, on every way out of the command.
// QX_WalkReplace assigns a field of the current record as QX_ReplaceAt does
// and writes the record at once (QX_Edit and QX_Post in one).
typedef int32_t (*QX_Walk_t)(TEngineContext*, QXObject table, int32_t step);
// QX_WalkReplaceRecord changes one field of the current record alone through
// its walk, the field found once, the record staying the current one with its
// values as stored, as after QX_Post: 1 when the host wrote the record so; 0
// when the field does not take a value of that type letter (ReplaceLetterOf
// the field's type) or the host does not walk the record, nothing changed or
// reported, and the statement goes the ordinary way.
typedef int32_t (*QX_WalkReplaceRecord_t)(TEngineContext*, QXObject table, const char* field, int32_t* place, char type,
                                          const void* value);
constexpr int32_t kWalkRead = 0, kWalkWrite = 1, kWalkNext = 2, kWalkEnd = 3;
// The value letter REPLACE takes for a field of that type letter ('C', 'N',
// 'L', 'D'; memo and float fields take 'C' and 'N').
constexpr char ReplaceLetterOf(char FieldType) { return FieldType == 'M' ? 'C' : FieldType == 'F' ? 'N' : FieldType; }
constexpr uint32_t kHelpContents = 0x0003;
constexpr uint32_t kHelpKey = 0x0101;
typedef void (*QX_ListInsert_t)(TEngineContext*, QXObject list, int32_t index);
typedef void (*QX_ListDelete_t)(TEngineContext*, QXObject list, int32_t index, int32_t count);
typedef int32_t (*QX_TextToInt_t)(TEngineContext*, const char* text);
typedef const void* (*QX_GetEvent_t)(TEngineContext*, int32_t index, char* type);
typedef void (*QX_DBTimeOut_t)(TEngineContext*, int32_t value);
typedef bool (*QX_AddAlias_t)(TEngineContext*, const char* alias, const char* path);
typedef bool (*QX_DeleteAlias_t)(TEngineContext*, const char* alias);
typedef bool (*QX_Stru_t)(TEngineContext*, const char* database, const char* file, int32_t flag);
typedef bool (*QX_CopyFile_t)(TEngineContext*, const char* source, const char* target, int32_t mode, int32_t flag);
typedef bool (*QX_SetEvent_t)(TEngineContext*, int32_t index, const void* value, char type);
typedef const char* (*QX_SetOp3_t)(TEngineContext*, const char* a, const char* b, const char* c);
typedef const char* (*QX_SetOp2_t)(TEngineContext*, const char* a, const char* b);
typedef bool (*QX_IsMember_t)(TEngineContext*, const char* a, const char* b, const char* c);

// Data-base slots.
typedef void (*ENG_dbword_t)(TEngineContext*, intptr_t word);
typedef int32_t (*ENG_dbwordint_t)(TEngineContext*, intptr_t word);
typedef QXObject (*ENG_dbsaveenv_t)(TEngineContext*, QXObject table);
typedef void (*ENG_dbtable_t)(TEngineContext*, QXObject table);
typedef bool (*ENG_dbtablebool_t)(TEngineContext*, QXObject table);
typedef void (*ENG_dbword3_t)(TEngineContext*, intptr_t a, intptr_t b, intptr_t c);
typedef void (*ENG_dbreplacen_t)(TEngineContext*, QXObject table, const char* field, double value);
typedef void (*ENG_dbword2_t)(TEngineContext*, intptr_t a, intptr_t b);
typedef bool (*ENG_dbused_t)(TEngineContext*, const char* table, const char* form);
typedef void (*ENG_dbindexall_t)(TEngineContext*, QXObject table, const char* parts);
typedef const char* (*ENG_dbgetfilter_t)(TEngineContext*, QXObject table);
typedef int32_t (*ENG_dbgetenv_t)(TEngineContext*);

// Engine service slots. `code` is a text or a compiled token list, by `mode`
// (a character: '&' macro text, 'A' token list, 'C' text, '$' quiet macro text).
typedef void (*ENG_qxerrorfile_t)(TEngineContext*, const char* file);
typedef void (*ENG_qxerror_t)(TEngineContext*, int32_t code, const char* text1, int32_t b, int32_t c,
                              const char* text2);
typedef void (*ENG_qxexpcmp_t)(TEngineContext*, const char* text, TTokenList* list);
typedef int32_t (*ENG_qxexplen_t)(TEngineContext*, void* code, int32_t mode, uint8_t* isNumber);
typedef char (*ENG_qxexplrun_t)(TEngineContext*, void* code, int32_t mode);
typedef double (*ENG_qxexpnrun_t)(TEngineContext*, void* code, int32_t mode);
typedef const char* (*ENG_qxexpcrun_t)(TEngineContext*, void* code, int32_t mode);
typedef TTokenList* (*ENG_qxnewarray_t)(int32_t ignored);
typedef void (*ENG_qxfreearray_t)(int32_t ignored, TTokenList* list);
typedef char (*ENG_qxexpr_t)(TEngineContext*, void* code, int32_t mode, void** out, const char* form, QXObject owner);
typedef const char* (*ENG_qxintruns_t)(TEngineContext*, const char* command, const char* form);
typedef void (*ENG_qxprgrun_t)(TEngineContext*, const char* a, const char* b);
typedef void (*ENG_qxobjrun_t)(TEngineContext*, const char* file, const char* form);
typedef const char* (*ENG_qxparse_t)(TEngineContext*, const char* text, const char* form, int32_t kind);
typedef TTokenList* (*ENG_qxpcodecreate_t)(TEngineContext*, const char* text, const char* form);
typedef void (*ENG_qxpcodefree_t)(TTokenList* list);
typedef uint8_t (*ENG_qxintrun_t)(TEngineContext*, const char* procedure, const char* source, const char* form,
                                  const char* command);
typedef const char* (*ENG_qxintcompile_t)(TEngineContext*, const char* text, const char* form);
typedef const char* (*ENG_qxintcompileall_t)(TEngineContext*, const char* text);
typedef int32_t (*ENG_qxmeminit_t)(TEngineContext*);
typedef void (*ENG_qxmemclear_t)(TEngineContext*, int32_t mark);
typedef void (*ENG_qxsetvar_t)(TEngineContext*, char* name, const void* value, int32_t type);
typedef void (*ENG_qxvoid_t)(TEngineContext*);
typedef void (*ENG_qxerrcall_t)(TEngineContext*, int32_t code, const char* text1, int32_t b, int32_t c);
typedef const char* (*ENG_qxtranspict_t)(TEngineContext*, const char* value, const char* picture, int32_t flag);
typedef const char* (*ENG_qxtransformat_t)(TEngineContext*, const char* value, const char* format);
typedef const char* (*ENG_qxintstack_t)(TEngineContext*);
typedef void (*ENG_qxintdebug_t)(TEngineContext*, int32_t flags);
typedef const char* (*ENG_qxintstatus_t)(TEngineContext*, char* name);
typedef int32_t (*ENG_qxsysgetright_t)(TEngineContext*, const char* a, const char* b);
typedef char* (*ENG_qxdatalock_t)(TEngineContext*, char* text, const char* key);
typedef int32_t (*ENG_qxgetverno_t)(const void* record);
typedef void (*ENG_qxeventrun_t)(TEngineContext*, const char* form, const char* procedure, const char* types, void* v1,
                                 void* v2, void* v3, void* v4, void* v5, void* v6);
typedef void (*ENG_qxmessage_t)(TEngineContext*, int32_t code, const char* text);
typedef void* (*MemAlloc_t)(int32_t ignored, int32_t size);
typedef void (*MemFree_t)(int32_t ignored, void* block);

// Host service slots, second run.
typedef bool (*QX_AccGroup_t)(TEngineContext*, const char* group, char level);
typedef int32_t (*QX_GetRight_t)(TEngineContext*, const char* a, const char* b);
typedef bool (*QX_Login_t)(TEngineContext*, const char* user, const char* password);
typedef int32_t (*QX_Logout_t)(TEngineContext*);
typedef bool (*QX_LoginDB_t)(TEngineContext*, const char* database, const char* user, const char* password);
typedef bool (*QX_LogoutDB_t)(TEngineContext*, const char* database);
typedef const char* (*QX_Whoami_t)(TEngineContext*, const char* resource);
typedef const char* (*QX_TextVoid_t)(TEngineContext*);
typedef const char* (*QX_TextOfText_t)(TEngineContext*, const char* text);
typedef const int32_t* (*QX_UpdAlias_t)(TEngineContext*, const char* alias, const char* path);
typedef const char* (*QX_GetPrint_t)(TEngineContext*, int32_t printer);
typedef const char* (*QX_QxsCopy_t)(TEngineContext*, const char* source, const char* target, const char* record,
                                    char kind);
typedef const char* (*QX_QxsList_t)(TEngineContext*, const char* store, char kind);

} // extern "C"

struct TEngineContext {
  // Header: written by the host.
  int16_t InterfaceNo;
  const char* InstanceName;
  const char* Definitions;
  void (*OnNotify)(TEngineContext*);
  void (*OnDelete)(TEngineContext*);
  uint8_t engine18[8];
  // Header: the engine's working storage.
  TVarStore* VarStore;
  void** ArgCells;
  char* ArgCellTypes;
  uint8_t* ArgCellData; // 2048 cells of kArgCellDataSize bytes
  TTokenList* ProcNames;
  TTokenList* ProcLists;
  TCallFrame* CallStack;
  char* FormName;
  char DefaultDatabase[32];
  QXObject Owner;
  const char* CallName;
  TTextBuffer* MacroText;
  char* DataPath;
  uint16_t ArgTop;
  uint16_t Status1;
  uint16_t Status2;
  uint16_t TargetSlot;
  int16_t BaseSlot;
  void* engine116;
  int16_t CompileLine;
  char EngineText122[21];
  char EngineText143[21];
  char EngineText164[21];
  char EngineText185[21];
  TTokenList* WorkList206;
  TTokenList* WorkList210;
  uint8_t DateType;
  uint8_t Decimals;
  uint8_t DebugFlags;
  uint8_t RunMode;
  uint8_t WatchMode;
  uint8_t Flag219;
  uint8_t ReportErrors;
  uint8_t MainSearch;
  uint8_t engine222[2];
  char* ArgTypes;   // argument i (1-based) is ArgTypes[i]
  void** ArgValues; // and ArgValues[i]
  uint16_t ArgCount;
  uint8_t ResultType;
  uint8_t RestoreArgs;
  TTextBuffer* WorkBuffer236;
  uint8_t engine240[10];
  TTokenList* WorkList250;
  uint8_t engine254;
  char EngineText255[10];
  int16_t RunningEntry; // table index of the built-in being run
  uint8_t engine267;
  uint8_t engine268;
  uint16_t engine269;
  TTextBuffer* ResultText;
  TTextBuffer* CompileText;
  const char* RightText;
  const char* LeftText;
  double RightNumber;
  double LeftNumber;
  uint8_t RightLogical;
  uint8_t LeftLogical;
  uint8_t RightType;
  uint8_t LeftType;
  uint8_t Setting307;
  uint8_t engine308;
  TTextBuffer* WorkBuffer309;
  TTextBuffer* WorkBuffer313;
  uint8_t engine317[12];
  int16_t LastError;
  char* ErrorText1;
  char* ErrorText2;
  uint8_t Setting339;
  uint8_t LanType;
  uint8_t engine341[384];
  char Station[7];
  int16_t engine732;
  uint8_t engine734[39];
  TTextBuffer* CommandText;
  uint8_t engine777[8];
  uint8_t Flag785;
  uint8_t Flag786;
  uint8_t engine787[8];

  // Host service slots, first run.
  QX_GetObject_t QX_GetObject;
  QX_GetFormObject_t QX_GetFormObject;
  QX_HasProperty_t QX_HasProperty;
  QX_NewForm_t QX_NewForm;
  QX_NewObject_t QX_NewObject;
  QX_DelForm_t QX_DelForm;
  QX_DelObject_t QX_DelObject;
  QX_WriteProperty_t QX_WriteProperty;
  QX_WritePropertyN_t QX_WritePropertyN;
  QX_ReadProperty_t QX_ReadProperty;
  QX_ShowError_t QX_ShowError;
  QX_Message_t QX_Message;
  QX_AddCompileResult_t QX_AddCompileResult;
  QX_GetErrorText_t QX_GetErrorText;
  QX_Printf_t QX_Printf;
  QX_Question_t QX_Question;
  QX_InKey_t QX_InKey;
  QX_GetProgram_t QX_GetProgram;
  QX_Phrase_t QX_Phrase;
  QX_Void_t QX_Calculator;
  QX_Void_t QX_Calendar;
  QX_Void_t QX_Clock;
  QX_Debug_t QX_Debug;
  QX_GetArrayCount_t QX_GetArrayCount;
  QX_SetArea_t QX_SetArea;
  QX_SetTable_t QX_SetTable;
  QX_GetTable_t QX_GetTable;
  QX_GetTableArea_t QX_GetTableArea;
  QX_FormText_t QX_GetCurrentTableName;
  QX_FormObject_t QX_GetCurrentTable;
  QX_FormInt_t QX_GetCurrentArea;
  QX_UseTable_t QX_UseTable;
  QX_FormVoid_t QX_UnUseTable;
  QX_GetDict_t QX_GetDict;
  QX_TableInt_t QX_Skip;
  QX_TableInt_t QX_Go;
  QX_TableVoid_t QX_GoTop;
  QX_TableVoid_t QX_GoBottom;
  QX_TableQuery_t QX_RecNo;
  QX_TableBool_t QX_Eof;
  QX_TableBool_t QX_Bof;
  QX_TableLock_t QX_FLock;
  QX_TableLock_t QX_RLock;
  QX_TableVoid_t QX_UnLock;
  QX_TableQuery_t QX_LastRec;
  QX_GetField_t QX_GetField;
  QX_Replace_t QX_Replace;
  QX_GetFieldType_t QX_GetFieldType;
  QX_TableText_t QX_Seek;
  QX_TableText_t QX_SoftSeek;
  QX_SetWhile_t QX_SetWhile;
  QX_GetWhile_t QX_GetWhile;
  QX_TableVoid_t QX_Delete;
  QX_TableVoid_t QX_Append;
  QX_AppendFrom_t QX_AppendFrom;
  QX_TableText_t QX_AppendSdf;
  QX_Copy_t QX_Copy;
  QX_CopyStructure_t QX_CopyStructure;
  QX_CopySdf_t QX_CopySdf;
  QX_SetFilter_t QX_SetFilter;
  QX_TableQuery_t QX_GetIndexOrder;
  QX_TableInt_t QX_SetIndexOrder;
  QX_TableText_t QX_SetIndexTag;
  QX_TableIntText_t QX_GetIndexKey;
  QX_TableIntText_t QX_GetIndexTag;
  QX_TableQuery_t QX_GetIndexQty;
  QX_IndexOn_t QX_IndexOn;
  QX_TableTextResult_t QX_GetStructure;
  QX_TableVoid_t QX_Pack;
  QX_TableVoid_t QX_Zap;
  QX_Total_t QX_Total;
  QX_GetFieldLen_t QX_GetFieldLen;
  QX_GetFieldType_t QX_GetFieldType2;
  QX_Packs_t QX_packs;
  QX_SetLevel_t QX_SetLevel;
  QX_CallMethod_t QX_CallMethod;
  QX_GetObjectText_t QX_GetObjectText;
  QX_SetObjectText_t QX_SetObjectText;
  QX_Void_t QX_UserOpen;
  QX_BoolVoid_t QX_GetUser;
  QX_Void_t QX_UserClose;
  QX_TableBool_t QX_AccRight;
  QX_Void_t QX_Quit;
  void* reserved1127;
  QX_SetField_t QX_SetField;
  QX_TableBool_t QX_Edit;
  QX_TableBool_t QX_Post;
  QX_TableVoid_t QX_EnableControls;
  QX_TableVoid_t QX_DisableControls;
  QX_GetMethod_t QX_GetMethod;
  QX_Message2_t QX_Message2;
  QX_TableServer_t QX_TableServer;
  QX_Void_t QX_Watch;
  QX_TableVoid_t QX_Browse;
  QX_PacksWin_t QX_PacksWin;
  QX_Void_t QX_UserInfo;
  QX_SetCursor_t QX_SetCursor;
  QX_Handle_t QX_Handle;
  QX_TableVoid_t QX_Cancel;
  QX_ToSeek_t QX_ToSeek;
  QX_TableQuery_t QX_GetState;
  QX_ListInsert_t QX_ListInsert;
  QX_ListDelete_t QX_ListDelete;
  QX_TextToInt_t QX_StrToColor;
  QX_TextToInt_t QX_StrToKey;
  QX_GetEvent_t QX_GetEvent;
  QX_DBTimeOut_t QX_DBTimeOut;
  QX_AddAlias_t QX_AddAlias;
  QX_DeleteAlias_t QX_DeleteAlias;
  QX_Stru_t QX_SaveStru;
  QX_Stru_t QX_RestStru;
  QX_CopyFile_t QX_CopyFile;
  QX_SetEvent_t QX_SetEvent;
  QX_SetOp3_t QX_qxinclude;
  QX_SetOp3_t QX_qxexclude;
  QX_IsMember_t QX_qxismember;
  QX_SetOp2_t QX_qxunion;
  QX_SetOp2_t QX_qxdifference;
  QX_SetOp2_t QX_qxintersect;
  QX_Void_t QX_DataAccess;

  // Data-base slots (the engine clears ENG_dberrrise when it starts).
  ENG_dbword_t ENG_dberrrise;
  ENG_dbsaveenv_t ENG_dbsaveenv;
  ENG_dbtable_t ENG_dbrestenv;
  ENG_dbword_t ENG_dbsaverela;
  ENG_dbwordint_t ENG_dbspace;
  ENG_dbwordint_t ENG_dbdelcount;
  ENG_dbwordint_t ENG_dbsetdele;
  ENG_dbwordint_t ENG_dbsettalk;
  ENG_dbwordint_t ENG_dbsetmtxsize;
  ENG_dbwordint_t ENG_dbsetdbx;
  ENG_dbwordint_t ENG_dbsetexcl;
  ENG_dbtablebool_t ENG_dbmtxexist;
  ENG_dbword3_t ENG_dbseekn;
  ENG_dbword3_t ENG_dbsoftseekn;
  ENG_dbreplacen_t ENG_dbreplacen;
  ENG_dbword_t ENG_dbrecall;
  ENG_dbword2_t ENG_dbappendone;
  ENG_dbword_t ENG_dbcommit;
  ENG_dbword3_t ENG_dbrelation;
  ENG_dbword_t ENG_dbnoop;
  ENG_dbused_t ENG_dbused;
  ENG_dbwordint_t ENG_dbdele;
  ENG_dbtablebool_t ENG_dblocked;
  ENG_dbindexall_t ENG_dbindexall;
  ENG_dbgetfilter_t ENG_dbgetfilter;
  ENG_dbgetenv_t ENG_dbgetenv;

  // Engine service slots: host defaults, overwritten by newthread.
  ENG_qxerrorfile_t ENG_qxerrorfile;
  ENG_qxerror_t ENG_qxerror;
  ENG_qxexpcmp_t ENG_qxexpcmp;
  ENG_qxexplen_t ENG_qxexplen;
  ENG_qxexplrun_t ENG_qxexplrun;
  ENG_qxexpnrun_t ENG_qxexpnrun;
  ENG_qxexpcrun_t ENG_qxexpcrun;
  ENG_qxnewarray_t ENG_qxnewarray;
  ENG_qxfreearray_t ENG_qxfreearray;
  ENG_qxexpr_t ENG_qxexpr;
  ENG_qxintruns_t ENG_qxintruns;
  ENG_qxprgrun_t ENG_qxprgrun; // host default only
  ENG_qxobjrun_t ENG_qxobjrun;
  ENG_qxprgrun_t ENG_qxprgcompile; // host default only
  ENG_qxparse_t ENG_qxparse;
  ENG_qxpcodecreate_t ENG_qxpcodecreate;
  ENG_qxpcodefree_t ENG_qxpcodefree;
  ENG_qxintrun_t ENG_qxintrun;
  ENG_qxintcompile_t ENG_qxintcompile;
  ENG_qxintcompileall_t ENG_qxintcompileall;
  ENG_qxmeminit_t ENG_qxmeminit;
  ENG_qxmemclear_t ENG_qxmemclear;
  ENG_qxsetvar_t ENG_qxsetvar;
  ENG_qxvoid_t ENG_qxerrclear;
  ENG_qxerrcall_t ENG_qxerrcall;
  ENG_qxvoid_t ENG_qxerrraise;
  ENG_qxtranspict_t ENG_qxtranspict;
  ENG_qxtranspict_t ENG_qxuntranspict;
  ENG_qxtransformat_t ENG_qxtransformat;
  ENG_qxintstack_t ENG_qxintstack;
  ENG_qxintdebug_t ENG_qxintdebug;
  void* reserved1503;
  ENG_qxintstatus_t ENG_qxintstatus;
  ENG_qxsysgetright_t ENG_qxsysgetright;
  ENG_qxdatalock_t ENG_qxdatalock;
  ENG_qxdatalock_t ENG_qxdataunlock;
  ENG_qxgetverno_t ENG_qxgetverno;
  void* reserved1527;
  ENG_qxeventrun_t ENG_qxeventrun;
  ENG_qxmessage_t ENG_qxmessage; // host default only
  MemAlloc_t MemAlloc;
  MemFree_t MemFree;

  // Host service slots, second run.
  QX_AccGroup_t QX_AccGroup;
  QX_GetRight_t QX_GetRight;
  QX_Login_t QX_Login;
  QX_Logout_t QX_Logout;
  QX_LoginDB_t QX_LoginDB;
  QX_LogoutDB_t QX_LogoutDB;
  QX_Whoami_t QX_Whoami;
  QX_TextVoid_t QX_GetIPAddr;
  QX_TextOfText_t QX_AliasPath;
  void* reserved1583;
  QX_TextOfText_t QX_GetGroup;
  QX_UpdAlias_t QX_UpdAlias;
  QX_GetPrint_t QX_GetPrint;
  QX_QxsCopy_t QX_QxsCopy;
  QX_QxsList_t QX_QxsList;

  // Tail.
  char DataLockKey[10];

  // Host service slots of this system after the historical record: nil when the host serves none.
  QX_WinHelp_t QX_WinHelp;
  QX_GetFieldAt_t QX_GetFieldAt;
  QX_ReplaceAt_t QX_ReplaceAt;
  QX_GetFieldTypeAt_t QX_GetFieldTypeAt;
  // The host's work-area change counter: it goes up whenever QX_GetCurrentTable
  // may answer otherwise for a form (forms, store names, work areas, the current
  // area or data set). While it and FormName stand, the engine keeps the answer
  // it had. Nil: the engine asks every time.
  const uint32_t* AreaVersion;
  // The host's debugger counter: it goes up whenever the debugger may answer a
  // line otherwise than it promised. QX_Debug answers -1 to end the run, 0 to go
  // on, or n > 0 to go on with the promise that the running frame's lines before
  // line n change nothing for it: the engine reports none of them while the
  // counter stands. Nil: every line is reported.
  const uint32_t* DebugVersion;
  QX_Walk_t QX_Walk;
  QX_ReplaceAt_t QX_WalkReplace;
  QX_WalkReplaceRecord_t QX_WalkReplaceRecord;
};

// Status words at or above this value mean the abort state.
constexpr uint16_t kAbortStatus = 65530;

// Size of one argument cell's own storage (a number, a logical or a date);
// wider than the historical ten bytes so that a double in it is aligned.
constexpr int kArgCellDataSize = 16;
constexpr int kArgCellCount = 2048;

// The interface number stored at the start of a record, as ENG_qxgetverno reads it.
inline int32_t TalvexInterfaceOf(const void* record) { return *static_cast<const int16_t*>(record); }
inline bool TalvexContextMatches(const TEngineContext* ctx) {
  return ctx != nullptr && ctx->InterfaceNo == kTalvexInterfaceNo;
}

// The three exports of libtalvex32.so, found by name with dlsym.
extern "C" {
typedef void (*newthread_t)(TEngineContext*);
typedef void (*delthread_t)(TEngineContext*);
typedef int32_t (*exprun_t)(TEngineContext*, void* code, int32_t mode);
}
