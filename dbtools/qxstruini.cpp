#include "dbtools/qxstruini.h"

#include "dbtools/drivertable.h"
#include "dbtools/waitcursor.h"

#include "data/qxbde.h"
#include "data/qxdbcom.h"
#include "data/qxdbmsg.h"
#include "qxfw/cinis.h"
#include "qxfw/qxenvset.h"
#include "qxfw/qxlayout.h"
#include "qxfw/qxproject.h"
#include "rtl/sysutils.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

namespace {

// Type letters of the 23 field types, in the order of FieldTypeNames.
constexpr char kTypeLetters[] = "ECNNNLNNNDDDBBNBCBCEEBE";

std::string Before(const std::string& S, char C) {
  size_t P = S.find(C);
  return P == std::string::npos ? S : S.substr(0, P);
}
std::string After(const std::string& S, char C) {
  size_t P = S.find(C);
  return P == std::string::npos ? std::string() : S.substr(P + 1);
}

// A name=value line split into its trimmed name, its kind and the rest after "kind,".
struct TStructureLine {
  std::string Name, Kind, Rest;
};
TStructureLine SplitLine(const std::string& Line) {
  TStructureLine L;
  L.Name = Trim(Before(Line, '='));
  std::string Value = After(Line, '=');
  L.Kind = Trim(Before(Value, ','));
  L.Rest = After(Value, ',');
  return L;
}

void HandleRunException() {
  if (Application) Application->HandleException(nullptr);
}

TQXDBDatabaseServer* DefaultServer() { return GetDefaultDatabaseManager()->GetServer(""); }

void ReadDriverDefs(IQXDBTable* T, TQXDataSetDefs* Fields, TIndexDefs* Indexes) {
  Variant V;
  if (Fields) {
    QXCheck(T->GetFieldDefs(V));
    Fields->LoadFromVariant(V);
  }
  if (Indexes) {
    Indexes->Clear();
    QXCheck(T->GetIndexDefs(V));
    IndexDefsFromVariant(V, Indexes);
  }
}

std::string IndexKey(const TIndexDef* D) { return Trim(D->Fields()); }

bool SameIndex(const TIndexDef* A, const TIndexDef* B) {
  auto Relevant = [](TIndexOptions O) {
    return O.Contains(ixUnique) * 1 + O.Contains(ixDescending) * 2 + O.Contains(ixExpression) * 4;
  };
  return Relevant(A->Options()) == Relevant(B->Options()) && IndexKey(A) == IndexKey(B);
}

void AddDriverIndex(IQXDBTable* T, const std::string& Name, const TIndexDef* D) {
  QXCheck(T->AddIndex(Name, IndexKey(D), ToBool16(D->Options().Contains(ixDescending)),
                      ToBool16(D->Options().Contains(ixUnique)), ToBool16(D->Options().Contains(ixExpression))));
}

// ---- The progress window ----

class TStructureForm : public TForm {
  QX_CLASS(TStructureForm, TForm)
  explicit TStructureForm(TComponent* AOwner);
  ~TStructureForm() override;
  TLabel* FileLabel;
  TProgressBar* ShowBar;
  TBitBtn* CancelBtn;
  void CancelBtnClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action) { Action = caFree; }
};

TStructureForm* StructureForm = nullptr;
bool Cancelled = false;

TStructureForm::TStructureForm(TComponent* AOwner) : TForm(AOwner, 0) {
  SetName("StructureForm");
  SetBorderStyle(bsDialog);
  SetBorderIcons(TBorderIcons{});
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(436);
  SetClientHeight(130);
  FileLabel = new TLabel(this);
  FileLabel->SetName("FileLabel");
  FileLabel->SetAutoSize(false);
  FileLabel->SetLayout(tlCenter);
  FileLabel->SetBounds(33, 12, 369, 25);
  FileLabel->SetParent(this);
  ShowBar = new TProgressBar(this);
  ShowBar->SetName("ShowBar");
  ShowBar->SetBounds(33, 45, 369, 18);
  ShowBar->SetParent(this);
  CancelBtn = new TBitBtn(this);
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetKind(bkCancel);
  CancelBtn->SetCaption(DBMsg(41));
  CancelBtn->SetParent(this);
  qxfw::FitBitBtnToCaption(CancelBtn);
  CancelBtn->SetBounds((ClientWidth() - CancelBtn->Width()) / 2, 85, CancelBtn->Width(), CancelBtn->Height());
  CancelBtn->OnClick = TNotifyEvent::Bind<&TStructureForm::CancelBtnClick>(this);
  OnClose = TCloseEvent::Bind<&TStructureForm::FormClose>(this);
}

