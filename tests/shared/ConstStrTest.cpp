/*
 * Tests the language texts: the table of built-in global strings, loading a code page 1251
 * language file over them, and the small string helpers that use them. Each loaded text is matched
 * by key within its section and is cut to its entry's capacity. A key missing from the file keeps
 * its built-in text. The fixture restores the built-ins around each test, because loading changes
 * globals that every test reads.
 */
#include "shared/ConstStr.h"

#include "TestFiles.h"
#include "shared/LanguageFile.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zentavo;

namespace {

class LanguageTexts : public ::testing::Test {
protected:
    // Without this, texts loaded by an earlier test would leak into the expectations of this one.
    void SetUp() override { RestoreBuiltInTexts(); }
    void TearDown() override { RestoreBuiltInTexts(); }
};

} // namespace

TEST_F(LanguageTexts, BuiltInTextsWithoutLanguageFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is never created, so loading a missing path must leave every built-in text as it
    // was.
    LoadLanguageTexts(dir.filePath(QStringLiteral("Russian.lng")));

    EXPECT_EQ(sCopyError, QStringLiteral("Error of copying!"));
    EXPECT_EQ(sJob, QStringLiteral("Задание"));
    EXPECT_EQ(sSaveInUneven, QStringLiteral("Предыдущий архив сохраняем в файле для нечетных дней!"));
    EXPECT_EQ(sReg2Week, QStringLiteral("По неделям"));
    EXPECT_EQ(sField1, QStringLiteral("Field  <"));
    EXPECT_EQ(sRes[0], QStringLiteral("Ok!"));
    EXPECT_EQ(sRes[2], QStringLiteral("Fatal error!!!"));
    EXPECT_EQ(DOFW[0], QStringLiteral("Su"));
    EXPECT_EQ(DOFW[6], QStringLiteral("Sa"));
}

TEST_F(LanguageTexts, TableIsConsistent)
{
    QSet<QString> keys;
    QSet<const QString *> globals;
    for (const LanguageText &entry : zentavo::LanguageTexts()) {
        EXPECT_LE(entry.builtIn.size(), entry.capacity) << entry.key.toString().toStdString();
        EXPECT_EQ(*entry.text, entry.builtIn);
        keys.insert(entry.key.toString());
        globals.insert(entry.text);
    }
    // Each of the 132 entries has its own key and its own global string; a duplicate in either
    // would shrink its set.
    EXPECT_EQ(keys.size(), 132);
    EXPECT_EQ(globals.size(), 132);
}

TEST_F(LanguageTexts, EveryKeyIsReadAndCutToItsCapacity)
{
    QStringList strings{QStringLiteral("[sStrings]")};
    QStringList days{QStringLiteral("[DaysOfWeek]")};
    const QString tail(100, u'ж');
    // Each line reads "key=key" followed by 100 copies of "ж", so every value is longer than any
    // capacity. The entry's section picks the list it goes into.
    for (const LanguageText &entry : zentavo::LanguageTexts())
        (entry.section == u"sStrings" ? strings : days) << entry.key.toString() + u'=' + entry.key.toString() + tail;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Russian.lng"));
    testfiles::writeBytes(path, testfiles::cp1251Lines(days + strings));
    LoadLanguageTexts(path);

    for (const LanguageText &entry : zentavo::LanguageTexts())
        EXPECT_EQ(*entry.text, (entry.key.toString() + tail).left(entry.capacity));
    EXPECT_EQ(sIn.size(), 10);
    EXPECT_EQ(sCopyError.size(), 30);
    EXPECT_EQ(DOFW[1], QStringLiteral("DO"));
}

TEST_F(LanguageTexts, LoadKeepsMissingAndEmptiesPresentEmptyKeys)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Russian.lng"));
    // The section names differ in case from the table's, so section lookup must ignore case.
    testfiles::writeBytes(path,
                          testfiles::cp1251Lines({
                              QStringLiteral("[SSTRINGS]"),
                              QStringLiteral("sCopyError=Ошибка копирования файла на сетевой диск!!"),
                              QStringLiteral("sRes1="),
                              QStringLiteral("sDelete=100%, \\\\srv; ok"),
                              QStringLiteral("[daysofweek]"),
                              QStringLiteral("DOFW1=Пнд"),
                          }));
    LoadLanguageTexts(path);

    // The value is cut to its 30-character capacity, ending at "на се".
    EXPECT_EQ(sCopyError, QStringLiteral("Ошибка копирования файла на се"));
    // A key that is present with nothing after "=" empties its text instead of keeping the
    // built-in.
    EXPECT_EQ(sRes[1], QString());
    // Percent signs, backslashes and semicolons pass through literally.
    EXPECT_EQ(sDelete, QStringLiteral("100%, \\\\srv; ok"));
    EXPECT_EQ(DOFW[1], QStringLiteral("Пн"));
    EXPECT_EQ(sDeleteError, QStringLiteral("Error of deleting!"));
    EXPECT_EQ(DOFW[2], QStringLiteral("Tu"));
}

TEST(DeleteAmpersand, RemovesTheFirstAmpersandOnly)
{
    EXPECT_EQ(DeleteAmpersand(QStringLiteral("&Run")), QStringLiteral("Run"));
    EXPECT_EQ(DeleteAmpersand(QStringLiteral("Sa&ve")), QStringLiteral("Save"));
    // Only the first ampersand goes, so "&&" leaves a single "&".
    EXPECT_EQ(DeleteAmpersand(QStringLiteral("Copy && paste")), QStringLiteral("Copy & paste"));
    EXPECT_EQ(DeleteAmpersand(QStringLiteral("Exit")), QStringLiteral("Exit"));
}

TEST(LineTexts, EmptyTextMatchesNoLine)
{
    const QString line = QStringLiteral("Error of copying! /data/a.zip");
    EXPECT_TRUE(LineHasText(line, u"copying!"));
    EXPECT_FALSE(LineHasText(line, u"Copying!"));
    EXPECT_TRUE(LineStartsWithText(line, u"Error"));
    EXPECT_FALSE(LineStartsWithText(line, u"copying"));
    EXPECT_FALSE(LineHasText(line, QString()));
    EXPECT_FALSE(LineStartsWithText(line, QString()));
}

TEST(DayName, StaysWithinTheDayNames)
{
    // This test uses no fixture, so it restores the built-in texts itself.
    RestoreBuiltInTexts();
    EXPECT_EQ(DayName(u'0'), QStringLiteral("Su"));
    EXPECT_EQ(DayName(u'6'), QStringLiteral("Sa"));
    // A character outside '0' to '6' comes back as itself; '/' sits just below '0'.
    EXPECT_EQ(DayName(u'7'), QStringLiteral("7"));
    EXPECT_EQ(DayName(u'/'), QStringLiteral("/"));
    // A non-ASCII digit zero is not taken as day 0.
    EXPECT_EQ(DayName(QChar(0x0660)), QString(QChar(0x0660)));
}
