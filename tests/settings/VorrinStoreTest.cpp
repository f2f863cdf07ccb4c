/*
 * Tests the loading, validating and saving of the schedule and mail settings against a file-backed
 * registry store, which each test points at a fresh temporary folder. The fixture sets the store
 * folder and a load context, reads the whole store back as typed "key/name" entries, and writes
 * raw store text to plant old, damaged or mistyped values. Controls hold what the form shows,
 * while copies hold what the scheduler acts on. The tests check that unsaved edits and failed
 * saves leave the copies alone, and that a load falls back to defaults value by value. Further
 * tests cover the version text, the enable rules of the controls, the update messages posted after
 * a save, and saves that fail on a full disk or a read-only mount.
 */
#include "settings/VorrinStore.h"

#include "ScarceSpace.h"
#include "TestApplication.h"
#include "TestFiles.h"
#include "platform/FileNames.h"
#include "platform/RegistryFormat.h"
#include "platform/RegistryKey.h"
#include "platform/WindowMessages.h"
#include "shared/SuiteMessages.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zentavo;

namespace {

// Keys use slashes here; the raw store text written below names the same keys with backslashes.
const QString Main = QStringLiteral("Software/Omberly Soft/The Zentavo");
const QString Schedule = Main + QStringLiteral("/Vorrin");
const QString Mail = Main + QStringLiteral("/EMail");

class VorrinStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        platform::setRegistryFolder(m_dir.filePath(QStringLiteral("config")));
        m_context.productTitle = QStringLiteral("The Zentavo");
        // The trailing slash matters: a report folder that does not exist falls back to exactly
        // this text, as WrongTypesAndMissingFolders checks.
        m_context.defaultFolder = m_dir.path() + QStringLiteral("/program/");
        // Given without a slash; the EditTemp default that a load produces adds one, giving
        // /var/tmp/.
        m_context.temporaryFolder = QStringLiteral("/var/tmp");
        m_context.mainProgram.found = true;
        m_context.mainProgram.ProductVersion = QStringLiteral("7.1 for Win32");
        m_context.mainProgram.FileVersion = QStringLiteral("7.1.13.1");
    }
    // Clears the folder so the store path does not outlive this test's temporary folder.
    void TearDown() override { platform::setRegistryFolder(QString()); }

    // The whole store as entries "key/name" with typed values.
    QSettings::SettingsMap store() const
    {
        // A file that is missing or fails to parse reads as an empty map, so here a damaged store
        // and no store look alike; tests that need the damage read the raw bytes instead.
        return platform::registryformat::parse(testfiles::readBytes(platform::registryFileName()))
            .value_or(QSettings::SettingsMap());
    }

    void writeStore(const QByteArray &text) const
    {
        // The config folder does not exist until the first write, so it is created before the raw
        // text goes in.
        QDir().mkpath(QFileInfo(platform::registryFileName()).path());
        testfiles::writeBytes(platform::registryFileName(), text);
    }

    // Loads into the fixture's own controls and copies, so a second call starts from what the
    // first left; the migration and unsaved-edit tests rely on that.
    void load() { LoadVorrinSettings(m_controls, m_copies, m_context); }

    // QTemporaryDir removes the folder, store file included, when the fixture is destroyed.
    QTemporaryDir m_dir;
    VorrinLoadContext m_context;
    TVorrinControls m_controls;
    TVorrinCopies m_copies;
};

// Every control changed from what an empty store loads.
TVorrinControls everythingChanged(const QString &folder)
{
    // Each field differs from what an empty store loads, so a round trip that dropped any one of
    // them would fail the comparison.
    TVorrinControls c;
    // The comma and space in the file name, and the backslash and trailing slash in EditTemp,
    // check that paths are stored as they are.
    c.EditFJob = folder + QStringLiteral("/jobs, daily.dat");
    c.ComboBoxPrior = 2;
    // Days off at indexes 1 and 6, bits 2 and 64, which the save turns into the Holidays value
    // 0x42.
    c.CheckBoxDay = {false, true, false, false, false, false, true};
    c.CheckBoxPause = c.CheckBoxMenu = c.CheckBoxTime = true;
    c.EditTime = QStringLiteral("15");
    c.CheckBoxAClose = c.CheckBoxAPrint = c.CheckBoxASend = c.CheckBoxAOnlyErrors = c.CheckBoxASumRep = true;
    c.CheckBoxAPower = true;
    c.RadioButtonArcAdd = false;
    c.ComboBoxComp = 3;
    c.CheckBoxRecurse = false;
    c.CheckBoxSFX = c.CheckBoxDelBad = c.CheckBoxEmptyFolders = true;
    c.CheckBoxInfoPath = false;
    c.RadioButtonFPath = c.CheckBoxWithDrive = true;
    c.RadioButtonOEM = false;
    // Index -1 means the volume size is the typed text 123456 rather than a list item; it is saved
    // as Volume -1 plus VolumeS.
    c.ComboBoxVolIndex = -1;
    c.ComboBoxVolText = QStringLiteral("123456");
    c.EditTemp = folder + QStringLiteral("/temp\\dir/");
    c.EditEMail = QStringLiteral("admin@example.org");
    c.EditHost = QStringLiteral("127.0.0.1");
    c.EditPort = QStringLiteral("2525");
    c.CheckBoxHelo = false;
    // The semicolon, equals sign and non-ASCII letters must survive the store's text format
    // unchanged.
    c.EditSubject = QStringLiteral("Backup; report = \u041e\u0442\u0447\u0435\u0442");
    c.EditFrom = QStringLiteral("backup@example.org");
    c.EditUserName = QStringLiteral("user");
    // The equals sign, backslash and newline must come back unchanged after a save and a fresh
    // load.
    c.EditPassword = QStringLiteral("p=a\\ss\nword");
    c.CheckBoxAuth = true;
    c.CheckBoxRep = false;
    c.CheckBoxRepAdd = false;
    c.CheckBoxRepSize = true;
    c.EditRepSize = QStringLiteral("5");
    c.CheckBoxRun = c.CheckBoxRunAdd = false;
    c.CheckBoxRunSize = true;
    c.EditRunSize = QStringLiteral("64");
    c.Mode = ScheduleMode::Monthly;
    c.CheckBoxOnce = c.CheckBoxNotWeek = c.CheckBoxMin = true;
    // Month days 1, 15 and 31, stored as the two-digit pairs 011531.
    c.BitBtnDay[0] = c.BitBtnDay[14] = c.BitBtnDay[30] = true;
    // Already in ascending order; a load sorts stored times, so an unsorted list here would not
    // come back equal.
    c.ListBoxTimes = {QStringLiteral("07:05"), QStringLiteral("12:30"), QStringLiteral("22:00")};
    return c;
}

} // namespace

