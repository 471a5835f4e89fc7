// Method objects of the data sets: the class library's data set, the family's
// data set, the query and its parameter list, the table transaction and the
// table. Bookmarks and record images a program holds are objects it owns
// (freed with FreeBookmark or Free), never addresses.
#include <cstring>

#include "data/qxbrowse.h"
#include "data/qxsql.h"
#include "data/qxtable.h"
#include "data/qxtableview.h"
#include "data/qxtextcopy.h"
#include "data/qxtrans.h"
#include "db/fields.h"
#include "integration/methodtable.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"

namespace qxintegration {

// A bookmark handed to a program by GetBookmark.
class TQXBookmarkObject : public TObject {
  QX_CLASS(TQXBookmarkObject, TObject)
  TQXBookmarkObject() = default;
  // Set once by GetBookmark and read through BookmarkArg. The wrapper class is what lets a handler
  // tell a real bookmark from another object before using it.
  TBookmark Value;
};
QX_IMPLEMENT_CLASS(TQXBookmarkObject, "QXIntegration")

namespace {

using namespace qxhost;

// These four casts are unchecked, so o must already be an object of the class whose table led to
// the handler. TDataSetInit pairs each table with its class; a handler placed in the table of a
// class that lacks the cast type would read the wrong object.
TDataSet* DS(TObject* o) { return static_cast<TDataSet*>(o); }
TQXDataset* QDS(TObject* o) { return static_cast<TQXDataset*>(o); }
TQXTable* Tbl(TObject* o) { return static_cast<TQXTable*>(o); }
TQXSQL* Sql(TObject* o) { return static_cast<TQXSQL*>(o); }

// A bookmark argument: only an object GetBookmark handed out.
const TBookmark& BookmarkArg(const TQXParamList& L, int Index) {
  // The function returns a reference, so the empty bookmark has to outlive the call; a plain local
  // would leave the caller with a dangling reference.
  static const TBookmark none;
  // A null from the cast does not raise here but turns into the empty bookmark. Handlers that must
  // refuse a wrong object, such as GotoBookmark, test the cast themselves. The reference returned
  // for a real object points into it and ends when FreeBookmark frees it.
  auto* b = CastArg<TQXBookmarkObject>(L, Index);
  return b ? b->Value : none;
}

// The record image of the current record: each field's text at its width.
std::string RecordImage(TDataSet* d) {
  // ActiveBuffer, GetCurrentRecord and RecordSize all build on this function, so a change to the
  // layout changes the three together.
  std::string image;
  // A closed or empty data set has no current record, so the image is empty and RecordSize reports
  // 0.
  if (!d->Active() || d->IsEmpty()) return image;
  for (int i = 0; i < d->FieldCount(); ++i) {
    TField* f = d->Fields()->Fields(i);
    std::string v = f->AsString();
    // A string field takes its defined size as width, any other type its display width, because
    // the image is made of text and not of stored bytes.
    const int width = f->DataType() == ftString ? f->Size() : f->DisplayWidth();
    // Padding goes on the right: a value of 3 characters in a field of width 10 gets 7 blanks. A
    // value that is longer than the width stays whole, so the fields after it then start further
    // along.
    if (int(v.size()) < width) v.append(size_t(width) - v.size(), ' ');
    image += v;
  }
  return image;
}

// A bookmark as text: its bytes in hexadecimal (a bookmark may hold zero bytes,
// which the language's texts cannot carry).
std::string BookmarkText(const TBookmark& b) {
  // The position of a digit in this table is its value, so the high and low half of a byte can
  // index it directly.
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  // The loop variable is unsigned because a plain char may be signed: a byte of 0x80 or more would
  // then give a negative index.
  for (unsigned char c : b) {
    // The high half comes first, so byte 0x3A becomes "3A". BookmarkFromText reads the pairs in
    // the same order, and the two must stay in step.
    s += digits[c >> 4];
    s += digits[c & 15];
  }
  return s;
}
// Reverses BookmarkText: two digits make one byte, and an empty text gives an empty bookmark. Text
// that is not hexadecimal raises EConvertError, so no partly read bookmark reaches the data set.
TBookmark BookmarkFromText(const std::string& s) {
  TBookmark b;
  // Gives a digit's value from 0 to 15. Lower-case letters are taken too, although BookmarkText
  // writes upper-case ones; any other character raises an error that names it.
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw EConvertError("Invalid bookmark: " + std::string(1, c));
  };
  // The odd length has to be refused before the loop, which takes two characters a step and would
  // otherwise pair the last digit with the end of the string.
  if (s.size() % 2) throw EConvertError("Invalid bookmark");
  // For "3A" the halves are 3 and 10, and 3 * 16 + 10 = 58 is the byte added.
  for (size_t i = 0; i < s.size(); i += 2) b += char(nibble(s[i]) * 16 + nibble(s[i + 1]));
  return b;
}

// Stands in the table under two names, First and GoTop, with one number. A change here therefore
// reaches both names.
bool GoTop(TObject* o, TQXParamList&, bool) {
  DS(o)->First();
  return true;
}
// Serves Last and GoBottom, which share a number as well.
bool GoBottom(TObject* o, TQXParamList&, bool) {
  DS(o)->Last();
  return true;
}
// Serves MoveBy and Skip. The program gets the number MoveBy returns, not the distance it asked
// for, so it can compare the two.
bool Skip(TObject* o, TQXParamList& L, bool) {
  SetResult(L, int32_t(DS(o)->MoveBy(IntArg(L, 0))));
  return true;
}
// Behind both DisableControls and Disable. A program that calls it has to call Enable later;
// nothing in this handler undoes it.
bool Disable(TObject* o, TQXParamList&, bool) {
  DS(o)->DisableControls();
  return true;
}
// The counterpart of Disable, registered as EnableControls and Enable.
bool Enable(TObject* o, TQXParamList&, bool) {
  DS(o)->EnableControls();
  return true;
}
// Used both as the method LastRec and as the read-only property RecordCount, which carry the same
// number, 112.
bool RecordCount(TObject* o, TQXParamList& L, bool Setting) {
  // Read-only handlers answer a write with false before they touch the result, instead of raising
  // an error themselves.
  if (Setting) return false;
  SetResult(L, int32_t(DS(o)->RecordCount()));
  return true;
}
// Hands the state out as the integer value of the state enumeration, so reordering that
// enumeration would change what programs see. Both the method and the property named State lead
// here.
bool StateOf(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetResult(L, int32_t(DS(o)->State()));
  return true;
}

// ---- TDataSet ----------------------------------------------------------------------
const TQXTableMethodObj gDataSetMethods({
    // A new record image of the active record, owned by the program.
    Method("ActiveBuffer", 0, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // The buffer is a copy of the record as it is now; moving to another record leaves it
             // alone until the program fills it again through GetCurrentRecord.
             SetObjectResult(L, NewTextBuffer(RecordImage(DS(o))));
             return true;
           }),
    Method("Append", 1, {}, tcNone, PlainAction<&TDataSet::Append>),
    Method("BookmarkValid", 2, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // An argument that is not a bookmark object is checked as the empty bookmark, so the
             // data set gives the answer and no cast error is raised.
             SetResult(L, DS(o)->BookmarkValid(BookmarkArg(L, 0)));
             return true;
           }),
    Method("Cancel", 3, {}, tcNone, PlainAction<&TDataSet::Cancel>),
    Method("CheckBrowseMode", 4, {}, tcNone, PlainAction<&TDataSet::CheckBrowseMode>),
    Method("ClearFields", 5, {}, tcNone, PlainAction<&TDataSet::ClearFields>),
    Method("Close", 6, {}, tcNone, PlainAction<&TDataSet::Close>),
    Method("ControlsDisabled", 7, {}, tcLogical, LogicalAction<&TDataSet::ControlsDisabled>),
    Method("CompareBookmarks", 8, {tcObject, tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             // Either argument may turn into the empty bookmark in the same way; the order of the
             // two decides the sign of the result, so they must not be swapped.
             SetResult(L, int32_t(DS(o)->CompareBookmarks(BookmarkArg(L, 0), BookmarkArg(L, 1))));
             return true;
           }),
    Method("CreateBlobStream", 9, {tcObject, tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             auto* f = CastArg<TField>(L, 0);
             const int32_t mode = IntArg(L, 1);
             // The field is tested ahead of the mode, so a call with both arguments wrong raises
             // the cast error.
             if (!f) ThrowInvalidCast();
             // The number comes from the program and is cast to an enumeration next, so only 0, 1
             // and 2 may pass; -1 or 3 raises an error before any stream is created.
             if (mode < 0 || mode > 2) throw EConvertError("Invalid blob stream mode");
             TStream* s = DS(o)->CreateBlobStream(f, TBlobStreamMode(mode));
             // The stream is new and the data set keeps no duty to free it, so it is marked as the
             // program's before it is handed over.
             MarkLanguageOwned(s);
             SetObjectResult(L, s);
             return true;
           }),
    Method("CursorPosChanged", 10, {}, tcNone, PlainAction<&TDataSet::CursorPosChanged>),
    Method("Delete", 11, {}, tcNone, PlainAction<&TDataSet::Delete>),
    Method("DisableControls", 12, {}, tcNone, Disable),
    Method("Disable", 12, {}, tcNone, Disable),
    Method("Edit", 13, {}, tcNone, PlainAction<&TDataSet::Edit>),
    Method("EnableControls", 14, {}, tcNone, Enable),
    Method("Enable", 14, {}, tcNone, Enable),
    Method("FieldByName", 15, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, DS(o)->FieldByName(StrArg(L, 0)));
             return true;
           }),
    Method("FindField", 16, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, DS(o)->FindField(StrArg(L, 0)));
             return true;
           }),
    Method("FindFirst", 17, {}, tcLogical, LogicalAction<&TDataSet::FindFirst>),
    Method("FindLast", 18, {}, tcLogical, LogicalAction<&TDataSet::FindLast>),
    Method("FindNext", 19, {}, tcLogical, LogicalAction<&TDataSet::FindNext>),
    Method("FindPrior", 20, {}, tcLogical, LogicalAction<&TDataSet::FindPrior>),
    Method("First", 21, {}, tcNone, GoTop),
    Method("GoTop", 21, {}, tcNone, GoTop),
    // Only a bookmark GetBookmark handed out; it is freed with it.
    Method("FreeBookmark", 22, {tcObject}, tcNone,
           [](TObject*, TQXParamList& L, bool) {
             // The cast is the guard: any other object passed in is left alone and the call does
             // nothing, so this method cannot be used to free a field or a data set.
             if (auto* b = CastArg<TQXBookmarkObject>(L, 0)) FreeLanguageObject(b);
             return true;
           }),
    Method("GetBookmark", 23, {}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             auto* b = new TQXBookmarkObject;
             // The bookmark is stored in the object rather than returned as text because it may
             // hold zero bytes. Programs that want text read the Bookmark property, which uses
             // hexadecimal.
             b->Value = DS(o)->GetBookmark();
             // Marked before it is handed out, so that FreeBookmark meets an object already known
             // as the program's.
             MarkLanguageOwned(b);
             SetObjectResult(L, b);
             return true;
           }),
    // A record image the program holds (ActiveBuffer's), filled with the current record.
    Method("GetCurrentRecord", 24, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             auto* b = CastArg<TQXTextBuffer>(L, 0);
             // The buffer is required: a wrong object raises, whereas a missing record only gives
             // False.
             if (!b) ThrowInvalidCast();
             const bool has = DS(o)->Active() && !DS(o)->IsEmpty();
             // Without a current record the buffer keeps its former text, so a program must look
             // at the result before it uses the buffer.
             if (has) b->Text = RecordImage(DS(o));
             SetResult(L, has);
             return true;
           }),
    Method("GetFieldList", 25, {tcObject, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* list = CastArg<TList>(L, 0);
             if (!list) ThrowInvalidCast();
             // The data set fills a vector while the program holds a TList, so the fields are
             // gathered here first and then moved over one by one.
             std::vector<TField*> fields;
             DS(o)->GetFieldList(fields, StrArg(L, 1));
             // The list receives the field objects themselves, not copies, and they are added
             // after whatever the list already holds.
             for (TField* f : fields) list->Add(f);
             return true;
           }),
    Method("GetFieldNames", 26, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Without a string list there is nowhere to put the names, and the call ends without
             // an error, unlike GetFieldList, which raises.
             if (auto* s = CastArg<TStrings>(L, 0)) DS(o)->GetFieldNames(s);
             return true;
           }),
    Method("GotoBookmark", 27, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The test is made here because BookmarkArg would quietly replace a wrong object with
             // the empty bookmark, and the data set would then be asked to go there.
             if (!CastArg<TQXBookmarkObject>(L, 0)) ThrowInvalidCast();
             DS(o)->GotoBookmark(BookmarkArg(L, 0));
             return true;
           }),
    Method("Insert", 28, {}, tcNone, PlainAction<&TDataSet::Insert>),
    Method("IsEmpty", 29, {}, tcLogical, LogicalAction<&TDataSet::IsEmpty>),
    Method("IsLinkedTo", 30, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, DS(o)->IsLinkedTo(CastArg<TQXDataSource>(L, 0)));
             return true;
           }),
    Method("IsSequenced", 31, {}, tcLogical, LogicalAction<&TDataSet::IsSequenced>),
    Method("Last", 32, {}, tcNone, GoBottom),
    Method("GoBottom", 32, {}, tcNone, GoBottom),
    Method("MoveBy", 33, {tcInteger}, tcInteger, Skip),
    Method("Skip", 33, {tcInteger}, tcInteger, Skip),
    Method("Next", 34, {}, tcNone, PlainAction<&TDataSet::Next>),
    Method("Open", 35, {}, tcNone, PlainAction<&TDataSet::Open>),
    Method("Post", 36, {}, tcNone, PlainAction<&TDataSet::Post>),
    Method("Prior", 37, {}, tcNone, PlainAction<&TDataSet::Prior>),
    Method("Refresh", 38, {}, tcNone, PlainAction<&TDataSet::Refresh>),
    // Source and destination are text buffers the program holds; the
    // destination gets as many bytes as the source holds.
    Method("Translate", 39, {tcObject, tcObject, tcLogical}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             auto* src = CastArg<TQXTextBuffer>(L, 0);
             auto* dest = CastArg<TQXTextBuffer>(L, 1);
             // Both buffers are needed, so the check comes before either is read or changed.
             if (!src || !dest) ThrowInvalidCast();
             // One byte more than the source, for the closing zero: a text of 5 characters gets 6
             // bytes. Translate must therefore write no more characters than it reads.
             std::string out(src->Text.size() + 1, '\0');
             DS(o)->Translate(src->Text.c_str(), out.data(), BoolArg(L, 2));
             // Cuts the buffer at the first zero byte, which drops the closing zero and the unused
             // tail; without this the program's text would carry zero bytes at its end.
             out.resize(std::strlen(out.c_str()));
             // The destination changes only after Translate has finished with the source, so one
             // buffer may serve as both arguments.
             dest->Text = out;
             return true;
           }),
    Method("UpdateCursorPos", 40, {}, tcNone, PlainAction<&TDataSet::UpdateCursorPos>),
    Method("UpdateRecord", 41, {}, tcNone, PlainAction<&TDataSet::UpdateRecord>),
    Method("BOF", 42, {}, tcLogical, LogicalAction<&TDataSet::Bof>),
    Method("EOF", 43, {}, tcLogical, LogicalAction<&TDataSet::Eof>),
    Method("Goto", 44, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Takes a record number, as a write to RecNo does, and not a distance such as Skip
             // takes.
             DS(o)->SetRecNo(IntArg(L, 0));
             return true;
           }),
    Method("State", 45, {}, tcInteger, StateOf),
    Method("RecNo", 46, {}, tcInteger, IntegerAction<&TDataSet::RecNo>),
    Method("LastRec", 112, {}, tcInteger, RecordCount),
    Property("BOF", 100, tcLogical, acRead, LogicalAction<&TDataSet::Bof>),
    Property("Bookmark", 101, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Both directions use the hexadecimal form, so a text read here can be written back
               // later. BookmarkFromText raises on a malformed text before SetBookmark is called,
               // and the position then stays as it was.
               if (Setting)
                 DS(o)->SetBookmark(BookmarkFromText(StrValue(L)));
               else
                 SetResult(L, BookmarkText(DS(o)->Bookmark()));
               return true;
             }),
    Property("CanModify", 102, tcLogical, acRead, LogicalAction<&TDataSet::CanModify>),
    Property("DataSource", 103, tcObject, acRead, ObjectAction<&TDataSet::DataSource>),
    Property("DefaultFields", 104, tcLogical, acRead, LogicalAction<&TDataSet::DefaultFields>),
    // The data sets have no designer object of their own.
    Property("Designer", 105, tcObject, acRead,
             [](TObject*, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, nullptr);
               return true;
             }),
    Property("EOF", 106, tcLogical, acRead, LogicalAction<&TDataSet::Eof>),
    Property("FieldCount", 107, tcInteger, acRead, IntegerAction<&TDataSet::FieldCount>),
    Property("FieldDefs", 108, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) {
                 auto* defs = CastValue<TFieldDefs>(L);
                 // Passing null on would leave the data set to copy from nothing, so anything that
                 // does not cast to field definitions raises first.
                 if (!defs) ThrowInvalidCast();
                 DS(o)->SetFieldDefs(defs);
               } else {
                 SetObjectResult(L, DS(o)->FieldDefs());
               }
               return true;
             }),
    Property("Fields", 109, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The position is an index argument, while a written value arrives separately
               // through CastValue, so it can be read and checked once for both directions.
               const int32_t i = IntArg(L, 0);
               // Positions start at 0: with 3 fields 0 to 2 are valid, and 3 or -1 raises. On a
               // data set without fields every position raises.
               if (i < 0 || i >= DS(o)->FieldCount())
                 throw EListError("List index out of bounds (" + IntToStr(i) + ")");
               if (Setting) {
                 auto* f = CastValue<TField>(L);
                 // A field of this data set moves to the position.
                 if (!f || f->DataSet() != DS(o)) ThrowInvalidCast();
                 // A write does not replace the field at the position: it moves the given one
                 // there, so no field is lost or freed.
                 f->SetIndex(i);
               } else {
                 // Hands out the data set's own field; it is not marked as the program's.
                 SetObjectResult(L, DS(o)->Fields()->Fields(i));
               }
               return true;
             },
             {tcInteger}),
    Property("Found", 110, tcLogical, acRead, LogicalAction<&TDataSet::Found>),
    Property("Modified", 111, tcLogical, acRead, LogicalAction<&TDataSet::Modified>),
    Property("RecordCount", 112, tcInteger, acRead, RecordCount),
    Property("RecNo", 113, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DS(o)->SetRecNo(IntValue(L));
               else
                 SetResult(L, int32_t(DS(o)->RecNo()));
               return true;
             }),
    // The length of the record image ActiveBuffer hands out.
    Property("RecordSize", 114, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // The whole image is built just to measure it, so a program that needs both length
               // and text does less work by taking the text alone.
               SetResult(L, int32_t(RecordImage(DS(o)).size()));
               return true;
             }),
    Property("State", 115, tcInteger, acRead, StateOf),
    Property("Active", 118, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 DS(o)->SetActive(BoolValue(L));
               else
                 SetResult(L, DS(o)->Active());
               return true;
             }),
});

