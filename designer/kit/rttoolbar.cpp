/*
 * Keeps a panel of grouped buttons that mirror menu entries, and saves and restores their
 * arrangement. FGroups lists the groups with their captions, while FButtons holds the buttons in
 * display order with a group's buttons side by side; AddButton and the remove methods change both
 * together. ArrangeButtons turns the group and item numbers into positions. BindMenu connects
 * existing buttons to menu items by caption, so it has to run after buttons are added or a layout
 * is loaded. The layout travels as one custom property of the component image, written by
 * WriteLayout and read by ReadLayout.
 */
#include "kit/rttoolbar.h"

#include <algorithm>

#include "qx/fileio.h" // platform/fileio
#include "rtl/filer.h"
#include "rtl/sysutils.h"
#include "qxfw/rtintf.h"
#include "kit/kitstart.h"

namespace qxkit {

using namespace qxfw;

QX_IMPLEMENT_CLASS(TToolBarBtn, "ToolBar")

QX_BEGIN_CLASS(TRTToolBar, "ToolBar")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
PublishInherited(b, "BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
PublishInherited(b, "BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
PublishInherited(b, "BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth).Default(1);
b.Property("BtnsSize", &TRTToolBar::BtnsSize, &TRTToolBar::SetBtnsSize);
b.Property("BtnLine", &TRTToolBar::BtnLine, &TRTToolBar::SetBtnLine).Default(1);
b.Property("SideSize", &TRTToolBar::SideSize, &TRTToolBar::SetSideSize).Default(5);
b.Property("BtnShowHint", &TRTToolBar::BtnShowHint, &TRTToolBar::SetBtnShowHint).Default(true);
b.Property("AutoList", &TRTToolBar::AutoList, &TRTToolBar::SetAutoList).Default(true);
b.Property("Moveabled", &TRTToolBar::Moveabled, &TRTToolBar::SetMoveabled).Default(false);
b.Property("BarDataFileName", &TRTToolBar::BarDataFileName, &TRTToolBar::SetBarDataFileName);
QX_END_CLASS(TRTToolBar)

TRTToolBar::TRTToolBar(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetCaption(" ");
  SetBounds(0, 0, 130, 35);
}

TRTToolBar::~TRTToolBar() = default;

// Removes every '&' and changes the text to upper case, so "&File" becomes "FILE". Menu text and
// button text can then be compared whatever their accelerator marks.
void TRTToolBar::NormalizeCaption(std::string& Text) {
  Text.erase(std::remove(Text.begin(), Text.end(), '&'), Text.end());
  Text = UpperCase(Text);
}

void TRTToolBar::SetBtnsSize(int V) {
  if (V <= 0) return;
  FBtnsSize = V;
  // Resized here as well, because ArrangeButtons does not touch the buttons when AutoList is off.
  for (TToolBarBtn* b : FButtons) b->SetBounds(b->Left(), b->Top(), V, V);
  ArrangeButtons();
}

void TRTToolBar::SetBtnLine(int V) {
  // ArrangeButtons takes remainders by this number, so zero must never get in.
  if (V <= 0) return;
  FBtnLine = V;
  ArrangeButtons();
}

void TRTToolBar::SetSideSize(int V) {
  if (V < 0) return;
  FSideSize = V;
  ArrangeButtons();
}

void TRTToolBar::SetBtnShowHint(bool V) {
  FBtnShowHint = V;
  for (TToolBarBtn* b : FButtons) b->SetShowHint(V);
}

void TRTToolBar::SetMenu(TMenu* V) {
  if (V == FMenu) return;
  // Removes the buttons that belong to the old menu's entries, which needs FMenu to still point to
  // it.
  UnbindMenu();
  FMenu = V;
  if (V) V->FreeNotification(this);
}

void TRTToolBar::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FMenu) FMenu = nullptr;
  // A button freed with the bar's owned components leaves the list.
  FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), AComponent), FButtons.end());
}

