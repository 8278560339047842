#include <gtest/gtest.h>

#include "app/cli/FtpUrl.h"

TEST(FtpUrl, SchemesChooseTheSecurityMode)
{
    std::wstring error;
    auto plain = ParseFtpUrl(L"ftp://bob:pw@example.com:2121/pub/x", error);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->hostText, L"example.com:2121");
    EXPECT_EQ(plain->user, L"bob");
    EXPECT_EQ(plain->password, L"pw");
    EXPECT_EQ(plain->path, L"/pub/x");
    EXPECT_FALSE(plain->secure);

    auto explicitTls = ParseFtpUrl(L"FTPES://host", error);
    ASSERT_TRUE(explicitTls);
    EXPECT_TRUE(explicitTls->secure);
    EXPECT_FALSE(explicitTls->implicit);

    auto implicitTls = ParseFtpUrl(L"ftps://host/", error);
    ASSERT_TRUE(implicitTls);
    EXPECT_TRUE(implicitTls->secure && implicitTls->implicit);
    EXPECT_EQ(implicitTls->user, L"anonymous");
}

TEST(FtpUrl, PercentEncodingAndAtSignsInPasswords)
{
    std::wstring error;
    auto url = ParseFtpUrl(L"ftp://us%65r:p@ss%3Aw%C3%B6rd@host/a%20b", error);
    ASSERT_TRUE(url);
    EXPECT_EQ(url->user, L"user");
    EXPECT_EQ(url->password, L"p@ss:w\u00F6rd");
    EXPECT_EQ(url->hostText, L"host");
    EXPECT_EQ(url->path, L"/a b");
}

TEST(FtpUrl, BadUrlsSayWhy)
{
    std::wstring error;
    EXPECT_FALSE(ParseFtpUrl(L"http://host/", error));
    EXPECT_NE(error.find(L"http"), std::wstring::npos);
    EXPECT_FALSE(ParseFtpUrl(L"ftp://user@/", error));
    EXPECT_FALSE(ParseFtpUrl(L"ftp://host:port/", error));
    EXPECT_FALSE(ParseFtpUrl(L"ftp://host:70000/", error));
    EXPECT_FALSE(ParseFtpUrl(L"just-a-label", error));
    EXPECT_FALSE(ParseFtpUrl(L"ftp://host:%/", error));
}

TEST(FtpUrl, LineBreaksAndNulsAreRefusedWhereverTheyAreEncoded)
{
    std::wstring error;
    EXPECT_FALSE(ParseFtpUrl(L"ftp://u:p@127.0.0.1:2121/a%0D%0ADELE%20x", error));
    EXPECT_EQ(error, L"the path holds a line break or NUL character (%0D, %0A or %00)");
    EXPECT_FALSE(ParseFtpUrl(L"ftp://u%0Ax:p@host/", error));
    EXPECT_EQ(error, L"the user name holds a line break or NUL character (%0D, %0A or %00)");
    EXPECT_FALSE(ParseFtpUrl(L"ftp://u:p%00w@host/", error));
    EXPECT_EQ(error, L"the password holds a line break or NUL character (%0D, %0A or %00)");
    EXPECT_FALSE(ParseFtpUrl(L"ftp://u:p@host/a%0db", error));
    EXPECT_FALSE(ParseFtpUrl(L"ftp://u:p@host/a\nb", error));  // not encoded at all

    // Other control-free encodings still pass.
    auto fine = ParseFtpUrl(L"ftp://u:p@host/a%09b%25", error);
    ASSERT_TRUE(fine);
    EXPECT_EQ(fine->path, L"/a\tb%");
}
