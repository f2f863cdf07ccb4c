#include "shared/TextEncoding.h"

#include "TestFiles.h"

#include <QList>

#include <gtest/gtest.h>

using textencoding::Encoding;

namespace {
const QByteArray Mark("\xEF\xBB\xBF");
}

// A file is written back in the bytes it was read in, marks and all: an
// editor that put a second mark before the first keeps both.
TEST(TextEncoding, EveryByteOrderMarkSurvivesReadingAndWriting)
{
    const QByteArray utf8 = QStringLiteral(u"\u0414\u043e\u043c\r\n").toUtf8();
    for (const QByteArray &bytes : {Mark + utf8, Mark + Mark + utf8, Mark + Mark + Mark + "plain\r\n", Mark + Mark}) {
        const textencoding::DecodedText read = textencoding::decode(bytes);
        EXPECT_EQ(read.encoding, Encoding::Utf8WithMark);
        EXPECT_EQ(textencoding::encode(read.text, read.encoding), bytes) << bytes.toHex().toStdString();
    }
}

// A text editor's "Unicode" is UTF-16 with its mark, in either byte order;
// code page 1251 text that starts with the same two bytes ("яю") has no
// zero byte and stays what it is.
TEST(TextEncoding, Utf16WithItsMarkIsReadAndWrittenBack)
{
    const QString text = QStringLiteral(u"\u0414\u043e\u043c \U0001F600\r\n");
    const QByteArray little = testfiles::utf16LeWithMark(text);
    for (const Encoding encoding : {Encoding::Utf16LeWithMark, Encoding::Utf16BeWithMark}) {
        const std::optional<QByteArray> bytes = textencoding::encode(text, encoding);
        ASSERT_TRUE(bytes);
        if (encoding == Encoding::Utf16LeWithMark) {
            EXPECT_EQ(*bytes, little);
        }
        const textencoding::DecodedText read = textencoding::decode(*bytes);
        EXPECT_EQ(read.encoding, encoding);
        EXPECT_EQ(read.text, text);
        EXPECT_EQ(textencoding::encode(QChar(textencoding::MarkCharacter) + text, encoding), bytes->left(2) + *bytes);
    }
    const textencoding::DecodedText cp1251 = textencoding::decode("\xFF\xFE header\r\n");
    EXPECT_EQ(cp1251.encoding, Encoding::Cp1251);
    EXPECT_EQ(cp1251.text, QStringLiteral(u"\u044f\u044e header\r\n"));
}

// Code page 1251 bytes may happen to form valid UTF-8 ("Р–" is D0 96, the
// UTF-8 "Ж"); such a text goes out in UTF-8 with the mark, so that it reads
// back as written. Other texts keep their encoding.
TEST(TextEncoding, ATextIsWrittenSoThatItReadsBackTheSame)
{
    struct Case {
        QString text;
        Encoding encoding;
        Encoding written;
    };
    const QList<Case> cases{
        {QStringLiteral(u"\u0420\u2013\r\n"), Encoding::Cp1251, Encoding::Utf8WithMark},
        {QStringLiteral(u"\u0420\u045c:/mnt/daily/=135\r\n"), Encoding::Cp1251, Encoding::Utf8WithMark},
        {QStringLiteral(u"\u043f\u00bb\u0457header\r\n"), Encoding::Cp1251, Encoding::Utf8WithMark}, // EF BB BF
        {QStringLiteral(u"\u0414\u043e\u043c\r\n"), Encoding::Cp1251, Encoding::Cp1251},
        {QStringLiteral("ascii only\r\n"), Encoding::Utf8, Encoding::Utf8},
        {QStringLiteral(u"\ufeffleading mark\r\n"), Encoding::Utf8, Encoding::Utf8WithMark},
    };
    for (const Case &c : cases) {
        const std::optional<textencoding::EncodedText> written = textencoding::encodeToReadBack(c.text, c.encoding);
        ASSERT_TRUE(written) << c.text.toStdString();
        EXPECT_EQ(written->encoding, c.written) << c.text.toStdString();
        EXPECT_EQ(textencoding::decode(written->bytes).text, c.text) << c.text.toStdString();
    }
    // A letter without a code page 1251 form is refused, not written in UTF-8.
    EXPECT_FALSE(textencoding::encodeToReadBack(QStringLiteral(u"\u00e4"), Encoding::Cp1251));
}
