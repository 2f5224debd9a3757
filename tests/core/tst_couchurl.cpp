// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT
#include <vorrel/core/couchurl.h>

#include <QtCore/QUrlQuery>
#include <QtTest/QTest>

using vo::CouchUrl;

class tst_CouchUrl : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void documentUrl_data();
    void documentUrl();
    void encodesNamesWithoutLoss_data();
    void encodesNamesWithoutLoss();
    void refusesNamesThatNoUrlCanHold_data();
    void refusesNamesThatNoUrlCanHold();
    void encodesQueries();
    void displayTextHidesCredentials();
};

void tst_CouchUrl::documentUrl_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *service, const char *database, const char *id,
                        const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(service) << QString::fromUtf8(database)
                            << QString::fromUtf8(id) << QString::fromUtf8(expected);
    };
    row("plain", "http://host:5984", "db", "4f2a-b_c.d~e", "http://host:5984/db/4f2a-b_c.d~e");
    row("plain punctuation", "http://host", "a_$()-", "type:x@y,z",
        "http://host/a_$()-/type:x@y,z");
    row("trailing slashes", "http://host//", "db", "id", "http://host/db/id");
    row("proxy prefix", "https://host/couch/v1/", "db", "id", "https://host/couch/v1/db/id");
    row("encoded prefix", "http://host/a%2Fb%20c", "db", "id", "http://host/a%2Fb%20c/db/id");
    row("user info stays", "http://u:p%40w@host", "db", "id", "http://u:p%40w@host/db/id");
    row("query goes", "http://host/?a=b#c", "db", "id", "http://host/db/id");
    row("slash in database", "http://host", "a/b+c", "id", "http://host/a%2Fb%2Bc/id");
    row("another resource", "http://host", "db", "x/../../_users?q#f",
        "http://host/db/x%2F..%2F..%2F_users%3Fq%23f");
    row("percent and plus", "http://host", "db", "50%25+1", "http://host/db/50%2525%2B1");
    row("outside ASCII", "http://host", "db", "Käse €", "http://host/db/K%C3%A4se%20%E2%82%AC");
    row("design document", "http://host", "db", "_design/a/b", "http://host/db/_design/a%2Fb");
    row("local document", "http://host", "db", "_local/x", "http://host/db/_local/x");
}

void tst_CouchUrl::documentUrl()
{
    QFETCH(QString, service);
    QFETCH(QString, database);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    const QUrl url = CouchUrl::documentUrl(QUrl(service), database, id);
    QVERIFY(url.isValid());
    QCOMPARE(QString::fromLatin1(url.toEncoded()), expected);
}

void tst_CouchUrl::encodesNamesWithoutLoss_data()
{
    QTest::addColumn<int>("from");
    for (int from = 1; from < 0x180; from += 0x20)
        QTest::addRow("from %x", from) << from;
}

void tst_CouchUrl::encodesNamesWithoutLoss()
{
    QFETCH(int, from);
    for (int code = from; code < from + 0x20; ++code) {
        const QString id = QLatin1Char('a') + QString(QChar(code)) + QLatin1Char('b');
        const QUrl url = CouchUrl::documentUrl(QUrl(QStringLiteral("http://host/p")), id, id);
        const QList<QByteArray> segments = url.toEncoded().split('/');
        QCOMPARE(int(segments.size()), 6);
        QCOMPARE(QUrl::fromPercentEncoding(segments.at(4)), id);
        QCOMPARE(QUrl::fromPercentEncoding(segments.at(5)), id);
        QVERIFY(!url.hasQuery() && !url.hasFragment());
    }
}

void tst_CouchUrl::refusesNamesThatNoUrlCanHold_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("id");
    const QString fine = QStringLiteral("fine");
    QTest::newRow("no id") << fine << QString();
    QTest::newRow("no database") << QString() << fine;
    QTest::newRow("parent id") << fine << QStringLiteral("..");
    QTest::newRow("parent database") << QStringLiteral("..") << fine;
    QTest::newRow("same") << fine << QStringLiteral(".");
    QTest::newRow("bulk documents") << fine << QStringLiteral("_bulk_docs");
    QTest::newRow("empty design name") << fine << QStringLiteral("_design/");
    QTest::newRow("parent design name") << fine << QStringLiteral("_design/..");
}

void tst_CouchUrl::refusesNamesThatNoUrlCanHold()
{
    QFETCH(QString, database);
    QFETCH(QString, id);
    QVERIFY(!CouchUrl::documentUrl(QUrl(QStringLiteral("http://host")), database, id).isValid());
}

void tst_CouchUrl::encodesQueries()
{
    const QString key = QStringLiteral("\"a+b&c=d#e%20ü\"");
    const QUrl url = CouchUrl::resource(
        QUrl(QStringLiteral("http://host/p/")), QStringLiteral("db"),
        QStringLiteral("_design/x/_view/y"),
        { { QStringLiteral("key"), key }, { QStringLiteral("reduce"), QStringLiteral("false") } });
    QCOMPARE(url.toEncoded(),
             QByteArray("http://host/p/db/_design/x/_view/y"
                        "?key=%22a%2Bb%26c%3Dd%23e%2520%C3%BC%22&reduce=false"));
    QCOMPARE(CouchUrl::databaseUrl(QUrl(QStringLiteral("http://host/p/")), QStringLiteral("db")),
             QUrl(QStringLiteral("http://host/p/db")));
}

void tst_CouchUrl::displayTextHidesCredentials()
{
    QCOMPARE(CouchUrl::displayText(QUrl(QStringLiteral("http://name:secret@host:1/db/a%0Ab?c=d"))),
             QStringLiteral("http://host:1/db/a%0Ab?c=d"));
}

QTEST_GUILESS_MAIN(tst_CouchUrl)
#include "tst_couchurl.moc"