TStructureForm::~TStructureForm() {
  if (StructureForm == this) StructureForm = nullptr;
  Cancelled = false;
}

void TStructureForm::CancelBtnClick(TObject*) { Cancelled = true; }

} // namespace

QX_BEGIN_CLASS(TStructureForm, "QXStruIni")
QX_END_CLASS(TStructureForm)

char StructureTypeLetter(int FieldType) {
  if (FieldType < 0 || FieldType >= 23) return 'E';
  return kTypeLetters[FieldType];
}

int TINIFieldDefs::IndexOfName(const std::string& Name) const {
  std::string U = UpperCase(Name);
  for (size_t I = 0; I < FItems.size(); ++I)
    if (UpperCase(FItems[I].Name) == U) return static_cast<int>(I);
  return -1;
}

std::string StructureIndexFlags(TIndexOptions Options) {
  static const std::pair<TIndexOption, const char*> Order[] = {
      {ixPrimary, "P"}, {ixUnique, "U"}, {ixDescending, "D"}, {ixExpression, "E"}, {ixCaseInsensitive, "C"}};
  std::string Flags;
  for (const auto& [Option, Letter] : Order)
    if (Options.Contains(Option)) Flags += (Flags.empty() ? "" : ",") + std::string(Letter);
  return Flags;
}

std::vector<std::string> StructureSectionLines(const TQXDataSetDefs& Fields, const TIndexDefs& Indexes, int32_t Level) {
  std::vector<std::string> Lines;
  for (int I = 0; I < Fields.GetCount(); ++I) {
    const TQXFieldDef* D = Fields.GetItem(I);
    std::string Type = D->Type >= 0 && D->Type < 23 ? FieldTypeNames[D->Type] : FieldTypeNames[0];
    Lines.push_back(D->Name + "=0," + Type + "," + std::to_string(D->Width) + "," + std::to_string(D->Decimals));
  }
  for (int I = 0; I < Indexes.Count(); ++I) {
    const TIndexDef* D = Indexes.Items(I);
    Lines.push_back(D->Name() + "=1,[" + StructureIndexFlags(D->Options()) + "]," + IndexKey(D));
  }
  Lines.push_back("Level=" + std::to_string(Level));
  return Lines;
}

void ReadStructureFields(const std::vector<std::string>& Lines, TINIFieldDefs& Defs) {
  for (const std::string& Line : Lines) {
    TStructureLine L = SplitLine(Line);
    if (L.Name.empty() || L.Kind != "0") continue;
    TINIFieldDef D;
    D.Name = L.Name;
    std::string Rest = L.Rest;
    std::string TypeName = Trim(Before(Rest, ','));
    Rest = After(Rest, ',');
    D.FieldType = static_cast<uint8_t>(FieldTypeFromName(TypeName));
    D.Width = StrToIntDef(Trim(Before(Rest, ',')), 0);
    D.Decimals = StrToIntDef(Trim(After(Rest, ',')), 0);
    Defs.Add(D);
  }
}

void ReadStructureIndexes(const std::vector<std::string>& Lines, TIndexDefs& Defs) {
  for (const std::string& Line : Lines) {
    TStructureLine L = SplitLine(Line);
    if (L.Name.empty() || L.Kind != "1") continue;
    size_t Open = L.Rest.find('['), Close = L.Rest.find(']');
    std::string Flags, Key;
    if (Open != std::string::npos && Close != std::string::npos && Close > Open) {
      Flags = L.Rest.substr(Open + 1, Close - Open - 1);
      Key = L.Rest.substr(Close + 1);
      Key = Trim(Key);
      if (!Key.empty() && Key[0] == ',') Key = Key.substr(1);
    } else {
      Key = L.Rest;
    }
    TIndexOptions Options;
    std::string Rest = Flags;
    while (true) {
      std::string Flag = UpperCase(Trim(Before(Rest, ',')));
      if (Flag == "P") Options.Include(ixPrimary);
      if (Flag == "U") Options.Include(ixUnique);
      if (Flag == "D") Options.Include(ixDescending);
      if (Flag == "E") Options.Include(ixExpression);
      if (Flag == "C") Options.Include(ixCaseInsensitive);
      if (Rest.find(',') == std::string::npos) break;
      Rest = After(Rest, ',');
    }
    Defs.Add(L.Name, Trim(Key), Options);
  }
}

int32_t ReadStructureLevel(const std::vector<std::string>& Lines, int32_t Default) {
  for (const std::string& Line : Lines)
    if (SameText(Trim(Before(Line, '=')), "Level")) return StrToIntDef(Trim(After(Line, '=')), Default);
  return Default;
}

