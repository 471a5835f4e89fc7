// The family's tree view, its nodes, the outline text and what they publish.
#include "controls/qxtreeview.h"

#include <algorithm>
#include <string_view>

#include "controls/qxtoolwin.h"
#include "rtl/sysutils.h"

namespace qxcontrols {

// Gives the tree view its own node and node-list types, turns indented text into nodes and back,
// and publishes the finished control's properties and events. The constructor and CreateNode put
// TQXTreeNodes and TQXTreeNode objects behind the base class, and the unchecked casts elsewhere
// rest on that. SetString builds a whole tree from text and ReadString writes it back with one tab
// per level. TTreeStrings offers the same outline line by line and finds its nodes through
// TQXTreeNodes::Item, whose positions follow GetNext, the order in which ReadString writes.
TQXTreeNode* TQXTreeNode::GetItem(int Index) const {
  if (Index >= Count()) throw ETreeViewError("List index out of bounds (" + std::to_string(Index) + ")");
  return static_cast<TQXTreeNode*>(TTreeNode::GetItem(Index));
}

// Walks Index steps from the first node, so the cost grows with Index and a loop over Item is
// quadratic. Running off the end leaves t null: with three nodes, Item(3) steps to the second, the
// third, then null, and throws. An empty tree throws for Index 0 too.
TQXTreeNode* TQXTreeNodes::Item(int Index) const {
  if (Index < 0) throw ETreeViewError("Invalid index");
  TTreeNode* t = GetFirstNode();
  for (int i = 0; t && i < Index; ++i) t = t->GetNext();
  if (!t) throw ETreeViewError("Invalid index");
  return static_cast<TQXTreeNode*>(t);
}

// The base class gets a factory instead of a finished list, so that the list it holds is a
// TQXTreeNodes; SetString takes Items() as that type.
TQXCustomTreeview::TQXCustomTreeview(TComponent* AOwner)
    : TCustomTreeView(AOwner, [](TCustomTreeView* V) -> TTreeNodes* { return new TQXTreeNodes(V); }) {
  EnsureCommonControlClass(2);
}

// The static casts in the Add functions, Item and FindNode are unchecked, so a node made here must
// stay a TQXTreeNode or a class derived from it.
TTreeNode* TQXCustomTreeview::CreateNode() { return new TQXTreeNode(Items()); }

TQXTreeNode* TQXCustomTreeview::AddChild(TTreeNode* Node, const std::string& S) {
  return static_cast<TQXTreeNode*>(Items()->AddChild(Node, S));
}
TQXTreeNode* TQXCustomTreeview::AddChildFirst(TTreeNode* Node, const std::string& S) {
  return static_cast<TQXTreeNode*>(Items()->AddChildFirst(Node, S));
}
TQXTreeNode* TQXCustomTreeview::Add(TTreeNode* Node, const std::string& S) {
  return static_cast<TQXTreeNode*>(Items()->Add(Node, S));
}
TQXTreeNode* TQXCustomTreeview::AddFirst(TTreeNode* Node, const std::string& S) {
  return static_cast<TQXTreeNode*>(Items()->AddFirst(Node, S));
}
TQXTreeNode* TQXCustomTreeview::AddChildObject(TTreeNode* Node, const std::string& S, void* Data) {
  return static_cast<TQXTreeNode*>(Items()->AddChildObject(Node, S, Data));
}
TQXTreeNode* TQXCustomTreeview::AddChildObjectFirst(TTreeNode* Node, const std::string& S, void* Data) {
  return static_cast<TQXTreeNode*>(Items()->AddChildObjectFirst(Node, S, Data));
}
TQXTreeNode* TQXCustomTreeview::AddObject(TTreeNode* Node, const std::string& S, void* Data) {
  return static_cast<TQXTreeNode*>(Items()->AddObject(Node, S, Data));
}
TQXTreeNode* TQXCustomTreeview::AddObjectFirst(TTreeNode* Node, const std::string& S, void* Data) {
  return static_cast<TQXTreeNode*>(Items()->AddObjectFirst(Node, S, Data));
}

namespace {
// The letters A to Z compare without case; every other byte as it is.
bool SameAsciiText(const std::string& A, const std::string& B) {
  // Besides being the quick way out, equal sizes are what keeps B[i] in range in the loop.
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    char a = A[i], b = B[i];
    // Lower case lies 32 above upper case in ASCII, so 'a' (97) becomes 'A' (65). Accented letters
    // fall outside the range and must match byte for byte.
    if (a >= 'a' && a <= 'z') a = char(a - 32);
    if (b >= 'a' && b <= 'z') b = char(b - 32);
    if (a != b) return false;
  }
  return true;
}

// An outline line: its leading tabs and blanks are its level, the rest its text.
std::pair<int, std::string> OutlineLine(const std::string& Line) {
  // A tab and a blank each count as one level: "\t\tNote" gives level 2 and "Note", and two blanks
  // before it give the same.
  size_t n = Line.find_first_not_of("\t ");
  // A line of nothing but tabs and blanks has its full length as level and an empty text; passing
  // npos on to substr would throw.
  if (n == std::string::npos) n = Line.size();
  return {int(n), Line.substr(n)};
}
} // namespace