TEST_F(VorrinStoreTest, EmptyStoreLoadsEveryDefault)
{
    // Nothing was written to the store before this load, so every value comes from the built-in
    // defaults and the load context.
    load();
    const TVorrinControls &c = m_controls;
    EXPECT_TRUE(c.CheckBoxRep && c.CheckBoxRepAdd && c.CheckBoxRun && c.CheckBoxRunAdd && c.CheckBoxInfoPath
                && c.RadioButtonOEM && c.CheckBoxRecurse && c.CheckBoxHelo);
    EXPECT_FALSE(c.CheckBoxMenu || c.CheckBoxPause || c.CheckBoxTime || c.CheckBoxAClose || c.CheckBoxAPrint
                 || c.CheckBoxAOnlyErrors || c.CheckBoxASumRep || c.CheckBoxASend || c.CheckBoxAPower
                 || c.CheckBoxRepSize || c.CheckBoxRunSize || c.RadioButtonArcAdd || c.RadioButtonFPath
                 || c.CheckBoxWithDrive || c.CheckBoxDelBad || c.CheckBoxSFX || c.CheckBoxEmptyFolders || c.CheckBoxAuth
                 || c.CheckBoxNotWeek || c.CheckBoxOnce || c.CheckBoxMin);
    // Only the first day of the week is a day off by default, which gives the day tags of 1 below.
    EXPECT_EQ(c.CheckBoxDay, (std::array<bool, 7>{true, false, false, false, false, false, false}));
    EXPECT_EQ(c.ComboBoxComp, 2);
    EXPECT_EQ(c.ComboBoxPrior, 1);
    EXPECT_EQ(c.ComboBoxVolIndex, 0);
    // The context's temporary folder plus a slash.
    EXPECT_EQ(c.EditTemp, QStringLiteral("/var/tmp/"));
    EXPECT_EQ(c.EditFJob, QString());
    // The fallback sender stands only for a "From" of another type.
    EXPECT_EQ(c.EditFrom, QString());
    EXPECT_TRUE(c.ListBoxTimes.isEmpty());
    EXPECT_EQ(c.Mode, ScheduleMode::Daily);

    // Day tags of 1 come from the default day off, the journal tags from the journal switch being
    // on, and both folder hints stay at the default folder because no report folder is stored.
    TVorrinCopies copies;
    copies.CheckBoxDay1Tag = copies.GroupBoxDaysTag = 1;
    copies.CheckBoxRunTag = copies.CheckBoxRunAddTag = 1;
    copies.ButtonRepDirHint = copies.ButtonRunDirHint = m_context.defaultFolder;
    EXPECT_EQ(m_copies, copies);

    // The load writes nothing but the release of the main program; the three
    // keys exist from now on.
    QSettings::SettingsMap expected;
    expected.insert(Main, QVariant());
    // 13 is the third field of file version 7.1.13.1.
    expected.insert(Main + QStringLiteral("/Release"), 13);
    expected.insert(Schedule, QVariant());
    expected.insert(Mail, QVariant());
    EXPECT_EQ(store(), expected);
}

TEST_F(VorrinStoreTest, AStoreThatCannotBeCreatedStillLoadsEveryDefault)
{
    // Loaded while the store can still be created, to serve as the baseline.
    const VorrinSettings fromEmpty = LoadVorrinSettings(m_context);
    // A regular file in the way means the store folder below it can never be made, so every open
    // of the store fails.
    testfiles::writeBytes(m_dir.filePath(QStringLiteral("file")), "not a folder");
    platform::setRegistryFolder(m_dir.filePath(QStringLiteral("file/config")));
    const VorrinSettings fromNone = LoadVorrinSettings(m_context);
    // A store that cannot exist gives the same value as an empty one, copies included.
    EXPECT_EQ(fromNone, fromEmpty);
    EXPECT_TRUE(fromNone.Controls.CheckBoxRep && fromNone.Controls.CheckBoxRun);
    EXPECT_EQ(fromNone.Copies.CheckBoxRunTag, 1);
}

