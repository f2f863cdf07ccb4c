// The real programs as a user in another language meets them.
#include "SuiteUser.h"
#include "TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QThread>

#include <gtest/gtest.h>

// Each program shows Qt's own texts (the standard buttons and dialogs) in
// the user's language: started in a Russian locale, it holds Qt's Russian
// translation (a translator keeps its file mapped while it is loaded).
namespace {

const QString RussianTranslation = QStringLiteral("qtbase_ru.qm");

// True when the program, started in the environment, loads Qt's Russian
// translation (a translator keeps its file mapped while it is loaded).
bool loadsRussianQtTexts(const QString &program, const QProcessEnvironment &environment, const QString &folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(program, {});
    if (!process.waitForStarted(10000))
        return false;
    const QString maps = QStringLiteral("/proc/%1/maps").arg(process.processId());
    bool loaded = false;
    QElapsedTimer waited;
    waited.start();
    while (!loaded && process.state() == QProcess::Running && waited.elapsed() < 20000) {
        loaded = testfiles::readBytes(maps).contains(RussianTranslation.toLatin1());
        QThread::msleep(50);
    }
    process.kill();
    process.waitForFinished(10000);
    return loaded;
}

bool russianTranslationInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + RussianTranslation);
}

} // namespace

// Each program shows Qt's own texts (the standard buttons and dialogs) in
// the user's language: started in a Russian locale, it holds Qt's Russian
// translation.
TEST(ProgramLanguage, EveryProgramLoadsQtsOwnTranslations)
{
    if (!russianTranslationInstalled())
        GTEST_SKIP() << "Qt's Russian translation is not installed";
    SuiteUser user;
    for (const char *program : {ZENTAVO_PROGRAM, PELVARO_PROGRAM, VORRIN_PROGRAM}) {
        SCOPED_TRACE(program);
        QProcessEnvironment environment = user.environment();
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LC_MESSAGES"));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
        environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("ru"));
        EXPECT_TRUE(loadsRussianQtTexts(QString::fromLocal8Bit(program), environment, user.path(QString())));
    }
}

// With the Russian language file beside them, the programs' texts are
// Russian whatever the locale, and so are the standard Yes, No, Ok and
// Cancel of their boxes.
TEST(ProgramLanguage, TheLanguageFileBringsQtsTextsInItsLanguage)
{
    if (!russianTranslationInstalled())
        GTEST_SKIP() << "Qt's Russian translation is not installed";
    SuiteUser user;
    const QString folder = user.path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SOURCE_DIR "/src/shared/lang/Russian.lng"),
                            folder + QStringLiteral("/Russian.lng")));
    for (const char *program : {ZENTAVO_PROGRAM, PELVARO_PROGRAM, VORRIN_PROGRAM}) {
        SCOPED_TRACE(program);
        const QString copy = folder + u'/' + QFileInfo(QString::fromLocal8Bit(program)).fileName();
        ASSERT_TRUE(QFile::copy(QString::fromLocal8Bit(program), copy));
        QProcessEnvironment environment = user.environment();
        for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        EXPECT_TRUE(loadsRussianQtTexts(copy, environment, user.path(QString())));
    }
}