void TRTToolBar::FindGroupItem(const std::string& Group, const std::string& Caption, int& ItemIndex, int& GroupIndex,
                               bool& ItemFound, bool& GroupFound) const {
  // With no match both indexes stay -1 and both flags false. Names are compared without regard to
  // case, and if several groups matched, the last one would decide all four results.
  ItemIndex = GroupIndex = -1;
  ItemFound = GroupFound = false;
  for (int g = 0; g < int(FGroups.size()); ++g) {
    if (!SameText(FGroups[size_t(g)].Name, Group)) continue;
    GroupFound = true;
    GroupIndex = g;
    ItemFound = false;
    ItemIndex = -1;
    const auto& items = FGroups[size_t(g)].Items;
    for (int i = 0; i < int(items.size()); ++i)
      if (SameText(items[size_t(i)], Caption)) {
        ItemFound = true;
        ItemIndex = i;
      }
  }
}

// Gives the index in FButtons, or -1. The caption is compared with the hint, since the visible
// caption may be blank or shortened.
int TRTToolBar::FindButton(const std::string& Group, const std::string& Caption) const {
  int found = -1;
  for (int i = 0; i < int(FButtons.size()); ++i)
    if (SameText(FButtons[size_t(i)]->GroupName, Group) && SameText(FButtons[size_t(i)]->Hint(), Caption)) found = i;
  return found;
}

// Returns the existing button if the pair is already there, with its glyph updated when the name
// differs, and null for an empty group or caption. The texts are stored as passed, so a caller who
// wants BindMenu to find the button must normalize them first.
TToolBarBtn* TRTToolBar::AddButton(const std::string& Group, const std::string& Caption, const std::string& GlyphName) {
  if (Group.empty() || Caption.empty()) return nullptr;
  int item, group;
  bool itemFound, groupFound;
  FindGroupItem(Group, Caption, item, group, itemFound, groupFound);
  if (!groupFound) {
    FGroups.push_back({Group, {}});
    group = int(FGroups.size()) - 1;
  }
  if (itemFound) {
    int at = FindButton(Group, Caption);
    // A caption listed without a button (never made by these operations) gets a new one below.
    if (at >= 0) {
      TToolBarBtn* b = FButtons[size_t(at)];
      if (b->GlyphName != GlyphName) SetButtonGlyph(GlyphName, b);
      return b;
    }
  } else {
    FGroups[size_t(group)].Items.push_back(Caption);
    item = int(FGroups[size_t(group)].Items.size()) - 1;
  }
  // The new button goes behind the last one of its group, which keeps the group together; a new
  // group goes to the end. With two FILE buttons followed by one RUN button, a third FILE button
  // is inserted at index 2 and gets ItemNo 2.
  size_t insertAt = FButtons.size();
  for (size_t i = 0; i < FButtons.size(); ++i)
    if (SameText(FButtons[i]->GroupName, Group)) insertAt = i + 1;
  auto* b = new TToolBarBtn(this);
  b->SetParent(this);
  b->SetVisible(true);
  b->SetEnabled(Enabled());
  b->SetBounds(0, 0, FBtnsSize, FBtnsSize);
  b->GroupNo = int16_t(group);
  b->ItemNo = int16_t(item);
  b->GroupName = Group;
  // Must come before SetButtonGlyph, which takes the short caption from the hint.
  b->SetHint(Caption);
  b->SetShowHint(FBtnShowHint);
  FButtons.insert(FButtons.begin() + long(insertAt), b);
  SetButtonGlyph(GlyphName, b);
  ArrangeButtons();
  return b;
}

void TRTToolBar::SetButtonGlyph(const std::string& GlyphName, TToolBarBtn* Button) {
  if (!Button) return;
  std::string name = GlyphName;
  TBitmap glyph;
  LoadComponentGlyph(name, "$DEFMAP", &glyph);
  Button->SetGlyph(&glyph);
  // The glyph name is recorded when a picture was found. After a miss the old name stays, so a
  // later AddButton with the same glyph name tries again.
  if (!glyph.GetEmpty()) {
    Button->GlyphName = GlyphName;
    Button->SetCaption("");
  } else {
    // Without a picture the button shows the start of its caption.
    Button->SetCaption(Button->Hint().substr(0, 2));
  }
}

