// Method objects of the system objects: the environment settings and the
// options of the open project (the system API object's members are served by
// the host itself).
#include "integration/methodtable.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxprjoptions.h"
#include "ui/graphics.h"

namespace qxintegration {
namespace {

using namespace qxhost;
using qxfw::TPrjOptionsMan;
using qxfw::TQXEnvironment;

// A setting read and written as it stands.
template <class C, int32_t C::*F>
bool IntSetting(TObject* o, TQXParamList& L, bool Setting) {
  C* c = static_cast<C*>(o);
  if (Setting)
    c->*F = IntValue(L);
  else
    SetResult(L, c->*F);
  return true;
}
template <class C, bool C::*F>
bool BoolSetting(TObject* o, TQXParamList& L, bool Setting) {
  C* c = static_cast<C*>(o);
  if (Setting)
    c->*F = BoolValue(L);
  else
    SetResult(L, c->*F);
  return true;
}
template <class C, std::string C::*F>
bool StrSetting(TObject* o, TQXParamList& L, bool Setting) {
  C* c = static_cast<C*>(o);
  if (Setting)
    c->*F = StrValue(L);
  else
    SetResult(L, c->*F);
  return true;
}

using E = TQXEnvironment;
const TQXTableMethodObj gEnvironmentMethods({
    Property("GridSizeX", 100, tcInteger, acReadWrite, IntSetting<E, &E::GridSizeX>),
    Property("GridSizeY", 101, tcInteger, acReadWrite, IntSetting<E, &E::GridSizeY>),
    Property("DisplayGrid", 102, tcLogical, acReadWrite, BoolSetting<E, &E::DisplayGrid>),
    Property("SnapToGrid", 103, tcLogical, acReadWrite, BoolSetting<E, &E::SnapToGrid>),
    Property("ShowComponentCaption", 104, tcLogical, acReadWrite, BoolSetting<E, &E::ShowComponentCaption>),
    Property("SaveFormPos", 105, tcLogical, acReadWrite, BoolSetting<E, &E::SaveFormPos>),
    Property("EditFont", 106, tcObject, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetObjectResult(L, &static_cast<E*>(o)->EditFont());
               return true;
             }),
    // Saved and announced at once when the value changes.
    Property("StayOnTop", 107, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 static_cast<E*>(o)->SetStayOnTop(BoolValue(L));
               else
                 SetResult(L, static_cast<E*>(o)->StayOnTop);
               return true;
             }),
    Property("MenuAutoDrop", 108, tcLogical, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 static_cast<E*>(o)->SetMenuAutoDrop(BoolValue(L));
               else
                 SetResult(L, static_cast<E*>(o)->MenuAutoDrop);
               return true;
             }),
    Property("ComputerName", 109, tcString, acReadWrite, StrSetting<E, &E::ComputerName>),
    Property("ServerName", 110, tcString, acReadWrite, StrSetting<E, &E::ServerName>),
    Property("DatabaseName", 111, tcString, acReadWrite, StrSetting<E, &E::DatabaseName>),
    Property("WhileChar", 112, tcInteger, acReadWrite, IntSetting<E, &E::WhileChar>),
    Property("WhileCharCS", 113, tcInteger, acReadWrite, IntSetting<E, &E::WhileCharCS>),
    Property("TableLevel", 114, tcInteger, acReadWrite, IntSetting<E, &E::TableLevel>),
    Property("TableLanguage", 115, tcString, acReadWrite, StrSetting<E, &E::TableLanguage>),
    Property("HelpFile", 116, tcString, acReadWrite, StrSetting<E, &E::HelpFile>),
    Property("CompleteProp", 117, tcLogical, acReadWrite, BoolSetting<E, &E::CompleteProp>),
});

using P = TPrjOptionsMan;
// An icon the project keeps, read only: a program changes its contents through
// its own members (Assign), never puts another icon in its place.
template <TIcon& (P::*Icon)() const>
bool ProjectIcon(TObject* o, TQXParamList& L, bool Setting) {
  if (Setting) return false;
  SetObjectResult(L, &(static_cast<P*>(o)->*Icon)());
  return true;
}
const TQXTableMethodObj gProjectOptionsMethods({
    Property("AppTitle", 100, tcString, acReadWrite, StrSetting<P, &P::AppTitle>),
    Property("AppHlpFile", 101, tcString, acReadWrite, StrSetting<P, &P::AppHlpFile>),
    Property("AppIcon", 102, tcObject, acRead, ProjectIcon<&P::AppIcon>),
    Property("TrayShowAppTitle", 103, tcLogical, acReadWrite, BoolSetting<P, &P::TrayShowAppTitle>),
    Property("TrayShowPrjName", 104, tcLogical, acReadWrite, BoolSetting<P, &P::TrayShowPrjName>),
    Property("TrayShowDefine", 105, tcLogical, acReadWrite, BoolSetting<P, &P::TrayShowDefine>),
    Property("TrayDefineText", 106, tcString, acReadWrite, StrSetting<P, &P::TrayDefineText>),
    Property("TrayIcon", 107, tcObject, acRead, ProjectIcon<&P::TrayIcon>),
    Property("DataBaseSetting", 108, tcLogical, acReadWrite, BoolSetting<P, &P::DataBaseSetting>),
    Property("ComputerName", 109, tcString, acReadWrite, StrSetting<P, &P::ComputerName>),
    Property("ServerName", 110, tcString, acReadWrite, StrSetting<P, &P::ServerName>),
    Property("DataBaseName", 111, tcString, acReadWrite, StrSetting<P, &P::DatabaseName>),
    Property("WhileChar", 112, tcInteger, acReadWrite, IntSetting<P, &P::WhileChar>),
    Property("WhileCharCS", 113, tcInteger, acReadWrite, IntSetting<P, &P::WhileCharCS>),
    Property("CanModifyPhrase", 114, tcLogical, acReadWrite, BoolSetting<P, &P::CanModifyPhrase>),
    Property("ShowSwitchState", 115, tcLogical, acReadWrite, BoolSetting<P, &P::ShowSwitchState>),
    Property("ShowGoDesign", 116, tcLogical, acReadWrite, BoolSetting<P, &P::ShowGoDesign>),
    Property("ShowGoMove", 117, tcLogical, acReadWrite, BoolSetting<P, &P::ShowGoMove>),
    Property("DefaultIme", 118, tcString, acReadWrite, StrSetting<P, &P::DefaultIme>),
    Property("TrayCaption", 119, tcString, acRead,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting) return false;
               SetResult(L, static_cast<P*>(o)->GetTrayCaption());
               return true;
             }),
    // Handed to the application's hint timing at once.
    Property("HintSecond", 120, tcInteger, acReadWrite,
             [](TObject* o, TQXParamList& L, bool Setting) {
               if (Setting)
                 static_cast<P*>(o)->SetHintSecond(IntValue(L));
               else
                 SetResult(L, static_cast<P*>(o)->HintSecond);
               return true;
             }),
});

struct TSystemObjectsInit {
  TSystemObjectsInit() {
    RegisterTables({
        {TQXEnvironment::StaticClass(), &gEnvironmentMethods},
        {TPrjOptionsMan::StaticClass(), &gProjectOptionsMethods},
    });
  }
} gSystemObjectsInit;

} // namespace
} // namespace qxintegration
