#pragma once

#include <QStringList>

// The text before the first "=" of a line; the whole line when it has none.
inline QString namePart(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? line : line.left(equals);
}

// A string list whose lines are name=value pairs split at their first "=":
// the job lists of both programs (the editor's TStringListMyExt adds its
// keyed lines). A line whose text before "=" is empty has the whole line
// as its name.
class TStringListMy : public QStringList {
public:
    using QStringList::QStringList;
    TStringListMy() = default;
    explicit TStringListMy(const QStringList &lines) : QStringList(lines) {}

    QString NameAt(qsizetype index) const
    {
        const QString name = namePart(at(index));
        return name.isEmpty() ? at(index) : name;
    }

    QString ValueAt(qsizetype index) const
    {
        const QString &line = at(index);
        const qsizetype equals = line.indexOf(u'=');
        return equals < 0 ? QString() : line.mid(equals + 1);
    }
};