void TRTToolBar::FreeButton(int Index) {
  TToolBarBtn* b = FButtons[size_t(Index)];
  // Taken out of the list before it is freed, so the list never holds a dead button. The index
  // must be valid; it is not checked here.
  FButtons.erase(FButtons.begin() + Index);
  b->Free();
}

void TRTToolBar::BeforeDestruction() {
  // Unbinding needs the groups, the buttons and the menu, so it is done before any of them is torn
  // down. The loop then frees the buttons that did not come from the menu.
  SetMenu(nullptr);
  while (!FButtons.empty()) FreeButton(int(FButtons.size()) - 1);
  TCustomPanel::BeforeDestruction();
}

void TRTToolBar::RemoveButton(std::string Group, std::string Caption) {
  NormalizeCaption(Group);
  NormalizeCaption(Caption);
  int item, group;
  bool itemFound, groupFound;
  FindGroupItem(Group, Caption, item, group, itemFound, groupFound);
  if (!groupFound) return;
  auto& items = FGroups[size_t(group)].Items;
  // Taking the last caption removes the whole group, so no empty group is left and the later
  // groups are renumbered.
  if (items.size() == 1 && itemFound) {
    RemoveGroup(Group);
    ArrangeButtons();
    return;
  }
  if (!itemFound) return;
  items.erase(items.begin() + item);
  int highest = -1, removedAt = -1, removedItem = 0;
  // Goes backwards so that freeing a button does not disturb the indexes still to be visited. The
  // first match gives the group's last index, which drops by one when a button in front of it, or
  // that button itself, is freed.
  for (int i = int(FButtons.size()) - 1; i >= 0; --i) {
    TToolBarBtn* b = FButtons[size_t(i)];
    if (!SameText(b->GroupName, Group)) continue;
    if (highest < 0) highest = i;
    if (removedAt < 0 && SameText(b->Hint(), Caption)) {
      removedItem = b->ItemNo;
      removedAt = i;
      FreeButton(i);
      --highest;
    }
  }
  // The group's later buttons close the gap.
  if (removedAt >= 0)
    for (int i = removedAt, n = removedItem; i <= highest; ++i, ++n) FButtons[size_t(i)]->ItemNo = int16_t(n);
  ArrangeButtons();
}

// The name is taken by value because ReadLayout passes one that lives in FGroups, and that entry
// is erased here.
void TRTToolBar::RemoveGroup(std::string Group) {
  NormalizeCaption(Group);
  for (int i = int(FButtons.size()) - 1; i >= 0; --i)
    if (SameText(FButtons[size_t(i)]->GroupName, Group)) FreeButton(i);
  FGroups.erase(
      std::remove_if(FGroups.begin(), FGroups.end(), [&](const TToolGroups& g) { return SameText(g.Name, Group); }),
      FGroups.end());
  // Compared on the old numbers, so the new ones are set afterwards.
  std::vector<int16_t> renumbered(FButtons.size());
  int16_t counter = 0;
  for (size_t i = 0; i < FButtons.size(); ++i) {
    // A new number starts wherever two neighbours differ. Old numbers 0, 0, 2, 2 become 0, 0, 1,
    // 1; written in place, the last button would compare 2 with the new 1 and be split off as a
    // group of its own.
    if (i > 0 && FButtons[i]->GroupNo != FButtons[i - 1]->GroupNo) ++counter;
    renumbered[i] = counter;
  }
  for (size_t i = 0; i < FButtons.size(); ++i) FButtons[i]->GroupNo = renumbered[i];
  ArrangeButtons();
}

std::string TRTToolBar::GetGroupName(int Index) const {
  return Index >= 0 && Index < int(FGroups.size()) ? FGroups[size_t(Index)].Name : std::string();
}