TEST_F(VorrinStoreTest, SaveAndFreshLoadReproduceEveryValue)
{
    // Loads first so the copies start from the defaults; the hints then point at a folder that
    // exists, because hints to missing folders fall back to the default folder.
    load();
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("reports"))));
    m_copies.ButtonRepDirHint = m_dir.filePath(QStringLiteral("reports/"));
    m_copies.ButtonRunDirHint = m_dir.filePath(QStringLiteral("reports/"));
    const TVorrinControls saved = everythingChanged(m_dir.path());
    // Validation must report no fault and change nothing, which shows that everythingChanged holds
    // only values a user could save; a cleared value could otherwise pass the round trip
    // unnoticed.
    TVorrinControls validated = saved;
    ASSERT_EQ(ValidateVorrinSettings(validated), VorrinFault::None);
    ASSERT_EQ(validated, saved);
    ASSERT_TRUE(SaveVorrinSettings(saved, m_copies));

    // The copies follow the saved controls: Holidays 0x42 from days 1 and 6, the three schedule
    // flags set to 1, journal size 64 as a number, and month days in their stored pair form.
    TVorrinCopies expectedCopies;
    expectedCopies.CheckBoxDay1Tag = expectedCopies.GroupBoxDaysTag = 0x42;
    expectedCopies.CheckBoxNotWeekTag = expectedCopies.CheckBoxOnceTag = expectedCopies.CheckBoxMinTag = 1;
    expectedCopies.EditRunSizeTag = 64;
    expectedCopies.ButtonRepDirHint = expectedCopies.ButtonRunDirHint = m_dir.filePath(QStringLiteral("reports/"));
    expectedCopies.ScheduleTimes = saved.ListBoxTimes;
    expectedCopies.ScheduleMonthDays = QStringLiteral("011531");
    EXPECT_EQ(m_copies, expectedCopies);

    const QSettings::SettingsMap values = store();
    // Each reader returns an impossible value when the entry is missing or of another type, so a
    // number stored as text, or the reverse, fails the comparison instead of being converted.
    const auto integer = [&values](const QString &key, const char *name) {
        const QVariant value = values.value(key + u'/' + QLatin1String(name));
        return value.typeId() == QMetaType::Int ? value.toInt() : -999;
    };
    const auto string = [&values](const QString &key, const char *name) {
        const QVariant value = values.value(key + u'/' + QLatin1String(name));
        return value.typeId() == QMetaType::QString ? value.toString() : QStringLiteral("<not a string>");
    };
    // The switches turned on in everythingChanged are stored as the integer 1.
    for (const char *name :
         {"Menu", "Pause", "Time", "AutoClose", "AutoPrint", "OnlyErrors", "SummaryRep", "AutoSend", "PowerOff",
          "ReportSize", "RepRunSize", "StoreFullPath", "WithDriveLetter", "DelBad", "SFX", "EmptyFolders"})
        EXPECT_EQ(integer(Main, name), 1) << name;
    // The switches turned off are stored as 0.
    for (const char *name :
         {"Report", "ReportAdd", "RepRun", "RepRunAdd", "ArcAdd", "InfoPath", "OEMcharset", "Recurse"})
        EXPECT_EQ(integer(Main, name), 0) << name;
    // Days 1 and 6 give 2 + 64 = 66.
    EXPECT_EQ(integer(Main, "Holidays"), 0x42);
    EXPECT_EQ(integer(Main, "Compress"), 3);
    EXPECT_EQ(integer(Main, "Priority"), 2);
    // The typed volume size keeps index -1, with its text in VolumeS.
    EXPECT_EQ(integer(Main, "Volume"), -1);
    EXPECT_EQ(integer(Main, "Release"), 13);
    EXPECT_EQ(string(Main, "VolumeS"), QStringLiteral("123456"));
    EXPECT_EQ(string(Main, "TempDir"), saved.EditTemp);
    EXPECT_EQ(string(Main, "DefaultDat"), saved.EditFJob);
    EXPECT_EQ(string(Main, "TimeS"), QStringLiteral("15"));
    EXPECT_EQ(string(Main, "ReportSizeS"), QStringLiteral("5"));
    EXPECT_EQ(string(Main, "RepRunSizeS"), QStringLiteral("64"));
    EXPECT_EQ(string(Main, "ReportDir"), m_copies.ButtonRepDirHint);
    EXPECT_EQ(string(Main, "RepRunDir"), m_copies.ButtonRunDirHint);
    // Each time ends with CR LF, the last one included.
    EXPECT_EQ(string(Schedule, "Times"), QStringLiteral("07:05\r\n12:30\r\n22:00\r\n"));
    // Zero in monthly mode; the month days go into DaysOfMonth instead.
    EXPECT_EQ(integer(Schedule, "DaysOfWeek"), 0);
    EXPECT_EQ(string(Schedule, "DaysOfMonth"), QStringLiteral("011531"));
    for (const char *name : {"NotWeekEnd", "RunOnce", "Minimized"})
        EXPECT_EQ(integer(Schedule, name), 1) << name;
    EXPECT_EQ(string(Mail, "From"), saved.EditFrom);
    EXPECT_EQ(string(Mail, "EMail"), saved.EditEMail);
    EXPECT_EQ(string(Mail, "Subject"), saved.EditSubject);
    EXPECT_EQ(string(Mail, "UserName"), saved.EditUserName);
    EXPECT_EQ(string(Mail, "Password"), saved.EditPassword);
    EXPECT_EQ(string(Mail, "Host"), saved.EditHost);
    EXPECT_EQ(string(Mail, "Port"), saved.EditPort);
    EXPECT_EQ(integer(Mail, "Authentication"), 1);
    EXPECT_EQ(integer(Mail, "Helo"), 0);
    // Nothing else: 37 main values, 6 schedule values, 9 mail values, 3 keys.
    EXPECT_EQ(values.size(), 37 + 6 + 9 + 3);

    // A fresh load into new objects must give back exactly what was saved.
    TVorrinControls fresh;
    TVorrinCopies freshCopies;
    LoadVorrinSettings(fresh, freshCopies, m_context);
    EXPECT_EQ(fresh, saved);
    EXPECT_EQ(freshCopies, expectedCopies);
}

