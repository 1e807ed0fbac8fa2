/*
 * Tests the about form. After showing, its version label carries the number, the build platform
 * and a date-time stamp, and its change list runs newest first. A second show keeps the list at
 * sixteen entries. A click on the title panel reports through the injectable Meldung hook, and
 * writes a language file only when ExePath lies inside an application bundle.
 */
#include "app/aboutu.h"

#include "appcore/versionu.h"
#include "common/testfiles.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using dztest::TTempOrdner;

TEST(About, VersionAndChangesNewestFirst)
{
    TAboutForm f;
    f.show();
    const QString v = f.L_Version->text();
    const QString kopf = QString::fromStdString("Version: 178 - " + BuildPlattform() + "\nDevelopment build: ");
    EXPECT_TRUE(v.startsWith(kopf)) << v.toStdString();
    // the stamp: yyyy/mm/dd hh:nn:ss
    const QString stamp = v.section(QLatin1Char('\n'), 1).mid(19);
    // mid(19) skipped "Development build: " (19 characters) on the second line, so the anchored
    // pattern must match the whole rest of it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(stamp).hasMatch())
        << stamp.toStdString();
    // Versions 178 down to 163 make sixteen entries.
    ASSERT_EQ(f.ListBox1->count(), 16);
    EXPECT_TRUE(f.ListBox1->item(0)->text().startsWith(QStringLiteral("178 ")));
    EXPECT_TRUE(f.ListBox1->item(15)->text().startsWith(QStringLiteral("163 ")));
    // showing again does not add the list twice
    f.hide();
    f.show();
    EXPECT_EQ(f.ListBox1->count(), 16);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("VOK Soft"));
    EXPECT_EQ(f.width(), 680);
}

TEST(About, TitleClickOutsideABundleWritesNothing)
{
    dztest::TTempOrdner tmp;
    const auto alt = std::filesystem::current_path();
    // The working directory moves into the empty temporary folder so that a file written relative
    // to it would fail the is_empty check; it is put back before the assertions, since a failing
    // ASSERT returns early.
    std::filesystem::current_path(tmp.Path());
    TAboutForm f;
    std::vector<std::string> meldungen;
    f.Meldung = [&](const std::string &t) { meldungen.push_back(t); };
    f.ExePath = [] { return std::string("/work/main/build/DOZevuz"); };
    f.Panel3Click();
    std::filesystem::current_path(alt);
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], "No application bundle found: /work/main/build/DOZevuz");
    EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));
}

TEST(About, TitleClickInsideABundleWritesItsLanguageFile)
{
    dztest::TTempOrdner tmp;
    // contents ends with a slash and is the exact text the click must report.
    const std::string contents = tmp / "DOZevuz.app/Contents/";
    std::filesystem::create_directories(contents + "Resources");
    std::filesystem::create_directories(contents + "MacOS");
    TAboutForm f;
    std::vector<std::string> meldungen;
    f.Meldung = [&](const std::string &t) { meldungen.push_back(t); };
    f.ExePath = [&] { return contents + "MacOS/DOZevuz"; };
    f.Panel3Click();
    ASSERT_EQ(meldungen.size(), 1u);
    EXPECT_EQ(meldungen[0], contents);
    EXPECT_EQ(dztest::ReadFile(contents + "Resources/sprache.txt"), "de\n");
}

} // namespace
