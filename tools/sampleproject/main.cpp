// sampleproject SOURCE OUT [--customers N]: turns a sample application kept as
// text (SOURCE: tables/*.def and *.csv, forms/*.txt, reports/*.txt,
// programs/FORM/PROC.prg) into a project in OUT: the dBASE tables with their
// production index tags, and the project file ORDERS.QXS holding the forms,
// the report forms and the forms' procedures. --customers N fills CUSTOMER up
// to N records with made-up customers (for measures over a large table).
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/qxbde.h"
#include "db/dbf.h"
#include "forms/naddprop.h"
#include "host/qxcompileall.h"
#include "host/qxkernel.h"
#include "qxfw/qxnewform.h"
#include "qxfw/qxproject.h"
#include "qxfw/qxstore.h"
#include "qxfw/qxstreams.h"
#include "rtl/classes.h"
#include "rtl/filer.h"
#include "shell/procmanager.h"
#include "shell/startup.h"
#include "ui/forms.h"

namespace fs = std::filesystem;

namespace {

struct EBuild : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ReadText(const fs::path& File) {
  std::ifstream In(File, std::ios::binary);
  if (!In) throw EBuild("cannot read " + File.string());
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

std::vector<std::string> Words(const std::string& Line) {
  std::istringstream S(Line);
  std::vector<std::string> W;
  for (std::string X; S >> X;) W.push_back(X);
  return W;
}

std::string Upper(std::string S) {
  for (char& C : S) C = char(std::toupper(static_cast<unsigned char>(C)));
  return S;
}

// One CSV record (RFC 4180: quoted fields may hold commas, quotes doubled).
std::vector<std::string> CsvFields(const std::string& Line) {
  std::vector<std::string> Out(1);
  bool Quoted = false;
  for (size_t I = 0; I < Line.size(); ++I) {
    const char C = Line[I];
    if (Quoted) {
      if (C == '"' && I + 1 < Line.size() && Line[I + 1] == '"') {
        Out.back() += '"';
        ++I;
      } else if (C == '"') {
        Quoted = false;
      } else {
        Out.back() += C;
      }
    } else if (C == '"') {
      Quoted = true;
    } else if (C == ',') {
      Out.emplace_back();
    } else if (C != '\r') {
      Out.back() += C;
    }
  }
  return Out;
}

struct TTableText {
  int Level = 4;
  std::vector<dbase::TDbfFieldDef> Fields;
  std::vector<dbase::TDbfTagDef> Tags;
};

// A structure file: LEVEL n, FIELD name type length [decimals], TAG name expression.
TTableText ReadStructure(const fs::path& File) {
  TTableText T;
  std::istringstream In(ReadText(File));
  int LineNo = 0;
  for (std::string Line; std::getline(In, Line);) {
    ++LineNo;
    const std::vector<std::string> W = Words(Line);
    if (W.empty() || W[0][0] == '#') continue;
    const std::string Where = File.filename().string() + ":" + std::to_string(LineNo);
    if (W[0] == "LEVEL" && W.size() == 2) {
      T.Level = std::stoi(W[1]);
    } else if (W[0] == "FIELD" && (W.size() == 4 || W.size() == 5) && W[2].size() == 1) {
      dbase::TDbfFieldDef F;
      F.Name = W[1];
      F.Type = W[2][0];
      F.Size = std::stoi(W[3]);
      F.Decimals = W.size() == 5 ? std::stoi(W[4]) : 0;
      T.Fields.push_back(F);
    } else if (W[0] == "TAG" && W.size() >= 3) {
      dbase::TDbfTagDef G;
      G.Name = W[1];
      G.Expression = Line.substr(Line.find(W[2], Line.find(W[1]) + W[1].size()));
      while (!G.Expression.empty() && std::isspace(static_cast<unsigned char>(G.Expression.back())))
        G.Expression.pop_back();
      T.Tags.push_back(G);
    } else {
      throw EBuild(Where + ": not a LEVEL, FIELD or TAG line: " + Line);
    }
  }
  if (T.Fields.empty()) throw EBuild(File.string() + " names no field");
  return T;
}

// The table NAME.DBF in Out from NAME.def and the records of NAME.csv (a header line of
// field names first); Extra made-up records follow when asked.
void BuildTable(const fs::path& Def, const fs::path& Out, int Fill) {
  const TTableText S = ReadStructure(Def);
  const std::string Name = Upper(Def.stem().string());
  const std::string Path = (Out / (Name + ".DBF")).string();
  dbase::TDbfTable::Create(Path, S.Level, S.Fields, true);
  dbase::TDbfTable T;
  T.Open(Path, true);
  std::istringstream Csv(ReadText(fs::path(Def).replace_extension(".csv")));
  std::string Line;
  std::vector<int> Column; // CSV column -> field
  if (std::getline(Csv, Line)) {
    for (const std::string& H : CsvFields(Line)) {
      auto It =
          std::find_if(S.Fields.begin(), S.Fields.end(), [&](const auto& F) { return Upper(F.Name) == Upper(H); });
      if (It == S.Fields.end()) throw EBuild(Name + ": the CSV names no field " + H);
      Column.push_back(int(It - S.Fields.begin()));
    }
  }
  int Records = 0;
  while (std::getline(Csv, Line)) {
    if (Line.empty() || Line == "\r") continue;
    const std::vector<std::string> V = CsvFields(Line);
    if (V.size() != Column.size())
      throw EBuild(Name + ": a line with " + std::to_string(V.size()) + " values: " + Line);
    std::string Buf = T.BlankRecord();
    for (size_t I = 0; I < V.size(); ++I) T.SetFieldText(Buf, Column[I], V[I]);
    T.Append(Buf);
    ++Records;
  }
  // Made-up customers after the sample's own: numbers on from the last, one of ten cities.
  static const char* Cities[] = {"Bergen", "Oslo", "Trondheim", "Stavanger", "Drammen",
                                 "Tromsø", "Bodø", "Ålesund",   "Hamar",     "Molde"};
  for (int N = Records + 1; N <= Fill; ++N) {
    std::string Buf = T.BlankRecord();
    char No[16];
    std::snprintf(No, sizeof No, "C%05d", N);
    T.SetFieldText(Buf, 0, No);
    T.SetFieldText(Buf, 1, "Customer " + std::to_string(N));
    T.SetFieldText(Buf, 2, Cities[N % 10]);
    T.SetFieldText(Buf, 3, "0");
    T.Append(Buf);
  }
  for (const dbase::TDbfTagDef& G : S.Tags) T.AddIndex(G);
  T.Close();
}

// The Visible of every named object of a form text ("Visible = False" among its own
// properties, else shown), read from the text: a designed form opens its controls as
// their recorded visibility says, and a control without one starts hidden.
std::map<std::string, bool> VisibilityOf(const std::string& Text) {
  std::map<std::string, bool> Out;
  std::vector<std::string> Open; // the object blocks around the current line
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);) {
    const std::vector<std::string> W = Words(Line);
    if (W.empty()) continue;
    if ((W[0] == "object" || W[0] == "inherited" || W[0] == "inline") && W.size() >= 2) {
      std::string Name = W.size() >= 3 && W[1].back() == ':' ? W[1].substr(0, W[1].size() - 1) : "";
      Open.push_back(Name);
      if (!Name.empty()) Out.emplace(Name, true);
    } else if (W[0] == "end" && W.size() == 1 && !Open.empty()) {
      Open.pop_back();
    } else if (W.size() == 3 && W[0] == "Visible" && W[1] == "=" && !Open.empty() && !Open.back().empty()) {
      Out[Open.back()] = Upper(W[2]) != "FALSE";
    }
  }
  return Out;
}

