// Kernel exception, host error reporting and the application exception handler.
#include "host/qxkernelerror.h"

#include "host/marshal.h"
#include "host/qxkernel.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "rtl/handles.h"
#include "ui/forms.h"

namespace qxhost {

using namespace qxfw;

QX_IMPLEMENT_CLASS(EQXKernelException, "QXKernel")

namespace {
bool IsHostCode(int32_t Code) { return Code > 2000 && Code < 2120; }
} // namespace

EQXKernelException::EQXKernelException(int32_t ACode) : Code(ACode), ErrorText(GetKernelErrorText(ACode)) {
  Message = ErrorText;
}

EQXKernelException::EQXKernelException(int32_t ACode, const std::string& Arg) : Code(ACode) {
  std::string pattern = GetKernelErrorText(ACode);
  try {
    ErrorText = FormatText(pattern, {Arg});
  } catch (const Exception&) {
    ErrorText = pattern; // a text without a placeholder (or with another kind) stays as it is
  }
  Message = ErrorText;
}

EQXKernelException EQXKernelException::CreateFrom(int32_t ACode, const std::exception& Cause) {
  EQXKernelException e(ACode);
  e.CauseText = Cause.what();
  return e;
}

bool IsValidObject(const void* Object, bool AllowNil) {
  if (!Object) return AllowNil;
  return ReferencedObject(Object) != nullptr;
}

std::string GetObjectDisplayName(const TObject* Object) {
  THandleTable& table = THandleTable::Instance();
  const int32_t id = Object ? table.IdOf(Object) : 0;
  if (!id || table.FindObject(id) != Object)
    throw Exception(FormatMessage(101, 92, {int64_t(uint32_t(reinterpret_cast<uintptr_t>(Object)))}));
  if (auto* c = dynamic_cast<const TComponent*>(Object))
    if (!c->Name().empty()) return c->Name();
  return Object->ClassName();
}

void ShowKernelError(const std::string& Text) {
  ShowMessageKind(MsgText(101, 102), Text, ikError);
  EngErrRaise();
}

void ReportHostError(int32_t Code, TObject* Object, std::exception_ptr Failure) noexcept {
  try {
    try {
      std::rethrow_exception(Failure);
    } catch (const EAbort&) { EngErrRaise(); } catch (EQXKernelException& k) {
      if (IsHostCode(k.Code)) {
        EngError(k.Code, k.ErrorText, &k, Object, k.CauseText);
      } else {
        EQXKernelException made = EQXKernelException::CreateFrom(Code, k);
        EngError(made.Code, made.ErrorText, &made, Object, made.CauseText);
      }
    } catch (const std::exception& e) {
      EQXKernelException made = EQXKernelException::CreateFrom(Code, e);
      EngError(made.Code, made.ErrorText, &made, Object, made.CauseText);
    } catch (...) {
      EQXKernelException made(Code);
      EngError(made.Code, made.ErrorText, &made, Object, made.CauseText);
    }
  } catch (...) {
    // The failure path itself must not fail into the engine.
  }
}

// ---- The application's exception handler ----

class THandleExceprionObj : public TObject {
  QX_CLASS(THandleExceprionObj, TObject)
  void HandleException(TObject*, Exception* E) {
    if (E) ShowMessageKind(MsgText(101, 100), E->Message, ikError);
  }
};
QX_IMPLEMENT_CLASS(THandleExceprionObj, "QXKernel")

namespace {
THandleExceprionObj*& HandlerObject() {
  static THandleExceprionObj* obj = nullptr;
  return obj;
}
void (*&SafeCallInstaller())() {
  static void (*installer)() = nullptr;
  return installer;
}
} // namespace

void SetSafeCallHandlerInstaller(void (*Installer)()) { SafeCallInstaller() = Installer; }

void InstallExceptionHandler() {
  if (!HandlerObject()) HandlerObject() = new THandleExceprionObj;
  if (Application)
    Application->OnException = TExceptionEvent::Bind<&THandleExceprionObj::HandleException>(HandlerObject());
  if (SafeCallInstaller()) SafeCallInstaller()();
}

void RemoveExceptionHandler() {
  if (Application) Application->OnException = nullptr;
  FreeAndNil(HandlerObject());
}

} // namespace qxhost