// ---- TQXDataset -------------------------------------------------------------------

bool LocateEntry(TObject* o, TQXParamList& L, bool Soft) {
  // The table declares just one logical parameter for Locate and SoftLocate. The second argument
  // is therefore taken raw with GetValue and left for LocatePairs to interpret. Soft is the only
  // difference between the two entries.
  SetResult(L, QDS(o)->LocatePairs(BoolArg(L, 0), L.GetValue(1), Soft));
  return true;
}

// The field definitions the data set keeps (the same object for both names).
bool DataSetDefs(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  // Defs() gives a const reference while the result must be a plain object, hence the const_cast.
  // The definitions stay the data set's and are not marked as the program's.
  SetObjectResult(L, const_cast<TQXDataSetDefs*>(&QDS(o)->Defs()));
  return true;
}

// Several names here also stand in the TDataSet table. In this one Insert, Delete, Append, Post
// and Edit lead to the data set's ...Forced methods, so a change to the entry in one table does
// not alter the other.
const TQXTableMethodObj gQXDataSetMethods({
    Method("BinRead", 0, {tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             QDS(o)->LoadBlobFromFile(StrArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("BinWrite", 1, {tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             QDS(o)->SaveBlobToFile(StrArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("BookMarkValid", 2, {tcObject}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, QDS(o)->BookmarkValid(BookmarkArg(L, 0)));
             return true;
           }),
    Method("CompareBookMarks", 3, {tcObject, tcObject}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(QDS(o)->CompareBookmarks(BookmarkArg(L, 0), BookmarkArg(L, 1))));
             return true;
           }),
    Method("IsSequenced", 4, {}, tcLogical, LogicalAction<&TQXDataset::IsSequenced>),
    Method("FieldType", 5, {tcString}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             // The letter is a single char; it is wrapped in a string of length 1 because the
             // method is declared to return text.
             SetResult(L, std::string(1, QDS(o)->GetFieldTypeLetter(StrArg(L, 0))));
             return true;
           }),
    Method("Insert", 6, {}, tcNone, PlainAction<&TQXDataset::InsertForced>),
    Method("Delete", 7, {}, tcNone, PlainAction<&TQXDataset::DeleteForced>),
    Method("Append", 8, {}, tcNone, PlainAction<&TQXDataset::AppendForced>),
    // A post the data set refuses keeps the record in edit.
    Method("Post", 9, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             TQXDataset* d = QDS(o);
             // The former setting is remembered because the flag belongs to the data set and also
             // governs posts that do not come from this handler.
             const bool saved = d->KeepOnRefusal();
             d->SetKeepOnRefusal(true);
             try {
               d->PostForced();
             } catch (...) {
               // The flag has to be put back on the failing path too, before the error goes on;
               // otherwise one refused post would leave the setting switched on for later posts.
               d->SetKeepOnRefusal(saved);
               throw;
             }
             d->SetKeepOnRefusal(saved);
             return true;
           }),
    Method("Edit", 10, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             TQXDataset* d = QDS(o);
             // A record already being edited or inserted is left as it is. Without the test,
             // calling Edit during an insert would ask for a second edit on top of it.
             if (d->State() != dsEdit && d->State() != dsInsert) d->EditForced();
             return true;
           }),
    Method("Copy", 12, {tcInteger, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             QDS(o)->CopyTo(IntArg(L, 0), StrArg(L, 1), StrArg(L, 2));
             return true;
           }),
    // The value as the language delivered it: its letter and its address.
    Method("Replace", 13, {tcString, tcAny}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The argument's value is an address carried as a 64-bit integer; intptr_t brings it
             // to the platform's pointer width. An untyped pointer does not tell what it points
             // to, so the type letter must travel with it and both must come from argument 1.
             const void* value = reinterpret_cast<const void*>(intptr_t(L.GetValue(1).AsInt64()));
             QDS(o)->ReplaceFieldValue(StrArg(L, 0), L.GetTypeLetter(1), value);
             return true;
           }),
    Method("FieldLen", 14, {tcString}, tcInteger,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, int32_t(QDS(o)->GetFieldLen(StrArg(L, 0))));
             return true;
           }),
    Method("ReActive", 15, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             // Closing first makes Open start afresh even when the data set was already open. An
             // error from Open reaches the program after the close has been done.
             QDS(o)->Close();
             QDS(o)->Open();
             return true;
           }),
    Method(
        "Locate", 16, {tcLogical}, tcLogical,
        [](TObject* o, TQXParamList& L, bool) { return LocateEntry(o, L, false); }, -2),
    Method(
        "SoftLocate", 17, {tcLogical}, tcLogical,
        [](TObject* o, TQXParamList& L, bool) { return LocateEntry(o, L, true); }, -2),
    Method("DatabaseStartTrans", 18, {}, tcNone, PlainAction<&TQXDataset::StartTransaction>),
    Method("DatabaseCommit", 19, {}, tcNone, PlainAction<&TQXDataset::Commit>),
    Method("DatabaseRollBack", 20, {}, tcNone, PlainAction<&TQXDataset::Rollback>),
    Method("DatabaseInTrans", 21, {}, tcLogical, LogicalAction<&TQXDataset::InTransaction>),
    Method("ApplyUpdate", 22, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             TQXDataset* d = QDS(o);
             // An unposted record is not yet among the cached updates, so it is posted first. If
             // that post raises, ApplyUpdates is not reached.
             if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
             d->ApplyUpdates();
             return true;
           }),
    Method("CommitUpdate", 23, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             QDS(o)->CommitUpdates();
             // Committing changes the cache beneath the rows in view, so the data set is
             // synchronised again afterwards, with an empty mode set.
             QDS(o)->Resync(TResyncMode{});
             return true;
           }),
    Method("CancelUpdate", 24, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             TQXDataset* d = QDS(o);
             // The mirror of ApplyUpdate: the open edit is dropped, not posted, before the cached
             // updates are discarded. Done the other way round, the edit would still be pending on
             // a record whose updates are gone.
             if (d->State() == dsEdit || d->State() == dsInsert) d->Cancel();
             d->CancelUpdates();
             // Resynchronising needs an open data set, while the cancelling before it is asked for
             // in either case.
             if (d->Active()) d->Resync(TResyncMode{});
             return true;
           }),
    Method("IsCached", 25, {}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // A closed data set answers False whatever its cache mode is set to.
             SetResult(L, QDS(o)->Active() && QDS(o)->CacheMode() != CacheNone);
             return true;
           }),
    Method(
        "GetDateTimeString", 26, {tcString, tcLogical, tcString}, tcString,
        [](TObject* o, TQXParamList& L, bool) {
          // The last two parameters may be left out. The defaults must be in place before the
          // arguments are read below, so a call with just the field name runs with False and an
          // empty text.
          DefaultArg(L, 1, Variant(false));
          DefaultArg(L, 2, Variant(std::string()));
          std::string text;
          // The text comes back through the third argument, which is why a local string is passed
          // in and then set as the result.
          QDS(o)->GetDateTimeString(StrArg(L, 0), BoolArg(L, 1), text, StrArg(L, 2));
          SetResult(L, text);
          return true;
        },
        2),
    Method("CopyStru", 27, {tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             QDS(o)->CopyStructureTo(StrArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("CopyStru2", 28, {tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             QDS(o)->CopyStructureToOfType(StrArg(L, 0), StrArg(L, 1), false, StrArg(L, 2));
             return true;
           }),
    Property("Area", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 QDS(o)->SetArea(IntValue(L));
               else
                 SetResult(L, int32_t(QDS(o)->GetArea()));
               return true;
             }),
    Property("DataSetDefs", 101, tcObject, acRead, DataSetDefs),
    Property("RelDataSource", 102, tcObject, acRead, ObjectAction<&TQXDataset::RelDataSource>),
    // A new list the program owns: the current index's field names, each with its field.
    Property("IndexFieldMap", 103, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // The list is created ahead of the table test, so the program gets a list in every
               // case, though perhaps an empty one, and need not test for null.
               auto* list = new TStringList;
               // The property belongs to every TQXDataset, but only a table has indexes, so the
               // type is tested at run time; for other data sets and for closed tables the list
               // stays empty.
               if (auto* t = dynamic_cast<TQXTable*>(o); t && t->Active()) {
                 // No output list is passed, so the call matters only for what it does to the
                 // table; it has to come before IndexFieldMap() is read in the next statement.
                 t->GetIndexFieldList(-1, nullptr);
                 // The map supplies the names, and each field is looked up afresh by name; the
                 // definition stored beside the name is not used.
                 for (const auto& [name, def] : t->IndexFieldMap()) list->AddObject(name, t->FindField(name));
               }
               MarkLanguageOwned(list);
               SetObjectResult(L, list);
               return true;
             }),
    // The data set's totals, summed first when it is open. A write takes the
    // sums of the given totals by field name: the data set keeps its own
    // object, which no other data set or program frees.
    Property("TotalData", 104, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 QDS(o)->TakeTotals(CastValue<TQXTotalData>(L));
               else
                 SetObjectResult(L, QDS(o)->Totals());
               return true;
             }),
    Property("QXDataSetDefs", 105, tcObject, acRead, DataSetDefs),
    Property("Active", 106, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The TDataSet table has an Active property as well; this one reads through
               // GetActive instead of Active().
               if (Setting)
                 QDS(o)->SetActive(BoolValue(L));
               else
                 SetResult(L, QDS(o)->GetActive());
               return true;
             }),
    Property("PhysRecordCount", 107, tcInteger, acRead, IntegerAction<&TQXDataset::GetPhysicalRecordCount>),
});

