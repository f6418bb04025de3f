// The settings profile page's folder path, which never outgrows its buffer,
// and the board's profile format with its verdicts on what it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/profile/settings_profile.h"
#include "frontend/profile_page.h"

namespace {

std::u16string Entered(std::u16string start, const std::u16string& name, bool* changed) {
  std::vector<CHAR16> buffer(kProfilePathChars, 0);
  std::copy(start.begin(), start.end(), buffer.begin());
  *changed = EnterProfileDirectory(buffer, name.c_str());
  return std::u16string(buffer.data());
}

TEST(ProfileFolders, TheFolderGoesDownAndUpAndNeverPastItsBuffer) {
  struct Case {
    std::u16string start, name, expected;
    bool changed;
  };
  // 347 characters: one more character, its separator and the end mark fill the buffer.
  const std::u16string deep = u"fs0:\\" + std::u16string(kProfilePathChars - 9, u'a') + u"\\";
  const Case cases[] = {
      {u"fs0:\\", u"PROFILES", u"fs0:\\PROFILES\\", true},
      {u"fs0:\\PROFILES\\OLD\\", u"..", u"fs0:\\PROFILES\\", true},
      {u"fs0:\\PROFILES\\", u"..", u"fs0:\\", true},
      {u"fs0:\\", u"..", u"fs0:\\", false},  // the volume's root stays
      // A name that would not fit with its '\' and end mark is refused.
      {deep, u"bb", deep, false},
      {deep, u"b", deep + u"b\\", true},
  };
  for (const Case& c : cases) {
    bool changed = false;
    EXPECT_EQ(Entered(c.start, c.name, &changed), c.expected) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(changed, c.changed);
  }
}

using settings_profile::Verdict;

TEST(SettingsProfile, AProfileLoadsOnlyOnTheMachineThatMadeItAndOnlyWhole) {
  const settings_profile::Machine machine{0x0410, 0x000806F0};
  const std::vector<UINT8> setup = {1, 2, 3, 4, 5, 6, 7};
  const std::vector<UINT8> file = settings_profile::Build(machine, setup);
  const settings_profile::Parsed good = settings_profile::Parse(file, machine, setup.size());
  ASSERT_EQ(good.verdict, Verdict::kLoaded);
  EXPECT_EQ(std::vector<UINT8>(good.setup.begin(), good.setup.end()), setup);

  std::vector<UINT8> flipped = file;
  flipped.back() ^= 0x01;
  std::vector<UINT8> longer = file;
  longer.push_back(0);
  const std::vector<UINT8> cut(file.begin(), file.end() - 1);
  const std::vector<UINT8> header_only(file.begin(), file.begin() + sizeof(settings_profile::Header));
  for (const std::vector<UINT8>& damaged : {flipped, longer, cut, header_only, std::vector<UINT8>{}}) {
    EXPECT_EQ(settings_profile::Parse(damaged, machine, setup.size()).verdict, Verdict::kDamaged);
  }
  EXPECT_EQ(settings_profile::Parse(file, {0x0411, machine.cpu_family}, setup.size()).verdict, Verdict::kOtherPlatform);
  EXPECT_EQ(settings_profile::Parse(file, machine, setup.size() + 1).verdict, Verdict::kOtherPlatform);
  EXPECT_EQ(settings_profile::Parse(file, {machine.board, 0x000A0650}, setup.size()).verdict, Verdict::kOtherCpu);
}

}  // namespace