// Compares whole captions, not beginnings, and returns the first match in GetNext order, so among
// equal captions the earliest node wins. Returns null when nothing matches.
TQXTreeNode* TQXCustomTreeview::FindNode(const std::string& S) const {
  for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext())
    if (SameAsciiText(n->Text(), S)) return static_cast<TQXTreeNode*>(n);
  return nullptr;
}

// Replaces the tree in one pass. p is the node added last and pLevel its level; each new line
// finds its parent from these two alone. A line may go at most one level deeper than the one
// before it.
void TQXCustomTreeview::SetString(const std::string& S, int ImageIndex, int SelectedIndex, int StateIndex) {
  TQXTreeNodes* items = Items();
  // Without a character 0, find returns npos, the largest size_t, and min falls back to the full
  // size.
  const std::string_view text(S.data(), std::min(S.size(), S.find('\0'))); // a character 0 ends the text
  items->BeginUpdate();
  try {
    // The old nodes go before a line is checked, so after an invalid level the tree holds the
    // lines read up to that point, not its former content.
    items->Clear();
    TTreeNode* p = nullptr;
    int pLevel = 0;
    // Lines end at CR, LF or CR LF; a break at the very end starts no further line.
    for (size_t at = 0; at < text.size();) {
      size_t end = at;
      while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
      size_t first = at;
      while (first < end && (text[first] == '\t' || text[first] == ' ')) ++first;
      const int level = int(first - at);
      std::string line(text.substr(first, end - first));
      at = end;
      // CR is tested before LF so that CR LF counts as one break. LF CR counts as two and yields
      // an empty line, which becomes a top-level node without text.
      if (at < text.size() && text[at] == '\r') ++at;
      if (at < text.size() && text[at] == '\n') ++at;
      TTreeNode* parent = nullptr;
      if (!p)
        parent = nullptr;
      else if (level == pLevel)
        parent = p->Parent();
      else if (level == pLevel + 1)
        parent = p;
      else if (level < pLevel) {
        // Climbs from the last node to the new line's parent. With pLevel 3 and level 1, n starts
        // at level 2, one turn of the loop takes it to level 1, and its parent at level 0 takes
        // the new node. For level 0 the climb ends in null, which means top level.
        TTreeNode* n = p->Parent();
        for (int l = pLevel - 1; n && l > level; --l) n = n->Parent();
        parent = n ? n->Parent() : nullptr;
      } else
        throw ETreeViewError("Invalid level (" + std::to_string(level) + ") for item \"" + line + "\"");
      // The first line makes a top-level node whatever its level; the others are at theirs.
      pLevel = p ? level : 0;
      // pLevel has to be set before this assignment, as it tests the old p to recognise the first
      // line. After a first line "\t\tA" pLevel is 0, so a following "\tB" becomes a child of A.
      p = items->AddChild(parent, line);
      p->ImageIndex = ImageIndex;
      p->SelectedIndex = SelectedIndex;
      p->StateIndex = StateIndex;
    }
  } catch (...) {
    // BeginUpdate needs its EndUpdate on the failing path as well; the exception then goes on to
    // the caller.
    items->EndUpdate();
    Invalidate();
    throw;
  }
  items->EndUpdate();
}