TEST_F(VorrinStoreTest, UnsavedEditsNeverReachTheCopies)
{
    load();
    TVorrinControls saved = m_controls;
    saved.Mode = ScheduleMode::Weekly;
    // Index 1 sets bit 2, the DayOfWeek1Tag checked below.
    saved.DayOfWeek[1] = true;
    saved.CheckBoxRunSize = true;
    saved.EditRunSize = QStringLiteral("10");
    ASSERT_TRUE(SaveVorrinSettings(saved, m_copies));
    const TVorrinCopies afterSave = m_copies;

    // Overwrites every control without saving; the load that follows must bring back the saved
    // controls and leave the copies exactly as the save set them.
    m_controls = everythingChanged(m_dir.path());
    load();
    EXPECT_EQ(m_copies, afterSave);
    EXPECT_EQ(m_controls, saved);
    EXPECT_EQ(m_copies.DayOfWeek1Tag, 2);
    EXPECT_EQ(m_copies.EditRunSizeTag, 10);
}

TEST_F(VorrinStoreTest, EmptyOrNonNumericSizeNeverStopsSaveOrLoad)
{
    load();
    TVorrinControls c = m_controls;
    c.CheckBoxRunSize = true;
    // An empty journal size with its limit on passes validation and saves as tag 0 rather than
    // stopping the save.
    c.EditRunSize.clear();
    // Checked in the store below to show that the rest of the settings were still saved.
    c.EditHost = QStringLiteral("mail.example.org");
    c.CheckBoxMin = true;
    ASSERT_EQ(ValidateVorrinSettings(c), VorrinFault::None);
    ASSERT_TRUE(SaveVorrinSettings(c, m_copies));
    EXPECT_EQ(m_copies.EditRunSizeTag, 0);
    EXPECT_EQ(store().value(Mail + QStringLiteral("/Host")), QStringLiteral("mail.example.org"));
    EXPECT_EQ(store().value(Schedule + QStringLiteral("/Minimized")), 1);

    // Written by hand: a size text that is no number while the limit is on.
    auto key = platform::RegistryKey::open(MainKeyPath(), platform::RegistryKey::Mode::OpenExisting);
    ASSERT_TRUE(key);
    key->writeString(QStringLiteral("RepRunSizeS"), QStringLiteral("lots"));
    key->writeInteger(QStringLiteral("Compress"), 0);
    ASSERT_TRUE(key->flush());
    TVorrinControls fresh;
    TVorrinCopies freshCopies;
    LoadVorrinSettings(fresh, freshCopies, m_context);
    // The text is kept for display, while the number the scheduler reads falls back to 0.
    EXPECT_EQ(fresh.EditRunSize, QStringLiteral("lots"));
    EXPECT_EQ(freshCopies.EditRunSizeTag, 0);
    // A stored 0 is taken as a real value, not as missing; the default would be 2.
    EXPECT_EQ(fresh.ComboBoxComp, 0);
    // Minimized, saved earlier, is still read after the odd size.
    EXPECT_TRUE(fresh.CheckBoxMin);
}

TEST_F(VorrinStoreTest, OldVolumeIndexIsMigratedOnce)
{
    // No Release is stored, so the index counts from the older list: the load shifts 5 to 6 and
    // records release 13, and the second load below then leaves it alone.
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nVolume=i:5\n");
    load();
    EXPECT_EQ(m_controls.ComboBoxVolIndex, 6);
    EXPECT_EQ(store().value(Main + QStringLiteral("/Volume")), 6);
    EXPECT_EQ(store().value(Main + QStringLiteral("/Release")), 13);
    load();
    EXPECT_EQ(m_controls.ComboBoxVolIndex, 6);

    // Without a version, or with a release number below the new list's, the
    // stored release still stops a second shift.
    for (const std::optional<QString> &fileVersion :
         {std::optional<QString>(), std::optional<QString>(QStringLiteral("7.1.0.0"))}) {
        // Stored release 2, with no file version or with a third field of 0, still gets the shift
        // from 4 to 5; in both cases Release ends at 5, so the second load keeps 5.
        writeStore("[Software\\Omberly Soft\\The Zentavo]\nVolume=i:4\nRelease=i:2\n");
        m_context.mainProgram.FileVersion = fileVersion;
        load();
        load();
        EXPECT_EQ(m_controls.ComboBoxVolIndex, 5);
        EXPECT_EQ(store().value(Main + QStringLiteral("/Release")), 5);
    }
    // The last item stays the last item.
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nVolume=i:9\n");
    load();
    // Index 9 is not shifted to 10.
    EXPECT_EQ(m_controls.ComboBoxVolIndex, 9);
    // A stored index outside the list, or a typed size that is empty, shows "None".
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nRelease=i:13\nVolume=i:12\n");
    load();
    EXPECT_EQ(m_controls.ComboBoxVolIndex, 0);
    // Index -1 asks for the typed size, and an empty VolumeS leaves nothing to show, so the index
    // falls to 0.
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nRelease=i:13\nVolume=i:-1\nVolumeS=s:\n");
    load();
    EXPECT_EQ(m_controls.ComboBoxVolIndex, 0);
}

