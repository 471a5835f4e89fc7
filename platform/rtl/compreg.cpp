#include "rtl/compreg.h"

TRegisterComponentsProc RegisterComponentsProc;
TRegisterNoIconProc RegisterNoIconProc;

void RegisterComponents(const std::string& Page, const std::vector<TClass>& Classes) {
  if (RegisterComponentsProc) {
    RegisterComponentsProc(Page, Classes);
    return;
  }
  for (TClass c : Classes) RegisterClass(c);
}

void RegisterNoIcon(const std::vector<TClass>& Classes) {
  if (RegisterNoIconProc) {
    RegisterNoIconProc(Classes);
    return;
  }
  for (TClass c : Classes) RegisterClass(c);
}
