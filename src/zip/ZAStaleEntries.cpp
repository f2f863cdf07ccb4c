#include "ZAStaleEntries.h"

#include "platform/FileNames.h"

TZAStaleEntries::TZAStaleEntries(TZADirArray &items, bool kindsApply) : m_items(items), m_active(kindsApply)
{
}

void TZAStaleEntries::DropInPlaceOf(const QString &name, bool replacesEntry)
{
    if (!m_active)
        return;
    dropFilesAbove(name);
    // A name the archive holds already was a file before as well.
    if (!replacesEntry && !name.endsWith(u'/'))
        dropFolderAt(name);
}

void TZAStaleEntries::DropOtherCopies(const QList<qsizetype> &copies, qsizetype kept)
{
    for (const qsizetype index : copies) {
        if (index != kept)
            drop(index);
    }
}

// A file entry named like a folder of the item's path.
void TZAStaleEntries::dropFilesAbove(const QString &name)
{
    const qsizetype end = name.lastIndexOf(u'/');
    if (end <= 0 || QStringView(name).left(end + 1) == m_checkedFolder)
        return;
    for (qsizetype slash = name.indexOf(u'/', 1); slash >= 0 && slash <= end; slash = name.indexOf(u'/', slash + 1))
        drop(m_items.FindName(name.left(slash)));
    m_checkedFolder = name.left(end + 1);
}

// The folder entry of the file's name and every entry below it.
void TZAStaleEntries::dropFolderAt(const QString &name)
{
    const QString folder = platform::fileNameKey(name + u'/');
    if (!oldFolders().contains(folder))
        return;
    for (qsizetype i = 0; i < m_items.Count(); ++i) {
        if (platform::fileNameKey(m_items.GetItem(i).FileName).startsWith(folder))
            drop(i);
    }
}

void TZAStaleEntries::drop(qsizetype index)
{
    if (index < 0)
        return;
    TDirItem &item = m_items.ItemPtr(index);
    if (item.Modified)
        return;
    item.Modified = true;
    item.Operation = poDelete;
}

const QSet<QString> &TZAStaleEntries::oldFolders()
{
    if (m_oldFolders)
        return *m_oldFolders;
    m_oldFolders.emplace();
    for (qsizetype i = 0; i < m_items.Count(); ++i) {
        const TDirItem &item = m_items.GetItem(i);
        if (item.Modified)
            continue;
        const QString key = platform::fileNameKey(item.FileName);
        // Up from the deepest folder, until one that is known with all
        // above it.
        for (qsizetype slash = key.lastIndexOf(u'/'); slash > 0; slash = key.lastIndexOf(u'/', slash - 1)) {
            const QString folder = key.left(slash + 1);
            if (m_oldFolders->contains(folder))
                break;
            m_oldFolders->insert(folder);
        }
    }
    return *m_oldFolders;
}
