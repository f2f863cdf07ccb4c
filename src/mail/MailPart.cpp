/*
 * Holds one MIME part as unfolded header lines, its body as sent and as decoded, and owned
 * sub-parts that form a tree through m_parent. Every header accessor finds the field's first line
 * through FieldIndex and then reads or rewrites that line, so each field stays on one line. Decode
 * fills DecodedBody from Body once, by Content-Transfer-Encoding. Encode rebuilds Body from
 * DecodedBody and sets that header to match, and GetPartText joins the folded header, a blank line
 * and Body for sending.
 */
#include "MailPart.h"

#include "mail/HeaderLines.h"
#include "mail/HeaderWords.h"
#include "mail/MailEncodings.h"
#include "mail/MailNames.h"

#include <algorithm>

namespace smtpmail {

namespace {

// A header value is one line: a line break in it would start a new field.
QString singleLine(const QString &value)
{
    QString line = value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return line;
}

// Strips one pair of enclosing single quotes, but only from a value of at least three characters:
// "'a.txt'" gives "a.txt", while "''" stays as it is.
QString withoutSingleQuotes(const QString &value)
{
    if (value.size() > 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.mid(1, value.size() - 2);
    return value;
}

const QString contentType = QStringLiteral("Content-Type");
const QString transferEncoding = QStringLiteral("Content-Transfer-Encoding");

} // namespace

void TMailPartList::Insert(qsizetype index, std::unique_ptr<TMailPart> part)
{
    // An index outside 0..Count appends: with three parts, -1 or 7 both insert at position 3.
    if (index < 0 || index > Count())
        index = Count();
    m_parts.insert(m_parts.begin() + index, std::move(part));
}

std::unique_ptr<TMailPart> TMailPartList::Take(const TMailPart *part)
{
    const auto found = std::find_if(m_parts.begin(), m_parts.end(),
                                    [part](const std::unique_ptr<TMailPart> &item) { return item.get() == part; });
    // A pointer the list does not hold leaves the list unchanged and gives an empty result;
    // otherwise ownership passes to the caller.
    if (found == m_parts.end())
        return {};
    std::unique_ptr<TMailPart> taken = std::move(*found);
    m_parts.erase(found);
    return taken;
}

TMailPart::TMailPart(TMailMessage *message) : m_message(message)
{
}

TMailPart::~TMailPart() = default;

TMailPart *TMailPart::InsertPart(qsizetype index, std::unique_ptr<TMailPart> part)
{
    TMailPart *inserted = part.get();
    // The part must not be null; its parent is set through the raw pointer, since part is empty
    // after the move.
    inserted->m_parent = this;
    m_subParts.Insert(index, std::move(part));
    return inserted;
}

std::unique_ptr<TMailPart> TMailPart::DetachFromParent()
{
    if (!m_parent)
        return {};
    // m_parent is cleared even when the parent's list no longer holds this part and Take gives
    // nothing back.
    std::unique_ptr<TMailPart> self = m_parent->m_subParts.Take(this);
    m_parent = nullptr;
    return self;
}

qsizetype TMailPart::FieldIndex(const QString &name) const
{
    return FindHeaderLine(HeaderLines, name + u':');
}

void TMailPart::SetHeaderField(const QString &name, const QString &value)
{
    qsizetype index = FieldIndex(name);
    if (value.isEmpty()) {
        if (index >= 0)
            HeaderLines.removeAt(index);
        return;
    }
    // A missing field is appended as "Name: " so that SetHeaderValue always has a line to rewrite.
    if (index < 0) {
        HeaderLines.append(name + QStringLiteral(": "));
        index = HeaderLines.size() - 1;
    }
    HeaderLines[index] = SetHeaderValue(HeaderLines[index], singleLine(value));
}

void TMailPart::SetWholeField(const QString &name, const QString &value)
{
    const qsizetype index = FieldIndex(name);
    if (value.isEmpty()) {
        if (index >= 0)
            HeaderLines.removeAt(index);
        return;
    }
    // Unlike SetHeaderField, the line is rebuilt from name and value alone, so parameters after a
    // ";" in the old line are lost.
    const QString line = name + QStringLiteral(": ") + singleLine(value).trimmed();
    if (index < 0)
        HeaderLines.append(line);
    else
        HeaderLines[index] = line;
}

void TMailPart::SetHeaderParam(const QString &name, const QString &param, const QString &value)
{
    qsizetype index = FieldIndex(name);
    // An empty value removes nothing here: the field is created if missing and the parameter is
    // passed on as given.
    if (index < 0) {
        HeaderLines.append(name + QStringLiteral(": "));
        index = HeaderLines.size() - 1;
    }
    HeaderLines[index] = SetParamValue(HeaderLines[index], param, singleLine(value));
}

QString TMailPart::GetHeaderField(const QString &name) const
{
    const qsizetype index = FieldIndex(name);
    return index < 0 ? QString() : withoutSingleQuotes(GetHeaderValue(HeaderLines[index]));
}

QString TMailPart::GetHeaderParam(const QString &name, const QString &param) const
{
    const qsizetype index = FieldIndex(name);
    return index < 0 ? QString() : withoutSingleQuotes(GetParamValue(HeaderLines[index], param));
}

bool TMailPart::HasHeaderField(const QString &name) const
{
    return FieldIndex(name) >= 0;
}

QString TMailPart::GetContentType() const
{
    return GetHeaderField(contentType).toLower();
}

QString TMailPart::GetBoundary() const
{
    return GetHeaderParam(contentType, QStringLiteral("boundary"));
}

void TMailPart::SetDecodedBody(const QByteArray &bytes)
{
    DecodedBody = bytes;
    m_decoded = true;
}

void TMailPart::CopyContentFrom(const TMailPart &other)
{
    Body = other.Body;
    DecodedBody = other.DecodedBody;
    m_decoded = other.m_decoded;
}

void TMailPart::Decode()
{
    // An empty Body returns without setting the flag, so a body given later can still be decoded;
    // once the flag is set (by SetDecodedBody, CopyContentFrom or an earlier call), DecodedBody is
    // left alone.
    if (m_decoded || Body.isEmpty())
        return;
    m_decoded = true;
    const QString encoding = GetHeaderField(transferEncoding).toLower();
    if (encoding == u"quoted-printable") {
        DecodedBody = DecodeQuotedPrintable(Body);
        return;
    }
    const bool base64 = encoding == u"base64";
    // Any other encoding, an absent header included, copies Body unchanged.
    if (!base64 && encoding != u"uucode" && encoding != u"x-uuencode") {
        DecodedBody = Body;
        return;
    }
    DecodedBody.clear();
    const QString text = QString::fromLatin1(Body);
    // The loop runs until NextLine leaves pos below zero. Base64 lines lose surrounding blanks,
    // while uuencoded lines lose only CR and LF, since a blank is a data character in uuencode.
    for (qsizetype pos = 0; pos >= 0;) {
        const QString line = NextLine(text, pos);
        if (base64)
            DecodedBody += DecodeBase64Line(TrimBlanks(line).toLatin1());
        else
            DecodedBody += UUDecodeLine(QString(line).remove(u'\r').remove(u'\n').toLatin1());
    }
    // A uuencoded part is kept re-encoded as base64, which also rewrites its
    // Content-Transfer-Encoding.
    if (!base64)
        Encode(etBase64);
}

void TMailPart::Encode(TEncodingType kind)
{
    // Body comes from DecodedBody, so the part needs a decoded body first; etNoEncoding removes
    // the header through the empty value.
    switch (kind) {
    case etBase64:
        Body = EncodeBase64Stream(DecodedBody);
        SetHeaderField(transferEncoding, QStringLiteral("base64"));
        break;
    case etQuotedPrintable:
        Body = EncodeQuotedPrintable(DecodedBody, false);
        SetHeaderField(transferEncoding, QStringLiteral("quoted-printable"));
        break;
    case etNoEncoding:
        Body = DecodedBody;
        SetHeaderField(transferEncoding, QString());
        break;
    }
}

QByteArray TMailPart::GetPartText() const
{
    QByteArray text;
    for (const QString &line : HeaderLines)
        text += FoldHeaderLine(line).toUtf8();
    text += "\r\n";
    text += Body;
    return text;
}

QString TMailPart::GetAttachmentFileName() const
{
    const QString type = GetContentType();
    // The first non-empty candidate wins: this header, the Content-Type name, the
    // Content-Disposition filename, Content-ID, Content-Location, then the type with its
    // extension, then "unknown".
    QString name = GetHeaderField(QStringLiteral("X-SmtpMail-Attachment"));
    if (name.isEmpty())
        name = GetHeaderParam(contentType, QStringLiteral("name"));
    if (name.isEmpty())
        name = GetHeaderParam(QStringLiteral("Content-Disposition"), QStringLiteral("filename"));
    if (name.isEmpty())
        name = GetHeaderField(QStringLiteral("Content-ID"));
    if (name.isEmpty())
        name = GetHeaderField(QStringLiteral("Content-Location"));
    if (name.isEmpty() && !type.isEmpty())
        name = type + GetExtensionByMimeType(type);
    if (name.isEmpty())
        name = QStringLiteral("unknown");
    // Header words are decoded only after the choice. An extension is added when the decoded name
    // has no dot, and SafeFileName then forms the final name.
    name = DecodeHeaderWords(name);
    if (!name.contains(u'.') && !type.isEmpty())
        name += GetExtensionByMimeType(type);
    return SafeFileName(name);
}

} // namespace smtpmail
