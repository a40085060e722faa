// Small rules of the mail window: recipients, large attachments, socket texts.
#include "mail/message/largeattachment.h"
#include "mail/recipientlist.h"
#include "mail/smtp/wsksock.h"

#include <QMap>
#include <QMetaEnum>
#include <gtest/gtest.h>

using namespace tiz::mail;

TEST(RecipientList, EntriesAreTrimmedAndBlankOnesSkipped)
{
    const struct
    {
        const char *to;
        QStringList entries;
    } cases[] = {
        {"a@x.org, b@y.org", {"a@x.org", "b@y.org"}},
        {"a@x.org,,b@y.org", {"a@x.org", "b@y.org"}},
        {"a@x.org,", {"a@x.org"}},
        {" , a@x.org", {"a@x.org"}},
        {"a@x.org, word", {"a@x.org", "word"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecipientList::entries(c.to), c.entries) << c.to;
}

TEST(RecipientList, TheToTextMustHoldAnAt)
{
    EXPECT_TRUE(RecipientList::looksAddressed("a@x.org"));
    EXPECT_TRUE(RecipientList::looksAddressed("a@x.org, word"));
    EXPECT_FALSE(RecipientList::looksAddressed(""));
    EXPECT_FALSE(RecipientList::looksAddressed("nobody"));
}

TEST(LargeAttachment, AsksAboveTwoMebibytesAndShowsRoundedMegabytes)
{
    EXPECT_FALSE(LargeAttachment::needsQuestion(2097152));
    EXPECT_TRUE(LargeAttachment::needsQuestion(2097153));
    const struct
    {
        qint64 size;
        const char *text;
    } cases[] = {{2097153, "2"}, {3670016, "3.5"}, {1048576 + 10486, "1.01"}, {1048576 * 5 / 4, "1.25"}, {0, "0"}};
    for (const auto &c : cases)
        EXPECT_EQ(LargeAttachment::sizeText(c.size), QString(c.text)) << c.size;
    EXPECT_EQ(LargeAttachment::question(3670016),
              QString("The current file is 3.5 MB of size, extracting from it could take a few minutes, Click "
                      "Yes to go ahead, No to skip it or Cancel if you don't want to get this message again"));
}

// The mail window shows a socket error as its number and text: every Qt
// error the layer gives a number must have a text, no two errors may share a
// number, and the errors of opening a connection must all have one.
TEST(SocketLayer, EveryNumberedSocketErrorHasItsOwnText)
{
    const QMetaEnum errors = QMetaEnum::fromType<QAbstractSocket::SocketError>();
    QMap<int, QString> errorOfNumber;
    for (int i = 0; i < errors.keyCount(); ++i) {
        const auto error = static_cast<QAbstractSocket::SocketError>(errors.value(i));
        const int number = WSKSOCK::SocketErrorCode(error);
        if (number == 0)
            continue;
        EXPECT_FALSE(WSKSOCK::SocketErrorText(number).isEmpty()) << errors.key(i) << " " << number;
        EXPECT_FALSE(errorOfNumber.contains(number))
            << errors.key(i) << " and " << errorOfNumber.value(number).toStdString() << " share "
            << number;
        errorOfNumber.insert(number, QString::fromLatin1(errors.key(i)));
    }
    for (const auto error : { QAbstractSocket::ConnectionRefusedError,
             QAbstractSocket::HostNotFoundError, QAbstractSocket::SocketTimeoutError,
             QAbstractSocket::NetworkError, QAbstractSocket::RemoteHostClosedError })
        EXPECT_NE(WSKSOCK::SocketErrorCode(error), 0) << errors.valueToKey(error);
    // A number without a text adds nothing to the message.
    for (const int number : { 0, -1, 10010, 12000 })
        EXPECT_EQ(WSKSOCK::SocketErrorText(number), QString()) << number;
    EXPECT_EQ(WSKSOCK::SocketErrorCode(QAbstractSocket::UnknownSocketError), 0);
}

TEST(SocketLayer, AddressUserPart)
{
    EXPECT_EQ(WSKSOCK::AddressUserPart("shop@example.org"), QString("shop"));
    EXPECT_EQ(WSKSOCK::AddressUserPart("shop"), QString("shop"));
    EXPECT_EQ(WSKSOCK::AddressUserPart("@example.org"), QString());
}

TEST(SocketLayer, DottedAddressesNeedNoLookUp)
{
    EXPECT_EQ(WSKSOCK::HostAddressText("127.0.0.1"), QString("127.0.0.1"));
    EXPECT_EQ(WSKSOCK::HostAddressText("10.1.2.3"), QString("10.1.2.3"));
    EXPECT_EQ(WSKSOCK::AddressToText(QHostAddress()), QString("255.255.255.255"));
    EXPECT_FALSE(WSKSOCK::LocalHostName().isEmpty());
}
