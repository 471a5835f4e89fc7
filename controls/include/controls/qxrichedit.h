// The family's rich edit: the class library's rich edit (character and
// paragraph attributes, plain or rich text in and out with the fall back to
// the other reading, search, printing with PageRect) with the family's
// attribute and conversion classes and its published list. Every file
// extension converts through TQXConversion. The command language calls
// Clear, FindText with its option bits, Print and the three attribute objects.
#pragma once

#include "ui/richedit.h"

namespace qxcontrols {

class TQXTextAttributes : public TTextAttributes {
  QX_CLASS(TQXTextAttributes, TTextAttributes)
  using TTextAttributes::TTextAttributes;
};

class TQXParaAttributes : public TParaAttributes {
  QX_CLASS(TQXParaAttributes, TParaAttributes)
  using TParaAttributes::TParaAttributes;
};

class TQXConversion : public TConversion {
  QX_CLASS(TQXConversion, TConversion)
  TQXConversion() = default;
};

class TQXCustomRichEdit : public TCustomRichEdit {
  QX_CLASS(TQXCustomRichEdit, TCustomRichEdit)
  explicit TQXCustomRichEdit(TComponent* AOwner);
  TQXTextAttributes* SelAttributes() const { return static_cast<TQXTextAttributes*>(TCustomRichEdit::SelAttributes()); }
  TQXTextAttributes* DefAttributes() const { return static_cast<TQXTextAttributes*>(TCustomRichEdit::DefAttributes()); }
  TQXParaAttributes* Paragraph() const { return static_cast<TQXParaAttributes*>(TCustomRichEdit::Paragraph()); }
  // Vertical pixels per inch of the screen, read when the edit was made.
  int ScreenLogPixels() const { return FScreenLogPixels; }
  TClass ConversionClassFor(const std::string& Extension) const override;
  using TCustomRichEdit::FindText;
  // The command language's search: Options bit 0 whole words, bit 1 match case
  // (other bits ignored); the position found or -1.
  int FindText(const std::string& SearchStr, int StartPos, int Length, int Options);

 private:
  int FScreenLogPixels;
};

class TQXRichEdit : public TQXCustomRichEdit {
  QX_CLASS(TQXRichEdit, TQXCustomRichEdit)
  explicit TQXRichEdit(TComponent* AOwner) : TQXCustomRichEdit(AOwner) {}
};

} // namespace qxcontrols
