// The image list's editor: a dialog working on a copy of an image list. Pictures
// are added from bitmap and icon files (large bitmaps may be cut into several
// images); each image added from a file keeps how it was fitted into the list's
// image size (crop, stretch, center) and its transparent and fill colours, so
// these can be changed afterwards; images are deleted, cleared and reordered by
// dragging; OK or Apply copies the result back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "design/compedit.h"
#include "ui/forms.h"
#include "ui/graphics.h"

class TButton;
class TComboBox;
class TCustomImageList;
class TGroupBox;
class TImage;
class TImageList;
class TLabel;
class TListItem;
class TListView;
class TOpenPictureDialog;
class TPanel;
class TRadioGroup;

namespace qxforms {
class TQXImageList;
}

namespace qxintegration {

// How an image was fitted into the list's image size.
enum TImageFit : int { ifCrop = 0, ifStretch = 1, ifCenter = 2, ifNone = 3 };
constexpr TColor kNoColor = -100;

// A bitmap of Height x Width against the image size H x W: 1 exactly the size, 2 both
// sides fit (the larger a multiple of the smaller), 3 only the height, 4 only the width,
// 0 neither; and the images it cuts into.
int FitCode(int Height, int Width, int H, int W);
int FitPieces(int Code, int Height, int Width, int H, int W);

class TQXCEImglist : public TForm {
  QX_CLASS(TQXCEImglist, TForm)
  TQXCEImglist(const std::string& Title, const std::vector<std::string>& ColorNames, qxforms::TQXImageList* Target,
               IDesignerHook* Designer);
  ~TQXCEImglist() override;

  // One per image, in the working list's order.
  struct TImageRecord {
    int Option = ifCrop;
    TColor Transparent = kNoColor;
    TColor Fill = kNoColor;
    std::unique_ptr<TBitmap> Source; // the picture as added; none for the target's images
    bool Icon = false;
  };

  TGroupBox *GrbxSelectImage = nullptr, *GrbxImages = nullptr;
  TPanel* Panel1 = nullptr;
  TImage* Image1 = nullptr;
  TRadioGroup* RgpOption = nullptr;
  TLabel *lblTransparentColor = nullptr, *lblFillColor = nullptr;
  TComboBox *CboTransparentColor = nullptr, *CboFillColor = nullptr;
  TListView* ListView = nullptr;
  TButton *BtnAdd = nullptr, *BtnClear = nullptr, *BtnDelete = nullptr, *BtnOK = nullptr, *BtnCancel = nullptr,
          *BtnApply = nullptr;
  TOpenPictureDialog* FileDialog = nullptr;

  qxforms::TQXImageList* Working() const { return FWorking; }
  TImageList* Previews() const { return FPreviews; }
  const TImageRecord& Record(int Index) const { return *FRecords.at(size_t(Index)); }
  int ImageCount() const;

  void BtnAddClick(TObject*);
  void BtnClearClick(TObject*);
  void BtnDeleteClick(TObject*);
  void BtnOKClick(TObject*);
  void BtnApplyClick(TObject*);
  void RgpOptionClick(TObject*);
  void CboTransparentColorChange(TObject*);
  void CboFillColorChange(TObject*);
  // Moves image From to index To with its preview and record.
  void MoveImage(int From, int To);
  // Shows image Index as a click on its item does.
  void ShowImage(int Index);

 private:
  void ListViewMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y);
  void ListViewDragOver(TObject*, TObject*, int, int, TDragState, bool& Accept);
  void ListViewDragDrop(TObject*, TObject*, int X, int Y);
  // Builds the image of a source picture by its option and colours; nullptr for none.
  std::unique_ptr<TBitmap> BuildImage(const TImageRecord& R) const;
  void AddImage(std::unique_ptr<TImageRecord> R, TBitmap* Image);
  void ReplaceImage(int Index, TBitmap* Image);
  void AddBitmapFile(TBitmap* Bmp, int Option, TColor Transparent);
  void DeleteImage(int Index);
  void Renumber();
  std::vector<int> SelectedIndexes() const;
  void SetOptionsEnabled(bool Enable);

  qxforms::TQXImageList* FTarget;
  IDesignerHook* FDesigner;
  qxforms::TQXImageList* FWorking = nullptr;
  TImageList* FPreviews = nullptr;
  std::vector<std::unique_ptr<TImageRecord>> FRecords;
  bool FSelectionChanged = false;
};

// The component editor of the family's image list: a double click opens the dialog.
class TQXImageListEditor : public TComponentEditor {
 public:
  using TComponentEditor::TComponentEditor;
  void Edit() override;
};

void RegisterImageListEditor();

} // namespace qxintegration