TEST_F(VorrinStoreTest, ScheduleKeyIsReadPastAnUnreadableValue)
{
    // Month days are two-digit pairs in ascending order; the walk ends at a
    // pair out of order or one that is no number, and the key is read on.
    writeStore("[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nTimes=s:22:00\\r\\n07:05\\r\\n\nNotWeekEnd=i:0\n"
               "RunOnce=i:1\nDaysOfWeek=i:0\nDaysOfMonth=s:150102\nMinimized=i:1\n");
    // Pairs 15 then 01: 01 is below 15, so the walk stops after day 15 (index 14), while the copy
    // keeps the raw 150102 and Minimized is still read.
    load();
    // Stored times come back sorted.
    EXPECT_EQ(m_controls.ListBoxTimes, QStringList({QStringLiteral("07:05"), QStringLiteral("22:00")}));
    // A month-day list with DaysOfWeek 0 reads as Monthly.
    EXPECT_EQ(m_controls.Mode, ScheduleMode::Monthly);
    std::array<bool, 31> days{};
    days[14] = true;
    EXPECT_EQ(m_controls.BitBtnDay, days);
    EXPECT_EQ(m_copies.ScheduleMonthDays, QStringLiteral("150102"));
    EXPECT_TRUE(m_controls.CheckBoxMin);

    writeStore("[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nTimes=s:\nNotWeekEnd=i:0\nRunOnce=i:0\n"
               "DaysOfWeek=i:0\nDaysOfMonth=s:01x5\nMinimized=i:0\n");
    // Pair 01 sets day 1 (index 0); x5 is no number, so the walk ends there.
    load();
    days = {};
    days[0] = true;
    EXPECT_EQ(m_controls.BitBtnDay, days);
    EXPECT_FALSE(m_controls.CheckBoxMin); // read after the bad pair

    // "On startup", and a weekly code with its days.
    writeStore("[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nNotWeekEnd=i:0\nRunOnce=i:1\nDaysOfWeek=i:128\n");
    // 128 lies above the seven day bits 1 to 64 and reads as On startup; the raw code is kept in
    // the tag.
    load();
    EXPECT_EQ(m_controls.Mode, ScheduleMode::OnStartup);
    EXPECT_EQ(m_copies.PanelWeekDaysTag, 128);
    EXPECT_EQ(m_copies.CheckBoxOnceTag, 1);
    writeStore("[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nNotWeekEnd=i:0\nRunOnce=i:1\nDaysOfWeek=i:65\n");
    // 65 = 1 + 64 sets the first and last of the seven day bits.
    load();
    EXPECT_EQ(m_controls.Mode, ScheduleMode::Weekly);
    EXPECT_EQ(m_controls.DayOfWeek, (std::array<bool, 7>{true, false, false, false, false, false, true}));
}

TEST_F(VorrinStoreTest, WrongTypesAndMissingFolders)
{
    // ReportDir names a folder that does not exist, From and Host are integers where strings
    // belong, and Port is a proper string.
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nReportDir=s:/no/such/folder/\nRelease=i:13\n"
               "[Software\\Omberly Soft\\The Zentavo\\EMail]\nFrom=i:1\nHost=i:2\nPort=s:25\n");
    // Set before the load to show that a Host of the wrong type leaves the control as it was
    // instead of clearing it.
    m_controls.EditHost = QStringLiteral("kept");
    load();
    // The hint falls back to the default folder, while the store keeps the stored text because the
    // load does not rewrite that value.
    EXPECT_EQ(m_copies.ButtonRepDirHint, m_context.defaultFolder);
    EXPECT_EQ(store().value(Main + QStringLiteral("/ReportDir")), QStringLiteral("/no/such/folder/"));
    // A From of another type gives the fallback sender.
    EXPECT_EQ(m_controls.EditFrom, QStringLiteral("TheZentavo@local"));
    EXPECT_EQ(m_controls.EditHost, QStringLiteral("kept"));
    EXPECT_EQ(m_controls.EditPort, QStringLiteral("25"));

    // A value of another type reads as its default, the values after it
    // are read, and the notice names it; the next save keeps them all.
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nTempDir=i:5\nReport=i:0\nPriority=s:2\nRepRunDir=s:"
               + m_dir.path().toUtf8()
               + "\n[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nNotWeekEnd=s:1\n"
                 "Minimized=i:1\n");
    TVorrinControls fresh;
    LoadVorrinSettings(fresh, m_copies, m_context);
    // TempDir stored as an integer reads as the /var/tmp/ default and Priority stored as text as
    // the default 1, while Report after them is still read as 0.
    EXPECT_EQ(fresh.EditTemp, QStringLiteral("/var/tmp/"));
    EXPECT_FALSE(fresh.CheckBoxRep);
    EXPECT_EQ(fresh.ComboBoxPrior, 1);
    // The stored folder has no trailing slash; the hint gets one.
    EXPECT_EQ(m_copies.ButtonRunDirHint, m_dir.path() + u'/');
    EXPECT_TRUE(fresh.CheckBoxMin);
    const std::optional<QString> notice = SettingsDamageNotice();
    ASSERT_TRUE(notice);
    // The notice lists the mistyped names in the order they were read, across both keys.
    EXPECT_TRUE(notice->contains(QStringLiteral("wrong type: TempDir, Priority, NotWeekEnd."))) << qPrintable(*notice);
    // The save writes every value with its right type, so the next notice query finds nothing.
    ASSERT_TRUE(SaveVorrinSettings(fresh, m_copies));
    EXPECT_EQ(store().value(Main + QStringLiteral("/Report")), 0);
    EXPECT_EQ(store().value(Main + QStringLiteral("/RepRunDir")), m_dir.path() + u'/');
    EXPECT_EQ(store().value(Schedule + QStringLiteral("/Minimized")), 1);
    EXPECT_FALSE(SettingsDamageNotice());
}

