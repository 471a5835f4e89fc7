// Failures on the host side of the command language: the kernel exception with
// its code from the engine error table, the routine every host service uses to
// hand a failure to the engine, object checks through the handle table, and the
// application's handler of exceptions nobody caught.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "host/errortexts.h" // GetKernelErrorText
#include "rtl/sysutils.h"

class TComponent;

namespace qxhost {

// Engine codes 63 to 159, host service codes 2001 to 2119.
class EQXKernelException : public Exception {
  QX_CLASS(EQXKernelException, Exception)
  // Create: the table text of the code.
  explicit EQXKernelException(int32_t ACode);
  // CreateFmt: the table text formatted with Arg (a text without a
  // placeholder stays as it is).
  EQXKernelException(int32_t ACode, const std::string& Arg);
  // CreateFrom: the cause's message becomes CauseText.
  static EQXKernelException CreateFrom(int32_t ACode, const std::exception& Cause);
  int32_t Code = 0;
  std::string ErrorText;
  std::string CauseText;
};

// An object reference from the engine (ObjectReference): nil answers
// AllowNil; any other is valid while its handle-table id names a live object.
bool IsValidObject(const void* Object, bool AllowNil);
// A component's Name (its class name when empty), another object's class name;
// raises "Invalid Object Pointer: %.8x" for an object that was never handed
// to the engine or is no longer alive.
std::string GetObjectDisplayName(const TObject* Object);

// Shows Text as an error with the caption "QX 2.0 Kernel Error!", then puts
// the engine into abort state.
void ShowKernelError(const std::string& Text);

// Hands the failure of a host service to the engine: an EAbort only puts the
// engine into abort state; a kernel exception with a host code keeps its code;
// anything else is reported under the slot's Code with its message as cause.
// Never raises.
void ReportHostError(int32_t Code, TObject* Object, std::exception_ptr Failure) noexcept;

// The body shape of every host service with an error code: Work's answer, or
// the failure reported to the engine and Neutral answered.
template <class R, class F>
R GuardHostService(int32_t Code, TObject* Object, R Neutral, F&& Work) noexcept {
  try {
    return Work();
  } catch (...) {
    ReportHostError(Code, Object, std::current_exception());
    return Neutral;
  }
}
template <class F>
void GuardHostService(int32_t Code, TObject* Object, F&& Work) noexcept {
  try {
    Work();
  } catch (...) { ReportHostError(Code, Object, std::current_exception()); }
}

// Installs the application's OnException handler (the message in the system's
// error dialog under "QX 2.0 Exception") and the data layer's safe-call
// handler; RemoveExceptionHandler undoes it at program end.
void InstallExceptionHandler();
void RemoveExceptionHandler();
// The data layer's part of InstallExceptionHandler (none until it installs one).
void SetSafeCallHandlerInstaller(void (*Installer)());

} // namespace qxhost
