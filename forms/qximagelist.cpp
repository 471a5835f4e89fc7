// TQXImageList: the standard image list with change links for its users.
#include "forms/qximagelist.h"

#include <algorithm>

namespace qxforms {

void TQXImageList::RegisterChanges(TObject* Owner, std::function<void()> Changed) {
  // Removing first leaves an owner with one link at most, so registering again replaces the
  // callback.
  UnRegisterChanges(Owner);
  FLinks.emplace_back(Owner, std::move(Changed));
}

void TQXImageList::UnRegisterChanges(TObject* Owner) {
  // An owner without a link is simply not found, so the call may be repeated.
  std::erase_if(FLinks, [Owner](const auto& link) { return link.first == Owner; });
}

void TQXImageList::Change() {
  TCustomImageList::Change();
  // A link may unregister itself while it runs.
  auto links = FLinks;
  // The loop runs over the copy because erasing from FLinks or adding to it would invalidate the
  // iterators. A link added by a callback is first called at the next change.
  for (auto& link : links) link.second();
}

QX_BEGIN_CLASS(TQXImageList, "QXImageList")
b.Property("BlendColor", &TQXImageList::BlendColor).Default(clNone);
b.Property("BkColor", &TQXImageList::BkColor).Default(clNone);
b.Property("AllocBy", &TQXImageList::AllocBy).Default(4);
b.Property("DrawingStyle", &TQXImageList::DrawingStyle).Default(dsNormal);
b.Property("Height", &TQXImageList::Height, &TQXImageList::SetHeight).Default(16);
b.Property("ImageType", &TQXImageList::ImageType).Default(itImage);
b.Property("Masked", &TQXImageList::Masked).Default(true);
b.Event("OnChange", &TQXImageList::OnChange);
b.Property("ShareImages", &TQXImageList::ShareImages).Default(false);
b.Property("Width", &TQXImageList::Width, &TQXImageList::SetWidth).Default(16);
QX_END_CLASS(TQXImageList)

} // namespace qxforms