// ---- TQXSQL, TQXParams, TQXTransAction ------------------------------------------------
const TQXTableMethodObj gSQLMethods({
    Method("Send", 0, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // Without a bound driver the answer is False and the statement is not run, because &&
             // stops at the first test.
             SetResult(L, Sql(o)->BoundDriver() != nullptr && Sql(o)->ExecSQLText(StrArg(L, 0)));
             return true;
           }),
    Method("Execute", 1, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             // Differs from Send in both halves: the driver is asked for with GetDriver instead of
             // BoundDriver, and the text runs through ExecDirect.
             SetResult(L, Sql(o)->GetDriver() != nullptr && Sql(o)->ExecDirect(StrArg(L, 0)));
             return true;
           }),
    Method("ExecProc", 2, {tcLogical}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Sql(o)->ExecStoredProc(BoolArg(L, 0)));
             return true;
           }),
    // The exact name, letter case included.
    Method("ParamByName", 3, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             SetObjectResult(L, Sql(o)->ParamByName(StrArg(L, 0)));
             return true;
           }),
    Method("ParamCount", 4, {}, tcInteger, IntegerAction<&TQXSQL::GetParamCount>),
    Method("ParamItems", 5, {tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             const int32_t i = IntArg(L, 0);
             // A position outside the list gives a null object, not an error as the Fields
             // property does, so a program can walk the parameters until it gets null.
             SetObjectResult(L, i >= 0 && i < Sql(o)->Params().GetCount() ? Sql(o)->GetParam(i) : nullptr);
             return true;
           }),
});

