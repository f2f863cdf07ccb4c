/*
 * Splits and builds path names by the native rules: on Windows a backslash, a slash or a drive
 * colon ends a folder part, elsewhere only a slash does. folderPart scans back from the end for
 * such a mark. fileNamePart and changeFileExt cut there, so an extension is looked for only in the
 * file name. The other functions place files in the program's folder, the user's data folder or
 * the temporary folder.
 */
#include "Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {

bool isFolderMark(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'\\' || c == u':' || c == u'/';
#else
    return c == u'/';
#endif
}

} // namespace

QChar separator()
{
#ifdef Q_OS_WIN
    return u'\\';
#else
    return u'/';
#endif
}

bool endsWithSeparator(const QString &path)
{
    // Only the native separator counts, so on Windows "C:/dir/" gets a backslash appended.
    return !path.isEmpty() && path.back() == separator();
}

QString withTrailingSeparator(const QString &path)
{
    return endsWithSeparator(path) ? path : path + separator();
}

bool hasFolderPart(const QString &name)
{
    return std::any_of(name.cbegin(), name.cend(), isFolderMark);
}

QString folderPart(const QString &path)
{
    // For example, "a/b/c" gives "a/b/", "name" gives "", and on Windows "C:x" gives "C:".
    for (qsizetype i = path.size(); i > 0; --i) {
        if (isFolderMark(path.at(i - 1)))
            return path.left(i);
    }
    return {};
}

QString fileNamePart(const QString &path)
{
    return path.mid(folderPart(path).size());
}

QString changeFileExt(const QString &path, const QString &extension)
{
    const qsizetype nameStart = folderPart(path).size();
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot before the name start lies in a folder. "dir.v2/file" with ".zip" gives
    // "dir.v2/file.zip", while "a/b.txt" gives "a/b.zip".
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

QString programFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString programFile(const QString &name)
{
    return QDir(programFolder()).filePath(name);
}

QString languageFile()
{
    return programFile(QStringLiteral("Russian.lng"));
}

QString siblingProgram(const QString &name)
{
#ifdef Q_OS_WIN
    return programFile(name + QStringLiteral(".exe"));
#else
    return programFile(name);
#endif
}

QString defaultWriteFolder()
{
    const QString folder = programFolder();
    if (QFileInfo(folder).isWritable())
        return withTrailingSeparator(QDir::toNativeSeparators(folder));
    return userDataFolder();
}

QString userDataFolder()
{
    const QString data
        = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Zentavo");
    // The folder is made on every call, so callers need not make it first.
    QDir().mkpath(data);
    return withTrailingSeparator(QDir::toNativeSeparators(data));
}

QString fileInFolder(const QString &folder, const QString &name)
{
    // A folder with or without a separator gets exactly one between it and the name.
    return folder.isEmpty() ? name : withTrailingSeparator(folder) + name;
}

QString temporaryFolder(const QString &setting)
{
    return setting.isEmpty() ? QDir::toNativeSeparators(QDir::tempPath()) : setting;
}

} // namespace platform
