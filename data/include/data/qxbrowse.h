// The browse window that the command language's BROWSE opens on a data set.
// The window belongs to the database tools, which install it here.
#pragma once

#include <functional>

class TQXDataset;

// Shows the one browse window on DataSet and brings it to the front.
using TBrowseFormProc = std::function<void(TQXDataset* DataSet)>;
// Installs the window (empty: none).
void SetBrowseFormProc(TBrowseFormProc Proc);
// Shows DataSet in the installed window; false when none is installed or DataSet is nil.
bool ShowBrowseForm(TQXDataset* DataSet);
