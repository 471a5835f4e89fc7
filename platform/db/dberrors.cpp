#include "db/dberrors.h"

#include "rtl/classes.h"

QX_IMPLEMENT_CLASS(EDatabaseError, "DB")

namespace dbconsts {
const char* const SInvalidFieldSize = "Invalid field size";
const char* const SUnknownFieldType = "Field '%s' is of an unknown type";
const char* const SFieldNameMissing = "Field name missing";
const char* const SDuplicateFieldName = "Duplicate field name '%s'";
const char* const SFieldNotFound = "Field '%s' not found";
const char* const SFieldAccessError = "Cannot access field '%s' as type %s";
const char* const SFieldRangeError = "%s is not a valid value for field '%s'. The allowed range is %s to %s";
const char* const SInvalidIntegerValue = "'%s' is not a valid integer value for field '%s'";
const char* const SInvalidBoolValue = "'%s' is not a valid boolean value for field '%s'";
const char* const SInvalidFloatValue = "'%s' is not a valid floating point value for field '%s'";
const char* const SFieldTypeMismatch = "Type mismatch for field '%s', expecting: %s actual: %s";
const char* const SFieldSizeMismatch = "Size mismatch for field '%s', expecting: %d actual: %d";
const char* const SFieldRequired = "Field '%s' must have a value";
const char* const SFieldReadOnly = "Field '%s' cannot be modified";
const char* const SFieldIndexError = "Field index out of range";
const char* const SNotEditing = "Dataset not in edit or insert mode";
const char* const SDataSetClosed = "Cannot perform this operation on a closed dataset";
const char* const SDataSetOpen = "Cannot perform this operation on an open dataset";
const char* const SDataSetEmpty = "Cannot perform this operation on an empty dataset";
const char* const SDataSetReadOnly = "Cannot modify a read-only dataset";
const char* const SCircularDataLink = "Circular datalinks are not allowed";
const char* const SDataSourceChange = "DataSource cannot be changed";
const char* const SDataSetMissing = "Field '%s' has no dataset";
const char* const SLookupInfoError = "Lookup information for field '%s' is incomplete";
const char* const SNotCachedUpdates = "Operation not allowed unless caching updates";
const char* const SCachedUpdatesUnsupported = "Dataset %s cannot cache updates";
const char* const SNoIndexDefined = "Index '%s' not found";
const char* const SKeyViolation = "Key violation";
const char* const SIndexFieldMissing = "Cannot access index field '%s'";
const char* const SParameterNotFound = "Parameter '%s' not found";
const char* const SInvalidFieldTypeParam = "Field '%s' is of an unsupported type";
const char* const SNoFieldDefs = "Missing field definitions";
const char* const SRecordNotFound = "Record not found";
const char* const SFieldOutOfRange = "Value of field '%s' is out of range";
const char* const SInvalidFilter = "Filter expression incorrectly terminated";
const char* const SFilterFieldMissing = "Field '%s' in filter not found";
const char* const SInvalidCalcType = "Calculated fields cannot be of type %s";
const char* const SUpdateFailed = "Record update failed";
const char* const SBlobNotSupported = "Field '%s' is not a blob field";
} // namespace dbconsts

void DatabaseError(const std::string& Message, const TComponent* Component) {
  if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + ": " + Message);
  throw EDatabaseError(Message);
}

void DatabaseErrorFmt(const std::string& Fmt, TVarArgs Args, const TComponent* Component) {
  DatabaseError(Format(Fmt, Args), Component);
}

std::string EngineErrorText(int Code) {
  using namespace dbcodes;
  switch (Code) {
    case BOF: return "At beginning of table.";
    case EOF_: return "At end of table.";
    case KeyOrRecordDeleted: return "Key or record has been deleted.";
    case NoCurrentRecord: return "There is no current record.";
    case RecordNotFound: return "Record not found.";
    case KeyViolation: return "Key violation.";
    case RequiredFieldMissing: return "A required field has no value.";
    case RecordLocked: return "The record is locked by another user.";
    case TableLocked: return "The table is locked by another user.";
    case CannotLock: return "The lock cannot be taken.";
    case NoSuchTable: return "The table does not exist.";
    case TableReadOnly: return "The table is read-only.";
    case NoSuchIndex: return "The index does not exist.";
    default: return Format("Database engine error %d", {Code});
  }
}