void RecordVisibility(qxfw::TNewRootForm* Form, const std::map<std::string, bool>& Visible) {
  for (int I = 0; I < Form->ComponentCount(); ++I) {
    auto* C = dynamic_cast<TControl*>(Form->Components(I));
    if (!C || C->Name().empty()) continue;
    auto It = Visible.find(C->Name());
    if (It == Visible.end()) continue;
    C->SetVisible(It->second);
    qxforms::WriteAdditionalPropertyDef(Form->StoreName(), Form->Kind(), C->Name(), "Visible", "", varBoolean,
                                        Variant(It->second), Variant(false));
  }
}

// The form text's image stored as a designed form of Kind, the procedures of its folder under
// programs/ added, and the whole saved as the designer saves it.
void BuildForm(const fs::path& Text, char Kind, const fs::path& Programs) {
  const std::string Name = Text.stem().string();
  const std::string FormText = ReadText(Text);
  TStringStream Source(FormText), Image;
  ObjectTextToBinary(&Source, &Image);
  // The image goes in as a record of its own first, so the form reads it as it reads a saved one.
  TMemoryStream Record;
  Image.SetPosition(0);
  qxfw::StreamWriteStream(&Record, &Image);
  Record.SetPosition(0);
  if (!qxfw::StoreHooks().Write(Upper(Name), Kind, &Record)) throw EBuild("cannot store " + Name);
  qxfw::TNewRootForm* Form =
      qxfw::OpenDesignedForm(Name, Kind, true, "", false, false, qxfw::kKeepPosition, qxfw::kKeepPosition, false, "");
  if (!Form) throw EBuild("the project does not open " + Name);
  RecordVisibility(Form, VisibilityOf(FormText));
  const fs::path Procs = Programs / Text.stem();
  if (fs::is_directory(Procs)) {
    std::vector<fs::path> Files;
    for (const auto& E : fs::directory_iterator(Procs))
      if (E.path().extension() == ".prg") Files.push_back(E.path());
    std::sort(Files.begin(), Files.end());
    for (const fs::path& P : Files) {
      qxshell::TQXProcSrcCode* Proc = qxshell::AddProcedure(Name, Kind, Upper(P.stem().string()));
      Proc->Lines.clear();
      std::istringstream In(ReadText(P));
      for (std::string Line; std::getline(In, Line);) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Proc->Lines.push_back(Line);
      }
    }
  }
  // Stored with their compiled code, as QX20's Build All leaves them.
  if (!qxhost::CompileAll(true)) {
    std::string Reports;
    for (int I = 0; I < qxhost::CompileResultCount(); ++I)
      Reports += "\n  line " + std::to_string(qxhost::CompileResult(I).Line + 1) + ": " + qxhost::CompileResult(I).Text;
    Form->Free();
    throw EBuild("the procedures of " + Name + " do not compile:" + Reports);
  }
  const bool Saved = qxfw::SaveDesignedForm(Form);
  Form->Free();
  if (!Saved) throw EBuild("cannot save " + Name);
}

