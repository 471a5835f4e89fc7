// Local SQL over a folder of dBASE tables: an SQLite connection (usually
// ":memory:") in which each dBASE table a statement names is a virtual table over
// the dBASE driver.
//
// Columns follow the fields: C as text, N and F as integers when the field has no
// decimals and as reals otherwise, L as 1 or 0, D as 'YYYY-MM-DD' text, M as text,
// B and G as blobs. A blank field reads as NULL, as the engine's data sets read it,
// and NULL writes a blank field. Deleted records are hidden; the rowid is the
// record number. Equality and range conditions on a field that a production-index
// tag keys on (a tag whose expression is that field's name) are answered from the
// tag. INSERT, UPDATE and DELETE write through the driver at once, keeping the tags
// up to date; there is no rollback of what a statement has already written.
// A table stays open (shared) while its virtual table exists on the connection.
#pragma once

#include <string>

struct sqlite3;

// Registers the virtual-table module on Db for the dBASE tables of Folder.
void RegisterLocalSqlModule(sqlite3* db, const std::string& folder);

// Rewrites a statement of the local dialect for SQLite and declares a virtual
// table (in the temp schema) for every dBASE table of Folder it names. Accepted
// besides SQLite's own text: quoted file names ("orders.dbf") as table names, date
// literals 'm/d/yyyy', 'yyyy/m/d' and 'yyyy/m/d h:n:s' (made 'YYYY-MM-DD' or
// 'YYYY-MM-DD HH:MM:SS'), and DATE 'literal'. Answers the text to prepare; a
// statement SQLite refuses or a table that does not exist raises EDatabaseError
// with SQLite's message.
std::string PrepareLocalSql(sqlite3* db, const std::string& folder, const std::string& sql);