// An old folder on a Linux disk, named in code page 1251: the start-up load
// rewrites the store (the release number) and the save writes it again, and
// neither may turn the name's bytes into something else.
TEST_F(VorrinStoreTest, AFolderNamedInAnotherCodePageKeepsItsBytes)
{
    // The folder bytes are appended raw to the encoded path and the folder is made with mkdir, so
    // no name conversion touches them.
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/\xCE\xF2\xF7\xE5\xF2\xFB/"; // "Отчеты"
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray subject = "\xC1\xFD\xEA\xE0\xEF"; // "Бэкап", code page 1251 too
    writeStore("[Software\\Omberly Soft\\The Zentavo]\nReportDir=s:" + folder
               + "\n[Software\\Omberly Soft\\The Zentavo\\EMail]\nSubject=s:" + subject + "\n");

    // The load rewrites the store to add the release number, so this checks that the rewrite keeps
    // the raw bytes of both values.
    load();
    const QByteArray loaded = testfiles::readBytes(platform::registryFileName());
    EXPECT_TRUE(loaded.contains("Release=i:13")) << "the load wrote the store";
    EXPECT_TRUE(loaded.contains("ReportDir=s:" + folder + "\n")) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains("Subject=s:" + subject + "\n")) << loaded.toStdString();
    // The hint maps back to the same bytes, so it names the existing folder rather than the
    // default one.
    EXPECT_EQ(platform::fileNameBytes(m_copies.ButtonRepDirHint), folder) << "the folder exists and is used";
    EXPECT_FALSE(SettingsDamageNotice());

    // A save of the loaded values must again write the bytes unchanged, and a fresh load must read
    // back equal texts.
    ASSERT_TRUE(SaveVorrinSettings(m_controls, m_copies));
    const QByteArray saved = testfiles::readBytes(platform::registryFileName());
    EXPECT_TRUE(saved.contains("ReportDir=s:" + folder + "\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Subject=s:" + subject + "\n")) << saved.toStdString();
    TVorrinCopies again;
    TVorrinControls controls;
    LoadVorrinSettings(controls, again, m_context);
    EXPECT_EQ(again.ButtonRepDirHint, m_copies.ButtonRepDirHint);
    EXPECT_EQ(controls.EditSubject, m_controls.EditSubject);
    ::rmdir(folder.constData()); // Qt cannot see such a name to remove it
}

TEST_F(VorrinStoreTest, TheWholeValueReloadsOverItsCopiesOnly)
{
    // These overloads keep controls and copies together in one value; a save updates the copies
    // inside it.
    VorrinSettings settings = LoadVorrinSettings(m_context);
    settings.Controls.ListBoxTimes = {QStringLiteral("07:05")};
    ASSERT_TRUE(SaveVorrinSettings(settings));
    EXPECT_EQ(settings.Copies.ScheduleTimes, QStringList{QStringLiteral("07:05")});
    EXPECT_EQ(LoadVorrinSettings(m_context), settings);

    // Times of another type: the list shows its designed entry and an
    // unsaved edit is gone, while the scheduler keeps the times it had.
    writeStore("[Software\\Omberly Soft\\The Zentavo\\Vorrin]\nTimes=i:7\n");
    // An edit made only in the controls of the value passed in.
    settings.Controls.EditHost = QStringLiteral("unsaved");
    // The passed value supplies only the copies; the controls are rebuilt from the store and the
    // constructed defaults.
    const VorrinSettings reloaded = LoadVorrinSettings(m_context, settings);
    EXPECT_EQ(reloaded.Controls.ListBoxTimes, TVorrinControls().ListBoxTimes);
    EXPECT_EQ(reloaded.Controls.EditHost, QString());
    EXPECT_EQ(reloaded.Copies.ScheduleTimes, QStringList{QStringLiteral("07:05")});
}

TEST_F(VorrinStoreTest, ValidationRefusesInOrder)
{
    // A default-constructed value with an empty journal size validates with no fault.
    TVorrinControls c;
    c.EditRunSize = QString();
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);

    // Limits nobody can edit are cleared, not refused.
    c.EditTime = QStringLiteral("1x");
    c.EditRepSize = QStringLiteral("-5");
    c.EditRunSize = QStringLiteral("big");
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);
    // None of these limits can be edited yet, so each bad text is emptied.
    EXPECT_EQ(c.EditTime, QString());
    EXPECT_EQ(c.EditRepSize, QString());
    EXPECT_EQ(c.EditRunSize, QString());

    // Editable limits must be whole numbers of 0 or more: the programs read
    // anything else as "no limit".
    c.CheckBoxPause = c.CheckBoxTime = true;
    c.CheckBoxRep = c.CheckBoxRepSize = c.CheckBoxRun = c.CheckBoxRunSize = true;
    c.EditTime = QStringLiteral("1x");
    c.EditRepSize = QStringLiteral("-5");
    // Both the time and the report size are bad; the time is reported first, and each later fault
    // shows only once the earlier field is fixed.
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::TimeNotNumber);
    c.EditTime = QStringLiteral("5");
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::ReportSizeNotNumber);
    c.EditRepSize = QStringLiteral("0");
    c.EditRunSize = QStringLiteral("5 KB");
    // A unit after the number makes it no number.
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::JournalSizeNotNumber);
    // Cleared so the schedule checks below are reached; an empty size passes.
    c.EditRunSize.clear();

    c.Mode = ScheduleMode::Weekly;
    // Weekly mode needs at least one week day, and Monthly needs at least one month day.
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::NoWeekDay);
    c.DayOfWeek[3] = true;
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);
    c.Mode = ScheduleMode::Monthly;
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::NoMonthDay);
    c.BitBtnDay[30] = true;
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);

    // A typed volume size is a positive number of kilobytes while the
    // volumes apply; "Update" sets them back to none anyway.
    c.ComboBoxVolIndex = -1;
    for (const char *typed : {"1.44 Mb", "0", "-100"}) {
        c.ComboBoxVolText = QLatin1String(typed);
        EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::VolumeNotNumber) << typed;
    }
    // With RadioButtonArcAdd set the volumes do not apply, and the last bad text passes.
    c.RadioButtonArcAdd = true;
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);
    // 1440 kilobytes is positive, so it passes once the volumes apply again.
    c.ComboBoxVolText = QStringLiteral("1440");
    c.RadioButtonArcAdd = false;
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);

    // A name, zero, and 70000, which is above the largest TCP port 65535, are each refused.
    for (const char *port : {"smtp", "0", "70000"}) {
        c.EditPort = QLatin1String(port);
        EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::PortNotNumber) << port;
    }
    c.EditPort = QStringLiteral("2525");
    EXPECT_EQ(ValidateVorrinSettings(c), VorrinFault::None);
}

