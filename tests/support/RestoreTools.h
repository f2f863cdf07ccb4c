#pragma once

#include "ZipToolCheck.h"
#include "platform/FileNames.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

// Restores an archive with the common tools of a Linux system, each into
// an empty folder of its own, and reads back what each restored, with the
// names as the file system holds them (raw bytes included).
namespace restoretools {

enum class Tool { Unzip, SevenZip, Bsdtar };

inline const char *toolName(Tool tool)
{
    switch (tool) {
    case Tool::Unzip: return "unzip";
    case Tool::SevenZip: return "7z";
    case Tool::Bsdtar: return "bsdtar";
    }
    return "";
}

// The tool's exit code and output; nothing when it is not installed. The
// tools run in the C.UTF-8 locale, so that they write names in UTF-8.
inline std::optional<ziptools::ToolResult> extract(Tool tool, const QString &archive, const QString &into)
{
    QDir().mkpath(into);
    qputenv("LC_ALL", "C.UTF-8");
    std::optional<ziptools::ToolResult> result;
    switch (tool) {
    case Tool::Unzip:
        // -^: control characters (a line break, a tab) stay in the names.
        result = ziptools::run(QStringLiteral("unzip"),
                               {QStringLiteral("-q"), QStringLiteral("-^"), archive, QStringLiteral("-d"), into});
        break;
    case Tool::SevenZip:
        result = ziptools::run(QStringLiteral("7z"),
                               {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + into, archive});
        break;
    case Tool::Bsdtar:
        result = ziptools::run(QStringLiteral("bsdtar"),
                               {QStringLiteral("-x"), QStringLiteral("-f"), archive, QStringLiteral("-C"), into});
        break;
    }
    qunsetenv("LC_ALL");
    return result;
}

// What a restore or a source holds: each path below the root ("/"
// separators, folders ending in "/") with a file's bytes; a folder maps to
// nothing. Symbolic links and other special files are listed as "<link>"
// and "<special>", so that a restore that makes one shows.
using Tree = std::map<QString, QByteArray>;

inline void addTree(const std::filesystem::path &folder, const QString &prefix, Tree &tree)
{
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        const QString name = prefix + platform::fileNameFromBytes(QByteArray::fromStdString(entry.path().filename()));
        if (entry.is_symlink(error)) {
            tree[name] = "<link>";
        } else if (entry.is_directory(error)) {
            tree[name + u'/'];
            addTree(entry.path(), name + u'/', tree);
        } else if (entry.is_regular_file(error)) {
            QFile file;
            const QString full = platform::fileNameFromBytes(QByteArray::fromStdString(entry.path()));
            tree[name] = platform::openFile(file, full, QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        } else {
            tree[name] = "<special>";
        }
    }
}

inline Tree treeOf(const QString &root)
{
    Tree tree;
    addTree(platform::nativePath(root), {}, tree);
    return tree;
}

} // namespace restoretools
