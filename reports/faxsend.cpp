// Faxing a report: number list, dialling, G3 fax pages and efax.
#include "reports/faxsend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "qx/fileio.h"
#include "qxfw/cinis.h"
#include "qxfw/qxdialogs.h"
#include "qxfw/qxmsgman.h"
#include "qxfw/qxsystem.h"
#include "reports/exportdlg.h"
#include "reports/faxstatus.h"
#include "reports/visrep.h"
#include "rtl/classes.h"
#include "rtl/sysutils.h"
#include "serial/serialport.h"
#include "ui/forms.h"
#include "ui/stdctrls.h"

// Report pages are drawn to bitmaps, written as one multi-page fax TIFF and sent by running the
// efax program once for each valid number. SendFax drives this: it filters the numbers, settles
// the port, makes the file, then builds each dial string and reports a failed call. RunEfax keeps
// handling the application's messages while efax works, so the Busy flag is needed to turn away a
// second send started meanwhile. Location codes and the modem port come from environment
// variables, the phone list from an ini file. IsFaxModem stands apart and queries the modem
// directly over the serial port.
extern char** environ;

namespace qxreports {

namespace {

// FaxStateText, FaxErrorText and EfaxResultText use these numbers as literals or compute them by
// offset, so renumbering a row means changing those methods too.
const qxfw::TMessageRow kFaxRows[] = {
    {1, "strPSInitModem", "The faxmodem is being initialized for fax use."},
    {2, "strPSDialing", "The faxmodem is dialing and waiting for a response from remote device."},
    {3, "strPSBusyWait", "The called fax number was busy."},
    {4, "strPSSendPage", "Page data is being completely transmitted."},
    {5, "strPSSendPageStatus", "All data for the current page has been transmitted."},
    {6, "strPSPageError", "The remote fax device did not successfully receive the page, you should sent it again."},
    {7, "strPSPageOK", "The remote fax device received the page data successfully."},
    {8, "strPSWaiting", "The faxmodem is waiting for incoming fax calls."},
    {9, "strPSNoConnect", "The incoming call was not a fax call."},
    {10, "strPSAnswer", "The faxmodem is answering an incoming call."},
    {11, "strPSIncoming", "The incoming call has been validated as a fax call."},
    {12, "strPSGetPage", "Page data is currently being received."},
    {13, "strPSGetPageResult", "The faxmodem just reported whether it received a page successfully."},
    {14, "strPSCheckMorePages",
     "The faxmodem is waiting for the remote fax device to indicate whether it has more pages to send."},
    {15, "strPSGetHangup", "The faxmodem is waiting for a response to a disconnect or hangup command."},
    {16, "strPSGotHangup", "The faxmodem has disconnected or hung up."},
    {17, "strPSSessionParams", "The local and remote fax devices completed negotiation of Connected parameters."},
    {18, "strPSGotRemoteID",
     "The faxModem has connected to the remote device and the remote fax has reported its station ID."},
    {19, "strPSCancel", "The fax process was cancelled by the user or by the remote device."},
    {20, "strPSFinished", "The fax process is over."},
    {21, "strErrFaxBadMachine",
     "The called fax device doesn't support the resolution or the width of the document to send."},
    {22, "strErrFaxBadModemResult", "The faxmodem sent an unexpected response string; no recovery is possible."},
    {23, "strErrFaxBusy",
     "The called fax device is busy. The call is automatically retried 3 times, and the line is still busy, the fax "
     "process ends with the error occuring."},
    {24, "strErrFaxDataCall", "One end of the connection is a data call, not a fax call."},
    {25, "strErrFaxInitError",
     "An error occurred in the initialization process. Usually means that the modem returned 'ERROR'. This can occur "
     "if the local modem is not a Class 1, Class 2, or Class 2.0 faxmodem."},
    {26, "strErrFaxNoDialTone", "The faxmodem returned a NO DIALTONE error message after a dial attempt."},
    {27, "strErrFaxPageError",
     "An unexpected response was received while waiting for an acknowledgement to the last transmitted page; no "
     "recovery is possible."},
    {28, "strErrFaxSessionError",
     "Error Possible causes of this error are lack of flow control, very poor line quality, or an operator-requested "
     "abort at the remote fax device."},
    {29, "strErrFaxTrainError",
     "The training procedure used to select a modulation rate for a Class 1 faxmodem did not succeed for any of the "
     "possible rates."},
    {30, "strErrFaxVoiceCall", "One end of the connection is a voice call, not a fax call."},
    {31, "capfslblDialAttemp", "Dial Attemp:"},
    {32, "capfslblPageprogress", "Page progress:"},
    {33, "capfslblFaxFileName", "Fax FileName:"},
    {34, "capfslblCoverFileName", "Cover FileName:"},
    {35, "capfslblPhoneNumber", "Phone Number:"},
    {36, "capfslblTotalPages", "Total Pages:"},
    {37, "capfslblCurrentPage", "Current Page:"},
    {38, "capfslblPageLength", "Page Length:"},
    {39, "capfslblStatus", "Status:"},
    {40, "capfslblRemoteID", "RemoteID:"},
    {41, "capfslblConnectBPS", "Connect BPS:"},
    {42, "capfslblResolution", "Resolution:"},
    {43, "capfslblWidth", "Width:"},
    {44, "capfslblErrorControl", "Error Control:"},
    {45, "capfslblbytestransferred", "Bytes transferred:"},
    {46, "capfslblelapsedtime", "Elapsed time:"},
    {47, "capfsCancel", "Cancel"},
    {48, "capfsWinTitle", "Fax Status"},
    {49, "caplblSelPort", "The configured serial port is not valid. Please choose another port."},
    {50, "capSelPortTitle", "Select Port"},
    {51, "caplblIDD", "International Call Sample: 0086-21-55501234"},
    {52, "caplblLDC", "Long Distance Call Sample: 021-55501234"},
    {53, "caplblLC", "Local Call Sample: 55501234"},
    {54, "capbtnAdd", "&Add"},
    {55, "capbtnDelete", "&Delete"},
    {56, "capbtnOK", "&OK"},
    {57, "capbtnCancel", "&Cancel"},
    {58, "capGrpcap", "Fax Page Scope"},
    {59, "caplblFaxFrom", "Fax From:"},
    {60, "caplblTo", "To:"},
    {61, "caplblTotalpages", "Total Pages"},
    {62, "capFaxEditTitle", "Fax Number Editor"},
    {63, "strUnknownState", "Unknown State"},
    {64, "capchkResolution", "Send Fax in High Resolution"},
    {65, "capNTWarning", "Under Win NT/2000, One time only one fax number can be Send!"},
    {66, "capchkSelectComPort", "Manually Select the Com Port"},
};

void FaxRows(const qxfw::TAddMessageRow& Add) {
  for (const qxfw::TMessageRow& R : kFaxRows) Add(R.id, R.tag, R.text);
}
const qxfw::TMessageSectionRegistrar FaxRegistrar("QXFaxConsole", kFaxSection, FaxRows);

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// Collects the digits and skips everything else: "+86" gives 86 and "021" gives 21. Text without
// digits gives 0.
long AsNumber(const std::string& S) {
  long V = 0;
  bool Any = false;
  for (char C : S)
    if (IsDigit(C)) V = V * 10 + (C - '0'), Any = true;
  return Any ? V : 0;
}

// The fax's private folder of temporary files, removed with everything in it at program end;
// other programs' and other instances' files are never touched.
struct TFaxFolder {
  std::string Path;
  ~TFaxFolder() {
    // The error_code form of remove_all reports failure without a filesystem exception, which must
    // not leave a destructor. An empty Path means that no folder was made, so there is nothing to
    // remove.
    std::error_code E;
    if (!Path.empty()) std::filesystem::remove_all(Path, E);
  }
  const std::string& Get() {
    if (Path.empty()) {
      // mkdtemp replaces the X characters in place, so T holds the real name afterwards. It
      // creates the folder for the current user only.
      std::string T = (std::filesystem::temp_directory_path() / "qxfax.XXXXXX").string();
      if (!::mkdtemp(T.data())) throw EFCreateError("Cannot create file " + T);
      Path = T;
    }
    return Path;
  }
};
TFaxFolder& FaxFolder() {
  // Constructed on first use and destroyed at normal program end, which is when the folder is
  // removed.
  static TFaxFolder F;
  return F;
}

// Set by SendFax and cleared by its TEnd guard. As a plain bool it covers re-entry on one thread,
// so sends must be started from the same thread.
bool Busy = false;

} // namespace

std::string FaxMsg(int Id) { return qxfw::MsgText(kFaxSection, Id); }

// Allows digits, blanks, commas and at most two dashes, which may not be adjacent or stand at
// either end. "86-21-555" passes; "86--21", "-21" and "21-" fail.
bool IsValidFaxNumber(const std::string& N) {
  if (N.empty()) return false;
  if (!(IsDigit(N[0]) || N[0] == ' ' || N[0] == ',')) return false;
  int Dashes = 0;
  for (size_t i = 0; i < N.size(); ++i) {
    char C = N[i];
    if (C == '-') {
      // Reading N[i - 1] is valid because the check above has already ruled out a dash at index 0.
      if (N[i - 1] == '-' || ++Dashes > 2) return false;
    } else if (!IsDigit(C) && C != ' ' && C != ',') {
      return false;
    }
  }
  return N.back() != '-';
}

// A missing part becomes "0", not an empty string. "86-21-555" splits into 86, 21 and 555;
// "21-555" into 0, 21 and 555; "555" into 0, 0 and 555.
void SplitFaxNumber(const std::string& N, std::string& Country, std::string& Area, std::string& Local) {
  size_t A = N.find('-');
  if (A == std::string::npos) {
    Country = "0", Area = "0", Local = N;
    return;
  }
  size_t B = N.find('-', A + 1);
  if (B == std::string::npos) {
    Country = "0", Area = N.substr(0, A), Local = N.substr(A + 1);
    return;
  }
  Country = N.substr(0, A), Area = N.substr(A + 1, B - A - 1), Local = N.substr(B + 1);
}

TLocationCodes GetLocationCodes() {
  TLocationCodes L;
  if (const char* C = std::getenv("QX_FAX_COUNTRY")) L.Country = int(AsNumber(C));
  if (const char* A = std::getenv("QX_FAX_AREACODE")) L.AreaCode = A;
  return L;
}

// Codes are compared as numbers, so leading zeros do not matter. With Country 86 and AreaCode
// "021", "86-21-555" is dialled as "555", while "86-10-555" is returned unchanged because the area
// differs.
std::string MakeDialNumber(const std::string& N, const TLocationCodes& L) {
  std::string Country, Area, Local;
  SplitFaxNumber(N, Country, Area, Local);
  if (AsNumber(Country) != L.Country) return N;
  if (!Area.empty()) return AsNumber(Area) == AsNumber(L.AreaCode) ? Local : N;
  return Local;
}

std::string MakeDialNumber(const std::string& N) {
  TLocationCodes L = GetLocationCodes();
  // With neither code set there is nothing to compare, so the number is dialled as written.
  // SendFax comes here for each number, so the notice can appear more than once in a batch.
  if (L.AreaCode.empty() && L.Country == 0) {
    qxfw::ShowInfo("No AreaCode or Country Code Found in the system");
    return N;
  }
  return MakeDialNumber(N, L);
}

// 255 means no port, here as in SelectPort, and SendFax and IsFaxModem test for it. The accepted
// range of 1 to 20 is the one ListComPorts probes.
int GetModemComPort() {
  const char* P = std::getenv("QX_FAX_MODEM");
  long N = P ? AsNumber(P) : 0;
  return N >= 1 && N <= 20 ? int(N) : 255;
}

std::vector<int> ListComPorts() {
  std::vector<int> Out;
  for (int n = 1; n <= 20; ++n) {
    int Fd = qx::serial::OpenDevice(qx::serial::DeviceName(n));
    if (Fd >= 0) {
      qx::serial::CloseDevice(Fd);
      Out.push_back(n);
    } else if (errno == EACCES || errno == EBUSY || errno == EWOULDBLOCK) {
      Out.push_back(n); // there, but in use
    }
  }
  return Out;
}

// ---- The number list ----

std::string PhoneNumberListFile() { return qx::fileio::UserConfigFolder() + "/PNList.ini"; }

std::vector<TPhoneNumber> ReadPhoneNumberList(const std::string& File) {
  qxfw::TNewIniFile Ini(File);
  std::vector<TPhoneNumber> Out;
  // The limits keep a damaged count from causing a negative or very long loop. Entries without a
  // number are skipped, so the result can be shorter than Count.
  int Count = std::clamp(Ini.ReadInteger("PNCount", "Count", 0), 0, 10000);
  for (int i = 1; i <= Count; ++i) {
    std::string S = "PN" + std::to_string(i);
    std::string N = Ini.ReadString(S, "PhoneNumber", "");
    if (N.empty()) continue;
    // An entry without a State counts as checked.
    Out.push_back({N, Ini.ReadInteger(S, "State", 1) == 1});
  }
  return Out;
}

void WritePhoneNumberList(const std::vector<TPhoneNumber>& List, const std::string& File) {
  std::string Folder = ExcludeTrailingPathDelimiter(ExtractFilePath(File));
  // ForceDirectories may create the parents, but the last folder goes through MakePrivateFolder,
  // so it has to be created separately.
  if (!Folder.empty() && !DirectoryExists(Folder)) {
    std::string Parent = ExcludeTrailingPathDelimiter(ExtractFilePath(Folder));
    if (!Parent.empty() && !DirectoryExists(Parent)) ForceDirectories(Parent);
    if (!qx::fileio::MakePrivateFolder(Folder)) throw EFCreateError("Cannot create file " + File);
  }
  // The file is made private while still empty; replacing it later keeps its mode.
  if (!FileExists(File)) {
    if (!qx::fileio::ReplaceFile(File, std::string_view())) throw EFCreateError("Cannot create file " + File);
    ::chmod(File.c_str(), 0600);
  }
  // Sections of a former longer list stay in the file and are never read.
  qxfw::TNewIniFile Ini(File);
  // The count decides how many sections ReadPhoneNumberList looks at, so it must match the
  // sections written below, which are numbered from 1.
  Ini.WriteInteger("PNCount", "Count", int32_t(List.size()));
  for (size_t i = 0; i < List.size(); ++i) {
    std::string S = "PN" + std::to_string(i + 1);
    Ini.WriteString(S, "PhoneNumber", List[i].Number);
    Ini.WriteInteger(S, "State", List[i].Checked ? 1 : 0);
  }
  Ini.UpdateFile();
}

// ---- Texts ----

std::string FaxStateText(int State) {
  int Id = 63;
  // Three ranges of states map to message rows by a fixed offset: 22 becomes row 10 and 43 becomes
  // row 20. States outside the ranges keep row 63.
  if (State >= 1 && State <= 7) Id = State;
  if (State >= 20 && State <= 28) Id = State - 12;
  if (State >= 40 && State <= 43) Id = State - 23;
  return FaxMsg(Id);
}

std::string FaxErrorText(int Code, const std::string& StateText) {
  static const std::map<int, int> Ids = {{-8060, 21}, {-8061, 22}, {-8062, 29}, {-8063, 25}, {-8064, 23},
                                         {-8065, 30}, {-8066, 24}, {-8067, 26}, {-8069, 28}, {-8070, 27}};
  auto I = Ids.find(Code);
  // A code missing from the table, such as -8068, falls back to the state text that the caller
  // passed.
  return I == Ids.end() ? StateText : FaxMsg(I->second);
}

// The words efax printed are tested before its exit status, since they tell apart causes that
// share a status. The first match wins, and upper case makes the tests independent of spelling.
std::string EfaxResultText(int Status, const std::string& Messages) {
  std::string M = UpperCase(Messages);
  if (M.find("NO DIAL") != std::string::npos) return FaxMsg(26);
  if (M.find("VOICE") != std::string::npos) return FaxMsg(30);
  if (M.find("DATA") != std::string::npos && M.find("CALL") != std::string::npos) return FaxMsg(24);
  switch (Status) {
    case 0: return FaxMsg(20);
    case 1: return FaxMsg(23); // busy, or the device is in use
    case 3: return FaxMsg(22); // the modem's protocol
    case 4: return FaxMsg(25); // the modem does not respond
    case 5: return FaxMsg(19); // stopped
    default: return FaxMsg(28);
  }
}

// ---- Fax pages ----

void TurnBitmap(const TPixelBuffer& S, TPixelBuffer& T) {
  // Building the result in a separate buffer lets S and T be the same object, which is how SendFax
  // calls this.
  TPixelBuffer Out;
  Out.Width = S.Height;
  Out.Height = S.Width;
  Out.Pixels.resize(size_t(Out.Width) * size_t(Out.Height));
  // A quarter turn counterclockwise: in a picture 3 wide and 2 high, the top right pixel (2, 0)
  // moves to the top left (0, 0).
  for (int y = 0; y < S.Height; ++y)
    for (int x = 0; x < S.Width; ++x) Out.At(y, S.Width - 1 - x) = S.At(x, y);
  T = std::move(Out);
}

void WriteFaxTiff(const std::vector<TPixelBuffer>& Pages, bool High, const std::string& File) {
  TIFF* T = TIFFOpen(File.c_str(), "w");
  if (!T) throw EFCreateError("Cannot create file " + File);
  // Closes the file on each way out, including the exceptions thrown below.
  struct TClose {
    TIFF* T;
    ~TClose() { TIFFClose(T); }
  } Close{T};
  const int Width = 1728;
  const int Lpi = High ? 196 : 98;
  for (size_t p = 0; p < Pages.size(); ++p) {
    const TPixelBuffer& B = Pages[p];
    // The page's width spans the line (1728 dots at 204 dpi); its height keeps the proportions.
    double Scale = double(B.Width) / Width; // source pixels per dot
    // A page of 850 by 1100 pixels gives 1074 lines at 98 lpi and 2149 at 196. The lower limit of
    // 1 keeps a very flat page from having no lines.
    int Lines = std::max(1, int(std::lround(B.Height / Scale / 204.0 * Lpi)));
    // The fields belong to one TIFF directory, so they are set anew for each page.
    TIFFSetField(T, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(T, TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(T, TIFFTAG_IMAGELENGTH, Lines);
    TIFFSetField(T, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(T, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(T, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3);
    TIFFSetField(T, TIFFTAG_GROUP3OPTIONS, 0);
    // Zero bits are white, which is why the row buffer starts at 0 and only dark pixels set a bit.
    TIFFSetField(T, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(T, TIFFTAG_FILLORDER, FILLORDER_LSB2MSB);
    TIFFSetField(T, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(T, TIFFTAG_XRESOLUTION, 204.0f);
    TIFFSetField(T, TIFFTAG_YRESOLUTION, float(Lpi));
    TIFFSetField(T, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(T, TIFFTAG_PAGENUMBER, uint16_t(p), uint16_t(Pages.size()));
    TIFFSetField(T, TIFFTAG_ROWSPERSTRIP, Lines);
    // One bit per dot makes 216 bytes. The buffer is reused, so it has to be cleared before each
    // line.
    std::vector<uint8_t> Row(Width / 8);
    for (int y = 0; y < Lines; ++y) {
      std::fill(Row.begin(), Row.end(), 0);
      int Sy = std::min(B.Height - 1, int(y * double(B.Height) / Lines));
      for (int x = 0; x < Width; ++x) {
        int Sx = int(x * Scale);
        if (Sx >= B.Width) break;
        uint32_t P = B.At(Sx, Sy);
        // The weights add up to 100, so Lum stays within 0 to 255. Pure red gives 76 and prints
        // black; yellow gives 226 and stays white.
        int Lum = (int((P >> 16) & 0xFF) * 30 + int((P >> 8) & 0xFF) * 59 + int(P & 0xFF) * 11) / 100;
        // The leftmost dot is the highest bit: x = 10 sets 0x20 in byte 1.
        if (Lum < 128) Row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      }
      if (TIFFWriteScanline(T, Row.data(), uint32_t(y), 0) < 0) throw EWriteError("Cannot write " + File);
    }
    // Ends the current page; the next round of the loop begins a new directory in the same file.
    if (!TIFFWriteDirectory(T)) throw EWriteError("Cannot write " + File);
  }
}

std::vector<std::string> EfaxArguments(const std::string& Device, const std::string& DialNumber,
                                       const std::string& FaxFile) {
  // The first element is only the name the program sees as its own. The list is passed without a
  // shell, so blanks and commas in the number stay inside one argument.
  return {"efax", "-d", Device, "-t", "T" + DialNumber, FaxFile};
}

namespace {

// Runs efax and waits for it, the application's messages handled meanwhile; its messages come
// back in Output and go to the status window as they come. Cancel there stops efax (status 5).
// Answers the exit status, or -1 when it cannot start.
int RunEfax(const std::vector<std::string>& Args, std::string& Output, TFaxStatusForm* Status) {
  int Pipe[2];
  // With O_CLOEXEC the child does not keep the original pipe descriptors. The copies made by dup2
  // as its standard output and error stay open.
  if (::pipe2(Pipe, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t Actions;
  posix_spawn_file_actions_init(&Actions);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 1);
  posix_spawn_file_actions_adddup2(&Actions, Pipe[1], 2);
  std::vector<char*> Argv;
  // The pointers lead into Args, which must stay unchanged until the program has been started.
  for (const std::string& A : Args) Argv.push_back(const_cast<char*>(A.c_str()));
  Argv.push_back(nullptr);
  pid_t Pid;
  // A non-empty QX_EFAX is used as the path of the program; otherwise efax is looked up in PATH.
  // In both cases the child receives this process's environment.
  const char* Program = std::getenv("QX_EFAX");
  int Rc = Program && *Program ? posix_spawn(&Pid, Program, &Actions, nullptr, Argv.data(), environ)
                               : posix_spawnp(&Pid, "efax", &Actions, nullptr, Argv.data(), environ);
  posix_spawn_file_actions_destroy(&Actions);
  ::close(Pipe[1]);
  if (Rc != 0) {
    ::close(Pipe[0]);
    return -1;
  }
  int ExitStatus = 0;
  bool Stopped = false;
  for (;;) {
    pollfd P{Pipe[0], POLLIN, 0};
    // The wait ends after 100 ms even when efax is silent, so the window stays alive and Cancel is
    // noticed.
    if (::poll(&P, 1, 100) > 0) {
      char Buf[512];
      ssize_t N = ::read(Pipe[0], Buf, sizeof Buf);
      if (N > 0) Output.append(Buf, size_t(N));
      // A read of 0 means that the write ends are all closed. This can happen only because the
      // parent closed its own copy before the loop.
      if (N == 0) break;
    }
    if (Status) Status->TakeMessages(Output);
    if (Application) Application->ProcessMessages();
    // Stopped makes sure that the signal is sent once. The loop then goes on reading until efax
    // closes its output, so its last messages are kept.
    if (Status && Status->Cancelled && !Stopped) {
      ::kill(Pid, SIGTERM); // efax hangs up and ends
      Stopped = true;
    }
  }
  ::close(Pipe[0]);
  // An interrupted wait is repeated, since ExitStatus is valid only after waitpid succeeds.
  // Waiting also keeps the ended child from staying behind as a zombie.
  while (::waitpid(Pid, &ExitStatus, 0) < 0 && errno == EINTR) {}
  // EfaxResultText shows 5 as a cancelled fax, so it is answered after Cancel whatever status efax
  // itself returned.
  if (Stopped || WIFSIGNALED(ExitStatus)) return 5;
  return WIFEXITED(ExitStatus) ? WEXITSTATUS(ExitStatus) : 2;
}

} // namespace

int SelectPort() { return SelectPort(ListComPorts()); }

// Answers 255 for an empty list, for a dialog closed without OK and for no selected item.
int SelectPort(const std::vector<int>& Ports) {
  if (Ports.empty()) return 255;
  TForm* F = new TForm(nullptr, 0);
  // Frees the form on each return. The list box is made with the form as its owner, so its index
  // is read before that.
  struct TFree {
    TForm* F;
    ~TFree() { F->Free(); }
  } Free{F};
  F->SetName("ModemSelectFM");
  F->SetBorderStyle(bsDialog);
  F->SetPosition(poScreenCenter);
  F->SetCaption("Select Com Port...");
  F->SetClientWidth(240);
  F->SetClientHeight(200);
  auto* L = MakeDialogControl<TLabel>(F, F, "Label1", 8, 8, 224, 16);
  L->SetCaption("Select the Com Port To Send Fax:");
  auto* List = MakeDialogControl<TListBox>(F, F, "lbxModemList", 8, 28, 224, 124);
  // The items keep the order of Ports, so the selected index can be used on Ports directly.
  for (int P : Ports) List->Items()->Add("COM" + std::to_string(P));
  List->SetItemIndex(0);
  auto* Ok = MakeDialogControl<TButton>(F, F, "BitBtn1", 80, 162, 80, 28);
  Ok->SetCaption("OK");
  Ok->SetDefault(true);
  Ok->SetModalResult(mrOk);
  if (F->ShowModal() != mrOk) return 255;
  int I = List->ItemIndex();
  return I >= 0 && I < int(Ports.size()) ? Ports[size_t(I)] : 255;
}

// Answers 1 when the device cannot be opened and 2 when efax cannot be started, otherwise 0. A 0
// therefore does not prove delivery: it also stands for a busy program, no valid number, no port,
// no pages, or a failed call that was shown to the user.
int SendFax(TVisualReport* Report, const std::vector<std::string>& Numbers, int From, int To, bool High,
            bool ManualPort) {
  if (Busy) {
    qxfw::ShowWarning(
        "Warning: The preceding fax working has not finished, this job can't be queued when fax is in processing, You "
        "should use the BATCH FAX PHONE Mode to send the fax to multi destination,");
    return 0;
  }
  std::vector<std::string> Valid;
  for (const std::string& N : Numbers)
    if (IsValidFaxNumber(N)) Valid.push_back(N);
  if (Valid.empty()) return 0;
  int Port = ManualPort ? SelectPort() : GetModemComPort();
  if (Port == 255) return 0;
  Busy = true;
  qxfw::LockStateChange();
  // Pairs with the two statements above: whichever way the method ends from here, the flag is
  // cleared and the state lock released.
  struct TEnd {
    ~TEnd() {
      Busy = false;
      qxfw::UnlockStateChange();
    }
  } End;
  std::string Device = qx::serial::DeviceName(Port);
  // Opened only to test that the device is available. It is closed at once because efax is given
  // the device name and opens it itself.
  int Fd = qx::serial::OpenDevice(Device);
  if (Fd < 0) return 1;
  qx::serial::CloseDevice(Fd);
  // The pages as fax pages: each drawn as the export generates it, turned when landscape, at
  // twice the size in high resolution.
  std::vector<TPixelBuffer> Pages;
  {
    // The enclosing block ends this object before the transmission starts, so it does not last
    // through the calls.
    TExportRun ExportRun(Report, nullptr);
    int Total = Report->TotalPages();
    From = std::max(From, 1);
    // A To of 0 or beyond the end means the last page, and a From beyond To is pulled back. In a
    // report of 5 pages, From 9 and To 0 send page 5 alone. Without pages the loop does not run.
    if (To <= 0 || To > Total) To = Total;
    if (From > To) From = To;
    for (int p = From; p <= To && p >= 1; ++p) {
      Report->ExportPage(p);
      const TDisplayList& L = Report->PageList();
      int F = High ? 2 : 1;
      TBitmap B(L.Width() * F, L.Height() * F);
      B.Canvas()->Brush().SetColor(clWhite);
      B.Canvas()->FillRect(TRect{0, 0, B.GetWidth(), B.GetHeight()});
      L.Draw(B.Canvas(), TRect{0, 0, B.GetWidth(), B.GetHeight()});
      TPixelBuffer Page = B.Image();
      // Fax lines run across the page width, so a page at least as wide as it is high is turned
      // first. WriteFaxTiff then fits the new width to the line.
      if (Page.Width >= Page.Height) TurnBitmap(Page, Page);
      Pages.push_back(std::move(Page));
    }
  }
  if (Pages.empty()) return 0;
  // The name is the same for each send of this process, which works because Busy allows only one
  // at a time.
  std::string FaxFile = FaxFolder().Get() + "/report" + std::to_string(::getpid()) + ".tif";
  WriteFaxTiff(Pages, High, FaxFile);
  int Answer = 0;
  // The status window shows each transmission; it goes when the send ends.
  auto* StatusWindow = new TFaxStatusForm(nullptr);
  struct TFreeStatus {
    TFaxStatusForm* F;
    ~TFreeStatus() { F->Free(); }
  } FreeStatus{StatusWindow};
  StatusWindow->Show();
  for (const std::string& N : Valid) {
    // Cancel ends the whole batch, not just the current call.
    if (StatusWindow->Cancelled) break;
    std::string Output;
    const std::string Dial = MakeDialNumber(N);
    StatusWindow->StartNumber(Dial, FaxFile, int(Pages.size()), High);
    int Status = RunEfax(EfaxArguments(Device, Dial, FaxFile), Output, StatusWindow);
    // If efax cannot be started for one number, the rest are not tried. A call that fails with a
    // status above 0 is reported and the next number follows.
    if (Status < 0) {
      Answer = 2;
      break;
    }
    if (Status != 0) {
      char Buf[1024];
      std::snprintf(Buf, sizeof Buf, "Called FaxNumber: %s\n\rMessage: %s", N.c_str(),
                    EfaxResultText(Status, Output).c_str());
      qxfw::ShowError(Buf);
    }
  }
  std::error_code E;
  // A failure to delete is ignored here; the folder's destructor tries again at program end.
  std::filesystem::remove(FaxFile, E);
  return Answer;
}

// Answers 0 for a fax modem, 1 for a modem that lists no fax class, 2 when the port does not open
// or nothing is received, and 3 when no port is configured.
int IsFaxModem() {
  int Port = GetModemComPort();
  if (Port == 255) return 3;
  int Fd = qx::serial::OpenDevice(qx::serial::DeviceName(Port));
  if (Fd < 0) return 2;
  qx::serial::Configure(Fd, 19200, 0, 8, 0);
  qx::serial::Purge(Fd, true, true);
  const char Query[] = "AT+FCLASS=?\r";
  // The length leaves out the terminating zero, which is not part of the command.
  qx::serial::WriteWait(Fd, Query, int(sizeof Query - 1), 1000);
  std::string Reply;
  // The limit covers the whole reply, however many reads it takes. A steady clock is not moved by
  // changes to the system time. Whatever arrived by then is still examined.
  auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < Until && Reply.find("OK") == std::string::npos &&
         Reply.find("ERROR") == std::string::npos) {
    char Buf[128];
    int N = qx::serial::ReadWait(Fd, Buf, sizeof Buf, 200);
    if (N > 0) Reply.append(Buf, size_t(N));
    if (N < 0) break;
  }
  qx::serial::CloseDevice(Fd);
  if (Reply.empty()) return 2;
  // A fax modem lists class 1, 2 or 2.0 before its OK.
  size_t Ok = Reply.find("OK");
  std::string Classes = Reply.substr(0, Ok == std::string::npos ? Reply.size() : Ok);
  // A modem may echo the command, so the text up to "=?" is cut off. From "AT+FCLASS=? 0,1,2 OK"
  // the part " 0,1,2 " remains. Without an echo the text is kept from its start.
  Classes =
      Classes.substr(std::min(Classes.size(), Classes.find("=?") == std::string::npos ? 0 : Classes.find("=?") + 2));
  // One digit 1 or 2 is enough, so "0,1" and "2.0" both count as fax capable, while "0,8" does
  // not.
  for (char C : Classes)
    if (C == '1' || C == '2') return 0;
  return 1;
}

} // namespace qxreports
