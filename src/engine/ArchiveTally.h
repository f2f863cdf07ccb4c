#pragma once

// What became of the files one job's archiving met, counted from the
// archiver's events as they come: whether anything this run read would be
// in the archive it makes.
class ArchiveTally {
public:
    // The search chose a file: to add, or to keep where its entry is current.
    void found() { ++m_found; }
    // A file went into the archive.
    void added() { ++m_added; }
    // The commit begins: a file that fails from now on is one the search chose.
    void committing() { m_committing = true; }
    // A file could not be read: one the search chose, or, before the
    // commit, one it could not enter or name.
    void unread()
    {
        ++m_unread;
        if (m_committing)
            ++m_unreadFound;
    }

    int foundFiles() const { return m_found; }
    int addedFiles() const { return m_added; }
    // Files were met and not one could be read (a source renamed or
    // unmounted while it was archived): an archive made now would hold
    // nothing of them, and one made anew would lack all the old one held.
    bool nothingRead() const { return m_unread > 0 && m_added == 0 && m_unreadFound == m_found; }
    // The commit under way is to be given up, so that the archive stays as it was.
    bool givingUp() const { return m_committing && nothingRead(); }

private:
    int m_found = 0;
    int m_added = 0;
    int m_unread = 0;
    int m_unreadFound = 0;
    bool m_committing = false;
};
