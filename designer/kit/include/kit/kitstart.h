// The kit's start and stop pieces: the stored-form provider with the reader
// error policy and the store procedures, component registration with the
// registrations waiting for the palette, the class registry enumerations and
// the palette filling; StartDesignerKit and StopDesignerKit run them in the
// environment's order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rtl/system.h"
#include "qxfw/rtintf.h"

namespace qxkit {

// ---- Stored forms ----
// Puts the store into the form image provider chain, makes readers into forms
// treat errors as handled, and puts the kit's store procedures in place.
void InstallFormResourceHook();
void RemoveFormResourceHook();
bool FormResourceHookInstalled();

// ---- Component registration ----
// A page of registrations that wait for the palette: (name, class) pairs.
struct TPendingPage {
  std::string Page;
  std::vector<std::pair<std::string, TClass>> Classes;
};
const std::vector<TPendingPage>& PendingRegistrations();
void KitRegisterComponents(const std::string& Page, const std::vector<TClass>& Classes);
void KitRegisterComponent(const std::string& Page, TClass Class, const std::string& Name);
// Makes KitRegisterComponents the class library's registration procedure and
// RegisterDesignClasses the one for classes without an icon.
void InstallComponentRegistration();
void StopComponentRegistration();

// ---- The class registry ----
// Every class of the program, and its component classes, in registration order.
void ScanClasses(std::vector<std::pair<std::string, TClass>>& List);
void ScanComponentClasses(std::vector<std::pair<std::string, TClass>>& List);
// Puts the pending registrations on the system window's palette and makes
// the data-set field classes design classes.
void FillPalette(qxfw::TRTISystem* System, const std::vector<TPendingPage>& Pending);

// ---- The kit's work folder ----
// Where form files, units and the tool bar layout go: the program's folder
// (with a trailing separator) until set.
std::string KitWorkFolder();
void SetKitWorkFolder(const std::string& Folder);

// ---- The whole kit ----
void StartDesignerKit();
void StopDesignerKit();

} // namespace qxkit