// Writes a form SetString can read: the break after the last line adds no node there. Images,
// states and Data are not part of the text.
std::string TQXCustomTreeview::ReadString() const {
  std::string out;
  for (TTreeNode* n = Items()->GetFirstNode(); n; n = n->GetNext()) {
    out.append(size_t(n->Level()), '\t');
    out += n->Text();
    out += "\r\n";
  }
  return out;
}

// ---- TTreeStrings ----------------------------------------------------------------------------------

std::string TTreeStrings::Get(int Index) const {
  TTreeNode* n = FOwner->Item(Index);
  return std::string(size_t(n->Level()), '\t') + n->Text();
}

// Data is a bare pointer, so the cast holds just for nodes whose Data was stored as a TObject
// pointer, as PutObject does.
TObject* TTreeStrings::GetObject(int Index) const { return static_cast<TObject*>(FOwner->Item(Index)->Data); }

void TTreeStrings::PutObject(int Index, TObject* AObject) { FOwner->Item(Index)->SetData(AObject); }

// The new node comes last in GetNext order, so the old count is its index. The end-of-file mark
// returns the same number but adds nothing.
int TTreeStrings::Add(const std::string& S) {
  const int count = FOwner->Count();
  if (S == "\x1a") return count; // the end-of-file mark
  auto [level, text] = OutlineLine(S);
  TTreeNode* q = count ? FOwner->Item(count - 1) : nullptr;
  const int lq = q ? q->Level() : 0;
  if (!q || level > lq) {
    // With the last node at level 2, level 3 becomes its child and level 4 throws. In an empty
    // list levels 0 and 1 both pass, and both make a top-level node because q is null.
    if (level > (q ? lq + 1 : 1)) throw ETreeViewError("Invalid item level assignment");
    FOwner->AddChild(q, text);
  } else {
    // Climbs to the nearest ancestor above the wanted level: from level 3, a line of level 1
    // passes levels 3, 2 and 1 and stops at 0. A line of the same level ends at q's parent and so
    // becomes its sibling.
    TTreeNode* parent = q;
    while (parent && parent->Level() > level - 1) parent = parent->Parent();
    FOwner->AddChild(level == 0 ? nullptr : parent, text);
  }
  return count;
}

// Index must name an existing node, since Item throws for an Index equal to the count; a line at
// the end goes through Add.
void TTreeStrings::Insert(int Index, const std::string& S) { FOwner->Insert(FOwner->Item(Index), S); }

void TTreeStrings::SetUpdateState(bool Updating) {
  if (Updating)
    FOwner->BeginUpdate();
  else
    FOwner->EndUpdate();
}

QX_IMPLEMENT_CLASS(TQXTreeNode, "QXTreeView")
QX_IMPLEMENT_CLASS(TQXTreeNodes, "QXTreeView")
QX_IMPLEMENT_CLASS(TQXCustomTreeview, "QXTreeView")
QX_IMPLEMENT_CLASS(TTreeStrings, "QXTreeView")

