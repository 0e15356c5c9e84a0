// The manual's SETTINGS section: a row for every setting of korvane.cfg's table, with what it
// takes, its default and what it does, and the page in the sources holding exactly that.
#include "tools/docgen/man_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/ext_settings.h"

namespace korvane::docgen {
namespace {

// Keeps the manual page's settings text and the settings table in step. Expected entries are
// rebuilt here from the table and looked for in the generated section, and that section is then
// looked for in the page, which read_page loads in binary so that the comparison is byte for byte.
// A page that cannot be opened reads as empty text. The replacing and escaping helpers are also
// run on small made-up input, apart from the real table.
std::string read_page() {
    std::ifstream in(KORVANE_MAN_PAGE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ManSettings, EveryRowOfTheTableHasItsEntry) {
    const std::string section = man_settings_section();
    std::set<std::string> groups;
    for (int i = 0; i < EXT_SETTING_COUNT; ++i) {
        const auto id = static_cast<ExtSettingId>(i);
        const ExtSettingDef& def = ext_setting_defs[static_cast<size_t>(i)];
        // The entry is sought as one string, so the order of its parts, the line breaks and the
        // closing period all count.
        const std::string entry = ".TP\n.B " + roff_escape(def.name) + "\n" +
                                  roff_escape(ext_setting_values_text(id)) + "; default\n.BR \"" +
                                  roff_escape(ext_setting_value_text(id, def.default_value)) + "\" .\n" +
                                  roff_escape(def.help) + ".\n";
        EXPECT_NE(section.find(entry), std::string::npos) << def.name << ":\n" << entry;
        groups.insert(def.group);
    }
    for (const std::string& group : groups)
        EXPECT_NE(section.find(".SS \"" + roff_escape(group) + "\"\n"), std::string::npos) << group;
    // A name once only: one entry a setting.
    for (const ExtSettingDef& def : ext_setting_defs) {
        // The line ends on both sides keep a name from matching inside a longer one.
        const std::string name = "\n.B " + roff_escape(def.name) + "\n";
        EXPECT_EQ(section.find(name), section.rfind(name)) << def.name;
    }
}

TEST(ManSettings, ThePageInTheSourcesHoldsTheSection) {
    const std::string page = read_page();
    ASSERT_FALSE(page.empty()) << KORVANE_MAN_PAGE;
    EXPECT_NE(page.find(man_settings_section()), std::string::npos)
        << "the SETTINGS section of korvane.6 is not what the table gives: run scripts/update-man";
    std::string made;
    ASSERT_TRUE(replace_man_settings(page, made));
    // Replacing the section of an up-to-date page must change nothing.
    EXPECT_EQ(made, page);
}

TEST(ManSettings, ReplacingKeepsTheRestOfThePage) {
    // The line end after the end mark goes with the old text, so the next heading follows the new
    // section directly.
    const std::string page = ".TH X 6\n.SH FILES\nfiles\n" + std::string(MAN_SETTINGS_BEGIN) +
                             "\nold text\n" + MAN_SETTINGS_END + "\n.SH SEE ALSO\nmore\n";
    std::string made;
    ASSERT_TRUE(replace_man_settings(page, made));
    EXPECT_EQ(made, ".TH X 6\n.SH FILES\nfiles\n" + man_settings_section() + ".SH SEE ALSO\nmore\n");
    EXPECT_FALSE(replace_man_settings(".TH X 6\n.SH FILES\n", made)) << "no section lines";
    EXPECT_FALSE(replace_man_settings(std::string(MAN_SETTINGS_BEGIN) + "\nno end\n", made));
}

TEST(ManSettings, RoffEscapesWhatItWouldReadAsItsOwn) {
    // In plain characters, a-b\c becomes a\-b\ec.
    EXPECT_EQ(roff_escape("a-b\\c"), "a\\-b\\ec");
    // A dot or quote that opens a line would make it a roff request; the zero-width \& in front
    // prevents that.
    EXPECT_EQ(roff_escape(".dot"), "\\&.dot");
    EXPECT_EQ(roff_escape("'quote"), "\\&'quote");
    EXPECT_EQ(roff_escape("plain words"), "plain words");
}

}  // namespace
}  // namespace korvane::docgen