TEST_F(VorrinStoreTest, SaveTellsBothProgramsThatExist)
{
    // Makes sure a Qt application object exists for the message windows and the event waits.
    testapp::application();
    QTemporaryDir runtime;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Points XDG_RUNTIME_DIR at a folder of its own for this test; the old value is put back at
    // the end.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    {
        QStringList got;
        // Records each message a window receives as caption, message name and wParam, then sets
        // the caption under which the post reaches it.
        const auto listen = [&got](platform::MessageWindow &window, const QString &caption) {
            QObject::connect(&window, &platform::MessageWindow::messageReceived,
                             [&got, caption](const QString &name, quint64 wParam) {
                                 got.append(caption + u' ' + name + u' ' + QString::number(wParam));
                             });
            return window.setCaption(caption);
        };
        {
            platform::MessageWindow tray;
            ASSERT_TRUE(listen(tray, CaptionTrayVorrin));
            PostVorrinUpdate(); // the main program is not running: nothing waits for it
            // waitUntil processes events until a message arrives or it gives up; exactly one tray
            // message with wParam 0 is expected.
            EXPECT_TRUE(testapp::waitUntil([&got] { return !got.isEmpty(); }));
            EXPECT_EQ(got, QStringList{CaptionTrayVorrin + QStringLiteral(" WM_UpdateVorrin 0")});
        }
        // The first tray window was destroyed with its block; two new windows now stand for the
        // tray and the main program.
        got.clear();
        platform::MessageWindow tray;
        platform::MessageWindow mainProgram;
        ASSERT_TRUE(listen(tray, CaptionTrayVorrin));
        ASSERT_TRUE(listen(mainProgram, CaptionZentavo));
        PostVorrinUpdate();
        EXPECT_TRUE(testapp::waitUntil([&got] { return got.size() == 2; }));
        // Sorted because the order in which the two windows receive the post is not fixed.
        got.sort();
        EXPECT_EQ(got,
                  QStringList({CaptionZentavo + QStringLiteral(" WM_UpdateVorrin 0"),
                               CaptionTrayVorrin + QStringLiteral(" WM_UpdateVorrin 0")}));
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

TEST_F(VorrinStoreTest, ADamagedStoreIsToldLoadsTheDefaultsAndIsNeverWritten)
{
    // The third line of this text has no name=value form, so the whole file fails to parse.
    const QByteArray damaged("[Software\\Omberly Soft\\The Zentavo]\nRep=i:0\nthis line is broken\nMenu=i:1\n");
    writeStore(damaged);
    // Set away from the defaults, so the checks below show the load replaced them with the
    // defaults.
    m_controls.CheckBoxRep = false;
    m_controls.CheckBoxMenu = true;
    load();
    EXPECT_TRUE(m_controls.CheckBoxRep) << "the documented default, not what the damaged file says";
    EXPECT_FALSE(m_controls.CheckBoxMenu);
    EXPECT_EQ(m_controls.ComboBoxComp, 2);

    const std::optional<QString> notice = SettingsDamageNotice();
    ASSERT_TRUE(notice);
    // The notice names the store file and the broken line with its number.
    EXPECT_TRUE(notice->contains(platform::registryFileName()));
    EXPECT_TRUE(notice->contains(QStringLiteral("line 3: this line is broken"))) << qPrintable(*notice);

    QString why;
    // The save refuses, quotes the same line in its reason, and leaves the damaged bytes
    // untouched.
    EXPECT_FALSE(SaveVorrinSettings(m_controls, m_copies, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("damaged (line 3: this line is broken)"))) << qPrintable(why);
    EXPECT_EQ(testfiles::readBytes(platform::registryFileName()), damaged);
    // Empty text parses, so the next notice query finds nothing.
    writeStore("");
    EXPECT_FALSE(SettingsDamageNotice());
}

TEST(VorrinVersionTest, AboutTextAndRelease)
{
    VersionStrings version;
    // With no strings, the about text is empty and the release is -1.
    EXPECT_EQ(AboutText(version), QString());
    EXPECT_EQ(FileRelease(version), -1);
    version.ProductName = QStringLiteral("The Zentavo");
    version.ProductVersion = QStringLiteral("7.1 for Win32");
    version.FileVersion = QStringLiteral("7.1.13.1");
    version.LegalCopyright = QStringLiteral("(c) 2026");
    EXPECT_EQ(AboutText(version), QStringLiteral("The Zentavo 7.1 for Win32\nVersion: 7.1.13.1\n(c) 2026"));
    EXPECT_EQ(FileRelease(version), 13);
    version.ProductVersion = QStringLiteral("7.2");
    // Product version 7.2 gives -1 even though the file version is unchanged.
    EXPECT_EQ(FileRelease(version), -1);
    version.ProductVersion = QStringLiteral("7.1");
    version.FileVersion = QStringLiteral("7.1.x.1");
    // A third field that is no number also gives -1.
    EXPECT_EQ(FileRelease(version), -1);
    version.ProductVersion.reset();
    version.FileVersion.reset();
    EXPECT_EQ(AboutText(version), QStringLiteral("The Zentavo\n(c) 2026"));
}

TEST(VorrinEnableRulesTest, ControlsFollowTheirSwitches)
{
    // A default-constructed value, not a loaded one, so the states follow from the constructed
    // fields.
    TVorrinControls c;
    TVorrinEnabled e = EnabledControls(c);
    EXPECT_FALSE(e.CheckBoxTime || e.EditTime || e.CheckBoxAPrint || e.CheckBoxAOnlyErrors || e.PathRadios);
    EXPECT_TRUE(e.CheckBoxPause && e.ArchiveVolumes && e.TimeList && e.CheckBoxNotWeek);
    EXPECT_FALSE(e.CheckBoxOnce || e.PanelWeekDaysVisible || e.PanelMonthDaysVisible);

    // Menu on disables Pause, and Time on enables the time edit.
    c.CheckBoxMenu = c.CheckBoxTime = true;
    c.CheckBoxAClose = true;
    e = EnabledControls(c);
    EXPECT_FALSE(e.CheckBoxPause);
    EXPECT_TRUE(e.CheckBoxTime && e.EditTime);
    // Close checked with Print and Send unchecked: the two filters stay off.
    EXPECT_TRUE(e.CheckBoxAPrint && e.CheckBoxASend && e.CheckBoxAPower);
    EXPECT_FALSE(e.CheckBoxAOnlyErrors || e.CheckBoxASumRep);
    // Send on enables the summary report filter.
    c.CheckBoxASend = true;
    EXPECT_TRUE(EnabledControls(c).CheckBoxASumRep);

    c.CheckBoxRep = c.CheckBoxRepSize = true;
    c.CheckBoxRunSize = true;
    c.RadioButtonArcAdd = true;
    c.CheckBoxInfoPath = true;
    c.CheckBoxAuth = true;
    // On startup enables the Once switch and disables the time list and the weekend switch.
    c.Mode = ScheduleMode::OnStartup;
    e = EnabledControls(c);
    // The report switch with its size limit enables the report options, InfoPath enables the path
    // radios, and ArcAdd disables the volumes.
    EXPECT_TRUE(e.ReportOptions && e.EditRepSize && e.PathRadios && e.Authorization && e.CheckBoxOnce);
    EXPECT_FALSE(e.JournalOptions || e.EditRunSize || e.ArchiveVolumes || e.CheckBoxWithDrive || e.TimeList
                 || e.CheckBoxNotWeek);
    // WithDrive needs RadioButtonFPath as well as the path radios; Weekly shows the week-day panel
    // and enables the time list while the weekend and Once switches stay off.
    c.RadioButtonFPath = true;
    c.Mode = ScheduleMode::Weekly;
    e = EnabledControls(c);
    EXPECT_TRUE(e.CheckBoxWithDrive && e.PanelWeekDaysVisible && e.TimeList);
    EXPECT_FALSE(e.CheckBoxNotWeek || e.CheckBoxOnce);
}

TEST_F(VorrinStoreTest, AFullDiskFailsTheSaveWithTheSystemsReason)
{
    ScarceSpace space;
    // The store moves into the ScarceSpace folder; the first save there must succeed, and its
    // bytes are what the failed saves are compared against.
    platform::setRegistryFolder(space.folder());
    ASSERT_TRUE(SaveVorrinSettings(m_controls, m_copies));
    const QByteArray before = testfiles::readBytes(platform::registryFileName());
    // 4000 characters make the new file clearly larger than the old one.
    m_controls.EditPassword = QString(4000, u'p');
    QString why;
    VorrinSettings whole{m_controls, m_copies};
    // The whole value changes its days off, so a save that went through would change its copies.
    whole.Controls.CheckBoxDay.fill(true);
    const TVorrinCopies copiesBefore = whole.Copies;
    // Room for less than the file: under a file size limit, too, no save
    // of any part of the settings fits.
    const bool exhausted = space.exhaust(before.size() / 2);
    // Both saves run only if the space was actually used up.
    const bool saved = exhausted && SaveVorrinSettings(m_controls, m_copies, &why);
    const bool savedWhole = exhausted && SaveVorrinSettings(whole);
    // The store folder is reset before any skip or check, so neither a skip nor a failed
    // expectation leaves the store pointing at the small folder.
    platform::setRegistryFolder(m_dir.filePath(QStringLiteral("config")));
    if (!exhausted)
        GTEST_SKIP() << qPrintable(space.reason());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedWhole);
    EXPECT_EQ(whole.Copies, copiesBefore) << "the scheduler must not act on days off the store never took";
    // The reason is the system's message for the failed write: either a full device or a file size
    // limit.
    EXPECT_TRUE(why.contains(QStringLiteral("No space left on device"))
                || why.contains(QStringLiteral("File too large")))
        << qPrintable(why);
    // Read by path because the store folder has been reset; the failed saves left the file as it
    // was.
    EXPECT_EQ(testfiles::readBytes(space.folder() + QStringLiteral("registry")), before);
}

