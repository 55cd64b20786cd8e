/*
 * Checks opening web addresses: IsOpenableAddress admits only http and https addresses with a host
 * and none of the refused characters, the headless backend records what it would open, and
 * LaunchViewer runs an xdg-open found on PATH.
 */
#include "platform/open_url.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/headless_backend.h"
#include "temp_dir.h"

TEST(OpenUrl, OnlyPlainHttpAddressesPass) {
  // Scheme case is ignored, and percent escapes, ports, parentheses and tildes pass.
  for (const char* good : {"http://example.com", "https://example.com/a/b?x=1&y=2#top",
                           "HTTPS://Example.com/%E3%81%82", "http://host:8080/path_(1)~"})
    EXPECT_TRUE(IsOpenableAddress(good)) << good;
  // Refused: no host, other or missing schemes, a leading dash, shell and quote characters, angle
  // brackets, backslash, whitespace and non-ASCII bytes.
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
  // The refused address is not recorded, so only the first appears.
  EXPECT_FALSE(OpenUrl("file:///etc/passwd"));
  EXPECT_EQ(CurrentHeadlessBackend()->OpenedAddresses(),
            std::vector<std::string>{"https://example.com/"});
}

// The viewer is looked up on PATH; a folder holding a stand-in shows what it was given.
TEST(OpenUrl, TheViewerStartsOnlyWhenItExists) {
  TempDir dir;
  std::filesystem::path opened = dir.Path() / "opened.txt";
  // PATH holds only the temporary folder, so the viewer can be found only after it is written
  // there.
  setenv("PATH", dir.Path().c_str(), 1);
  EXPECT_FALSE(LaunchViewer("https://example.com/"));

  // The script writes a .part file and renames it, so opened.txt appears only with its whole line;
  // /bin/mv is named in full because PATH holds nothing else.
  dir.Write("xdg-open", "#!/bin/sh\necho \"$1\" > \"" + opened.string() + ".part\"\n/bin/mv \"" +
                            opened.string() + ".part\" \"" + opened.string() + "\"\n");
  std::filesystem::permissions(dir.Path() / "xdg-open", std::filesystem::perms::owner_all);
  EXPECT_TRUE(LaunchViewer("https://example.com/"));
  // LaunchViewer may return before the viewer has run, so the test polls for up to 500 * 10 ms = 5
  // s.
  for (int wait = 0; wait < 500 && !std::filesystem::exists(opened); ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(opened);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "https://example.com/");
}
