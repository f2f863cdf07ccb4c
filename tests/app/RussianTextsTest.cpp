// The suite's Russian language file, lying beside this test program as it
// lies beside the programs once the user switches to it: every key it holds
// is one the programs know and fits the text's capacity, and the windows of
// all three programs show its texts.
#include "ScriptedPrompter.h"
#include "TestFiles.h"
#include "WidgetTest.h"
#include "editor/widgets/Pelvo.h"
#include "engine/widgets/FZentavo.h"
#include "engine/widgets/ZetuPause.h"
#include "platform/FileLock.h"
#include "platform/RegistryKey.h"
#include "report/widgets/ViewRep.h"
#include "scheduler/widgets/Tray.h"
#include "settings/widgets/SetTime.h"
#include "settings/widgets/VorrinUnit.h"
#include "shared/ConstStr.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using namespace zentavo;

namespace {

// One key line of the language file, kept with the section it lay under so that keys of the same
// name in different sections stay apart.
struct Entry {
    QString section;
    QString key;
    QString value;
};

// The file read strictly: every line is a section, a key=value pair, a
// ";" comment or empty, and ends in CR LF.
std::vector<Entry> readEntries(const QByteArray &bytes, QStringList &faults)
{
    std::vector<Entry> entries;
    // The decoder records bytes it cannot map to code page 1251, so hasError below reports a file
    // written in another encoding while the text is still decoded.
    QStringDecoder decoder("windows-1251");
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        faults << QStringLiteral("not code page 1251");
    // Equal counts of LF and CR LF mean no line ends in a bare LF: "a\r\nb\n" has two LF but one
    // CR LF, so it is reported.
    if (!text.endsWith(QStringLiteral("\r\n")) || text.count(u'\n') != text.count(QStringLiteral("\r\n")))
        faults << QStringLiteral("lines do not all end in CR LF");
    // Section names take only letters and digits, while key names may also hold dots, as the keys
    // naming a combo box item or a table column do.
    static const QRegularExpression sectionLine(QStringLiteral("^\\[([A-Za-z0-9]+)\\]$"));
    static const QRegularExpression keyLine(QStringLiteral("^([A-Za-z0-9.]+)=(.*)$"));
    QString section;
    std::set<std::pair<QString, QString>> seen;
    // Splitting on CR LF and skipping empty parts drops empty lines; a stray CR or LF stays inside
    // its line and then matches neither pattern.
    for (const QString &line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        if (line.startsWith(u';'))
            continue;
        if (const auto match = sectionLine.match(line); match.hasMatch()) {
            section = match.captured(1);
        } else if (const auto pair = keyLine.match(line); pair.hasMatch() && !section.isEmpty()) {
            entries.push_back({section, pair.captured(1), pair.captured(2)});
            // A repeated key is still pushed as an entry, so both of its values reach the tests;
            // the set only reports the repeat.
            if (!seen.insert({section, pair.captured(1)}).second)
                faults << QStringLiteral("twice: [%1] %2").arg(section, pair.captured(1));
        } else {
            faults << QStringLiteral("not a section or key line: ") + line;
        }
    }
    return entries;
}

// What a component shows that a key of its form's section may set.
QStringList shownTexts(QObject *component)
{
    QStringList texts;
    // The casts are not exclusive: a group box is also a widget and a button, so every kind that
    // applies adds its texts.
    if (auto *widget = qobject_cast<QWidget *>(component)) {
        if (widget->isWindow())
            texts << widget->windowTitle();
        texts << widget->toolTip();
        // A page of a QTabWidget is parented to the tab widget's inner stack, so the tab widget is
        // the page's grandparent; indexOf confirms the widget is one of its pages.
        QWidget *stack = widget->parentWidget();
        if (auto *tabs = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr);
            tabs && tabs->indexOf(widget) >= 0)
            texts << tabs->tabText(tabs->indexOf(widget));
    }
    if (auto *label = qobject_cast<QLabel *>(component))
        texts << label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(component))
        texts << button->text();
    if (auto *group = qobject_cast<QGroupBox *>(component))
        texts << group->title();
    if (auto *menu = qobject_cast<QMenu *>(component))
        texts << menu->title();
    if (auto *action = qobject_cast<QAction *>(component))
        texts << action->text();
    return texts;
}