const TQXTableMethodObj gParamsMethods({
    Method("ParamByName", 0, {tcString}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             // Uses FindParam, whereas the query's own ParamByName goes through TQXSQL; the two
             // lookups are separate.
             SetObjectResult(L, static_cast<TQXParams*>(o)->FindParam(StrArg(L, 0)));
             return true;
           }),
    Method("Count", 1, {}, tcInteger, IntegerAction<&TQXParams::GetCount>),
    Method("Items", 2, {tcInteger}, tcObject,
           [](TObject* o, TQXParamList& L, bool) {
             auto* params = static_cast<TQXParams*>(o);
             const int32_t i = IntArg(L, 0);
             // The range is checked on the 32-bit value before it is narrowed to 16 bits:
             // unchecked, 65536 would become 0 and -1 would become 65535, each naming another
             // parameter.
             SetObjectResult(L, i >= 0 && i < params->GetCount() ? params->GetItem(uint16_t(i)) : nullptr);
             return true;
           }),
});

const TQXTableMethodObj gTransActionMethods({
    Property("ErrorState", 100, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // Reads the transaction's public field directly, so the program sees the value it
               // has at that moment.
               SetResult(L, int32_t(static_cast<TQXTransAction*>(o)->ErrorState));
               return true;
             }),
});

