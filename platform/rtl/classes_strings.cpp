// TStrings and TStringList.
#include <algorithm>

#include "rtl/classes.h"

// Stores lists of strings with attached objects and converts them to and from plain text, name and
// value pairs and delimited text. The base class builds nearly everything on a few primitives such
// as Get, Insert, Delete and PutObject, while the string list keeps its entries in a vector and
// adds sorting, duplicate rules and ownership. Bulk operations run between BeginUpdate and
// EndUpdate, also on the error path, so that listeners hear one change. A sorted list refuses
// edits that choose a position, because lookup is a binary search that depends on the order.
QX_IMPLEMENT_CLASS(TStrings, "Classes")
QX_IMPLEMENT_CLASS(TStringList, "Classes")

void TStrings::Error(const std::string& Msg, int Data) const { throw EStringListError(Msg, {Data}); }

// Replaces by deleting and inserting again, so the attached object is fetched first and handed
// back afterwards.
void TStrings::Put(int Index, const std::string& S) {
  TObject* Temp = GetObject(Index);
  Delete(Index);
  InsertObject(Index, S, Temp);
}

int TStrings::Add(const std::string& S) {
  int Result = GetCount();
  Insert(Result, S);
  return Result;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  int Result = Add(S);
  // Uses the index Add returned rather than the end of the list, since a descendant may place the
  // string elsewhere.
  PutObject(Result, AObject);
  return Result;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::AddStrings(TStrings* Strings) {
  BeginUpdate();
  try {
    for (int I = 0; I < Strings->Count(); ++I) AddObject(Strings->Get(I), Strings->GetObject(I));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Assign(TPersistent* Source) {
  auto* Src = dynamic_cast<TStrings*>(Source);
  if (!Src) {
    TPersistent::Assign(Source);
    return;
  }
  // Clearing the target would also empty the source if they were the same list.
  if (Src == this) return;
  BeginUpdate();
  try {
    Clear();
    // The separators belong to the list's settings and travel with the contents.
    Delimiter = Src->Delimiter;
    QuoteChar = Src->QuoteChar;
    NameValueSeparator = Src->NameValueSeparator;
    AddStrings(Src);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Exchange(int Index1, int Index2) {
  BeginUpdate();
  try {
    // Both halves of the first entry are saved before it is overwritten, or they would be lost by
    // the time the second is written.
    TObject* TempObject = GetObject(Index1);
    std::string TempString = Get(Index1);
    Put(Index1, Get(Index2));
    PutObject(Index1, GetObject(Index2));
    Put(Index2, TempString);
    PutObject(Index2, TempObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  BeginUpdate();
  try {
    std::string TempString = Get(CurIndex);
    TObject* TempObject = GetObject(CurIndex);
    Delete(CurIndex);
    // NewIndex counts positions after the removal: moving 0 to 2 in a, b, c gives b, c, a.
    InsertObject(NewIndex, TempString, TempObject);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

int TStrings::IndexOf(const std::string& S) const {
  for (int I = 0; I < GetCount(); ++I)
    if (CompareStrings(Get(I), S) == 0) return I;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int I = 0; I < GetCount(); ++I) {
    std::string S = Get(I);
    size_t P = S.find(NameValueSeparator);
    // A line without the separator has no name and cannot match. The first separator decides, so
    // in a=b=c the name is a and the value b=c.
    if (P != std::string::npos && CompareStrings(S.substr(0, P), Name) == 0) return I;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* AObject) const {
  for (int I = 0; I < GetCount(); ++I)
    if (GetObject(I) == AObject) return I;
  return -1;
}

// Compares exactly, without the list's case rule, and leaves attached objects out of account.
bool TStrings::Equals(TStrings* Strings) const {
  if (GetCount() != Strings->GetCount()) return false;
  for (int I = 0; I < GetCount(); ++I)
    if (Get(I) != Strings->Get(I)) return false;
  return true;
}

void TStrings::BeginUpdate() {
  // Called while the count is still zero, because listeners are held back once it is above zero.
  // EndUpdate lowers the count first for the same reason.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}

std::string TStrings::Names(int Index) const {
  std::string S = Get(Index);
  size_t P = S.find(NameValueSeparator);
  return P == std::string::npos ? std::string() : S.substr(0, P);
}

// An absent name and a name with an empty value both give an empty string.
std::string TStrings::Values(const std::string& Name) const {
  int I = IndexOfName(Name);
  return I < 0 ? std::string() : ValueFromIndex(I);
}

std::string TStrings::ValueFromIndex(int Index) const {
  std::string S = Get(Index);
  size_t P = S.find(NameValueSeparator);
  return P == std::string::npos ? std::string() : S.substr(P + 1);
}

void TStrings::SetValue(const std::string& Name, const std::string& Value) {
  int I = IndexOfName(Name);
  // Setting an empty value removes the line. Otherwise an existing line is replaced where it
  // stands, and a new name first gets an empty line to fill.
  if (!Value.empty()) {
    if (I < 0) I = Add("");
    Put(I, Name + NameValueSeparator + Value);
  } else if (I >= 0) {
    Delete(I);
  }
}

std::string TStrings::Text() const {
  std::string R;
  for (int I = 0; I < GetCount(); ++I) {
    R += Get(I);
    // The break follows the last line too; SetText does not turn that final break into an extra
    // line.
    R += LineBreak;
  }
  return R;
}

void TStrings::SetText(const std::string& Value) {
  BeginUpdate();
  try {
    Clear();
    size_t P = 0;
    while (P < Value.size()) {
      size_t Start = P;
      while (P < Value.size() && Value[P] != '\r' && Value[P] != '\n') ++P;
      Add(Value.substr(Start, P - Start));
      // CR, LF and CR LF each end one line. The text a, CR LF, CR LF, b gives three lines, the
      // middle one empty, while a single break at the end adds none.
      if (P < Value.size() && Value[P] == '\r') ++P;
      if (P < Value.size() && Value[P] == '\n') ++P;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::DelimitedText() const {
  int N = GetCount();
  // A lone empty string is written as a pair of quotes, since plain empty text would read back as
  // a list with no entries.
  if (N == 1 && Get(0).empty()) return std::string(2, QuoteChar);
  std::string R;
  for (int I = 0; I < N; ++I) {
    std::string S = Get(I);
    bool Quote = false;
    for (char C : S)
      if (static_cast<unsigned char>(C) <= ' ' || C == QuoteChar || C == Delimiter) {
        Quote = true;
        break;
      }
    if (Quote) S = AnsiQuotedStr(S, QuoteChar);
    if (I) R += Delimiter;
    R += S;
  }
  return R;
}

void TStrings::SetDelimitedText(const std::string& Value) {
  // Blanks are characters up to the space, but not the zero character, which ends the parse.
  auto Blank = [&](size_t P) {
    return P < Value.size() && Value[P] != 0 && static_cast<unsigned char>(Value[P]) <= ' ';
  };
  BeginUpdate();
  try {
    Clear();
    size_t P = 0;
    while (Blank(P)) ++P;
    while (P < Value.size() && Value[P] != 0) {
      std::string S;
      if (Value[P] == QuoteChar) {
        S = AnsiExtractQuotedStr(Value, P, QuoteChar);
      } else {
        size_t P1 = P;
        while (P < Value.size() && static_cast<unsigned char>(Value[P]) > ' ' && Value[P] != Delimiter) ++P;
        S = Value.substr(P1, P - P1);
      }
      Add(S);
      while (Blank(P)) ++P;
      if (P < Value.size() && Value[P] == Delimiter) {
        // A delimiter at the very end stands for one more, empty item, so "a," gives a and an
        // empty string. The loop would stop before adding it.
        if (P + 1 >= Value.size() || Value[P + 1] == 0) Add("");
        do { ++P; } while (Blank(P));
      }
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  // Borrows the two separator fields for the length of the call, as DelimitedText reads them from
  // the object, and puts them back before returning.
  auto* Self = const_cast<TStrings*>(this);
  char D = Delimiter, Q = QuoteChar;
  Self->Delimiter = ',';
  Self->QuoteChar = '"';
  std::string R = DelimitedText();
  Self->Delimiter = D;
  Self->QuoteChar = Q;
  return R;
}

void TStrings::SetCommaText(const std::string& Value) {
  char D = Delimiter, Q = QuoteChar;
  Delimiter = ',';
  QuoteChar = '"';
  // The caller's own separators must come back whether or not the parse raises.
  try {
    SetDelimitedText(Value);
  } catch (...) {
    Delimiter = D;
    QuoteChar = Q;
    throw;
  }
  Delimiter = D;
  QuoteChar = Q;
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&Stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  // SaveToStream fills a memory buffer first; the file is replaced once the text is complete.
  SaveFileSafely(FileName, [this](TStream* Stream) { SaveToStream(Stream); });
}

void TStrings::LoadFromStream(TStream* Stream) {
  BeginUpdate();
  try {
    // Reads from the current position to the end, not from the start, so text may follow other
    // data in a stream.
    int64_t Size = Stream->Size() - Stream->Position();
    std::string S(static_cast<size_t>(Size < 0 ? 0 : Size), '\0');
    if (!S.empty()) Stream->ReadBuffer(S.data(), static_cast<int32_t>(S.size()));
    SetText(S);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TStrings::SaveToStream(TStream* Stream) const {
  std::string S = Text();
  if (!S.empty()) Stream->WriteBuffer(S.data(), static_cast<int32_t>(S.size()));
}

// ---- TStringList -----------------------------------------------------------------------
TStringList::~TStringList() {
  // The handlers are dropped first, so that no event reaches a listener from a list that is going
  // away.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (OwnsObjects)
    for (auto& I : FList) FreeAndNil(I.O);
}

std::string TStringList::Get(int Index) const {
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
  return FList[Index].S;
}

TObject* TStringList::GetObject(int Index) const {
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
  return FList[Index].O;
}

void TStringList::Put(int Index, const std::string& S) {
  // A new string in a fixed place could break the order that Find depends on. PutObject has no
  // such test, as objects play no part in the order.
  if (FSorted) Error("Operation not allowed on sorted string list", 0);
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
  Changing();
  FList[Index].S = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
  Changing();
  FList[Index].O = AObject;
  Changed();
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int Result;
  if (!FSorted) {
    Result = GetCount();
  } else if (Find(S, Result)) {
    switch (Duplicates) {
      // The entry already present stays as it is, and its index is returned.
      case dupIgnore: return Result;
      case dupError: Error("String list does not allow duplicates", 0);
      case dupAccept: break;
    }
  }
  InsertItem(Result, S, AObject);
  return Result;
}

void TStringList::Insert(int Index, const std::string& S) {
  if (FSorted) Error("Operation not allowed on sorted string list", 0);
  if (Index < 0 || Index > GetCount()) Error("List index out of bounds (%d)", Index);
  InsertItem(Index, S, nullptr);
}

// Does no checking of its own; the callers have settled the index and the sort rule.
void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= GetCount()) Error("List index out of bounds (%d)", Index);
  Changing();
  TObject* O = FList[Index].O;
  // The entry is gone from the list before its object is freed, so code run by the object's
  // destructor does not find it there.
  FList.erase(FList.begin() + Index);
  if (OwnsObjects) FreeAndNil(O);
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  std::vector<Item> Old;
  // The entries are moved out first, so the list is already empty while the owned objects are
  // being freed.
  Old.swap(FList);
  if (OwnsObjects)
    for (auto& I : Old) FreeAndNil(I.O);
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  if (Index1 < 0 || Index1 >= GetCount()) Error("List index out of bounds (%d)", Index1);
  if (Index2 < 0 || Index2 >= GetCount()) Error("List index out of bounds (%d)", Index2);
  Changing();
  ExchangeItems(Index1, Index2);
  Changed();
}

void TStringList::ExchangeItems(int I, int J) { std::swap(FList[I], FList[J]); }

int TStringList::IndexOf(const std::string& S) const {
  // Without a sort order a binary search would miss entries, so the base class scans them one by
  // one.
  if (!FSorted) return TStrings::IndexOf(S);
  int Result;
  return Find(S, Result) ? Result : -1;
}

// Needs a list sorted by the rule CompareStrings uses. Without a match Index is the insertion
// point: b in a, c gives 1.
bool TStringList::Find(const std::string& S, int& Index) const {
  bool Result = false;
  int L = 0, H = GetCount() - 1;
  while (L <= H) {
    int I = (L + H) >> 1;
    int C = CompareStrings(FList[I].S, S);
    if (C < 0) {
      L = I + 1;
    } else {
      H = I - 1;
      if (C == 0) {
        Result = true;
        // With H already at I - 1, this ends the search at the match. When duplicates are accepted
        // the search goes on to the left and ends at the first equal entry: b in a, b, b, c gives
        // 1.
        if (Duplicates != dupAccept) L = I;
      }
    }
  }
  Index = L;
  return Result;
}

namespace {
// Must order strings exactly as CompareStrings does, or Find would search a list sorted by another
// rule.
int StringListCompareStrings(TStringList* List, int Index1, int Index2) {
  return List->CaseSensitive() ? AnsiCompareStr(List->Get(Index1), List->Get(Index2))
                               : AnsiCompareText(List->Get(Index1), List->Get(Index2));
}
} // namespace

void TStringList::Sort() { CustomSort(StringListCompareStrings); }

void TStringList::CustomSort(TStringListSortCompare Compare) {
  // A sorted list is left alone, since another comparison could destroy the order Find needs.
  if (FSorted || GetCount() <= 1) return;
  Changing();
  QuickSort(0, GetCount() - 1, Compare);
  Changed();
}

void TStringList::QuickSort(int L, int R, TStringListSortCompare Compare) {
  int I, J;
  do {
    I = L;
    J = R;
    int P = (L + R) >> 1;
    do {
      while (Compare(this, I, P) < 0) ++I;
      while (Compare(this, J, P) > 0) --J;
      if (I <= J) {
        ExchangeItems(I, J);
        // The comparison works on indexes, so P must follow the pivot when a swap moves it: with P
        // at 2, swapping 2 and 4 makes P 4.
        if (P == I)
          P = J;
        else if (P == J)
          P = I;
        ++I;
        --J;
      }
    } while (I <= J);
    if (L < J) QuickSort(L, J, Compare);
    L = I;
  } while (I < R);
}

void TStringList::SetSorted(bool Value) {
  if (FSorted == Value) return;
  // Sorting comes before the flag is set, because CustomSort does nothing on a list already marked
  // as sorted.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (FCaseSensitive == Value) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // The flag is lowered for the same reason as in SetSorted, so that the entries are really put
    // in order under the new case rule.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::Changed() {
  // Silent inside an update block; SetUpdateState sends the single event when the block ends.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}
