/*
 * Checks that a group list's text is parsed into names, tags and line numbers, and that a
 * selection from it keeps the list's order. Both tests feed literal text to ParseGroupList. The
 * second passes the result on to SelectGroups, which also hands back the wanted names it did not
 * find.
 */
#include "runner/group_list.h"

#include <gtest/gtest.h>

namespace runner {
namespace {

TEST(KitGroupList, ReadsNamesTagsAndLinesPastCommentsBlankLinesAndWindowsLineEnds) {
  const std::string text =
      "\xEF\xBB\xBF# the groups\r\n"
      "Environment wine-setup\r\n"
      "\r\n"
      "   \t\r\n"
      "PickerForm  cp932 # Japanese names\r\n"
      "ErrorCodes*\r\n"
      "Rules\trules";  // no line break at the end
  const std::vector<GroupEntry> groups = ParseGroupList(text);
  ASSERT_EQ(groups.size(), 4u);
  EXPECT_EQ(groups[0].name, "Environment");
  EXPECT_EQ(groups[0].tags, std::vector<std::string>{"wine-setup"});
  EXPECT_EQ(groups[0].line, 2);
  EXPECT_EQ(groups[1].name, "PickerForm");
  EXPECT_EQ(groups[1].tags, std::vector<std::string>{"cp932"});
  EXPECT_EQ(groups[1].line, 5);
  EXPECT_EQ(groups[2].name, "ErrorCodes*");
  EXPECT_TRUE(groups[2].tags.empty());
  EXPECT_EQ(groups[3].name, "Rules");
  EXPECT_EQ(groups[3].tags, std::vector<std::string>{"rules"});
}

TEST(KitGroupList, OnlyKeepsListOrderAndNamesWhatIsNotListed) {
  const std::vector<GroupEntry> groups = ParseGroupList("A\nB x\nC\n");
  std::vector<std::string> unknown;
  // Asked for C before A, yet A comes first: the list decides the order, not the request.
  const std::vector<GroupEntry> selected = SelectGroups(groups, {"C", "Typo", "A"}, unknown);
  ASSERT_EQ(selected.size(), 2u);
  EXPECT_EQ(selected[0].name, "A");
  EXPECT_EQ(selected[1].name, "C");
  EXPECT_EQ(unknown, std::vector<std::string>{"Typo"});

  // An empty request selects all three groups, and the "Typo" left in unknown by the call before
  // is cleared.
  EXPECT_EQ(SelectGroups(groups, {}, unknown).size(), 3u);
  EXPECT_TRUE(unknown.empty());
}

}  // namespace
}  // namespace runner
