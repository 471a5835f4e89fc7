// Database errors and the message texts of the data-set layer.
#pragma once

#include <string>

#include "rtl/sysutils.h"

class TComponent;

// Raised by every failing data-set operation; the message names the field or data set.
QX_EXCEPTION(EDatabaseError, Exception);

// Message texts (Format patterns).
namespace dbconsts {
extern const char* const SInvalidFieldSize;   // "Invalid field size"
extern const char* const SUnknownFieldType;   // "Field '%s' is of an unknown type"
extern const char* const SFieldNameMissing;   // "Field name missing"
extern const char* const SDuplicateFieldName; // "Duplicate field name '%s'"
extern const char* const SFieldNotFound;      // "Field '%s' not found"
extern const char* const SFieldAccessError;   // "Cannot access field '%s' as type %s"
extern const char* const SFieldRangeError;    // "%s is not a valid value for field '%s'. The allowed range is %s to %s"
extern const char* const SInvalidIntegerValue;      // "'%s' is not a valid integer value for field '%s'"
extern const char* const SInvalidBoolValue;         // "'%s' is not a valid boolean value for field '%s'"
extern const char* const SInvalidFloatValue;        // "'%s' is not a valid floating point value for field '%s'"
extern const char* const SFieldTypeMismatch;        // "Type mismatch for field '%s', expecting: %s actual: %s"
extern const char* const SFieldSizeMismatch;        // "Size mismatch for field '%s', expecting: %d actual: %d"
extern const char* const SFieldRequired;            // "Field '%s' must have a value"
extern const char* const SFieldReadOnly;            // "Field '%s' cannot be modified"
extern const char* const SFieldIndexError;          // "Field index out of range"
extern const char* const SNotEditing;               // "Dataset not in edit or insert mode"
extern const char* const SDataSetClosed;            // "Cannot perform this operation on a closed dataset"
extern const char* const SDataSetOpen;              // "Cannot perform this operation on an open dataset"
extern const char* const SDataSetEmpty;             // "Cannot perform this operation on an empty dataset"
extern const char* const SDataSetReadOnly;          // "Cannot modify a read-only dataset"
extern const char* const SCircularDataLink;         // "Circular datalinks are not allowed"
extern const char* const SDataSourceChange;         // "DataSource cannot be changed"
extern const char* const SDataSetMissing;           // "Field '%s' has no dataset"
extern const char* const SLookupInfoError;          // "Lookup information for field '%s' is incomplete"
extern const char* const SNotCachedUpdates;         // "Operation not allowed unless caching updates"
extern const char* const SCachedUpdatesUnsupported; // "Dataset %s cannot cache updates"
extern const char* const SNoIndexDefined;           // "Index '%s' not found"
extern const char* const SKeyViolation;             // "Key violation"
extern const char* const SIndexFieldMissing;        // "Cannot access index field '%s'"
extern const char* const SParameterNotFound;        // "Parameter '%s' not found"
extern const char* const SInvalidFieldTypeParam;    // "Field '%s' is of an unsupported type"
extern const char* const SNoFieldDefs;              // "Missing field definitions"
extern const char* const SRecordNotFound;           // "Record not found"
extern const char* const SFieldOutOfRange;          // "Value of field '%s' is out of range"
extern const char* const SInvalidFilter;            // "Filter expression incorrectly terminated"
extern const char* const SFilterFieldMissing;       // "Field '%s' in filter not found"
extern const char* const SInvalidCalcType;          // "Calculated fields cannot be of type %s"
extern const char* const SUpdateFailed;             // "Record update failed"
extern const char* const SBlobNotSupported;         // "Field '%s' is not a blob field"
} // namespace dbconsts

// Raises EDatabaseError; when Component is given and has a name, the message is prefixed "Name: ".
[[noreturn]] void DatabaseError(const std::string& Message, const TComponent* Component = nullptr);
[[noreturn]] void DatabaseErrorFmt(const std::string& Fmt, TVarArgs Args, const TComponent* Component = nullptr);

// Engine error codes (category in the high byte, code in the low byte) and their texts;
// an unknown code answers "Database engine error <code>".
namespace dbcodes {
constexpr int BOF = 0x2201, EOF_ = 0x2202, KeyOrRecordDeleted = 0x2204, NoCurrentRecord = 0x2205,
              RecordNotFound = 0x2206, KeyViolation = 0x2601, RequiredFieldMissing = 0x2604, RecordLocked = 0x2801,
              TableLocked = 0x2802, CannotLock = 0x2803, TableReadOnly = 0x2A05, NoSuchTable = 0x2A04,
              NoSuchIndex = 0x2710;
} // namespace dbcodes
std::string EngineErrorText(int Code);
