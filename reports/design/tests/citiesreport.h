// The report of the tests that save and reopen report forms: a DBF table of cities (C0, C1, ...)
// in a scratch folder, and a new report form "SALES" listing them one per detail row.
#pragma once

#include <memory>
#include <string>

#include "data/qxbde.h"
#include "data/qxtable.h"
#include "db/dbtables.h"
#include "db/engineconfig.h"
#include "db/fields.h"
#include "db/session.h"
#include "forms/naddprop.h"
#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "qxfw/qxsystem.h"
#include "qxfw/rtcontroller.h"
#include "reportdesign/repdesigner.h"
#include "reports/qxcomps.h"
#include "reports/repform.h"

namespace reportdesigntest {

// The engine's configuration in Dir and CITIES.DBF there with Rows cities.
inline void WriteCities(const std::string& Dir, int Rows) {
  RegisterBDEServer();
  TEngineConfig::SetConfigFile(Dir + "/engine.cfg");
  ::Session()->Config().Load();
  std::unique_ptr<TTable> T(new TTable(nullptr));
  T->SetDatabaseName(Dir);
  T->SetTableName("CITIES");
  T->FieldDefs()->Add("CITY", ftString, 10);
  T->CreateTable();
  T->Open();
  for (int i = 0; i < Rows; ++i) {
    T->Append();
    T->Fields()->Fields(0)->SetAsString("C" + std::to_string(i));
    T->Post();
  }
}

// A new report form "SALES" of the open project over CITIES.DBF in Dir, its city field in the
// detail band (shown when the form opens again, as the designer records it).
inline qxreports::TQXReportForm* NewCitiesReport(const std::string& Dir, int FontHeight = 0) {
  qxreports::TQXReportForm* Report = qxreports::NewReportForm("SALES", true);
  if (!Report) return nullptr;
  auto* Table = new TQXTable(Report);
  Table->SetName("Cities");
  Table->SetDatabaseName(Dir);
  Table->SetTableName("CITIES");
  Table->Open();
  auto* City = new qxreports::TQXRptField(Report);
  City->SetName("CityField");
  City->SetParent(static_cast<TWinControl*>(Report->Report()->Detail()));
  City->SetBounds(40, 10, 120, 30);
  City->SetDataSet(Table);
  City->SetDatafield("CITY");
  if (FontHeight) City->Font()->SetHeight(FontHeight);
  qxforms::WriteAdditionalPropertyDef("SALES", 'R', "CityField", "Visible", "", varBoolean, Variant(true),
                                      Variant(false));
  Report->SetDataSet(Table);
  Report->SetDisplayProgress(false);
  return Report;
}

// The ten controls the designer puts on a dropped page-control panel.
inline constexpr auto& kPanelControls = qxreports::TQXRptControlPanel::DesignedControlNames;

// The report designed as the mouse designs it: a page-control panel dropped on it, the written
// procedures compiled as the switch to run compiles them (the code is stored with them), then back
// to run. The engine is loaded.
inline void DropControlPanel(qxreports::TQXReportForm* Report) {
  auto* D = dynamic_cast<qxreports::TQXReportDesigner*>(qxfw::ControllerHooks().DesignerFactory(Report));
  ASSERT_NE(D, nullptr);
  Report->Show();
  qxfw::SetFormState(Report, qxfw::ssDesign);
  auto* Panel = new qxreports::TQXRptControlPanel(Report);
  Panel->SetName("QXRptControlPanel1");
  Panel->SetParent(Report);
  D->ComponentInserted(Panel);
  ASSERT_TRUE(qxhost::CompileAll(true));
  qxfw::SetFormState(Report, qxfw::ssRun);
}

} // namespace reportdesigntest