std::vector<fs::path> FilesOf(const fs::path& Dir, const std::string& Extension) {
  std::vector<fs::path> Out;
  if (fs::is_directory(Dir))
    for (const auto& E : fs::directory_iterator(Dir))
      if (E.path().extension() == Extension) Out.push_back(E.path());
  std::sort(Out.begin(), Out.end());
  return Out;
}

int Usage() {
  std::fprintf(stderr, "usage: sampleproject SOURCE OUT [--customers N]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) return Usage();
  int Customers = 0;
  if (argc == 5) {
    if (std::string(argv[3]) != "--customers") return Usage();
    Customers = std::atoi(argv[4]);
  }
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const fs::path Source = fs::absolute(argv[1]);
  const fs::path Out = fs::absolute(argv[2]);
  QApplication App(argc, argv);
  try {
    fs::create_directories(Out);
    for (const auto& E : fs::directory_iterator(Out)) {
      const std::string Ext = Upper(E.path().extension().string());
      if (Ext == ".DBF" || Ext == ".MDX" || Ext == ".DBT" || Ext == ".QXS") fs::remove(E.path());
    }
    for (const fs::path& Def : FilesOf(Source / "tables", ".def"))
      BuildTable(Def, Out, Upper(Def.stem().string()) == "CUSTOMER" ? Customers : 0);

    qxshell::SetLibraryFolder(fs::path(argv[0]).parent_path().string());
    InitApplication();
    RegisterBDEServer();
    if (!qxhost::LoadEngine()) throw EBuild("the command language engine does not load");
    qxshell::InstallProcManager();
    const std::string Project = (Out / "ORDERS.QXS").string();
    if (!qxfw::CreateProjectFile(Project) || !qxfw::OpenOrCreateProjectFile(Project))
      throw EBuild("cannot create " + Project);
    for (const fs::path& F : FilesOf(Source / "forms", ".txt")) BuildForm(F, 'V', Source / "programs");
    for (const fs::path& F : FilesOf(Source / "reports", ".txt")) BuildForm(F, 'R', Source / "programs");
    qxfw::ResetProjectState();
  } catch (const Exception& E) {
    std::fprintf(stderr, "sampleproject: %s\n", E.Message.c_str());
    return 1;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "sampleproject: %s\n", E.what());
    return 1;
  }
  return 0;
}
