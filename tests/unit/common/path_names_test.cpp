/*
 * UsableInPath refuses any name that could leave its folder: a ".." component with either
 * separator, a leading slash or backslash, or a drive prefix such as "c:"; dots inside a
 * component, as in "a..b", are fine.
 */
#include "common/path_names.h"

#include <gtest/gtest.h>

#include "common/sjis.h"

namespace {

TEST(PathNames, NamesThatWouldLeaveTheirFolderAreRefused) {
  struct Case {
    std::string name;
    bool usable;
  };
  for (const Case& c : {Case{"A001", true}, Case{"sub\\A001", true}, Case{"a..b", true},
                        Case{"..", false}, Case{"..\\up", false}, Case{"a/../b", false},
                        Case{"/abs", false}, Case{"\\abs", false}, Case{"c:x", false},
                        // "ソ" ends in 0x5C: no separator, so "ソ.." is one component.
                        Case{Sjis("ソ.."), true}, Case{Sjis("ソ\\.."), false}}) {
    EXPECT_EQ(UsableInPath(c.name), c.usable) << c.name;
  }
}

}  // namespace
