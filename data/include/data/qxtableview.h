// The table structure viewer that the command language's ShowDetail opens.
// The viewer belongs to the database tools, which install it here.
#pragma once

#include <functional>

class TQXTable;

// Makes the viewer owned by Table and shows Table's structure in it.
using TTableViewFormProc = std::function<void(TQXTable* Table)>;
// Installs the viewer (empty: none).
void SetTableViewFormProc(TTableViewFormProc Proc);
// Shows Table's structure in the installed viewer; false when none is installed.
bool ShowTableViewForm(TQXTable* Table);
