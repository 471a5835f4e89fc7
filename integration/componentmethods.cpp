// Method objects of the components of the "Others" page: the media player's
// device commands and state, the gauge's progress, the mail component's
// operations and the selected message's fields and lists (the component's own
// lists, never freed by a program; an omitted message number is 0: all), and
// the calendar, timer, clock and shape, which stand at their levels without
// entries of their own. The serial port's table is in commmethods.
#include "comm/qxmail.h"
#include "controls/qxcalendar.h"
#include "controls/qxclock.h"
#include "controls/qxgauge.h"
#include "controls/qxmedia.h"
#include "forms/qxshape.h"
#include "integration/methodtable.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using namespace qxcontrols;

// One empty table serves the calendar, timer, clock and shape. An entry added here would appear on
// all four, so a class that gains a member needs its own table instead.
const TQXTableMethodObj gNoMembers({});

// ---- TMediaPlayer, TQXMedia ----------------------------------------------------------------
TMediaPlayer* Player(TObject* o) { return static_cast<TMediaPlayer*>(o); }

// Adapts a player method without arguments to the signature the table expects; since the method is
// a template argument, each command becomes its own plain function. The parentheses around
// Player(o)->*Fn are required because a call binds tighter than ->*. Player does not check the
// object's type, so this may only be reached with a TMediaPlayer or a descendant.
template <void (TMediaPlayer::*Fn)()>
bool Command(TObject* o, TQXParamList&, bool) {
  (Player(o)->*Fn)();
  // True says the entry was carried out, as opposed to the false that the read-only properties
  // give when asked to set.
  return true;
}
// Here commands are numbered from 0 and properties from 100. The number identifies the operation,
// not the name: StartRecording and Record both carry 9 and run the same function, so an alias must
// repeat number and action alike.
const TQXTableMethodObj gMediaMethods({
    Method("Open", 0, {}, tcNone, Command<&TMediaPlayer::Open>),
    Method("Close", 1, {}, tcNone, Command<&TMediaPlayer::Close>),
    Method("Play", 2, {}, tcNone, Command<&TMediaPlayer::Play>),
    Method("Stop", 3, {}, tcNone, Command<&TMediaPlayer::Stop>),
    Method("Pause", 4, {}, tcNone, Command<&TMediaPlayer::Pause>),
    Method("Step", 5, {}, tcNone, Command<&TMediaPlayer::Step>),
    Method("Back", 6, {}, tcNone, Command<&TMediaPlayer::Back>),
    Method("Previous", 7, {}, tcNone, Command<&TMediaPlayer::Previous>),
    Method("Next", 8, {}, tcNone, Command<&TMediaPlayer::Next>),
    Method("StartRecording", 9, {}, tcNone, Command<&TMediaPlayer::StartRecording>),
    Method("Record", 9, {}, tcNone, Command<&TMediaPlayer::StartRecording>),
    Method("Eject", 10, {}, tcNone, Command<&TMediaPlayer::Eject>),
    Method("Save", 11, {}, tcNone, Command<&TMediaPlayer::Save>),
    Method("PauseOnly", 12, {}, tcNone, Command<&TMediaPlayer::PauseOnly>),
    Method("Resume", 13, {}, tcNone, Command<&TMediaPlayer::Resume>),
    Method("Rewind", 14, {}, tcNone, Command<&TMediaPlayer::Rewind>),
    Property("TrackLength", 100, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Refuses an assignment before any argument is read, in keeping with acRead.
               if (Setting) return false;
               // The {tcInteger} closing this entry declares an index, which arrives as argument
               // 0: TrackLength(3) makes IntArg yield 3 and asks the player for track 3. The track
               // number is passed on as given.
               SetResult(L, int32_t(Player(o)->TrackLength(IntArg(L, 0))));
               return true;
             },
             {tcInteger}),
    Property("TrackPosition", 101, tcInteger, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               // Indexed by track just like TrackLength, with the same argument position.
               SetResult(L, int32_t(Player(o)->TrackPosition(IntArg(L, 0))));
               return true;
             },
             {tcInteger}),
    Property("Error", 102, tcInteger, acRead, IntegerAction<&TMediaPlayer::Error>),
    Property("ErrorMessage", 103, tcString, acRead, TextAction<&TMediaPlayer::ErrorMessage>),
    Property("Start", 104, tcInteger, acRead, IntegerAction<&TMediaPlayer::Start>),
    Property("Length", 105, tcInteger, acRead, IntegerAction<&TMediaPlayer::Length>),
    Property("Tracks", 106, tcInteger, acRead, IntegerAction<&TMediaPlayer::Tracks>),
    Property("Frames", 107, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // One action serves both directions, and Setting picks between them. The assigned
               // value is fetched with IntValue, not with IntArg, which reads the numbered call
               // arguments.
               if (Setting)
                 Player(o)->SetFrames(IntValue(L));
               else
                 SetResult(L, int32_t(Player(o)->Frames()));
               return true;
             }),
    Property("Mode", 108, tcInteger, acRead, IntegerAction<&TMediaPlayer::Mode>),
    Property("Position", 109, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Player(o)->SetPosition(IntValue(L));
               else
                 SetResult(L, int32_t(Player(o)->Position()));
               return true;
             }),
    Property("Wait", 110, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // BoolValue and the bool conversion take the place of the integer pair so that the
               // value matches the declared tcLogical.
               if (Setting)
                 Player(o)->SetWait(BoolValue(L));
               else
                 SetResult(L, bool(Player(o)->Wait()));
               return true;
             }),
    Property("Notify", 111, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Player(o)->SetNotify(BoolValue(L));
               else
                 SetResult(L, bool(Player(o)->Notify()));
               return true;
             }),
    Property("NotifyValue", 112, tcInteger, acRead, IntegerAction<&TMediaPlayer::NotifyValue>),
    Property("StartPos", 113, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The number goes to the player as given; it is not compared with EndPos or Length
               // here.
               if (Setting)
                 Player(o)->SetStartPos(IntValue(L));
               else
                 SetResult(L, int32_t(Player(o)->StartPos()));
               return true;
             }),
    Property("EndPos", 114, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 Player(o)->SetEndPos(IntValue(L));
               else
                 SetResult(L, int32_t(Player(o)->EndPos()));
               return true;
             }),
    Property("DeviceID", 115, tcInteger, acRead, IntegerAction<&TMediaPlayer::DeviceID>),
    Property("TimeFormat", 116, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // The format crosses as a plain integer in both directions, with no names or
               // constants translated on the way.
               if (Setting)
                 Player(o)->SetTimeFormat(IntValue(L));
               else
                 SetResult(L, int32_t(Player(o)->TimeFormat()));
               return true;
             }),
});