void CompareStructureFields(TQXDataSetDefs& D, TINIFieldDefs& F, std::vector<int32_t>& Codes) {
  Codes.clear();
  for (int I = 0; I < D.GetCount(); ++I) {
    TQXFieldDef* Def = D.GetItem(I);
    int J = F.IndexOfName(Def->Name);
    int32_t Code = 2;
    if (J >= 0) {
      TINIFieldDef& FI = F.Items(J);
      bool Changed = Def->Type != FI.FieldType || Def->Width != FI.Width || Def->Decimals != FI.Decimals;
      Def->Type = FI.FieldType;
      Def->Width = FI.Width;
      Def->Decimals = FI.Decimals;
      if (StructureTypeLetter(FI.FieldType) == 'C') Def->Size = FI.Width;
      Code = Changed ? 3 : 0;
      FI.Code = Code;
    }
    Codes.push_back(Code);
    Def->Extra = Code;
  }
  for (int I = 0; I < F.Count(); ++I) {
    TINIFieldDef& FI = F.Items(I);
    if (FI.Code != -1) continue;
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Name = FI.Name;
    Def->Type = FI.FieldType;
    Def->Width = FI.Width;
    Def->Decimals = FI.Decimals;
    Def->Size = StructureTypeLetter(FI.FieldType) == 'C' ? FI.Width : 0;
    Def->Extra = 1;
    D.Add(std::move(Def));
    FI.Code = 1;
    Codes.push_back(1);
  }
}

void BuildStructureFieldDefs(TINIFieldDefs& F, TQXDataSetDefs& D) {
  D.Clear();
  for (int I = 0; I < F.Count(); ++I) {
    const TINIFieldDef& FI = F.Items(I);
    auto Def = std::make_unique<TQXFieldDef>();
    Def->Number = I + 1;
    Def->Name = FI.Name;
    Def->Type = FI.FieldType;
    if (FI.FieldType == 0) throw Exception("");
    switch (char Letter = StructureTypeLetter(FI.FieldType)) {
      case 'C':
      case 'N':
        if (FI.Width == -1) throw Exception("");
        Def->Width = FI.Width;
        Def->Size = Letter == 'C' ? FI.Width : 0;
        break;
      case 'D':
      case 'L':
        Def->Size = 0;
        Def->Width = 1;
        break;
      default:
        Def->Size = 1;
        Def->Width = 1;
        break;
    }
    Def->Decimals = StructureTypeLetter(FI.FieldType) == 'N' ? FI.Decimals : 0;
    Def->Required = false;
    D.Add(std::move(Def));
  }
}

void CheckStructureTableName(const std::string& Name) {
  bool Bad = Name.empty() || Name.find('/') != std::string::npos || Name.find('\\') != std::string::npos ||
             Name.find(':') != std::string::npos || Name == "." || Name == ".." || Name.find('\0') != std::string::npos;
  if (!Bad && Name.size() >= 2 && Name.compare(0, 2, "..") == 0) Bad = true;
  if (Bad) throw Exception("Not a table name of this database: " + Name);
}

// ---- Runs ----

TQXStruINIMan::TQXStruINIMan() {
  FServer = DefaultServer();
  FTable = NewDriverTable(FServer);
}

TQXStruINIMan::~TQXStruINIMan() = default;

void TQXStruINIMan::SetFileName(const std::string& Value) {
  std::string Name = Trim(Value);
  if (Name == FFileName) return;
  FIniFile.reset();
  FFileName = Name;
  if (Name.empty()) return;
  if (ExtractFileExt(Name).empty()) Name = ChangeFileExt(Name, ".ini");
  if (ExtractFilePath(Name).empty()) Name = ExtractFilePath(qxfw::GetProjectFileName()) + Name;
  FFileName = Name;
  FIniFile = std::make_unique<qxfw::TBiggerIniFile>(FFileName);
}

void WriteTableStructure(IQXDBTable* Table, const std::string& FileName) {
  qxfw::TBiggerIniFile Ini(FileName);
  std::string Section;
  QXCheck(Table->GetTableName(Section));
  TQXDataSetDefs Fields;
  TIndexDefs Indexes(nullptr);
  ReadDriverDefs(Table, &Fields, &Indexes);
  int32_t Level = 0;
  QXCheck(Table->GetTableLevel(Level));
  Ini.EraseSection(Section);
  Ini.WriteSection(Section, StructureSectionLines(Fields, Indexes, Level));
  Ini.UpdateFile();
}

