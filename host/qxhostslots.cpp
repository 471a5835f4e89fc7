// Host services for errors, messages, printed output, error texts and compile
// results; the "not implemented yet" defaults; the neutral fallback for slots
// whose subsystem does not serve them yet.
#include "host/qxhostslots.h"

#include "host/enginelib.h"
#include "host/errortexts.h"
#include "host/keymap.h"
#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "host/marshal.h"
#include "host/qxkernelerror.h"
#include "host/qxobjects.h"
#include "host/qxmessages.h"
#include "host/qxsysinfo.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/classes.h"
#include "rtl/handles.h"

namespace qxhost {

using namespace qxfw;

namespace {

// Set by HostShowError and not cleared in this unit. A caller that wants to know whether a
// particular run failed resets it with SetHostRunError(false) beforehand.
bool gRunError = false;
// Borrowed, not owned: the string must outlive its time as target. While this is null, printed
// text is dropped.
std::string* gOutputTarget = nullptr;
const char* Nz(const char* s) { return s ? s : ""; }

// The engine hands objects back as the handle-table ids it was given.
int32_t IdOf(QXObject Word) { return int32_t(reinterpret_cast<intptr_t>(Word)); }
TObject* ObjectOfId(QXObject Word) { return THandleTable::Instance().FindObject(IdOf(Word)); }
EQXKernelException* ExceptionOfId(QXObject Word) {
  // The lookup is limited to kEngineExceptionKind, so an id of another kind of handle is not taken
  // for an exception. Null means the caller has to work from the plain error code.
  void* p = THandleTable::Instance().Find(IdOf(Word), kEngineExceptionKind);
  return p ? dynamic_cast<EQXKernelException*>(static_cast<TObject*>(p)) : nullptr;
}

TComponent* ValidComponent(QXObject Object) { return dynamic_cast<TComponent*>(ReferencedObject(Object)); }

void HostShowError(TEngineContext*, int32_t Code, const char* Message, const char* Place, QXObject Owner,
                   QXObject ExceptionId, QXObject FailedId) {
  // Set before anything that can throw, so the error is recorded even when it cannot be shown.
  gRunError = true;
  if (EngineLoading()) MarkEngineLoadFailed();
  try {
    // An exception still held in the handle table carries its own code and texts, which are
    // preferred to the arguments. The failed component is named if it can be found, otherwise the
    // owner.
    if (EQXKernelException* k = ExceptionOfId(ExceptionId)) {
      TComponent* failed = dynamic_cast<TComponent*>(ObjectOfId(FailedId));
      ShowKernelException(Nz(Place), failed ? failed : ValidComponent(Owner), k->Code, k->ErrorText, k->CauseText);
    } else {
      // Without such an exception one is built from Code just to obtain its ErrorText; the
      // engine's message becomes the cause.
      EQXKernelException e(Code);
      e.CauseText = Nz(Message);
      ShowKernelException(Nz(Place), ValidComponent(Owner), Code, e.ErrorText, e.CauseText);
    }
  } catch (...) {
    // Showing failed: the error still stops the run below.
  }
  EngErrRaise();
}

void HostMessage(TEngineContext*, int32_t Code, const char* Message, const char* Caption, int32_t X, int32_t Y) {
  // The engine reports a refused instance (a wrong interface number) this way.
  if (Code >= 0 && EngineLoading()) MarkEngineLoadFailed();
  // The sign of Code selects the display: -1 gives a warning at the given position, while 0 or 5
  // gives an engine error. Exceptions stop here so that they do not unwind into the engine that
  // called.
  try {
    if (Code < 0)
      ShowMessageAt(Nz(Caption), Nz(Message), ikWarning, Y, X);
    else
      ShowEngineError(Nz(Caption), Nz(Message), Code);
  } catch (...) {}
}

void HostAddCompileResult(TEngineContext*, int32_t Code, int32_t Line, const char* Text) {
  // As in HostMessage, a failure to record the result must not reach the engine.
  try {
    AddCompileResult(Code, Line, Nz(Text));
  } catch (...) {}
}

void HostPrintf(TEngineContext*, const char* Text) {
  GuardHostService(2009, nullptr, [&] {
    // Assigns and does not append, so after several prints the target holds the last text.
    if (gOutputTarget) *gOutputTarget = Nz(Text);
  });
}

intptr_t NotImplemented(const char* Slot) noexcept { return ReportNotImplemented(Slot); }

// Makes one stub for each slot, since a slot's call carries no name of its own. QX_packs yields
// NotImplemented_QX_packs(), which reports "QX_packs". A slot listed here also needs its
// QX_PUT_DEFAULT line in FillHostSlots to be installed.
#define QX_NOT_IMPLEMENTED(Slot) \
  extern "C" intptr_t NotImplemented_##Slot() { return NotImplemented(#Slot); }

QX_NOT_IMPLEMENTED(QX_packs)
QX_NOT_IMPLEMENTED(QX_UserOpen)
QX_NOT_IMPLEMENTED(QX_UserClose)
QX_NOT_IMPLEMENTED(QX_Watch)
QX_NOT_IMPLEMENTED(QX_DBTimeOut)
QX_NOT_IMPLEMENTED(QX_qxinclude)
QX_NOT_IMPLEMENTED(QX_qxexclude)
QX_NOT_IMPLEMENTED(QX_qxismember)
QX_NOT_IMPLEMENTED(QX_qxunion)
QX_NOT_IMPLEMENTED(QX_qxdifference)
QX_NOT_IMPLEMENTED(QX_qxintersect)
QX_NOT_IMPLEMENTED(ENG_qxerrorfile)
QX_NOT_IMPLEMENTED(ENG_qxerror)
QX_NOT_IMPLEMENTED(ENG_qxexpcmp)
QX_NOT_IMPLEMENTED(ENG_qxexplen)
QX_NOT_IMPLEMENTED(ENG_qxexplrun)
QX_NOT_IMPLEMENTED(ENG_qxexpnrun)
QX_NOT_IMPLEMENTED(ENG_qxexpcrun)
QX_NOT_IMPLEMENTED(ENG_qxnewarray)
QX_NOT_IMPLEMENTED(ENG_qxfreearray)
QX_NOT_IMPLEMENTED(ENG_qxexpr)
QX_NOT_IMPLEMENTED(ENG_qxintruns)
QX_NOT_IMPLEMENTED(ENG_qxprgrun)
QX_NOT_IMPLEMENTED(ENG_qxobjrun)
QX_NOT_IMPLEMENTED(ENG_qxprgcompile)
QX_NOT_IMPLEMENTED(ENG_qxparse)
QX_NOT_IMPLEMENTED(ENG_qxpcodecreate)
QX_NOT_IMPLEMENTED(ENG_qxpcodefree)
QX_NOT_IMPLEMENTED(ENG_qxintrun)
QX_NOT_IMPLEMENTED(ENG_qxintcompile)
QX_NOT_IMPLEMENTED(ENG_qxintcompileall)
QX_NOT_IMPLEMENTED(ENG_qxmeminit)
QX_NOT_IMPLEMENTED(ENG_qxmemclear)
QX_NOT_IMPLEMENTED(ENG_qxsetvar)
QX_NOT_IMPLEMENTED(ENG_qxerrclear)
QX_NOT_IMPLEMENTED(ENG_qxerrcall)
QX_NOT_IMPLEMENTED(ENG_qxerrraise)
QX_NOT_IMPLEMENTED(ENG_qxtranspict)
QX_NOT_IMPLEMENTED(ENG_qxuntranspict)
QX_NOT_IMPLEMENTED(ENG_qxtransformat)
QX_NOT_IMPLEMENTED(ENG_qxintstack)
QX_NOT_IMPLEMENTED(ENG_qxintdebug)
QX_NOT_IMPLEMENTED(ENG_qxintstatus)
QX_NOT_IMPLEMENTED(ENG_qxsysgetright)
QX_NOT_IMPLEMENTED(ENG_qxdatalock)
QX_NOT_IMPLEMENTED(ENG_qxdataunlock)
QX_NOT_IMPLEMENTED(ENG_qxgetverno)
QX_NOT_IMPLEMENTED(ENG_qxeventrun)
QX_NOT_IMPLEMENTED(ENG_qxmessage)

template <class Slot>
void Put(Slot& slot, intptr_t (*body)()) {
  // The slots have differing function types. Casting through a plain pointer lets the one stub
  // type be stored in any of them.
  slot = reinterpret_cast<Slot>(reinterpret_cast<void*>(body));
}

} // namespace

intptr_t ReportNotImplemented(const char* Slot) noexcept {
  try {
    // The slot name comes first in the message, so the user can see which service was called. If
    // showing it throws, the error is raised in the engine instead, because nothing may leave a
    // noexcept function.
    ShowKernelError(Slot + MsgText(101, 108));
  } catch (...) { EngErrRaise(); }
  return 0;
}

bool HostRunError() { return gRunError; }
void SetHostRunError(bool Value) { gRunError = Value; }

std::string* SetOutputTarget(std::string* Target) {
  // The previous target is returned so that a caller can put it back afterwards, which allows
  // captures to be nested.
  std::string* previous = gOutputTarget;
  gOutputTarget = Target;
  return previous;
}

void FillHostSlots(TEngineContext* Ctx) {
  Ctx->QX_ShowError = HostShowError;
  Ctx->QX_Message = HostMessage;
  Ctx->QX_AddCompileResult = HostAddCompileResult;
  Ctx->QX_GetErrorText = HostGetErrorText;
  Ctx->QX_GetObjectText = HostGetObjectText;
  Ctx->QX_SetObjectText = HostSetObjectText;
  Ctx->QX_Printf = HostPrintf;

// Builds the member and the stub from one name: QX_packs becomes Put(Ctx->QX_packs,
// &NotImplemented_QX_packs). A name without a stub above does not compile.
#define QX_PUT_DEFAULT(Slot) Put(Ctx->Slot, &NotImplemented_##Slot)
  QX_PUT_DEFAULT(QX_packs);
  QX_PUT_DEFAULT(QX_UserOpen);
  QX_PUT_DEFAULT(QX_UserClose);
  QX_PUT_DEFAULT(QX_Watch);
  QX_PUT_DEFAULT(QX_DBTimeOut);
  QX_PUT_DEFAULT(QX_qxinclude);
  QX_PUT_DEFAULT(QX_qxexclude);
  QX_PUT_DEFAULT(QX_qxismember);
  QX_PUT_DEFAULT(QX_qxunion);
  QX_PUT_DEFAULT(QX_qxdifference);
  QX_PUT_DEFAULT(QX_qxintersect);
  QX_PUT_DEFAULT(ENG_qxerrorfile);
  QX_PUT_DEFAULT(ENG_qxerror);
  QX_PUT_DEFAULT(ENG_qxexpcmp);
  QX_PUT_DEFAULT(ENG_qxexplen);
  QX_PUT_DEFAULT(ENG_qxexplrun);
  QX_PUT_DEFAULT(ENG_qxexpnrun);
  QX_PUT_DEFAULT(ENG_qxexpcrun);
  QX_PUT_DEFAULT(ENG_qxnewarray);
  QX_PUT_DEFAULT(ENG_qxfreearray);
  QX_PUT_DEFAULT(ENG_qxexpr);
  QX_PUT_DEFAULT(ENG_qxintruns);
  QX_PUT_DEFAULT(ENG_qxprgrun);
  QX_PUT_DEFAULT(ENG_qxobjrun);
  QX_PUT_DEFAULT(ENG_qxprgcompile);
  QX_PUT_DEFAULT(ENG_qxparse);
  QX_PUT_DEFAULT(ENG_qxpcodecreate);
  QX_PUT_DEFAULT(ENG_qxpcodefree);
  QX_PUT_DEFAULT(ENG_qxintrun);
  QX_PUT_DEFAULT(ENG_qxintcompile);
  QX_PUT_DEFAULT(ENG_qxintcompileall);
  QX_PUT_DEFAULT(ENG_qxmeminit);
  QX_PUT_DEFAULT(ENG_qxmemclear);
  QX_PUT_DEFAULT(ENG_qxsetvar);
  QX_PUT_DEFAULT(ENG_qxerrclear);
  QX_PUT_DEFAULT(ENG_qxerrcall);
  QX_PUT_DEFAULT(ENG_qxerrraise);
  QX_PUT_DEFAULT(ENG_qxtranspict);
  QX_PUT_DEFAULT(ENG_qxuntranspict);
  QX_PUT_DEFAULT(ENG_qxtransformat);
  QX_PUT_DEFAULT(ENG_qxintstack);
  QX_PUT_DEFAULT(ENG_qxintdebug);
  QX_PUT_DEFAULT(ENG_qxintstatus);
  QX_PUT_DEFAULT(ENG_qxsysgetright);
  QX_PUT_DEFAULT(ENG_qxdatalock);
  QX_PUT_DEFAULT(ENG_qxdataunlock);
  QX_PUT_DEFAULT(ENG_qxgetverno);
  QX_PUT_DEFAULT(ENG_qxeventrun);
  QX_PUT_DEFAULT(ENG_qxmessage);
#undef QX_PUT_DEFAULT

  // These calls follow the defaults, so a slot that one of them assigns as well keeps the later
  // assignment. Moving the defaults below them would reverse that.
  FillObjectHostSlots(Ctx);
  FillMessageSlots(Ctx);
  FillSystemSlots(Ctx);

  // Everything else answers neutral values until its subsystem serves it.
  FillNeutralHostSlots(Ctx);
}

} // namespace qxhost
