/*
 * Checks string lists that remember a search position, helpers for "name=value" lines, and
 * component names looked up through an owner tree. Each test builds its own lists or components,
 * so nothing passes between tests, but the calls inside a test depend on their order.
 */
#include "qxfw/qxstrlist.h"

#include <gtest/gtest.h>

using namespace qxfw;

TEST(NewStringList, FindNextWrapsThroughMinusOne) {
  TNewStringList l;
  for (const char* s : {"Alpha", "beta", "ALPHA", "gamma", "alpha"}) l.Add(s);
  EXPECT_EQ(l.CurrentPosition(), -1);
  EXPECT_EQ(l.IndexOf("ALPHA"), 0);
  // IndexOf left the position at 0, so the search resumes at index 1 and, ignoring case, stops at
  // "ALPHA".
  EXPECT_EQ(l.FindNext("alpha"), 2);
  EXPECT_EQ(l.FindNext("alpha"), 4);
  EXPECT_EQ(l.FindNext("alpha"), -1);
  EXPECT_EQ(l.CurrentPosition(), -1);
  EXPECT_EQ(l.FindNext("alpha"), 0) << "after -1 the next search starts from the top";
  EXPECT_EQ(l.IndexOf("none"), -1);
  EXPECT_EQ(l.CurrentPosition(), -1);
}

TEST(NewStringList, NameValueLines) {
  TNewStringList l;
  l.Add("  Key 1 =  some value = more ");
  l.Add("no separator ");
  EXPECT_EQ(l.GetTrimmedName(0), "Key 1");
  EXPECT_EQ(l.GetTrimmedName(1), "no separator");
  EXPECT_EQ(GetTrimmedValue(&l, 0), "some value = more");
  EXPECT_EQ(GetTrimmedValue(&l, 1), "");
  // Text left of the first "=" keeps its spaces while the new value is trimmed; a line without "="
  // gets one appended.
  SetLineValue(&l, 0, "  new ");
  EXPECT_EQ(l.Get(0), "  Key 1 =new");
  SetLineValue(&l, 1, "v");
  EXPECT_EQ(l.Get(1), "no separator =v");

  TStringList j;
  for (const char* s : {" a ", "", "   ", "b", " c"}) j.Add(s);
  EXPECT_EQ(JoinNonEmptyLines(&j, ", "), "a, b, c");
  // Sorting compares untrimmed text, so " c" lands before "b".
  SortStrings(&j);
  EXPECT_EQ(j.Get(j.Count() - 1), "b");
}

TEST(ComponentNames, UsedAtAnyDepthAndUniqueNames) {
  TComponent owner(nullptr);
  auto* button = new TComponent(&owner);
  button->SetName("Button");
  auto* panel = new TComponent(&owner);
  panel->SetName("Panel1");
  auto* inner = new TComponent(panel);
  inner->SetName("Button1");
  EXPECT_TRUE(ComponentNameUsed(&owner, "button"));
  EXPECT_TRUE(ComponentNameUsed(&owner, "Button1")) << "owned by an owned component";
  EXPECT_FALSE(ComponentNameUsed(&owner, "Button2"));
  // "Button" is taken directly and "Button1" deeper down, so counting from 1 reaches 2.
  EXPECT_EQ(UniqueNameInOwner(&owner, " Button ", 1), "Button2");
  EXPECT_EQ(UniqueNameInOwner(&owner, "Label", 1), "Label");
  EXPECT_EQ(UniqueNameInOwner(&owner, "  ", 1), "");
  EXPECT_EQ(GetClassUnitName(TComponent::StaticClass()), "Classes");
  EXPECT_EQ(GetClassUnitName(nullptr), "");
}
