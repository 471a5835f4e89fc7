// The data set's own streamed properties: the default-value lists and the list window rectangle.
#include <gtest/gtest.h>

#include "datatestutil.h"
#include "rtl/filer.h"

using namespace qxdatatest;

TEST(QXDatasetStreaming, DefaultListsAndListRectangleTravelWithTheComponent) {
  InstallTestServers();
  auto* T = NewObject<TTestTable>(nullptr);
  T->SetName("Orders");
  T->SDFields()->Add("NAME");
  T->SDExps()->Add("\"x\"");
  T->SDModes()->Add("2");
  // Two of the four rectangle values are set, the first and the last, and both are checked by
  // index after reading back.
  T->ListRect[0] = 10;
  T->ListRect[3] = 240;
  T->SetValid(true);
  TMemoryStream S;
  WriteComponentToStream(&S, T);
  S.SetPosition(0);
  TStringStream Text;
  // The text form makes the property names searchable.
  ObjectBinaryToText(&S, &Text);
  for (const char* Name : {"SDFields", "SDExps", "SDModes", "ListLeft", "ListTop", "ListWidth", "ListHeight"})
    EXPECT_NE(std::string::npos, Text.DataString().find(Name)) << Name;
  EXPECT_EQ(std::string::npos, Text.DataString().find("Filter"));

  // The conversion to text has read the stream to its end, so it must be rewound before the
  // component is read from it.
  S.SetPosition(0);
  auto* Back = NewObject<TTestTable>(nullptr);
  ReadComponentFromStream(&S, Back);
  EXPECT_EQ("NAME", Back->SDFields()->Get(0));
  EXPECT_EQ("\"x\"", Back->SDExps()->Get(0));
  EXPECT_EQ("2", Back->SDModes()->Get(0));
  EXPECT_EQ(10, Back->ListRect[0]);
  EXPECT_EQ(240, Back->ListRect[3]);
  EXPECT_TRUE(Back->Valid());
  Back->Free();
  T->Free();
  // The managers are shared by the whole program, so they are freed last, after both tables.
  FreeDatabaseManagers();
}