QX_BEGIN_CLASS(TQXTreeView, "QXTreeView")
PublishInherited(b, "Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
// The quoted strings are the names stored forms use for these properties, so renaming one cuts it
// off from forms already written.
b.Property("BorderStyle", &TCustomTreeView::BorderStyle, &TCustomTreeView::SetBorderStyle).Default(bsSingle);
PublishInherited(b, "Color", &TControl::Color, &TControl::SetColor).Default(clWindow);
PublishInherited(b, "DragCursor", &TControl::DragCursor, &TControl::SetDragCursor)
    .Type(&TypeInfo_TCursor)
    .Default(crDrag);
PublishInherited(b, "DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
PublishInherited(b, "Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
// Whether Font is stored is decided by IsFontStored at run time, as a font has no single value to
// name as default; ShowHint below works the same way.
PublishInherited(b, "Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
PublishInherited(b, "ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
PublishInherited(b, "ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
b.Property("HideSelection", &TCustomTreeView::HideSelection, &TCustomTreeView::SetHideSelection).Default(true);
b.Property("Images", &TQXCustomTreeview::Images, &TQXCustomTreeview::SetImages);
b.Property("Indent", &TCustomTreeView::Indent, &TCustomTreeView::SetIndent);
// The getter comes from TQXCustomTreeview and the setter from the base class.
b.Property("Items", &TQXCustomTreeview::Items, &TCustomTreeView::SetItems);
b.Property("ReadOnly", &TCustomTreeView::ReadOnly, &TCustomTreeView::SetReadOnly).Default(false);
b.Property("RightClickSelect", &TCustomTreeView::RightClickSelect, &TCustomTreeView::SetRightClickSelect)
    .Default(false);
b.Property("ShowButtons", &TCustomTreeView::ShowButtons, &TCustomTreeView::SetShowButtons).Default(true);
b.Property("ShowLines", &TCustomTreeView::ShowLines, &TCustomTreeView::SetShowLines).Default(true);
b.Property("ShowRoot", &TCustomTreeView::ShowRoot, &TCustomTreeView::SetShowRoot).Default(true);
b.Property("SortType", &TCustomTreeView::SortType, &TCustomTreeView::SetSortType).Default(stNone);
b.Property("StateImages", &TQXCustomTreeview::StateImages, &TQXCustomTreeview::SetStateImages);
PublishInherited(b, "TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder)
    .Type(&TypeInfo_TTabOrder)
    .Default(-1);
PublishInherited(b, "TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
PublishInherited(b, "Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
PublishInherited(b, "PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
PublishInherited(b, "ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
PublishInherited(b, "ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
PublishEvent(b, "OnChange", &TCustomTreeView::OnChange);
PublishEvent(b, "OnChanging", &TCustomTreeView::OnChanging);
PublishEvent(b, "OnClick", &TControl::OnClick);
PublishEvent(b, "OnCollapsed", &TCustomTreeView::OnCollapsed);
PublishEvent(b, "OnCollapsing", &TCustomTreeView::OnCollapsing);
PublishEvent(b, "OnCompare", &TCustomTreeView::OnCompare);
PublishEvent(b, "OnDblClick", &TControl::OnDblClick);
PublishEvent(b, "OnDeletion", &TCustomTreeView::OnDeletion);
PublishEvent(b, "OnDragDrop", &TControl::OnDragDrop);
PublishEvent(b, "OnDragOver", &TControl::OnDragOver);
PublishEvent(b, "OnEdited", &TCustomTreeView::OnEdited);
PublishEvent(b, "OnEditing", &TCustomTreeView::OnEditing);
PublishEvent(b, "OnEndDrag", &TControl::OnEndDrag);
PublishEvent(b, "OnStartDrag", &TControl::OnStartDrag);
PublishEvent(b, "OnEnter", &TWinControl::OnEnter);
PublishEvent(b, "OnExit", &TWinControl::OnExit);
PublishEvent(b, "OnExpanded", &TCustomTreeView::OnExpanded);
PublishEvent(b, "OnExpanding", &TCustomTreeView::OnExpanding);
PublishEvent(b, "OnGetImageIndex", &TCustomTreeView::OnGetImageIndex);
PublishEvent(b, "OnGetSelectedIndex", &TCustomTreeView::OnGetSelectedIndex);
PublishEvent(b, "OnKeyDown", &TWinControl::OnKeyDown);
PublishEvent(b, "OnKeyPress", &TWinControl::OnKeyPress);
PublishEvent(b, "OnKeyUp", &TWinControl::OnKeyUp);
PublishEvent(b, "OnMouseDown", &TControl::OnMouseDown);
PublishEvent(b, "OnMouseMove", &TControl::OnMouseMove);
PublishEvent(b, "OnMouseUp", &TControl::OnMouseUp);
QX_END_CLASS(TQXTreeView)

} // namespace qxcontrols
