// Message sections of the framework: 101 "QXSystem" and 110 "QXMsgManage",
// and the storage texts that the stream and store functions raise.
#include "qxfw/qxsystem.h"
#include <string>

#include "qxfw/qxerror.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxstoretexts.h"

#include "fwencode.h"

namespace qxfw {

namespace {

const TMessageRow kSystemRows[] = {
    {0, "menuNew", "&New"},
    {1, "menuNewForm", "&Form..."},
    {2, "menuNewReport", "&Report..."},
    {3, "menuNewGlobalForm", "&Global Form..."},
    {4, "menuNewSaveto", "Save &to Template..."},
    {5, "menuNewLoadFrom", "&Load from Template..."},
    {6, "menuProject", "&Project"},
    {7, "menuProjectSave", "&Save"},
    {8, "menuProjectOpen", "&Open..."},
    {9, "menuProjectClose", "&Close"},
    {10, "menuProjectClear", "C&lear"},
    {11, "menuPackCurrentProject", "Pac&k"},
    {13, "menuProjectsCopy", "Projects &Copy..."},
    {14, "menuProjectOptions", "Project &Options..."},
    {16, "menuProjectQuit", "&Quit"},
    {17, "menuProjectNew", "&New..."},
    {18, "menuEdit", "&Edit"},
    {19, "menuEditCopy", "&Copy"},
    {20, "menuEditCut", "Cu&t"},
    {21, "menuEditPaste", "&Paste"},
    {22, "menuEditDelete", "&Delete"},
    {23, "menuEditSelectAll", "Select &All"},
    {24, "menuEditAlignToGrid", "Align to &Grid"},
    {25, "menuEditBringToFront", "Bring to &Front"},
    {26, "menuEditSendToBack", "Send to &Back"},
    {27, "menuEditLockControls", "&Lock Controls"},
    {28, "menuEditUnlockControls", "&Unlock Controls"},
    {29, "menuEditAlign", "A&lign..."},
    {30, "menuEditScale", "&Scale..."},
    {31, "menuEditTabOrder", "&Tab Order..."},
    {32, "menuEditSaveToObjDef", "Save to &Object Default..."},
    {33, "menuEditSelObjDefGroup", "Select Object Default &Group..."},
    {34, "menuEditEnableObjDef", "&Enable Object Default"},
    {35, "menuEditDisableObjDef", "&Disable Object Default"},
    {36, "menuEditModifyToObjDef", "&Modify to Object Default"},
    {37, "menuEditFindObj", "&Find Object..."},
    {38, "menuView", "&View"},
    {39, "menuViewProjectManager", "&Project Manager"},
    {40, "menuViewObjectInspector", "&Object Inspector"},
    {41, "menuViewProgramEdirot", "Program &Editor"},
    {42, "menuViewLayerManager", "&Layer Manager"},
    {43, "menuViewDBWorkshop", "&Database Workshop"},
    {44, "menuViewDataDictionary", "Data D&ictionary"},
    {45, "menuViewPropertyManager", "P&roperty Manager"},
    {46, "menuViewMessageManager", "&Message Manager"},
    {47, "menuViewCommandManager", "&Command Manager"},
    {48, "menuViewFormList", "&Form List"},
    {49, "menuViewReportList", "Re&port List"},
    {50, "menuViewGlobalList", "&Global Form List"},
    {51, "menuViewTmplMan", "&Template Manager"},
    {52, "menuViewObjDefMan", "Object De&fault Manager"},
    {53, "menuViewDbModule", "Data&base Module"},
    {54, "menuRun", "&Run"},
    {55, "menuRunRun", "&Run"},
    {56, "menuRunDebugRun", "&Debug Run"},
    {57, "menuRunCompile", "&Compile"},
    {58, "menuRunBuildAll", "&Build All"},
    {59, "menuTools", "&Tools"},
    {60, "menuToolsDotPrompt", "&Dot Prompt"},
    {61, "menuToolsCalculator", "&Calculator"},
    {62, "menuToolsPhraseBox", "&Phrase Box"},
    {63, "menuEnvironment", "E&nvironment"},
    {64, "menuEnvOptions", "&Options..."},
    {65, "menuEnvStayOnTop", "Stay on &Top"},
    {66, "menuEnvMenuAutoDrop", "Menu &Auto Drop"},
    {67, "menuWindows", "&Windows"},
    {68, "menuHelp", "&Help"},
    {69, "menuHelpAbout", "&About..."},
    {70, "menuHelpContents", "&Contents"},
    {72, "errVariantArrayIndexOutOfBound", "Variant Array Index Out Of Bound!"},
    {73, "errRBDTagTooLong", "RBD tag too long: "},
    {74, "errTStreamWriteIntegerError", "TStream Write Integer Error !"},
    {75, "errTStreamReadIntegerError", "TStream Read Integer Error !"},
    {76, "errTStreamWriteStringError", "TStream Write String Error !"},
    {77, "errTStreamReadStringError", "TStream Read String Error !"},
    {78, "errTStreamWriteBooleanError", "TStream Write Boolean Error !"},
    {79, "errTStreamReadBooleanError", "TStream Read Boolean Error !"},
    {80, "errTStreamWriteDataError", "TStream Write Data Error !"},
    {81, "errTStreamReadDataError", "TStream Read Data Error !"},
    {82, "errTStreamWriteStreamError", "TStream Write Stream Error !"},
    {83, "errTStreamReadStreamError", "TStream Read Stream Error !"},
    {84, "errTStreamWriteStringsError", "TStream Write Strings Error !"},
    {85, "errTStreamReadStringsError", "TStream Read Strings Error !"},
    {86, "capOkBtn", "&Ok"},
    {87, "capYesBtn", "&Yes"},
    {88, "capNoBtn", "&No"},
    {89, "capIgnoreBtn", "&Ignore"},
    {90, "capWatchBtn", "&Watch"},
    {91, "capQuitBtn", "&Quit"},
    {92, "errInvalidObjPointer", "Invalid Object Pointer: %.8x"},
    {93, "capErrorType", "Error Type:"},
    {94, "capErrorCode", "Error Code:"},
    {95, "capMessage", "Message:"},
    {96, "capObject", "Object:"},
    {97, "titQXWarningMessage", "QX 2.0 Warning Message"},
    {98, "titQXErrorMessage", "QX 2.0 Error Message"},
    {99, "titQXMessage", "QX 2.0 Message"},
    {100, "QXException", "QX 2.0 Exception"},
    {101, "errPCodeStructError", "PCode Structure Error!"},
    {102, "errQXKernelError", "QX 2.0 Kernel Error!"},
    {103, "errArrayWriteIndexOutOfBound", "ARRAY WRITE index out of bound: %d"},
    {104, "errPropertyIsNotArray", "This property(object) is not an array!"},
    {105, "errTypeErrWhenWriteProperty", "Type error when write property: %s.%s"},
    {106, "errArrayWriteErrTypeMismatch", "ARRAY WRITE Error! Type mismatch!"},
    {107, "errArrayReadIndexOutOfBound", "ARRAY READ index out of bound: %d"},
    {108, "errNotImplementedYet", " not implemented yet!"},
    {109, "errProcNotCompiled", "Procedure: %s not compiled yet"},
    {110, "errNoActiveTableInArea", "No Active Table in Area: "},
    {111, "errNoSuchTable", "No such a table: "},
    {112, "errNoSuchField", "No such a field: "},
    {113, "errNTypeReplaceNotSupNonNType", "N-type Replace not support in non-N-Type Field!"},
    {114, "errLoadFail", "Load %s Failed!"},
    {115, "errExpressionError", "Expression Error: "},
    {116, "errLParameterError", "Left Parameter Error: "},
    {117, "errRParameterError", "Right Parameter Error: "},
    {118, "errLParameterMustBeIdent", "Left Parameter Must be an Identifier: "},
    {119, "errComponentNotFound", "Component not found: "},
    {120, "errRunTimeErrWhenExeMacro", "Run Time Error when execute macro: "},
    {121, "titLaySimpleForm", "Layer"},
    {122, "capCancel", "Cancel"},
    {123, "capAdd", "&Add"},
    {124, "errFindTheTRTContainer", "Can't find the TRTContainer!"},
    {125, "errCanNotAddComInNonVisLayer", "Can't add component in a non-visible layer!"},
    {126, "msgWhatDoYouWant", "What Do You Want?"},
    {127, "errPathNotExist", "Path not Exist: %s"},
    {128, "errFileNotExist", "File not Exist: %s"},
    {129, "msgQueryCreateNewProject", "Project file %s not exist, create one?"},
    {130, "msgQueryOverrideProject", "Project file %s exist! Override it?"},
    {131, "errCreateProjectFail", "Can't create project file: %s"},
    {138, "msgInputPasswordAgain", "Your password is wrong! Please Input again."},
    {139, "errFileAlreadyExist", "File %s Already Exist!"},
    {142, "capCheckPasswordForm", "Check the Password"},
    {143, "capInputPassWord", "Please input the design password:"},
    {145, "capChangePasswordForm", "Change Password..."},
    {146, "capInputOldPassword", "Please input old password:"},
    {147, "capInputNewPassword", "Please input new password:"},
    {148, "capInputNewPasswordAgain", "Please input new password again:"},
    {149, "msgOldPasswordUncorrent", "Old Password is uncorrect!"},
    {150, "msgNewPasswordsDifferent", "Two New Passwords is different."},
    {151, "msgQuerySaveForms", "Forms were modified. Save them?"},
    {152, "msgQuerySaveForm", "Form %s was modified. Save it?"},
    {153, "capDesign", "Design"},
    {154, "capRun", "Run"},
    {155, "capMove", "Move"},
    {156, "msgNewFormKeyDiff", "This Form Name already use by other form or component."},
    {158, "capSingleLine", "Single Line"},
    {159, "capMultiLines", "Multi Lines"},
    {160, "capLoad", "&Load..."},
    {161, "capSave", "&Save..."},
    {162, "capStringsPropEditor", "String List Editor"},
    {163, "hintMenuAutoDrop", "Menu Auto Drop"},
    {164, "hintCopy", "Copy"},
    {165, "hintPaste", "Paste"},
    {166, "hintCut", "Cut"},
    {167, "hintObjectInspector", "Object Inspector"},
    {168, "hintEdit", "Edit"},
    {169, "hintRun", "Run"},
    {170, "hintDebugRun", "Debug Run"},
    {171, "hintCompile", "Compile"},
};

const TMessageRow kManagerRows[] = {
    {1, "msgMsgSysNotIni", "Message system not initialize yet!"},
    {2, "msgInvalidLangName", "'%s' is not a valid language name!"},
    {3, "msgNoSuchSectionIndex", "No such a section index: "},
    {4, "msgNoSuchSection", "No such a section: "},
    {5, "msgDupMsgTagInSect", "Duplicate Message Tag in Section %s: %s"},
    {6, "msgDupMsgIDInSect", "Duplicate Message ID in Section %s: %d"},
    {7, "msgNoSuchlanguage", "No such a language: %s"},
    {8, "msgRegisterSectStrCanNotEmpty", "Register Section String Can't be Empty!"},
    {9, "msgRegisterSectProcCanNotNil", "Register Section Proc Can't be Nil!"},
    {10, "msgRegisterSectDuplicate", "Register Section Duplicate!"},
    {11, "msgRegisterSectIndexDuplicate", "Register Section Index Duplicate!"},
    {13, "msgFileExistOverwriteIt", " exist! Overwrite it?"},
    {12, "msgFileNotFound", "File not found: %s"},
    {14, "msgMsgDataOfLangAlreadyInSysOverwriteIt",
     "The message data of language %s already in system data file, Overwrite it?"},
    {15, "msgNoSuchMsgIndex", "No such a message index: "},
};

void SystemRows(const TAddMessageRow& add) {
  for (const auto& r : kSystemRows) add(r.id, r.tag, r.text);
}

void ManagerRows(const TAddMessageRow& add) {
  for (const auto& r : kManagerRows) add(r.id, r.tag, r.text);
}

const TMessageSectionRegistrar regSystem("QXSystem", 101, SystemRows);
const TMessageSectionRegistrar regManager("QXMsgManage", 110, ManagerRows);

// Texts of 101/73 to 101/85; the built-in texts until the start-up procedure
// copies them in the chosen language.
std::string& StorageText(int id) {
  static std::string texts[13];
  static bool filled = false;
  if (!filled) {
    for (const auto& r : kSystemRows)
      if (r.id >= 73 && r.id <= 85) texts[r.id - 73] = r.text;
    filled = true;
  }
  return texts[id - 73];
}

} // namespace

std::string StorageMessageText(int id) { return StorageText(id); }

void LoadStorageMessageTexts() {
  for (int id = 73; id <= 85; ++id) StorageText(id) = MsgText(101, id);
}

void RaiseStreamError(int id) { throw Exception(StorageText(id)); }

namespace {
// The storage texts follow the chosen language once the program has started.
const struct StorageTextsStartUp {
  StorageTextsStartUp() { RegisterStartUpProc(&LoadStorageMessageTexts); }
} storageTextsStartUp;
} // namespace

} // namespace qxfw
