// The connection to an SQL database that queries and stored procedures run on:
// one interface, a back end per database (SQLite, PostgreSQL). Statements carry
// their values as bound parameters, never in the text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/dberrors.h"
#include "db/fields.h"
#include "db/params.h"
#include "rtl/variants.h"

QX_ENUM(TTransIsolation, tiDirtyRead, tiReadCommitted, tiRepeatableRead);

// An error reported by the database: its own message and, where it has one, its SQL state.
class EDBEngineError : public EDatabaseError {
  QX_CLASS(EDBEngineError, EDatabaseError)
  EDBEngineError(const std::string& Msg, const std::string& State) : EDatabaseError(Msg), SQLState(State) {}
  std::string SQLState;
};

// A result column: name, type and where it comes from.
struct TSqlColumn {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;                     // characters of a string column
  int Precision = 0, Scale = 0;     // digits of a NUMERIC column and those after its point (0: none declared)
  std::string TableName, FieldName; // the base table and column; empty when none
  bool Expression = false, Aggregate = false, Constant = false;
};

// A value bound to a statement; Type tells how to send it (ftUnknown: by the variant).
struct TSqlValue {
  Variant Value;
  TFieldType Type = ftUnknown;
};

// A parameter of a stored procedure or function.
struct TSqlProcParam {
  std::string Name;
  TFieldType DataType = ftUnknown;
  TParamType ParamType = ptInput;
};

// A column of a table definition.
struct TSqlColumnDef {
  std::string Name;
  TFieldType DataType = ftUnknown;
  int Size = 0;     // characters of a string, digits of a number (0: the database's own default)
  int Decimals = 0; // digits of a number after the point
};

// A column of a restructured table: its definition and the column whose values it keeps
// (empty for a new column); Changed asks for the column's type to be made anew.
struct TSqlColumnChange {
  std::string From;
  TSqlColumnDef Column;
  bool Changed = false;
};

// An index of a table as the database lists it.
struct TSqlIndexInfo {
  std::string Name; // empty for the primary key
  std::vector<std::string> Columns;
  bool Primary = false, Unique = false, Descending = false;
};

// A statement prepared on a connection.
class TSqlStatement {
 public:
  virtual ~TSqlStatement() = default;
  // Runs the statement with Values bound to its placeholders in order.
  virtual void Execute(const std::vector<TSqlValue>& Values) = 0;
  // Runs a query whose rows are read as they are fetched: a server sends them in blocks
  // where it can keep the result open; otherwise as Execute.
  virtual void ExecuteQuery(const std::vector<TSqlValue>& Values) { Execute(Values); }
  // The result columns (known after Execute, and for SQLite after preparing).
  virtual const std::vector<TSqlColumn>& Columns() = 0;
  // The next row of the result, one value per column; false at the end.
  virtual bool Fetch(std::vector<Variant>& Row) = 0;
  // Ends the result before its last row: what reading it holds is released.
  virtual void Finish() {}
  // Rows changed by the last Execute of an INSERT, UPDATE or DELETE.
  virtual int64_t RowsAffected() const = 0;
};

class TSqlConnection {
 public:
  TSqlConnection();
  virtual ~TSqlConnection() = default;
  // Tells connections apart over time (a statement belongs to the connection it was prepared on).
  uint64_t Serial() const { return FSerial; }
  // Prepares a statement whose placeholders are written with Placeholder().
  virtual std::unique_ptr<TSqlStatement> Prepare(const std::string& Sql) = 0;
  // The text of placeholder Index (1-based): "?1" or "$1".
  virtual std::string Placeholder(int Index) const = 0;
  // A name quoted as an identifier.
  virtual std::string QuoteName(const std::string& Name) const;
  // Transactions.
  virtual void StartTransaction(TTransIsolation Isolation) = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  virtual bool InTransaction() const = 0;
  // The columns of a table's primary key (empty when it has none).
  virtual std::vector<std::string> PrimaryKey(const std::string& Table) = 0;
  virtual std::vector<std::string> TableNames() = 0;
  // Stored procedures and functions; a database without them answers none and raises on use.
  virtual std::vector<std::string> ProcNames() { return {}; }
  virtual std::vector<TSqlProcParam> ProcParams(const std::string& Name);
  // The statement that runs a procedure with its input parameters bound in order.
  virtual std::string ProcStatement(const std::string& Name, const std::vector<TSqlProcParam>& Params);
  // Locks: a table or the rows a WHERE clause picks, for the transaction, failing at once
  // when another holds them.
  virtual void LockTable(const std::string& Table);
  // The clause that locks the rows a SELECT reads, failing at once when another
  // holds them (" FOR UPDATE NOWAIT"); empty when the database locks otherwise.
  virtual std::string RowLockClause() const { return {}; }
  // True for a database server (many users).
  virtual bool IsServer() const = 0;

  // Table definitions. The indexes of a table (its primary key first).
  virtual std::vector<TSqlIndexInfo> Indexes(const std::string& Table) { return {}; }
  // The type a column is declared with.
  virtual std::string ColumnType(const TSqlColumnDef& Column) const;
  void CreateTable(const std::string& Table, const std::vector<TSqlColumnDef>& Columns);
  // Gives the table the columns listed, in that order; the others are dropped. All or nothing.
  virtual void RestructureTable(const std::string& Table, const std::vector<TSqlColumnChange>& Columns);
  void DropTable(const std::string& Table);
  virtual void CreateIndex(const std::string& Table, const TSqlIndexInfo& Index);
  virtual void DropIndex(const std::string& Table, const std::string& Name);
  // The names of the table's columns in their order.
  std::vector<std::string> ColumnNames(const std::string& Table);

 protected:
  // Runs a statement without values and rows.
  void RunStatement(const std::string& Sql) { Prepare(Sql)->Execute({}); }
  // Runs Work in a transaction of its own unless one is open already (then it is part of that one).
  template <class F>
  void InOwnTransaction(F&& Work) {
    if (InTransaction()) {
      Work();
      return;
    }
    StartTransaction(tiReadCommitted);
    try {
      Work();
    } catch (...) {
      try {
        Rollback();
      } catch (...) {}
      throw;
    }
    Commit();
  }

 private:
  uint64_t FSerial;
};

// SQLite: the database file is created when missing; waits for a lock up to BusyTimeoutMs.
std::unique_ptr<TSqlConnection> OpenSqliteConnection(const std::string& FileName, int BusyTimeoutMs = 5000);
// Local SQL over the dBASE tables of Folder (an in-memory SQLite connection with a
// virtual table for each table a statement names, in the local dialect).
std::unique_ptr<TSqlConnection> OpenLocalSqlConnection(const std::string& Folder);
// PostgreSQL: Params are libpq keywords ("host", "port", "dbname" which may be a whole
// connection string, "user", "password", ...). The password is used for this login only.
std::unique_ptr<TSqlConnection> OpenPgConnection(const std::vector<std::pair<std::string, std::string>>& Params);

// The statement text of Sql with :NAME parameters replaced by the connection's
// placeholders ("?" when Conn is null); Names receives the parameter names in placeholder order (a name used
// twice takes one placeholder). Quoted text, quoted names, comments and "::" are kept.
std::string SqlWithPlaceholders(const std::string& Sql, const TSqlConnection* Conn, std::vector<std::string>& Names);
