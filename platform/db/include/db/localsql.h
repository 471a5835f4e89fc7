// Local SQL over a folder of dBASE tables: an SQLite connection (usually
// ":memory:") in which each dBASE table a statement names is a virtual table over
// the dBASE driver.
//
// Columns follow the fields, with these declared types: C VARCHAR(n) as text, N
// and F INTEGER (no decimals) or REAL, L BOOLEAN as 1 or 0, D DATE as
// 'YYYY-MM-DD' text, M TEXT, B and G BLOB. A blank field reads as NULL, as the
// engine's data sets read it, and NULL writes a blank field. A date field takes
// 'YYYY-MM-DD' (a time after it is dropped), 'YYYYMMDD' or the local date forms
// below; a logical field 1/0 or T/F/Y/N. Deleted records are
// hidden; the rowid is the record number. Equality and range conditions on a
// field that a production-index tag keys on (an ascending, not unique tag whose
// expression is that field's name) are answered from the tag.
//
// INSERT, UPDATE and DELETE write through the driver at once, keeping the tags up
// to date; the records changed stay locked against other users until the
// transaction ends. A statement that fails, and a transaction or savepoint rolled
// back, are undone from a log kept in memory (other users see changes before the
// commit, as dBASE tables always showed them). A table stays open (shared) while
// its virtual table exists on the connection.
#pragma once

#include <string>

struct sqlite3;

// Registers the virtual-table module on Db for the dBASE tables of Folder.
void RegisterLocalSqlModule(sqlite3* db, const std::string& folder);

// Rewrites a statement of the local dialect for SQLite and declares a virtual
// table (in the temp schema) for every dBASE table of Folder (the folder the
// module was registered for) it names; a name with a path is no table. Accepted
// besides SQLite's own text: quoted file names ("orders.dbf") as table names, date
// literals 'm/d/yyyy', 'yyyy/m/d' and 'yyyy/m/d h:n:s' (made 'YYYY-MM-DD' or
// 'YYYY-MM-DD HH:MM:SS'), and DATE 'literal'. Answers the text to prepare; a
// statement SQLite refuses or a table that does not exist raises EDatabaseError
// with SQLite's message.
std::string PrepareLocalSql(sqlite3* db, const std::string& folder, const std::string& sql);