// Restores a saved place and state but keeps the button's size. An unknown button is ignored.
void TRTToolBar::PlaceButton(const std::string& Group, const std::string& Caption, bool Enabled, int Left, int Top) {
  int at = FindButton(Group, Caption);
  if (at < 0) return;
  TToolBarBtn* b = FButtons[size_t(at)];
  b->SetEnabled(Enabled);
  b->SetBounds(Left, Top, b->Width(), b->Height());
}

void TRTToolBar::BindMenu(TMenu* AMenu) {
  // Null means binding the present menu again. A new menu replaces the old one without unbinding
  // it, so buttons already on the bar stay.
  if (AMenu) {
    FMenu = AMenu;
    AMenu->FreeNotification(this);
  }
  if (!FMenu) return;
  TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* top = items->Items(i);
    std::string t = top->Caption();
    NormalizeCaption(t);
    auto bind = [&](TMenuItem* item, const std::string& caption) {
      int at = FindButton(t, caption);
      if (at < 0) return;
      // The handler and the enabled state are copied as they are now; later changes to the menu
      // item reach the button at the next BindMenu. Entries without a button are passed over, as
      // no buttons are made here.
      FButtons[size_t(at)]->OnClick = item->OnClick;
      FButtons[size_t(at)]->SetEnabled(item->Enabled());
    };
    // A top-level item without entries acts as its own entry, with its caption used for both the
    // group and the button.
    if (top->Count() == 0) bind(top, t);
    for (int k = 0; k < top->Count(); ++k) {
      std::string c = top->Items(k)->Caption();
      NormalizeCaption(c);
      bind(top->Items(k), c);
    }
  }
}

// Removes the buttons that match the menu's entries, not just their handlers. FMenu itself is left
// set; SetMenu and Notification are what change it.
void TRTToolBar::UnbindMenu() {
  if (!FMenu) return;
  TMenuItem* items = FMenu->Items();
  for (int i = 0; i < items->Count(); ++i) {
    TMenuItem* top = items->Items(i);
    std::string t = top->Caption();
    NormalizeCaption(t);
    if (top->Count() == 0) {
      RemoveGroup(t);
      continue;
    }
    for (int k = 0; k < top->Count(); ++k) RemoveButton(t, top->Items(k)->Caption());
  }
}

void TRTToolBar::ArrangeButtons() {
  // While a layout is being read the saved bounds must stand, so nothing is recomputed.
  if (FReadingLayout || ComponentState().Contains(csDesigning)) return;
  SetHeight(2 * BevelWidth() + 2 * FSideSize + FBtnsSize * FBtnLine);
  if (!FAutoList || FButtons.empty()) return;
  // Starts one button to the left, because item 0 of the first group moves x on at once. Lines are
  // filled downwards: with size 24, side 5, bevel 1 and two lines, items 0 and 1 lie at left 6
  // with tops 6 and 30, and item 2 starts the next column at left 30.
  int x = BevelWidth() - FBtnsSize;
  for (TToolBarBtn* b : FButtons) {
    if (b->ItemNo % FBtnLine == 0) x += FBtnsSize;
    b->SetBounds(x + (b->GroupNo + 1) * FSideSize, (b->ItemNo % FBtnLine) * FBtnsSize + FSideSize + BevelWidth(),
                 FBtnsSize, FBtnsSize);
  }
  // Places one more side gap and the bevel behind the last button. If, in the same example, a
  // second group has one button, x is 49, its left is 59 and the width is 3 * 5 + 49 + 24 + 1 =
  // 89.
  SetWidth((FButtons.back()->GroupNo + 2) * FSideSize + x + FBtnsSize + BevelWidth());
}

std::string TRTToolBar::LayoutFileName() {
  // The default name is filled in at first use and kept, so saving and loading agree on one file.
  if (FBarDataFileName.empty()) FBarDataFileName = KitWorkFolder() + "RTSData.Dat";
  return FBarDataFileName;
}

