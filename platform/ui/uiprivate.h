// Private to the ui layer: what the component classes ask of the window system.
// The Qt side (qt/) implements TWidgetBridge; the component side never sees Qt.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/canvasbackend.h"
#include "ui/controls.h"
#include "ui/printers.h"

class TCustomForm;
class TMainMenu;

// The drag manager's share of a control's messages: notes the mouse position and,
// while a drag runs, takes the mouse and Escape (true when it took the message).
bool DragMouseMessage(TControl* Receiver, TMessage& Message);
// A drag is running and the mouse has moved past its threshold.
bool DragHasStarted();
// A control being destroyed leaves the running drag.
void DragControlGone(TControl* Control);

// One window of a windowed control.
struct TWidgetBridge {
  virtual ~TWidgetBridge() = default;
  virtual void SetBounds(int Left, int Top, int Width, int Height) = 0;
  virtual void SetVisible(bool Visible) = 0;
  virtual void SetEnabled(bool Enabled) = 0;
  virtual void SetText(const std::string& Text) = 0;
  virtual void SetFont(const TFont& Font) = 0;
  virtual void SetColor(TColor Color) = 0;
  virtual void SetCursor(TCursor Cursor) = 0;
  virtual void SetParentBridge(TWidgetBridge* Parent) = 0;
  virtual void Invalidate(const TRect* Rect) = 0;
  virtual void Update() = 0; // paint what is invalid now
  virtual void SetFocus() = 0;
  virtual bool HasFocus() const = 0;
  virtual void Raise(bool ToTop) = 0;
  virtual void StackUnder(TWidgetBridge* Above) = 0;
  virtual TPoint ClientOrigin() const = 0; // screen position of the client area
  virtual TRect ClientRect() const = 0;    // client size of a top-level window
  // Paints the client area with the children into Pixels (from its top-left corner, as much
  // as fits); false when there is nothing to paint from.
  virtual bool GrabClient(TPixelBuffer& Pixels) { return false; }
  // Top-level windows
  virtual void SetFormStyle(const TCustomForm* Form) {} // border, icons, stay on top, modal
  virtual void SetWindowState(int State) {}
  virtual void Activate() {}
  virtual void SetTitle(const std::string& Title) { SetText(Title); }
  // The main menu shown as the window's menu bar, above the client area (nil: none).
  virtual void SetMainMenu(TMainMenu* Menu) {}
  // The window's shape: the ellipse in the bounding box given (client coordinates), or nil for
  // the whole rectangle.
  virtual void SetEllipticRegion(const TRect* Box) {}
  // MDI client of an MDI parent form, and the children's frames in it.
  virtual HWND MdiClientHandle() { return 0; }
  virtual void MdiArrange(UINT How) {}
  virtual void SetMdiClientRect(const TRect& Rect) {}
  virtual void MdiActivateNext(bool Forward) {}
  virtual TCustomForm* MdiActiveChild() const { return nullptr; }
  virtual std::vector<TCustomForm*> MdiChildren() const { return {}; }
  // The window system moved or sized the window: the control takes the new bounds.
  static void FollowBounds(TWinControl* Control, const TRect& R);
  // Whether the window takes files dropped on it from the desktop (DragAcceptFiles).
  virtual void SetAcceptFiles(bool Accept) {}
  // Whether the window system's own handling should run after the message just handled.
  bool PassToWidget = false;
};

std::unique_ptr<TWidgetBridge> CreateWidgetBridge(TWinControl* Control);
// Files dropped on a window that accepts them: a new drop posted to it as WM_DROPFILES
// (Point in its client coordinates).
void PostDroppedFiles(HWND Window, std::vector<std::string> Files, TPoint Point);
// Canvas back ends of the window system: measuring only (no target), over a bitmap's
// pixels, and over a device context the window system opened (a paint message, a page).
std::unique_ptr<TCanvasBackend> CreateScreenBackend();
std::unique_ptr<TCanvasBackend> CreateRasterBackend(TPixelBuffer& Pixels);
std::unique_ptr<TCanvasBackend> CreatePainterBackend(void* DC);
// A canvas painting on a device context from Origin, clipped to Clip, until unbound.
void BindCanvas(TCanvas* Canvas, void* DC, TPoint Origin, const TRect* Clip);
void UnbindCanvas(TCanvas* Canvas);
// A device context moved to Offset and clipped to Clip (in the new coordinates), until popped.
void* PushPaintOrigin(void* DC, TPoint Offset, const TRect& Clip);
void PopPaintOrigin(void* DC);
// Window-system services of the application and screen.
void PlatformProcessEvents(bool Wait);
void PlatformWakeUp();
void PlatformShowHint(const std::string& Text, TPoint ScreenPos);
void PlatformHideHint();
// A drag's picture beside the cursor: shown (or moved) with its top-left corner at a screen point.
void PlatformShowDragImage(const TBitmap* Image, TPoint ScreenPos);
void PlatformHideDragImage();
void PlatformSetOverrideCursor(TCursor Cursor);
// A program's own cursor shape by number (the bitmap's bottom-left colour is transparent).
void PlatformDefineCursor(TCursor Cursor, const TBitmap& Shape, TPoint HotSpot);
std::vector<std::string> PlatformFontFamilies();
TSize PlatformScreenSize();
// The part of the primary screen that windows may take (the screen without the desktop's panels).
TRect PlatformWorkArea();
void PlatformMinimize(bool Minimize);
std::string PlatformExeName();
// The application's window hears WM_ACTIVATEAPP when the program gains or loses the user.
void PlatformWatchActivation(HWND ApplicationHandle);
void PlatformShowMessage(const std::string& Title, const std::string& Text);
// Hands an address to the desktop (the user's browser or viewer); false when it could not.
bool PlatformOpenUrl(const std::string& Url);

