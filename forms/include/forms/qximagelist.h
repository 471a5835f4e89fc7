// TQXImageList: the image list menus and the active bar take their pictures
// from; every user registers a change link, told of every change.
#pragma once

#include <functional>
#include <vector>

#include "ui/imglist.h"

namespace qxforms {

class TQXImageList : public TCustomImageList {
  QX_CLASS(TQXImageList, TCustomImageList)
  explicit TQXImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

  // Links by owner: one per user, removed by the same owner.
  void RegisterChanges(TObject* Owner, std::function<void()> Changed);
  void UnRegisterChanges(TObject* Owner);

 protected:
  void Change() override;

 private:
  std::vector<std::pair<TObject*, std::function<void()>>> FLinks;
};

} // namespace qxforms
