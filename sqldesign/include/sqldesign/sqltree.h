// The tree view that shows a statement model: the designer window implements
// it over its tree control; tests use an in-memory one. Nodes belong to the
// view; the model only points at its own.
#pragma once

#include <string>

namespace qxsd {

struct TSQLTreeNode;

class TSQLTreeView {
 public:
  virtual ~TSQLTreeView() = default;
  // Last child of parent (root level for nil).
  virtual TSQLTreeNode* AddChild(TSQLTreeNode* parent, const std::string& caption, void* data) = 0;
  // Directly after sibling among its siblings.
  virtual TSQLTreeNode* InsertAfter(TSQLTreeNode* sibling, const std::string& caption, void* data) = 0;
  virtual void DeleteNode(TSQLTreeNode* node) = 0;
  virtual void DeleteChildren(TSQLTreeNode* node) = 0;
  virtual void SetCaption(TSQLTreeNode* node, const std::string& caption) = 0;
  virtual void SetImage(TSQLTreeNode* node, int image) = 0;
  virtual void Expand(TSQLTreeNode* node) = 0; // one level
};

} // namespace qxsd
