#pragma once

#include "zip/ZADirArray.h"

#include <QSet>
#include <QString>

#include <optional>

// Entries of the archive that a new or replaced item makes stale, marked
// for the commit to drop (operation poDelete): the other entries of the
// item's name, which the tools would restore after it, and entries of the
// other kind in its place (a file where the item's path has a folder, or a
// folder with everything under it where the item is a file), which no tool
// can restore beside it. Only entries the archive held before the update
// are dropped: what the update itself adds stays.
class TZAStaleEntries {
public:
    // kindsApply: the archive held entries before the update, and names
    // mirror the tree, so that an entry of the other kind in an item's place
    // is one of the same path.
    TZAStaleEntries(TZADirArray &items, bool kindsApply);

    // Before the item of that name is added or replaced: drops the entries
    // of the other kind in its place.
    void DropInPlaceOf(const QString &name, bool replacesEntry);
    // The entries of the name other than the one at kept.
    void DropOtherCopies(const QList<qsizetype> &copies, qsizetype kept);

private:
    void dropFilesAbove(const QString &name);
    void dropFolderAt(const QString &name);
    void drop(qsizetype index);
    const QSet<QString> &oldFolders();

    TZADirArray &m_items;
    const bool m_active;
    // The deepest folder whose files above it were dropped last: the
    // entries of one folder come one after another.
    QString m_checkedFolder;
    // Every folder the archive's old entries lie in (keys as names
    // compare), made at the first new file.
    std::optional<QSet<QString>> m_oldFolders;
};