// ---- TQXGauge ------------------------------------------------------------------------------------
const TQXTableMethodObj gGaugeMethods({
    Method("AddProgress", 0, {tcInteger}, tcNone,
           [](TObject* o, TQXParamList& L, bool) {
             // Unlike the mail entries that end in 1, this one marks no argument as optional, so
             // no default is filled in before the read. The unnamed last parameter is the Setting
             // flag, which has no meaning for a method.
             static_cast<TQXGauge*>(o)->AddProgress(IntArg(L, 0));
             return true;
           }),
    Property("PercentDone", 100, tcInteger, acRead, IntegerAction<&TQXGauge::PercentDone>),
});

// ---- TQXMail -------------------------------------------------------------------------------------
TQXMail* Mail(TObject* o) { return static_cast<TQXMail*>(o); }

// A message number that may be left out: 0 (every message).
template <bool (TQXMail::*Fn)(int32_t)>
bool Numbered(TObject* o, TQXParamList& L, bool) {
  // Has to come before IntArg, which would otherwise look for an argument that was left out.
  // DeleteAllMails() thus becomes DeleteAllMails(0), while DeleteAllMails(3) keeps its 3. The
  // table entries using this template declare one integer and end in 1 to allow the omission.
  DefaultArg(L, 0, Variant(0));
  // Success or failure of the mail operation becomes the program's logical result. The function
  // itself still returns true after a failed operation, because the call as such was handled.
  SetResult(L, (Mail(o)->*Fn)(IntArg(L, 0)));
  return true;
}
bool Body(TObject* o, TQXParamList& L, bool Setting) {
  // Only replacing the list object is refused; what a read hands out is the component's own list,
  // not a new one for the caller.
  if (Setting) return false;
  SetObjectResult(L, Mail(o)->Lines());
  return true;
}
bool Titles(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetObjectResult(L, Mail(o)->Titles());
  return true;
}
// Takes the field as a run-time argument, so it does not have the signature of a table action; the
// small lambdas at SmtpPort and Pop3Port bind the field and forward the rest.
bool Port(int32_t TQXMail::*Field, TObject* o, TQXParamList& L, bool Setting) {
  // Writes straight into the data member, with no setter involved, so a field whose change must
  // trigger further work should not be exposed through this function.
  if (Setting)
    Mail(o)->*Field = IntValue(L);
  else
    SetResult(L, Mail(o)->*Field);
  return true;
}

