/*
 * Builds a test source tree and later reshapes it, with every choice drawn through below() from a
 * std::mt19937 seeded at construction. make() writes the root's anchor file, then calls fill(),
 * which recurses into the folders it creates. fill() takes each name from freshName() and gives
 * each file its bytes and times through writeFile(), content() and stamp(); make() sometimes adds
 * one deep path as well. change() walks the tree as it finds it: it rewrites, deletes or changes
 * the kind of entries, records each deleted path in m_deleted for freshName() to honour, and then
 * fills again. readSource() reads any tree back into a SourceTree so that it can be compared.
 */
#include "RoundTripTree.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace roundtrip {

namespace {

// The names a tree draws from; each at most once in a folder.
const std::array<std::string, 32> OddNames{
    "x",
    "x.",
    "y..",
    "...",
    "....",
    "end ",
    "end. ",
    " lead",
    "back\\slash",
    "a:b",
    "star*",
    "what?",
    "new\nline",
    "tab\tname",
    "raw-\xff\xfe",
    "\xc3\x28-half",
    "Отчёт.txt",
    "日本語の名前",
    "Case",
    "case",
    "CASE.txt",
    "case.TXT",
    std::string(251, 'n') + ".txt",
    // 255 bytes of Cyrillic: 127 letters of two bytes and one of one.
    [] {
        std::string name;
        for (int i = 0; i < 127; ++i)
            name += "Ж";
        return name + "z";
    }(),
    "drop.tmp",
    "keep.bak",
    "old.tmp",
    "spaces in name",
    "-dash",
    "quote'single",
    "#hash",
    "%percent",
};

// A file's time: now and then before 1980 or after 2107, which DOS dates
// cannot hold; else a minute ago, as a run mostly finds files.
void stamp(const fs::path &path, int choice)
{
    // Any choice other than 0 or 1 falls through to a minute before now; writeFile() passes
    // below(10), so the old date and the future date each come one time in ten.
    std::time_t when = std::time(nullptr) - 60;
    if (choice == 0)
        when = 157766400; // 1975-01-01
    else if (choice == 1)
        when = 4417977600; // 2110-01-01
    // Both the access and the modification time are set. With AT_SYMLINK_NOFOLLOW a link gets the
    // time itself, not its target, and a failing call is not looked at.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

// Lists every regular file, or every folder, below folder, sorted so that change() draws its
// random numbers for the same entries in the same order whatever order the directory reports.
// Links are passed over before the kind test, because is_directory and is_regular_file follow a
// link. The root's own anchor.txt is left out, which keeps change() from ever touching it.
std::vector<fs::path> entriesOf(const fs::path &folder, bool folders)
{
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto &entry : fs::recursive_directory_iterator(folder, error)) {
        if (entry.is_symlink(error))
            continue;
        if (entry.path().filename() == "anchor.txt" && entry.path().parent_path() == folder)
            continue;
        if (folders ? entry.is_directory(error) : entry.is_regular_file(error))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void TreeMaker::make(const fs::path &root, const TreeShape &shape)
{
    fs::create_directories(root);
    // The anchor is written before fill() runs and is stamped with choice 2, a minute ago.
    std::ofstream(root / "anchor.txt") << "always here";
    stamp(root / "anchor.txt", 2);
    fill(root, shape, 0);
    // Only trees with folders can get the deep path, and then half of the time; it comes after
    // fill(), so fill() never places entries inside it.
    if (shape.folders && below(2) == 0)
        makeDeepPath(root);
}

// Adds below(12) entries at the root, 0 to 11, and below(7) in deeper folders. With folders, the
// kind drawn from below(20) gives, out of 20, 12 files, 4 folders, and one each of a link to
// anchor.txt, a folder link, a dangling or self link, and a FIFO. In a flat tree kinds 12 to 16
// become files too, so 17 in 20 are files and no folder or anchor link is made. Folders are filled
// while depth is under 3, so level 3 is the deepest one filled.
void TreeMaker::fill(const fs::path &folder, const TreeShape &shape, int depth)
{
    const int count = below(depth == 0 ? 12 : 7);
    for (int i = 0; i < count; ++i) {
        const fs::path path = folder / freshName(folder, shape);
        const int kind = below(20);
        std::error_code error;
        if (kind < 12 || (!shape.folders && kind < 17)) {
            writeFile(path);
        } else if (kind < 16) {
            fs::create_directory(path, error);
            if (depth < 3)
                fill(path, shape, depth + 1);
        } else if (kind == 16) {
            // The target is relative to the link's own folder. Only the root holds anchor.txt,
            // because no name from OddNames or freshName() spells it, so below the root this link
            // dangles.
            fs::create_symlink("anchor.txt", path, error);
        } else if (kind == 17) {
            // Points at the very folder that holds the link, so following it leads back into that
            // folder.
            fs::create_directory_symlink(folder, path, error);
        } else if (kind == 18) {
            fs::create_symlink(below(2) ? "nowhere" : path.filename(), path, error); // dangling or a loop
        } else {
            ::mkfifo(path.c_str(), 0600);
        }
    }
}

// Folders of 200-byte names down to a file whose path is about 4000 bytes.
void TreeMaker::makeDeepPath(const fs::path &root)
{
    // Each step adds a separator and 200 bytes, 201 in all, until the spelling reaches 3800. The
    // folders therefore end between 3800 and 4000 bytes, and bottom.txt adds 11 more. m_counter
    // keeps deep- names apart from each other.
    fs::path path = root / ("deep-" + std::to_string(m_counter++));
    while (path.native().size() < 3800)
        path /= std::string(200, char('a' + below(26)));
    std::error_code error;
    fs::create_directories(path, error);
    writeFile(path / "bottom.txt");
}

void TreeMaker::writeFile(const fs::path &path)
{
    // The temporary ofstream is closed at the end of this statement, so the write is finished
    // before stamp() sets the times; the bytes are drawn before the time choice.
    std::ofstream(path, std::ios::binary) << content().toStdString();
    stamp(path, below(10));
}

QByteArray TreeMaker::content()
{
    // Kind 0, one in ten, gives an empty file. Kind 1 gives 70000 to 129999 bytes, always of
    // noise. Every other kind gives 0 to 2999 bytes, noise half the time and otherwise the 15-byte
    // line repeated; size 20, for example, gives the whole line and then "text ".
    const int kind = below(10);
    if (kind == 0)
        return {};
    // Now and then one larger than a split set's volume, of noise.
    const int size = kind == 1 ? 70000 + below(60000) : below(3000);
    QByteArray bytes(size, Qt::Uninitialized);
    const bool noise = kind == 1 || below(2) == 0;
    for (int i = 0; i < size; ++i)
        bytes[i] = noise ? char(m_random()) : "text of a file\n"[i % 15];
    return bytes;
}

// Tries eight names drawn from OddNames. symlink_status makes a dangling link count as taken, so
// no name comes twice in one folder. Without kind changes, any path in m_deleted is refused
// outright. When all eight draws fail, "f" plus the counter is used instead.
std::string TreeMaker::freshName(const fs::path &folder, const TreeShape &shape)
{
    std::error_code error;
    for (int tries = 0; tries < 8; ++tries) {
        const std::string &name = OddNames[std::size_t(below(int(OddNames.size())))];
        if (!fs::exists(fs::symlink_status(folder / name, error))
            && (shape.kindChanges || !m_deleted.count(folder / name)))
            return name;
    }
    return "f" + std::to_string(m_counter++);
}

void TreeMaker::change(const fs::path &root, const TreeShape &shape)
{
    std::error_code error;
    for (const fs::path &file : entriesOf(root, false)) {
        // For each file, below(8) decides: 0 rewrites it, 1 deletes it, 2 turns it into a folder
        // holding one file g when kind changes are allowed, and 3 to 7, five times in eight, leave
        // it alone.
        switch (below(8)) {
        case 0: // rewritten, now and then to the same size
            if (below(2) == 0) {
                // The same-size rewrite pads the new bytes with 'c' or cuts them to the old size,
                // so only the content and the time differ. Neither rewrite calls stamp(), so the
                // file's time becomes that of the write.
                const auto size = fs::file_size(file, error);
                const QByteArray bytes = content().leftJustified(qsizetype(size), 'c', true);
                std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.toStdString();
            } else {
                std::ofstream(file, std::ios::binary | std::ios::trunc) << content().toStdString();
            }
            break;
        case 1:
            fs::remove(file, error);
            m_deleted.insert(file);
            break;
        case 2:
            if (shape.kindChanges) {
                fs::remove(file, error);
                // The file is removed first so that the folder can take its exact path; g inside
                // it gets its bytes and time from writeFile().
                fs::create_directory(file, error);
                writeFile(file / "g");
            }
            break;
        default: break;
        }
    }
    // Folders are listed after the file pass, so folders made by case 2 can be removed too. A
    // folder whose parent was removed earlier in this loop no longer exists and is skipped before
    // below(6) is drawn. Otherwise one in six goes with all it holds, and with kind changes half
    // of those come back as a file of the same name.
    for (const fs::path &folder : entriesOf(root, true)) {
        if (!fs::exists(folder, error) || below(6) != 0)
            continue;
        fs::remove_all(folder, error);
        m_deleted.insert(folder);
        if (shape.kindChanges && below(2) == 0)
            writeFile(folder);
    }
    // New entries go into the root. With folders fill() starts at depth 1, so 0 to 6 entries are
    // added and new folders are filled only at depths 2 and 3; a flat tree starts at depth 0 and
    // gets 0 to 11.
    fill(root, shape, shape.folders ? 1 : 0);
}

// Uses the error_code forms of the iterator and of the status calls, so failures leave error set
// instead of throwing. The key is the path relative to root, passed through
// platform::fileNameFromBytes.
SourceTree readSource(const fs::path &root)
{
    SourceTree tree;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const fs::path relative = it->path().lexically_relative(root);
        QString name = platform::fileNameFromBytes(QByteArray::fromStdString(relative.native()));
        SourceEntry entry;
        // A link to a file is saved as the file it leads to; any other
        // link is not followed.
        const fs::file_status own = it->symlink_status(error);
        // A link whose target is a regular file takes the target's status and so its bytes. Links
        // to folders, dangling links and self links keep the link's own status and fall to
        // Special, and so do FIFOs.
        const fs::file_status status
            = fs::is_symlink(own) && fs::is_regular_file(it->status(error)) ? it->status(error) : own;
        if (fs::is_directory(status)) {
            entry.kind = SourceEntry::Kind::Folder;
            // File names cannot hold '/', so a folder's key never equals a file's key; a repeated
            // key would overwrite the earlier entry.
            name += u'/';
        } else if (fs::is_regular_file(status)) {
            std::ifstream in(it->path(), std::ios::binary);
            // Reads the whole file; for a link, the bytes come through the link.
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            entry.bytes = QByteArray::fromStdString(bytes);
        } else {
            entry.kind = SourceEntry::Kind::Special;
        }
        tree[name] = entry;
    }
    return tree;
}

} // namespace roundtrip
