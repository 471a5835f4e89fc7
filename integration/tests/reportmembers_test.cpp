// The report form's and the report controls' members as a program calls them
// (through the host's CallMember and AccessProperty): printing with the page
// number left out, paging on the last page, the metafile name, the field's
// report caption (caption text, data field, name), a label's text, a footer's header with its class test.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "host/marshal.h"
#include "host/parameterstore.h"
#include "host/qxmethods.h"
#include "membercall.h"
#include "reportcase.h"
#include "ui/printers.h"
#include "reports/repform.h"

using namespace qxhost;
using namespace qxreports;
using namespace qxreporttest;

namespace {

// Calls a member as the engine does: numbers only, arguments from 1.
std::string Call(TObject* O, const std::string& Name, std::vector<double> Numbers, TParameterStore& Buffer) {
  std::string letters = " " + std::string(Numbers.size(), 'N');
  std::vector<void*> values{nullptr};
  for (double& n : Numbers) values.push_back(&n);
  CallMember(O, Name, int32_t(Numbers.size()), letters.c_str(), values.data(), Buffer);
  return std::string(1, Buffer.Letter()) + (Buffer.Letter() == 'L' ? std::string(Buffer.Value()) : std::string());
}

int PdfPages(const std::string& Path) {
  std::smatch M;
  std::string Out = RunCommand("pdfinfo '" + Path + "' 2>/dev/null");
  return std::regex_search(Out, M, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(M[1]) : 0;
}

class ReportMembers : public ReportCase {
 protected:
  void TearDown() override {
    if (Form) Form->Free();
    ReportCase::TearDown();
  }
  // A report form over N sales, one city per detail row.
  void SalesForm(int Rows) {
    std::vector<TSale> S;
    for (int i = 0; i < Rows; ++i) S.push_back({"EAST", "C" + std::to_string(i), double(i)});
    MakeSales(S);
    TQXTable* T = OpenSales();
    Form = new TQXReportForm(nullptr);
    Form->PrepareContents(true, true);
    auto* Detail = static_cast<TQXRptPanel*>(Form->Report()->Detail());
    City = new TQXRptField(Form);
    City->SetName("CityField");
    City->SetParent(Detail);
    City->SetBounds(40, 2, 100, 16);
    City->SetDataSet(T);
    City->SetDatafield("CITY");
    Form->SetDataSet(T);
    Form->SetDisplayProgress(false);
  }
  TQXReportForm* Form = nullptr;
  TQXRptField* City = nullptr;
};

// Print with the page left out prints every page, as 0 does; a page number
// prints that page alone.
TEST_P(ReportMembers, PrintWithoutAPageNumberPrintsEveryPage) {
  SalesForm(60);
  Form->Report()->PrepareReport();
  const int Total = Form->TotalPages();
  ASSERT_GE(Total, 3);
  const struct {
    std::vector<double> Args;
    int Pages;
  } Cases[] = {{{}, Total}, {{0}, Total}, {{2}, 1}, {{double(Total + 1)}, Total}};
  int n = 0;
  for (const auto& C : Cases) {
    const std::string Pdf = Scratch.Path() + "/print" + std::to_string(n++) + ".pdf";
    Printer()->OutputFileName = Pdf;
    TParameterStore buffer(64);
    Call(Form, "Print", C.Args, buffer);
    Printer()->OutputFileName.clear();
    EXPECT_EQ(PdfPages(Pdf), C.Pages) << "case " << n;
  }
  // NextPage answers true, on the last page too.
  Form->SetPageNumber(Total);
  TParameterStore buffer(64);
  EXPECT_EQ(Call(Form, "NextPage", {}, buffer), "LT");
}

// A metafile name without an extension gets ".wmf".
TEST_P(ReportMembers, PrintToWmfFileAddsTheExtension) {
  SalesForm(5);
  Form->Report()->PrepareReport();
  const std::string Base = Scratch.Path() + "/page";
  std::string name = Base;
  double page = 1;
  std::vector<void*> values{nullptr, name.data(), &page};
  TParameterStore buffer(64);
  CallMember(Form, "PrintToWmfFile", 2, " CN", values.data(), buffer);
  EXPECT_TRUE(std::filesystem::exists(Base + ".wmf"));
}

// A field's report caption: its data field, else its name; a label's text;
// a footer takes a group header only.
TEST_P(ReportMembers, CaptionsTextsAndTheFootersHeader) {
  SalesForm(2);
  TParameterStore buffer(64);
  City->SetCaptions("Town");
  Call(City, "GetRepCaption", {}, buffer);
  EXPECT_STREQ(buffer.Value(), "Town");
  City->SetCaptions("");
  Call(City, "GetRepCaption", {}, buffer);
  EXPECT_STREQ(buffer.Value(), "CITY");
  City->SetDatafield("");
  Call(City, "getrepcaption", {}, buffer);
  EXPECT_STREQ(buffer.Value(), "CityField");
  auto* Label = new TQXRptLabel(Form);
  const std::string text = "Total";
  ASSERT_TRUE(AccessProperty(Label, "Text", Variant(text), nullptr));
  EXPECT_EQ(Label->Caption(), "Total");
  auto* Header = new TQXGroupHeader(Form);
  auto* Footer = new TQXGroupFooter(Form);
  const void* ref = ObjectReference(Header);
  std::vector<void*> values{nullptr, const_cast<void*>(ref)};
  CallMember(Footer, "SetGrpHeader", 1, " P", values.data(), buffer);
  EXPECT_EQ(Footer->Header(), Header);
  const void* wrong = ObjectReference(Label);
  values[1] = const_cast<void*>(wrong);
  EXPECT_THROW(CallMember(Footer, "SetGrpHeader", 1, " P", values.data(), buffer), std::exception);
  EXPECT_EQ(Footer->Header(), Header);
  // The movable flag of a control (here a total's), a line and a check, read and written.
  auto* Sum = new TQXRptSum(Form);
  auto* Line = new TQXRptLine(Form);
  auto* Check = new TQXRptCheck(Form);
  for (TObject* o : std::initializer_list<TObject*>{Sum, Line, Check}) {
    EXPECT_TRUE(membercall::Member(o, "Moveable").AsBoolean()) << o->ClassName();
    membercall::Member(o, "Moveable", {}, true, Variant(false));
    EXPECT_FALSE(membercall::Member(o, "Moveable").AsBoolean()) << o->ClassName();
  }
  EXPECT_FALSE(Sum->Moveable || Line->Moveable || Check->Moveable);
}

INSTANTIATE_TEST_SUITE_P(Dbf, ReportMembers, ::testing::Values(std::string("bde")));

} // namespace