bool TRTToolBar::SaveLayout() {
  try {
    // The image is completed in memory first, so an error while writing the component does not
    // touch the existing file. LayoutModified is cleared after a successful replacement and
    // otherwise stays set for another try.
    TMemoryStream image;
    WriteComponentToStream(&image, this);
    std::string_view bytes(static_cast<const char*>(image.Memory()), size_t(image.Size()));
    if (!qx::fileio::ReplaceFile(LayoutFileName(), bytes)) return false;
    LayoutModified = false;
    return true;
  } catch (const std::exception&) { return false; }
}

void TRTToolBar::SaveLayoutIfModified() {
  if (LayoutModified) SaveLayout();
}

void TRTToolBar::LoadLayout() {
  std::string name = LayoutFileName();
  // A missing file is no error and leaves the bar as it is. Errors from reading do go to the
  // caller; SetUpToolBar catches them.
  if (!::FileExists(name)) return;
  TFileStream in(name, fmOpenRead | fmShareDenyWrite);
  ReadComponentFromStream(&in, this);
}

void TRTToolBar::DefineProperties(TFiler* Filer) {
  TCustomPanel::DefineProperties(Filer);
  Filer->DefineProperty(
      "LayOut", [this](TReader* R) { ReadLayout(R); }, [this](TWriter* W) { WriteLayout(W); }, true);
}

// The value is one list (the bar's place and size, then a list of the visible buttons), so that
// programs that convert component images read it like any other property.
void TRTToolBar::WriteLayout(TWriter* Writer) {
  Writer->WriteListBegin();
  // Top, left, height, width, then six values per button: ReadLayout takes them by position, so
  // both methods must change together.
  Writer->WriteInteger(Top());
  Writer->WriteInteger(Left());
  Writer->WriteInteger(Height());
  Writer->WriteInteger(Width());
  Writer->WriteListBegin();
  for (TToolBarBtn* b : FButtons) {
    // Hidden buttons are left out and so do not come back when the layout is loaded.
    if (!b->Visible()) continue;
    Writer->WriteString(b->GroupName);
    Writer->WriteString(b->Hint());
    Writer->WriteString(b->GlyphName);
    Writer->WriteInteger(b->Top());
    Writer->WriteInteger(b->Left());
    Writer->WriteBoolean(b->Enabled());
  }
  Writer->WriteListEnd();
  Writer->WriteListEnd();
}

void TRTToolBar::ReadLayout(TReader* Reader) {
  // Both switches are saved or set here and put back on either way out, as a bar left in the
  // reading state would never arrange its buttons again.
  bool autoList = FAutoList;
  FAutoList = false;
  FReadingLayout = true;
  try {
    // Counts down because RemoveGroup shortens FGroups. The old buttons go before the first value
    // is read, so a broken file does not bring them back.
    for (int g = int(FGroups.size()) - 1; g >= 0; --g) RemoveGroup(FGroups[size_t(g)].Name);
    Reader->ReadListBegin();
    int top = Reader->ReadInteger();
    int left = Reader->ReadInteger();
    int height = Reader->ReadInteger();
    int width = Reader->ReadInteger();
    SetBounds(left, top, width, height);
    Reader->ReadListBegin();
    while (!Reader->EndOfList()) {
      std::string group = Reader->ReadString();
      std::string caption = Reader->ReadString();
      std::string glyph = Reader->ReadString();
      int bt = Reader->ReadInteger();
      int bl = Reader->ReadInteger();
      bool enabled = Reader->ReadBoolean();
      AddButton(group, caption, glyph);
      // AddButton creates the button at 0, 0; its saved place and state are applied afterwards.
      PlaceButton(group, caption, enabled, bl, bt);
    }
    Reader->ReadListEnd();
    Reader->ReadListEnd();
  } catch (...) {
    FReadingLayout = false;
    FAutoList = autoList;
    throw;
  }
  FReadingLayout = false;
  FAutoList = autoList;
}

} // namespace qxkit
