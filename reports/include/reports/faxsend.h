// Faxing a report: the numbers kept in "PNList.ini" of the user's configuration folder, their
// format and how they are dialled from the telephony location of the settings, the report's pages
// as G3 fax TIFF pages (1728 dots a line, 204 by 98 or 196 dpi), and efax sending the joined file
// to each checked number on the modem's serial device.
#pragma once

#include <string>
#include <vector>

#include "ui/graphics.h"

namespace qxreports {

class TVisualReport;

constexpr int kFaxSection = 197; // "QXFaxConsole"
std::string FaxMsg(int Id);

// A fax number: digits, spaces, commas and at most two single "-" between them.
bool IsValidFaxNumber(const std::string& Number);
// Country, area and local parts ("0" for parts a number lacks).
void SplitFaxNumber(const std::string& Number, std::string& Country, std::string& Area, std::string& Local);

// The telephony location: the settings QX_FAX_COUNTRY (a number) and QX_FAX_AREACODE.
struct TLocationCodes {
  std::string AreaCode;
  int Country = 0;
};
TLocationCodes GetLocationCodes();
// The number to dial from Location: the local part inside the location's area, else the number.
std::string MakeDialNumber(const std::string& Number, const TLocationCodes& Location);
// From the settings; without them the information box "No AreaCode or Country Code Found in the
// system" and the number unchanged.
std::string MakeDialNumber(const std::string& Number);

// The modem's port: the setting QX_FAX_MODEM (1 to 20, the COMn of the serial layer); 255 none.
int GetModemComPort();
// The ports 1 to 20 whose devices open (or exist but are busy).
std::vector<int> ListComPorts();
// "Select Com Port...": the user picks one of Ports (ListComPorts by default); 255 when there is
// none or the window is closed without a choice.
int SelectPort();
int SelectPort(const std::vector<int>& Ports);

// The number list.
struct TPhoneNumber {
  std::string Number;
  bool Checked = true;
};
std::string PhoneNumberListFile(); // <configuration folder>/PNList.ini
std::vector<TPhoneNumber> ReadPhoneNumberList(const std::string& File = PhoneNumberListFile());
// Written through a temporary file and a rename, mode 0600 (raises the file errors).
void WritePhoneNumberList(const std::vector<TPhoneNumber>& List, const std::string& File = PhoneNumberListFile());

// The texts of a transmission's last state and of an error code.
std::string FaxStateText(int State);
std::string FaxErrorText(int Code, const std::string& StateText);

// A quarter turn anticlockwise: pixel (x, y) goes to (y, width - 1 - x).
void TurnBitmap(const TPixelBuffer& Source, TPixelBuffer& Target);
// Pages (black on white) as one G3 fax TIFF file, each scaled to 1728 dots a line at 204 dpi and
// 98 (196 in high resolution) lines an inch.
void WriteFaxTiff(const std::vector<TPixelBuffer>& Pages, bool High, const std::string& File);

// efax's command line for one number (an argument vector, never a shell).
std::vector<std::string> EfaxArguments(const std::string& Device, const std::string& DialNumber,
                                       const std::string& FaxFile);
// efax's exit status and messages as the text of a finished transmission.
std::string EfaxResultText(int Status, const std::string& Messages);

// Sends pages From..To of the report to each number in turn. Answers 0 (sent, or nothing to do),
// 1 (the modem's port cannot be opened) or 2 (the transmission cannot be started); a number
// that fails shows "Called FaxNumber: %s" with the message. Numbers that fail IsValidFaxNumber
// are left out.
// ManualPort: the port is chosen in "Select Com Port..." instead of the setting.
int SendFax(TVisualReport* Report, const std::vector<std::string>& Numbers, int From, int To, bool High,
            bool ManualPort = false);
// 0 a fax modem answers "AT+FCLASS=?", 1 it has no fax class, 2 it does not respond, 3 no port.
int IsFaxModem();

} // namespace qxreports