// Every window of the three programs, made as the programs make them.
class RussianTextsTest : public ProgramWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The registry folder and runtime folder are pointed into the temporary folder so the
        // windows made here read and write nothing of the user's; the old XDG_RUNTIME_DIR is kept
        // for TearDown.
        platform::setRegistryFolder(dir.filePath(QStringLiteral("config")));
        oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.filePath(QStringLiteral("run"))));
        platform::setPrompter(std::make_unique<ScriptedPrompter>());
        // As the programs' mains load it, from beside the program.
        LoadLanguageTexts(LanguageFilePath());
        QStringList faults;
        // The same file is read again, strictly, to give the tests their expected values; reading
        // no entry stops the test and names the path.
        entries = readEntries(testfiles::readBytes(LanguageFilePath()), faults);
        ASSERT_FALSE(entries.empty()) << qPrintable(LanguageFilePath());
        EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(u'\n'));
    }

    void TearDown() override
    {
        // The windows are destroyed first, while the prompter and registry folder they were made
        // with are still set.
        windows.clear();
        platform::setPrompter(nullptr);
        platform::setRegistryFolder(QString());
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }

    void makeEveryWindow()
    {
        auto main = std::make_unique<TFormZentavo>(
            MainProgram::Start{}, [](const VorrinSettings &) { return VorrinSettings{}; },
            QStringLiteral("The Zentavo"));
        // The pause window is parented to the main window, so it is destroyed with it and needs no
        // slot in windows.
        new TFormPause(main.get(), main->windowTitle()); // owned by the main window
        windows.push_back(std::move(main));
        windows.push_back(std::make_unique<TFormVorrin>());
        windows.push_back(std::make_unique<TFormRep>());
        windows.push_back(std::make_unique<TFormSetTime>());
        windows.push_back(std::make_unique<pelvo::TFormEditor>(true));
        windows.push_back(std::make_unique<TTrayForm>(nullptr));
    }

    // Every window whose component name is the section (a shared form is
    // made by more than one program).
    static QList<QWidget *> formsOf(const QString &section)
    {
        QList<QWidget *> forms;
        // allWidgets also yields child widgets; isWindow keeps only the top-level forms.
        for (QWidget *widget : QApplication::allWidgets()) {
            if (widget->objectName() == section && widget->isWindow())
                forms << widget;
        }
        return forms;
    }

    // Why the form does not show the entry's value; empty when it does.
    static QString faultOf(QWidget *form, const Entry &entry)
    {
        // A key equal to its section names the form itself, whose title must match the value
        // exactly.
        if (entry.key == entry.section)
            return form->windowTitle() == entry.value ? QString() : QStringLiteral("title ") + form->windowTitle();
        static const QRegularExpression item(QStringLiteral("^(.+)\\.Items([1-9][0-9]*)$"));
        // For "Combo.Items3" the combo box named Combo is searched for and index 2 is read; the
        // pattern starts at 1, so the index is never negative.
        if (const auto match = item.match(entry.key); match.hasMatch()) {
            auto *combo = form->findChild<QComboBox *>(match.captured(1));
            const int index = match.captured(2).toInt() - 1;
            if (!combo || index >= combo->count())
                return QStringLiteral("no such item");
            return combo->itemText(index) == entry.value ? QString() : combo->itemText(index);
        }
        static const QRegularExpression column(QStringLiteral("^(.+)\\.Columns([1-9][0-9]*)$"));
        if (const auto match = column.match(entry.key); match.hasMatch()) {
            auto *grid = form->findChild<QTableWidget *>(match.captured(1));
            // horizontalHeaderItem gives null for a column past the end, which, like a missing
            // grid, is reported as no such column.
            const QTableWidgetItem *header = grid ? grid->horizontalHeaderItem(match.captured(2).toInt() - 1) : nullptr;
            if (!header)
                return QStringLiteral("no such column");
            return header->text() == entry.value ? QString() : header->text();
        }
        // Otherwise the key is a component name, searched for among all the form's descendants.
        QObject *component = form->findChild<QObject *>(entry.key);
        if (!component)
            return QStringLiteral("no such component");
        // A label may show its text inside a frame of its own, as the
        // exclusions' separator note does.
        const QStringList shown = shownTexts(component);
        // Containing the value, not equalling it, is enough, so a value shown within a longer text
        // passes; on failure the texts found are returned for the message.
        const bool showsValue = std::any_of(shown.cbegin(), shown.cend(),
                                            [&](const QString &text) { return text.contains(entry.value); });
        return showsValue ? QString() : shown.join(QStringLiteral(" | "));
    }

    QTemporaryDir dir;
    QByteArray oldRuntime;
    std::vector<Entry> entries;
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(RussianTextsTest, EveryTextKeyIsKnownFitsItsCapacityAndIsLoaded)
{
    // Known texts are keyed by "section/key", the same form used to look up each file entry below.
    std::map<QString, const LanguageText *> known;
    for (const LanguageText &text : LanguageTexts())
        known[text.section.toString() + u'/' + text.key.toString()] = &text;

    int texts = 0;
    for (const Entry &entry : entries) {
        // In DaysOfWeek only keys not starting with DayOfWeek are texts here; the DayOfWeek
        // captions are checked against the windows, and every sStrings key is checked.
        const bool dayCaption
            = entry.section == QStringLiteral("DaysOfWeek") && entry.key.startsWith(QStringLiteral("DayOfWeek"));
        if (entry.section != QStringLiteral("sStrings")
            && (entry.section != QStringLiteral("DaysOfWeek") || dayCaption))
            continue;
        ++texts;
        const auto it = known.find(entry.section + u'/' + entry.key);
        if (it == known.end()) {
            ADD_FAILURE() << "unknown key [" << qPrintable(entry.section) << "] " << qPrintable(entry.key);
            continue;
        }
        // The capacity is compared with the value's length in UTF-16 code units, as QString counts
        // it.
        EXPECT_LE(entry.value.size(), it->second->capacity) << qPrintable(entry.key) << ": " << qPrintable(entry.value);
        // The file beside this program was read.
        EXPECT_EQ(*it->second->text, entry.value) << qPrintable(entry.key);
    }
    // Fails when the filter above let no entry through, so an empty check cannot pass.
    EXPECT_GT(texts, 0);
}