// ---- TQXTable ------------------------------------------------------------------------

bool SetWhile(TObject* o, TQXParamList& L, bool) {
  // Reached as SetWhile and as While, two entries with different numbers, 1 and 37; both need to
  // stay in the table.
  Tbl(o)->SetTableWhile(StrArg(L, 0), StrArg(L, 1));
  return true;
}
bool IsServer(TObject* o, TQXParamList& L, bool) {
  // A table that has no interface yet answers False; the test comes first so that IsSQLBased is
  // not asked in that case. IsServerBased and Server both lead here.
  SetResult(L, Tbl(o)->TableIntf() != nullptr && Tbl(o)->IsSQLBased());
  return true;
}
// The third parameter is not the usual Setting flag: the RLock and FLock entries pass a constant,
// false for a record lock and true for a table lock. For that reason this function is not put into
// the table directly.
bool Lock(TObject* o, TQXParamList& L, bool Table) {
  // A call without an argument waits up to 18 seconds.
  DefaultArg(L, 0, Variant(18));
  // Negative waits count as 0, so RLock(-5) behaves as RLock(0).
  const int32_t seconds = std::max(0, IntArg(L, 0));
  SetResult(L, Table ? Tbl(o)->LockTable(seconds) : Tbl(o)->LockRecord(seconds));
  return true;
}
// Reopens the table on another one; a failure puts the names back and closes it.
void Reopen(TQXTable* t, const std::string* Type, const std::string& Database, const std::string& Table,
            const std::string& Index) {
  // These are copies, taken before anything changes; references into the table would follow the
  // new names and leave nothing to go back to.
  const std::string type = t->DataSetType(), database = t->DatabaseName(), table = t->GetTableName(),
                    index = t->IndexName();
  // The table is closed before its names are changed and opened again when all of them are set, so
  // it is never open under a mixture of old and new names.
  t->Close();
  try {
    // ReOpen passes null and keeps the type; ReOpen2 passes one. The restoring branch tests the
    // same pointer, so a type that was not changed is not set again.
    if (Type) t->SetDataSetType(*Type);
    t->SetDatabaseName(Database);
    t->SetTableName(Table);
    // The index name comes last because it belongs to the table named just before; the restoring
    // branch keeps this order.
    t->SetIndexName(Index);
    t->Open();
  } catch (...) {
    // Open may have failed part of the way through, so the table is closed again before the old
    // names go back.
    t->Close();
    if (Type) t->SetDataSetType(type);
    t->SetDatabaseName(database);
    t->SetTableName(table);
    t->SetIndexName(index);
    // The table is not reopened under its old names: the program gets the original error and a
    // closed table, which it can open again itself.
    throw;
  }
}
// One body for RelSeekStr, RelFromStr and RelToStr. It is a template, so a field's type only has
// to accept the program's text and convert to std::string.
template <class T>
bool StoredText(T& Field, TQXParamList& L, bool Setting) {
  if (Setting)
    Field = StrValue(L);
  else
    SetResult(L, std::string(Field));
  return true;
}

