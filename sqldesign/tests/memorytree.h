// The in-memory tree view of the statement model tests.
#pragma once

#include <algorithm>
#include <list>
#include <memory>
#include <string>

#include "sqldesign/sqltree.h"

namespace qxsd {
// A node owns its children, so erasing one frees its whole subtree. They are held by pointer, so
// the addresses of the other nodes stay valid when siblings come and go. An image of -1 means that
// none was set.
struct TSQLTreeNode {
  std::string caption;
  int image = -1;
  void* data = nullptr;
  bool expanded = false;
  TSQLTreeNode* parent = nullptr;
  std::list<std::unique_ptr<TSQLTreeNode>> children;
};
} // namespace qxsd

namespace sqltest {

using qxsd::TSQLTreeNode;

class MemoryTree : public qxsd::TSQLTreeView {
 public:
  // Holds the top-level nodes and is no visible node itself: AddChild uses it when the parent is
  // null, and Dump starts with its children.
  TSQLTreeNode root;
  TSQLTreeNode* AddChild(TSQLTreeNode* parent, const std::string& caption, void* data) override {
    TSQLTreeNode* p = parent ? parent : &root;
    auto n = std::make_unique<TSQLTreeNode>();
    n->caption = caption;
    n->data = data;
    n->parent = p;
    p->children.push_back(std::move(n));
    return p->children.back().get();
  }
  // The sibling must be a node below root, since root has no parent whose children could be
  // searched.
  TSQLTreeNode* InsertAfter(TSQLTreeNode* sibling, const std::string& caption, void* data) override {
    TSQLTreeNode* p = sibling->parent;
    auto it = std::find_if(p->children.begin(), p->children.end(), [&](auto& c) { return c.get() == sibling; });
    auto n = std::make_unique<TSQLTreeNode>();
    n->caption = caption;
    n->data = data;
    n->parent = p;
    return p->children.insert(std::next(it), std::move(n))->get();
  }
  // Frees the node and everything below it, so pointers to them must not be used afterwards. Root
  // cannot be passed.
  void DeleteNode(TSQLTreeNode* node) override {
    node->parent->children.remove_if([&](auto& c) { return c.get() == node; });
  }
  void DeleteChildren(TSQLTreeNode* node) override { node->children.clear(); }
  void SetCaption(TSQLTreeNode* node, const std::string& caption) override { node->caption = caption; }
  void SetImage(TSQLTreeNode* node, int image) override { node->image = image; }
  void Expand(TSQLTreeNode* node) override { node->expanded = true; }
};

// The tree as indented "caption [image]" lines.
inline void Dump(const TSQLTreeNode& node, int depth, std::string& out) {
  for (auto& c : node.children) {
    // Top-level nodes have depth 0 and no indent; each further level adds two blanks.
    out += std::string(size_t(depth) * 2, ' ') + c->caption + " [" + std::to_string(c->image) + "]\n";
    Dump(*c, depth + 1, out);
  }
}

inline std::string Dump(const TSQLTreeNode& node) {
  std::string out;
  Dump(node, 0, out);
  return out;
}

} // namespace sqltest