// A text added to the programs without its translation shows in English
// among the Russian ones.
TEST_F(RussianTextsTest, EveryTextOfTheProgramsIsTranslated)
{
    // Every section and key pair the file holds, whatever its section, to find program texts the
    // file lacks.
    std::set<std::pair<QString, QString>> translated;
    for (const Entry &entry : entries)
        translated.insert({entry.section, entry.key});
    for (const LanguageText &text : LanguageTexts())
        EXPECT_TRUE(translated.count({text.section.toString(), text.key.toString()}))
            << "no [" << qPrintable(text.section.toString()) << "] " << qPrintable(text.key.toString());
}

TEST_F(RussianTextsTest, EveryWindowShowsTheTextsOfItsSection)
{
    makeEveryWindow();
    // The Common keys any form may carry; a Common key outside this list fails as unknown.
    const QStringList common{QStringLiteral("ButtonBrowse"), QStringLiteral("ButtonCancel"), QStringLiteral("ButtonOk"),
                             QStringLiteral("ButtonHelp")};
    for (const Entry &entry : entries) {
        // sStrings keys and the DOFW day texts are not window texts; the capacity test checks
        // them.
        if (entry.section == QStringLiteral("sStrings")
            || (entry.section == QStringLiteral("DaysOfWeek") && entry.key.startsWith(QStringLiteral("DOFW"))))
            continue;
        if (entry.section == QStringLiteral("Common") || entry.section == QStringLiteral("DaysOfWeek")) {
            // Shown by every form that has a component of that name.
            const bool knownKey = entry.section == QStringLiteral("Common")
                ? common.contains(entry.key)
                : QRegularExpression(QStringLiteral("^DayOfWeek[0-6]$")).match(entry.key).hasMatch();
            EXPECT_TRUE(knownKey) << "unknown key [" << qPrintable(entry.section) << "] " << qPrintable(entry.key);
            // A Common or day key has no form of its own: every top-level form with a component of
            // that name must show the value.
            for (QWidget *form : QApplication::topLevelWidgets()) {
                if (form->findChild<QObject *>(entry.key)) {
                    EXPECT_EQ(faultOf(form, entry), QString()) << qPrintable(form->objectName() + u' ' + entry.key);
                }
            }
            continue;
        }
        const QList<QWidget *> forms = formsOf(entry.section);
        // A section that names no window is a fault, since its keys would reach no window.
        if (forms.isEmpty()) {
            ADD_FAILURE() << "no window named " << qPrintable(entry.section);
            continue;
        }
        for (QWidget *form : forms)
            EXPECT_EQ(faultOf(form, entry), QString())
                << "[" << qPrintable(entry.section) << "] " << qPrintable(entry.key) << "=" << qPrintable(entry.value);
    }
}

} // namespace