const TQXTableMethodObj gTableMethods({
    Method("GetWhile", 0, {tcInteger}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Tbl(o)->GetWhile(IntArg(L, 0)));
             return true;
           }),
    Method("SetWhile", 1, {tcString, tcString}, tcNone, SetWhile),
    Method("UnLock", 2, {}, tcNone, PlainAction<&TQXTable::UnlockAll>),
    Method(
        "RLock", 3, {tcInteger}, tcLogical, [](TObject* o, TQXParamList& L, bool) { return Lock(o, L, false); }, 1),
    Method(
        "FLock", 4, {tcInteger}, tcLogical, [](TObject* o, TQXParamList& L, bool) { return Lock(o, L, true); }, 1),
    Method("IsServerBased", 5, {}, tcLogical, IsServer),
    // The database tools' browse window, when one is installed.
    Method("Browse", 6, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             ShowBrowseForm(Tbl(o));
             return true;
           }),
    Method("Total", 7, {tcInteger, tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // The order changes on the way: the program's fourth argument is passed before its
             // third. With arguments 1, "a", "b", "c" the call receives 1, "a", false, "c", "b".
             TotalToTable(Tbl(o), IntArg(L, 0), StrArg(L, 1), false, StrArg(L, 3), StrArg(L, 2));
             return true;
           }),
    // The value the expression produces is dropped.
    Method("ExpValue", 8, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             EvalExpressionText(Tbl(o), StrArg(L, 0));
             return true;
           }),
    Method(
        "IndexOn", 9, {tcString, tcString, tcLogical, tcLogical, tcLogical}, tcNone,
        [](TObject* o, TQXParamList& L, bool) {
          // Three flags may be left out. The last one defaults to True and the other two to False,
          // so the defaults cannot be merged into one.
          DefaultArg(L, 2, Variant(false));
          DefaultArg(L, 3, Variant(false));
          DefaultArg(L, 4, Variant(true));
          // The flags are handed on in reverse: fifth, fourth, third. A call with two texts alone
          // passes true, false, false; swapping them here would silently build a different index.
          Tbl(o)->AddIndex(StrArg(L, 0), StrArg(L, 1), BoolArg(L, 4), BoolArg(L, 3), BoolArg(L, 2));
          return true;
        },
        3),
    Method("IndexDel", 10, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Tbl(o)->DeleteIndex(StrArg(L, 0));
             return true;
           }),
    Method("ShowDetail", 13, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             ShowTableViewForm(Tbl(o));
             return true;
           }),
    // A field definition's structure letter; a type without one answers "".
    Method("GetQXFldType", 14, {tcObject}, tcString,
           [](TObject*, TQXParamList& L, bool) {
             auto* def = CastArg<TQXFieldDef>(L, 0);
             if (!def) ThrowInvalidCast();
             // A zero letter means the type has none. It must be tested, since a string built from
             // it would hold one zero byte and not be empty.
             const char letter = FieldDefTypeLetter(def);
             SetResult(L, letter ? std::string(1, letter) : std::string());
             return true;
           }),
    Method("GetStru", 15, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, GetStructureText(Tbl(o)));
             return true;
           }),
    Method("ReOpen", 16, {tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Null in place of a type tells Reopen to leave the data set type alone.
             Reopen(Tbl(o), nullptr, StrArg(L, 0), StrArg(L, 1), StrArg(L, 2));
             return true;
           }),
    Method("AppendFrom", 17, {tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             AppendFromTableDefault(Tbl(o), StrArg(L, 0), StrArg(L, 1), false);
             return true;
           }),
    Method("AppendSdf", 18, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             AppendFromTextFile(Tbl(o), StrArg(L, 0));
             return true;
           }),
    Method("CopySdf", 19, {tcInteger, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             CopyToTextFile(Tbl(o), IntArg(L, 0), StrArg(L, 1));
             return true;
           }),
    Method("Zap", 20, {}, tcNone, PlainAction<&TQXTable::Zap>),
    Method("Pack", 21, {}, tcNone, PlainAction<&TQXTable::Pack>),
    Method("Seek", 22, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Tbl(o)->SeekKey(StrArg(L, 0)));
             return true;
           }),
    Method("SoftSeek", 23, {tcString}, tcLogical,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Tbl(o)->SoftSeekKey(StrArg(L, 0)));
             return true;
           }),
    Method("GetIndexNames", 24, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // An argument that is not a string list makes the call do nothing, as with
             // GetFieldNames.
             if (auto* s = CastArg<TStrings>(L, 0)) GetTableIndexNames(Tbl(o), s);
             return true;
           }),
    Method("SetLinkRanges", 25, {}, tcNone, PlainAction<&TQXTable::LoadMasterKeys>),
    Method("ApplyQXRange", 26, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             // Any edit in progress is dealt with before the range moves the cursor.
             // SetCursorRange calls ApplyMasterRange without this step, and unlike this method it
             // returns the result.
             Tbl(o)->CheckBrowseMode();
             Tbl(o)->ApplyMasterRange();
             return true;
           }),
    Method("CancelQXRange", 27, {}, tcNone,
           [](TObject* o, TQXParamList&, bool) {
             Tbl(o)->ClearTableRange(true);
             return true;
           }),
    Method("MasterChanged", 28, {}, tcNone, PlainAction<&TQXTable::SyncWithMaster>),
    Method("SetCursorRange", 29, {}, tcLogical, LogicalAction<&TQXTable::ApplyMasterRange>),
    Method("RemoveRelation", 30, {tcObject}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // An object that is not a relation is ignored, so RemoveRelation does not receive
             // null.
             if (auto* r = CastArg<TQXRelation>(L, 0)) Tbl(o)->RemoveRelation(r);
             return true;
           }),
    Method("FreeRelDefs", 31, {}, tcNone, PlainAction<&TQXTable::FreeRelations>),
    Method("While", 37, {tcString, tcString}, tcNone, SetWhile),
    Method("SetOrder", 38, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Tbl(o)->SetIndexOrder(IntArg(L, 0));
             return true;
           }),
    Method("SetTag", 40, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Selects the index by name, while SetOrder selects it by number.
             Tbl(o)->SetIndexName(StrArg(L, 0));
             return true;
           }),
    Method("Server", 41, {}, tcLogical, IsServer),
    Method("Refresh", 42, {}, tcNone, PlainAction<&TQXDataset::SafeRefresh>),
    Method("IndexTag", 44, {tcInteger}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, GetIndexTag(Tbl(o), IntArg(L, 0)));
             return true;
           }),
    Method("IndexKey", 45, {tcInteger}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Tbl(o)->GetIndexKey(IntArg(L, 0)));
             return true;
           }),
    Method("IndexQty", 46, {}, tcInteger, IntegerAction<&TQXTable::GetIndexCount>),
    Method("IndexOrd", 47, {}, tcInteger, IntegerAction<&TQXTable::GetIndexOrder>),
    Method("GetFilter", 51, {}, tcString,
           [](TObject* o, TQXParamList& L, bool) {
             SetResult(L, Tbl(o)->Filter());
             return true;
           }),
    Method("Filter", 52, {tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             Tbl(o)->SetFilter(StrArg(L, 0));
             return true;
           }),
    Method("AppendFrom2", 56, {tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             AppendFromTable(Tbl(o), StrArg(L, 0), StrArg(L, 1), false, "", StrArg(L, 2));
             return true;
           }),
    Method("ReOpen2", 57, {tcString, tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Held in a local variable because Reopen takes the type by pointer, and the text has
             // to live until that call returns.
             const std::string type = StrArg(L, 0);
             Reopen(Tbl(o), &type, StrArg(L, 1), StrArg(L, 2), StrArg(L, 3));
             return true;
           }),
    Method("Copy2", 58, {tcInteger, tcString, tcString, tcString}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // As in Total, the program's fourth argument goes ahead of its third.
             Tbl(o)->CopyToOfType(IntArg(L, 0), StrArg(L, 1), false, StrArg(L, 3), StrArg(L, 2));
             return true;
           }),
    Method(
        "CheckDBFIndexError", 61, {tcLogical}, tcLogical,
        [](TObject* o, TQXParamList& L, bool) {
          // The single argument may be left out and then counts as False.
          DefaultArg(L, 0, Variant(false));
          SetResult(L, Tbl(o)->CheckProductionIndex(BoolArg(L, 0)));
          return true;
        },
        1),
    Method("RemoveDBFIndex", 62, {}, tcLogical, LogicalAction<&TQXTable::RemoveProductionIndex>),
    Property("IndexDefs", 101, tcObject, acRead, ObjectAction<&TQXTable::IndexDefs>),
    Property("RelTable", 102, tcObject, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Tbl(o)->SetMasterTable(CastValue<TQXTable>(L));
               else
                 SetObjectResult(L, Tbl(o)->MasterTable());
               return true;
             }),
    Property("RelMode", 103, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Reading is dealt with first, so the range check below applies to written values
               // alone.
               if (!Setting) {
                 SetResult(L, int32_t(Tbl(o)->RelMode()));
                 return true;
               }
               const int32_t mode = IntValue(L);
               // Checked before the cast, because a number outside 0 to 2 names no relation mode;
               // on an error the table keeps the mode it had.
               if (mode < 0 || mode > 2) throw EConvertError("Invalid relation mode: " + IntToStr(mode));
               Tbl(o)->SetRelMode(TRelMode(mode));
               return true;
             }),
    Property("RelFields", 104, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Tbl(o)->SetMasterFieldExp(StrValue(L));
               else
                 SetResult(L, Tbl(o)->RelFields());
               return true;
             }),
    Property("RelSeekStr", 105, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return StoredText(Tbl(o)->RelSeekStr, L, Setting); }),
    Property("RelFromStr", 106, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return StoredText(Tbl(o)->RelFromStr, L, Setting); }),
    Property("RelToStr", 107, tcString, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return StoredText(Tbl(o)->RelToStr, L, Setting); }),
    // A new list the program owns: the table's relation objects.
    Property("RelDefs", 108, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // The list is a snapshot made on each read: adding to it or freeing it does not
               // change the table's relations, and later changes to those do not show in it.
               auto* list = new TList;
               // The entries are the table's own relation objects, so one taken from the list can
               // be passed to RemoveRelation.
               for (TQXRelation* r : Tbl(o)->RelDefs()) list->Add(r);
               MarkLanguageOwned(list);
               SetObjectResult(L, list);
               return true;
             }),
    Property("ListLeft", 109, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // ListRect holds left, top, width and height in slots 0 to 3. The third and fourth
               // are sizes and not the right and bottom edges, so moving the left edge leaves the
               // width as it is. Each of these four properties touches its own slot only.
               if (Setting)
                 Tbl(o)->ListRect[0] = IntValue(L);
               else
                 SetResult(L, Tbl(o)->ListRect[0]);
               return true;
             }),
    Property("ListTop", 110, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Tbl(o)->ListRect[1] = IntValue(L);
               else
                 SetResult(L, Tbl(o)->ListRect[1]);
               return true;
             }),
    Property("ListWidth", 111, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Tbl(o)->ListRect[2] = IntValue(L);
               else
                 SetResult(L, Tbl(o)->ListRect[2]);
               return true;
             }),
    Property("ListHeight", 112, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Tbl(o)->ListRect[3] = IntValue(L);
               else
                 SetResult(L, Tbl(o)->ListRect[3]);
               return true;
             }),
});

// Registers the method tables as a side effect of constructing gDataSetInit at program start.
// Objects in one source file are constructed in the order of their definitions, so this one has to
// stay below all the tables it points to.
struct TDataSetInit {
  TDataSetInit() {
    // The tables are passed by address, so they must last as long as the registration does; as
    // namespace-level constants they do. A new table takes effect only once its class is listed
    // here.
    RegisterTables({
        {TDataSet::StaticClass(), &gDataSetMethods},
        {TQXDataset::StaticClass(), &gQXDataSetMethods},
        {TQXSQL::StaticClass(), &gSQLMethods},
        {TQXParams::StaticClass(), &gParamsMethods},
        {TQXTransAction::StaticClass(), &gTransActionMethods},
        {TQXTable::StaticClass(), &gTableMethods},
    });
  }
} gDataSetInit;

} // namespace
} // namespace qxintegration