// The numbers are explicit and independent of the order of the lines: Cancel is 2 although it
// stands after the entries numbered 5. GetHeader, RecvTitles and RecvAllTitles are three names for
// one operation, as are the pairs sharing 124 and 125, so a change to one has to be made to its
// aliases.
const TQXTableMethodObj gMailMethods({
    Method("SendMail", 0, {}, tcLogical, LogicalAction<&TQXMail::SendMail>),
    Method("RecvAllMails", 1, {tcInteger}, tcLogical, Numbered<&TQXMail::RecvAllMails>, 1),
    Method("GetMailCount", 3, {}, tcInteger, IntegerAction<&TQXMail::GetMailCount>),
    Method("DeleteAllMails", 4, {tcInteger}, tcLogical, Numbered<&TQXMail::DeleteAllMails>, 1),
    Method("GetHeader", 5, {tcInteger}, tcLogical, Numbered<&TQXMail::GetHeader>, 1),
    Method("RecvTitles", 5, {tcInteger}, tcLogical, Numbered<&TQXMail::GetHeader>, 1),
    Method("RecvAllTitles", 5, {tcInteger}, tcLogical, Numbered<&TQXMail::GetHeader>, 1),
    Method("Cancel", 2, {}, tcNone, PlainAction<&TQXMail::Cancel>),
    Property("SmtpPort", 100, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return Port(&TQXMail::SmtpPort, o, L, Setting); }),
    Property("MessageCount", 101, tcInteger, acRead, IntegerAction<&TQXMail::MessageCount>),
    Property("MessageIndex", 102, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               // Goes through the setter, unlike the ports. A program sets this index first and
               // then reads the subject, addresses and lists, since those belong to the selected
               // message.
               if (Setting)
                 Mail(o)->SetMessageIndex(IntValue(L));
               else
                 SetResult(L, Mail(o)->MessageIndex());
               return true;
             }),
    Property("Pop3Port", 108, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) { return Port(&TQXMail::Pop3Port, o, L, Setting); }),
    Property("Messages", 124, tcObject, acRead, Body),
    Property("MailMessage", 124, tcObject, acRead, Body),
    Property("Titles", 125, tcObject, acRead, Titles),
    Property("MailTitle", 125, tcObject, acRead, Titles),
    Property("AttachmentNames", 126, tcObject, acRead, ObjectAction<&TQXMail::AttachmentNames>),
    Property("AttachmentPaths", 127, tcObject, acRead, ObjectAction<&TQXMail::AttachmentPaths>),
    Property("MailSubject", 128, tcString, acRead, TextAction<&TQXMail::Subject>),
    Property("MailFromAddr", 129, tcString, acRead, TextAction<&TQXMail::FromAddress>),
    Property("MailToAddr", 130, tcString, acRead, TextAction<&TQXMail::MailToAddr>),
    Property("MailCC", 131, tcString, acRead, TextAction<&TQXMail::CC>),
    Property("MailDate", 132, tcString, acRead, TextAction<&TQXMail::MailDate>),
});

// The constructor of the single static object does the registering. It is defined last on purpose
// of order: statics in a unit are built from top to bottom, so the four tables are complete by
// then. Moved above them, it would hand out addresses of tables not yet constructed.
struct TComponentsInit {
  TComponentsInit() {
    // The tables are passed by address and have static storage, so the pointers stay valid while
    // the program runs. The media table is entered for both TMediaPlayer and TQXMedia, so an edit
    // to it affects both classes.
    RegisterTables({
        {TQXCalendar::StaticClass(), &gNoMembers},
        {TQXTimer::StaticClass(), &gNoMembers},
        {TQXClock::StaticClass(), &gNoMembers},
        {TMediaPlayer::StaticClass(), &gMediaMethods},
        {TQXMedia::StaticClass(), &gMediaMethods},
        {qxforms::TQXShape::StaticClass(), &gNoMembers},
        {TQXGauge::StaticClass(), &gGaugeMethods},
        {TQXMail::StaticClass(), &gMailMethods},
    });
  }
} gComponentsInit;

} // namespace
} // namespace qxintegration
