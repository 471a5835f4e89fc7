// Passwords stored with a form: protected with the user's key, clear values of
// older forms still read, the key file private.
#include "comm/secret.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "comm/qxmail.h"
#include "qx/testsupport.h"
#include "rtl/filer.h"
#include "ui/forms.h"

namespace {

class SecretTest : public testing::Test {
 protected:
  void SetUp() override {
    InitApplication();
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
  }
  void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
  qx::test::ScratchDir dir{"qxsecret"};
};

TEST_F(SecretTest, StoredFormHoldsNoClearPassword) {
  auto* mail = new TQXMail(nullptr);
  mail->SetName("Mail1");
  mail->SetPassword("pop-secret-42");
  TMemoryStream image;
  WriteComponentToStream(&image, mail);
  mail->Free();
  std::string bytes(static_cast<const char*>(image.Memory()), size_t(image.Size()));
  EXPECT_EQ(bytes.find("pop-secret-42"), std::string::npos);
  EXPECT_NE(bytes.find("qx1:"), std::string::npos);
  image.SetPosition(0);
  auto* back = new TQXMail(nullptr);
  ReadComponentFromStream(&image, back);
  EXPECT_EQ(back->PasswordValue(), "pop-secret-42");
  EXPECT_EQ(back->Password(), ""); // programs and the inspector read it back empty
  back->Free();
  struct stat st {};
  ASSERT_EQ(stat((dir / "quorvex/secret.key").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 32);
}

TEST_F(SecretTest, ClearValuesOfOlderFormsAndDamagedOnes) {
  std::string clear;
  EXPECT_TRUE(qx::comm::RevealSecret("old-clear", clear));
  EXPECT_EQ(clear, "old-clear");
  std::string p = qx::comm::ProtectSecret("x");
  EXPECT_NE(p, qx::comm::ProtectSecret("x")); // a fresh nonce each time
  EXPECT_TRUE(qx::comm::RevealSecret(p, clear));
  EXPECT_EQ(clear, "x");
  p[p.size() - 3] = p[p.size() - 3] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(qx::comm::RevealSecret(p, clear));
  // A form written before: the clear text is read.
  TMemoryStream text, image;
  std::string form = "object Mail1: TQXMail\n  Password = 'from-an-old-form'\nend\n";
  text.Write(form.data(), int64_t(form.size()));
  text.SetPosition(0);
  ObjectTextToBinary(&text, &image);
  image.SetPosition(0);
  auto* mail = new TQXMail(nullptr);
  ReadComponentFromStream(&image, mail);
  EXPECT_EQ(mail->PasswordValue(), "from-an-old-form");
  mail->Free();
}

} // namespace