TEST_F(VorrinStoreTest, AFolderThatCannotBeWrittenFailsTheSaveWithItsName)
{
    // A read-only mount refuses root too; other users skip.
    QTemporaryDir mountPoint;
    const QByteArray folder = QFile::encodeName(mountPoint.path());
    // Mounting tmpfs over the temporary folder needs root; without root, or if the mount fails,
    // the test skips.
    if (::geteuid() != 0 || ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs root to mount a read-only file system";
    platform::setRegistryFolder(mountPoint.path());
    // A first save while the mount is writable creates the file that must stay unchanged.
    const bool saved = SaveVorrinSettings(m_controls, m_copies);
    const QByteArray before = testfiles::readBytes(platform::registryFileName());
    // Remounts the same tmpfs read-only in place.
    const bool readOnly = ::mount("tmpfs", folder.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
    QString why;
    m_controls.EditHost = QStringLiteral("changed");
    const bool savedReadOnly = SaveVorrinSettings(m_controls, m_copies, &why);
    const QByteArray after = testfiles::readBytes(platform::registryFileName());
    // The folder is reset and the mount removed before any assertion, because a failing ASSERT
    // returns at once and would leave the mount behind.
    platform::setRegistryFolder(m_dir.filePath(QStringLiteral("config")));
    ::umount(folder.constData());
    ASSERT_TRUE(saved);
    ASSERT_TRUE(readOnly);
    EXPECT_FALSE(savedReadOnly);
    // The reason names the folder rather than the file or a system message.
    EXPECT_EQ(why, QStringLiteral("The folder %1 cannot be written").arg(mountPoint.path())) << qPrintable(why);
    EXPECT_EQ(after, before);
}