// A pop-up list under a control (a combo box's drop-down): Done is called once with the chosen
// item, or -1 when the list closed without a choice. Closing it from code calls Done(-1) too.
void PlatformShowDropDownList(TWinControl* Owner, const std::vector<std::string>& Items, int Selected, int Rows,
                              std::function<void(int)> Done);
void PlatformCloseDropDownList(TWinControl* Owner);
// A pop-up month calendar under a control (a date picker's drop-down), dates as whole days since
// 1899-12-30; Done gets the chosen day, or NaN when it closed without a choice (also from code).
// MinDay/MaxDay 0 mean no limit.
void PlatformShowCalendar(TWinControl* Owner, double Day, double MinDay, double MaxDay,
                          std::function<void(double)> Done);
void PlatformCloseCalendar(TWinControl* Owner);

// The desktop's icon for an existing file, Pixels by Pixels with alpha; false when there is none.
bool PlatformFileIcon(const std::string& FileName, int Pixels, TPixelBuffer& Out);

// The system's printers, and a document printed on one of them (or into a PDF file).
struct TPrintJobSettings {
  std::string PrinterName, OutputFileName, Title;
  TPaperInfo Paper;
  bool Landscape = false;
  int Dpi = 600, Copies = 1;
};
struct TPrintJob {
  virtual ~TPrintJob() = default;
  // A back end over the document's pages, for the printer's canvas while the job runs.
  virtual std::unique_ptr<TCanvasBackend> PageBackend() = 0;
  virtual void NewPage() = 0;
  virtual void End() = 0;
  virtual void Abort() = 0;
};
// Starts a document; raises EPrinter when the printer or the file cannot be opened.
std::unique_ptr<TPrintJob> PlatformBeginPrintJob(const TPrintJobSettings& Settings);
std::vector<std::string> PlatformPrinterNames();
std::string PlatformDefaultPrinterName();
int PlatformPrinterDefaultPaper(const std::string& Printer);        // a paper code, 0 when it does not say
std::vector<int> PlatformPrinterPapers(const std::string& Printer); // the paper codes it lists
// Smallest and largest paper (1/10 mm); false when the printer does not say.
bool PlatformPrinterPaperExtents(const std::string& Printer, TSize& Min, TSize& Max);

// What the clipboard object hands the system clipboard at once: text, a picture and data
// under MIME types, in the order they were set (a type set twice keeps its last bytes).
struct TClipboardContent {
  bool HasText = false;
  std::string Text;
  TPixelBuffer Picture; // empty: none
  std::vector<std::pair<std::string, std::string>> Data;
};
// The system clipboard. The clipboard object (clipbrd.cpp) keeps the formats, their names
// and the open/close bracketing; a back end only stores and reads what it is given.
struct TClipboardBackend {
  virtual ~TClipboardBackend() = default;
  // Replaces the system clipboard's content (an empty content leaves it empty).
  virtual void Publish(TClipboardContent Content) = 0;
  virtual void Clear() = 0;
  // What the system clipboard holds now, whoever put it there.
  virtual bool HasText() const = 0;
  virtual std::string Text() const = 0; // "" without text
  virtual bool HasPicture() const = 0;
  virtual bool Picture(TPixelBuffer& Pixels) const = 0;   // false without a readable picture
  virtual std::vector<std::string> DataTypes() const = 0; // every MIME type it holds
  virtual bool HasData(const std::string& Type) const = 0;
  virtual std::string Data(const std::string& Type) const = 0;
};
std::unique_ptr<TClipboardBackend> CreateClipboardBackend();

// The notification-area icon of a TTrayIcon.
class TTrayIcon;
struct TTrayBridge {
  virtual ~TTrayBridge() = default;
  virtual void Set(const TIcon* Icon, const std::string& Tip, bool Visible) = 0;
  virtual bool Shown() const = 0;
};
std::unique_ptr<TTrayBridge> CreateTrayBridge(TTrayIcon* Owner);
bool PlatformTrayAvailable();

// The two 16-bit halves of a message parameter, as the range controls pack them.
inline LRESULT MakeLong(int lo, int hi) { return LRESULT((uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16))); }
inline int LoWord(LPARAM v) { return int(uint16_t(uintptr_t(v) & 0xFFFF)); }
inline int HiWord(LPARAM v) { return int(uint16_t((uintptr_t(v) >> 16) & 0xFFFF)); }

// Paints a windowed control's client area through its canvas bound to the paint DC.
inline void PaintFramed(TWinControl* C, TControlCanvas* Canvas, void* DC,
                        const std::function<void(TCanvas*, TRect)>& Body) {
  TRect clip = C->ClientRect();
  BindCanvas(Canvas, DC, {0, 0}, &clip);
  try {
    Body(Canvas, C->ClientRect());
  } catch (...) {
    UnbindCanvas(Canvas);
    throw;
  }
  UnbindCanvas(Canvas);
}