void TQXStruINIMan::ExportAllTables() {
  TWaitCursor Wait;
  Variant V;
  QXCheck(FServer->GetTableNames(DatabaseName, V));
  TStringList Names;
  VarArrayToStrings(V, &Names);
  struct TClose {
    ~TClose() { CloseStructureProgress(); }
  } Close;
  if (ShowProgress && Names.Count() > 0) ShowStructureProgress(DBMsg(87), Names.Count());
  for (int I = 0; I < Names.Count(); ++I) {
    try {
      QXCheck(FTable->SetActive(QXFalse));
      QXCheck(FTable->SetDatabaseName(DatabaseName));
      QXCheck(FTable->SetTableName(Names[I]));
      WriteTableStructure(FTable.get(), FFileName);
    } catch (...) { HandleRunException(); }
    StepStructureProgress(I + 1, DatabaseName + ": " + Names[I]);
    if (Cancelled) break;
  }
}

void TQXStruINIMan::ImportAllSections() {
  TWaitCursor Wait;
  qxfw::TBiggerIniFile Ini(FFileName);
  std::vector<std::string> Sections;
  Ini.ReadSections(Sections);
  struct TClose {
    ~TClose() { CloseStructureProgress(); }
  } Close;
  if (ShowProgress && !Sections.empty()) ShowStructureProgress(DBMsg(88), static_cast<int>(Sections.size()));
  for (size_t I = 0; I < Sections.size(); ++I) {
    const std::string& Section = Sections[I];
    try {
      CheckStructureTableName(Section);
      std::vector<std::string> Lines;
      Ini.ReadSectionValues(Section, Lines);
      TQXBool16 Exists = QXFalse;
      QXCheck(FServer->TableExists(DatabaseName, Section, Exists));
      // A name the list spells otherwise (no extension) may still open an
      // existing table: it is restructured, never created over.
      if (Exists || TableOpens(Section))
        RestructureFromStructure(Section, Lines);
      else
        CreateFromStructure(Section, Lines);
    } catch (...) { HandleRunException(); }
    StepStructureProgress(static_cast<int>(I) + 1, DatabaseName + ": " + Section);
    if (Cancelled) break;
  }
}

bool TQXStruINIMan::TableOpens(const std::string& Section) {
  QXCheck(FTable->SetActive(QXFalse));
  QXCheck(FTable->SetDatabaseName(DatabaseName));
  QXCheck(FTable->SetTableName(Section));
  if (FTable->SetActive(QXTrue) != 0) {
    TQXErrorInfo Ignored;
    GetQXErrorInfo(Ignored);
    return false;
  }
  FTable->SetActive(QXFalse);
  return true;
}

void TQXStruINIMan::RestructureFromStructure(const std::string& Section, const std::vector<std::string>& Lines) {
  CheckStructureTableName(Section);
  TINIFieldDefs F;
  ReadStructureFields(Lines, F);
  TIndexDefs FileIndexes(nullptr);
  ReadStructureIndexes(Lines, FileIndexes);
  IQXDBTable* T = FTable.get();
  QXCheck(T->SetActive(QXFalse));
  QXCheck(T->SetDatabaseName(DatabaseName));
  QXCheck(T->SetTableName(Section));
  TQXBool16 Missing = QXFalse;
  QXCheck(T->CheckProductionIndex(QXTrue, Missing));
  struct TCloseTable {
    IQXDBTable* T;
    ~TCloseTable() {
      T->SetActive(QXFalse);
      T->SetExclusive(QXFalse);
    }
  } CloseTable{T};
  QXCheck(T->SetExclusive(QXTrue));
  QXCheck(T->SetActive(QXTrue));
  if (F.Count() > 0) {
    TQXDataSetDefs D;
    ReadDriverDefs(T, &D, nullptr);
    std::vector<int32_t> Codes;
    CompareStructureFields(D, F, Codes);
    bool Changed = false;
    for (int32_t C : Codes) Changed = Changed || C != 0;
    if (Changed) {
      Variant Defs, Ops;
      D.SaveToVariant(Defs);
      ListToVarArray(Codes, Ops);
      QXCheck(T->Restructure(Defs, Ops, Variant(), Variant(), 0, ""));
    }
  }
  ApplyStructureIndexes(Lines, false);
}

