#include "platform/open_url.h"

#include <gtest/gtest.h>

#include "platform/headless_backend.h"

TEST(OpenUrl, OnlyPlainHttpAddressesPass) {
  for (const char* good : {"http://example.com", "https://example.com/a/b?x=1&y=2#top",
                           "HTTPS://Example.com/%E3%81%82", "http://host:8080/path_(1)~"})
    EXPECT_TRUE(IsOpenableAddress(good)) << good;
  for (const char* bad :
       {"", "http://", "https:///etc/passwd", "file:///etc/passwd", "javascript:alert(1)",
        "ftp://example.com", "example.com", "-http://example.com", "http://a.com/;rm -rf ~",
        "http://a.com/`id`", "http://a.com/$(id)", "http://a.com/a|b", "http://a.com/'x'",
        "http://a.com/\"x\"", "http://a.com/<x>", "http://a.com/a\\b", "http://a.com/a b",
        "http://a.com/\n", "http://a.com/\x83\x5C"})
    EXPECT_FALSE(IsOpenableAddress(bad)) << bad;
}

TEST(OpenUrl, HeadlessRecordsInsteadOfOpening) {
  SetBackend(std::make_unique<HeadlessBackend>(HeadlessOptions{}));
  EXPECT_TRUE(OpenUrl("https://example.com/"));
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_EQ(CurrentHeadlessBackend()->OpenedAddresses(),
            std::vector<std::string>{"https://example.com/"});
}
