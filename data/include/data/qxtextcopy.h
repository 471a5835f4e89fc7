// Fixed-width text files (one line per record, each field as wide as its
// definition, no separators, CR LF at the end of a line): the command
// language's COPY TO ... SDF and APPEND FROM ... SDF.
#pragma once

#include <string>

class TField;
class TQXDataset;

// Count below 0: every record from the first; above 0: at most Count records from
// the current one; 0: none (the file is still made). The data set keeps its
// position. The file is replaced whole or not at all: raises 105/23 when it
// cannot be written, and a file of that name keeps its old content then.
void CopyToTextFile(TQXDataset* DataSet, int Count, const std::string& FileName);
// Appends one record per non-empty line. Raises 105/23 when the file cannot be opened.
void AppendFromTextFile(TQXDataset* DataSet, const std::string& FileName);
// The column text of a field as CopyToTextFile writes it (exactly Width characters).
std::string TextFileColumn(TField* Field, int Width, int Decimals);