// Indexes of the file: unchanged ones stay, changed ones are rebuilt (the
// new key is built under a spare name first, so a key that cannot be built
// leaves the old index in place), missing ones are added and indexes the
// file does not list are dropped.
void TQXStruINIMan::ApplyStructureIndexes(const std::vector<std::string>& Lines, bool Fresh) {
  IQXDBTable* T = FTable.get();
  TIndexDefs Wanted(nullptr), Current(nullptr);
  ReadStructureIndexes(Lines, Wanted);
  if (!Fresh) ReadDriverDefs(T, nullptr, &Current);
  for (int I = Current.Count() - 1; I >= 0; --I) {
    const TIndexDef* C = Current.Items(I);
    // A primary key without a name of its own has no line in a structure file: it stays.
    if (C->Name().empty() || Wanted.IndexOf(C->Name()) >= 0) continue;
    try {
      QXCheck(T->DeleteIndex(C->Name()));
    } catch (...) { HandleRunException(); }
  }
  for (int I = 0; I < Wanted.Count(); ++I) {
    const TIndexDef* W = Wanted.Items(I);
    try {
      int Old = Current.IndexOf(W->Name());
      if (Old < 0) {
        AddDriverIndex(T, W->Name(), W);
        continue;
      }
      if (SameIndex(Current.Items(Old), W)) continue;
      std::string Spare;
      for (int N = 1; Spare.empty() || Current.IndexOf(Spare) >= 0 || Wanted.IndexOf(Spare) >= 0; ++N)
        Spare = "QXNEW" + std::to_string(N);
      AddDriverIndex(T, Spare, W);
      QXCheck(T->DeleteIndex(W->Name()));
      AddDriverIndex(T, W->Name(), W);
      QXCheck(T->DeleteIndex(Spare));
    } catch (...) { HandleRunException(); }
  }
}

void TQXStruINIMan::CreateFromStructure(const std::string& Section, const std::vector<std::string>& Lines) {
  CheckStructureTableName(Section);
  TINIFieldDefs F;
  ReadStructureFields(Lines, F);
  if (F.Count() == 0) return;
  TQXDataSetDefs D;
  BuildStructureFieldDefs(F, D);
  Variant Defs, NoIndexes;
  D.SaveToVariant(Defs);
  TIndexDefs Empty(nullptr);
  IndexDefsToVariant(&Empty, NoIndexes);
  qxfw::TQXEnvironment* Env = qxfw::GetEnvironment();
  int32_t Level = ReadStructureLevel(Lines, Env ? Env->TableLevel : 5);
  std::shared_ptr<IQXDBTable> Made;
  QXCheck(FServer->CreateTable(DatabaseName, Section, Defs, NoIndexes, Level, Env ? Env->TableLanguage : "", Made));
  IQXDBTable* T = FTable.get();
  QXCheck(T->SetActive(QXFalse));
  QXCheck(T->SetDatabaseName(DatabaseName));
  QXCheck(T->SetTableName(Section));
  struct TCloseTable {
    IQXDBTable* T;
    ~TCloseTable() {
      T->SetActive(QXFalse);
      T->SetExclusive(QXFalse);
    }
  } CloseTable{T};
  QXCheck(T->SetExclusive(QXTrue));
  QXCheck(T->SetActive(QXTrue));
  ApplyStructureIndexes(Lines, true);
}

void ExportDatabaseStructure(const std::string& DatabaseName, const std::string& FileName, bool ShowProgress) {
  TQXStruINIMan M;
  M.DatabaseName = DatabaseName;
  M.SetFileName(FileName);
  M.ShowProgress = ShowProgress;
  M.ExportAllTables();
}

void ImportDatabaseStructure(const std::string& DatabaseName, const std::string& FileName, bool ShowProgress) {
  TQXStruINIMan M;
  M.DatabaseName = DatabaseName;
  M.SetFileName(FileName);
  M.ShowProgress = ShowProgress;
  M.ImportAllSections();
}

// ---- Progress window ----

void ShowStructureProgress(const std::string& Caption, int Max) {
  if (!StructureForm) StructureForm = new TStructureForm(Application);
  Cancelled = false;
  StructureForm->SetCaption(Caption);
  StructureForm->FileLabel->SetCaption("");
  StructureForm->ShowBar->SetMin(0);
  StructureForm->ShowBar->SetMax(Max);
  StructureForm->ShowBar->SetPosition(0);
  StructureForm->Show();
  if (Application) Application->ProcessMessages();
}

void StepStructureProgress(int Position, const std::string& Text) {
  if (!StructureForm) return;
  StructureForm->ShowBar->SetPosition(Position);
  StructureForm->FileLabel->SetCaption(Text);
  if (Application) Application->ProcessMessages();
}

void CloseStructureProgress() {
  if (!StructureForm) return;
  StructureForm->Free();
}

bool StructureProgressCancelled() { return Cancelled; }
