// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT
#include "support/literals.h"
#include "support/logcapture.h"
#include "support/wireserver.h"

#include <vorrel/core/couchurl.h>
#include <vorrel/core/getrequest.h>
#include <vorrel/core/headrequest.h>
#include <vorrel/core/postrequest.h>
#include <vorrel/core/putrequest.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QJsonParseError>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace std::chrono_literals;
using namespace vo;
using namespace vo::test;
using Answer = WireServer::Answer;

namespace {

/// What a test needs around a request.
struct Scene
{
    template <typename T = GetRequest, typename... Body>
    Request *make(const Body &...body)
    {
        return new T(to, manager.get(), body..., &owner);
    }
    /// A body for an upload, or with another \p mode a sink.
    QBuffer *buffer(const QByteArray &data, QIODevice::OpenMode mode = QIODevice::ReadOnly)
    {
        auto *buffer = new QBuffer(&owner);
        buffer->setData(data);
        buffer->open(mode);
        return buffer;
    }
    /// Calls \p function when the server has the request, which is never answered.
    void onArrival(const std::function<void()> &function)
    {
        server.setHandler([function](const auto &) {
            function();
            return Answer::hang();
        });
    }
    void answerInPieces()
    {
        server.enqueue(Answer::status(200, QByteArray(1000, ' ')).inPieces(100, 60ms));
    }

    LogCapture log;
    WireServer server;
    QNetworkRequest to { server.url("/db/x"_s) };
    std::unique_ptr<QNetworkAccessManager> manager { new QNetworkAccessManager };
    QObject owner;
};

using Script = std::function<Request *(Scene &)>;
using Trick = std::function<void(Scene &, Request *)>;

/// What became of a request.
struct Outcome
{
    int finished = 0;
    bool isOk = false;
    int code = -1;
    QString errorString;
};

/// Waits until \p request has finished and gone.
Outcome outcomeOf(Request *request)
{
    Outcome outcome;
    const QPointer<Request> guard(request);
    QObject::connect(request, &Request::finished, request, [request, &outcome] {
        const bool runs = request->reply() && request->reply()->isRunning();
        outcome = { outcome.finished + 1, request->isOk(200) && !runs, request->responseCode(),
                    request->errorString() };
        request->abort(); // too late to change anything
    });
    return QTest::qWaitFor([guard] { return guard.isNull(); }, 20000) ? outcome : Outcome();
}

struct ImpatientRequest : GetRequest
{
    using GetRequest::GetRequest;
    [[nodiscard]] int timeout() const override { return 400; }
};

} // namespace

Q_DECLARE_METATYPE(Script)

class tst_Request : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aUrlLeadsToTheDocumentAndNowhereElse()
    {
        const QList<QStringList> cases {
            // service URL, database, id, URL
            { "http://host"_s, "a_$()-"_s, "type:x@y,z"_s, "http://host/a_$()-/type:x@y,z"_s },
            { "https://host:1/a%2Fb/"_s, "db"_s, "id"_s, "https://host:1/a%2Fb/db/id"_s },
            { "http://u:p%40w@host/?a=b#c"_s, "db"_s, "id"_s, "http://u:p%40w@host/db/id"_s },
            { "http://host"_s, "a/b+c"_s, "id"_s, "http://host/a%2Fb%2Bc/id"_s },
            { "http://host"_s, "db"_s, "x/../y?q#f"_s, "http://host/db/x%2F..%2Fy%3Fq%23f"_s },
            { "http://host"_s, "db"_s, "5%25+ä€\n"_s,
              "http://host/db/5%2525%2B%C3%A4%E2%82%AC%0A"_s },
            { "http://host"_s, "db"_s, "_design/a/b"_s, "http://host/db/_design/a%2Fb"_s },
            { "http://host"_s, "db"_s, "_local/x"_s, "http://host/db/_local/x"_s },
            { "http://host"_s, ""_s, "id"_s, ""_s },
            { "http://host"_s, ".."_s, "id"_s, ""_s },
            { "http://host"_s, "db"_s, ""_s, ""_s },
            { "http://host"_s, "db"_s, ".."_s, ""_s },
            { "http://host"_s, "db"_s, "_bulk_docs"_s, ""_s },
            { "http://host"_s, "db"_s, "_design/.."_s, ""_s },
        };
        for (const QStringList &row : cases) {
            const QUrl url = CouchUrl::documentUrl(QUrl(row.at(0)), row.at(1), row.at(2));
            QCOMPARE(QString::fromLatin1(url.toEncoded()), row.at(3));
        }
    }

    void aUrlEncodesQueriesAndHidesCredentials()
    {
        const QUrl url =
            CouchUrl::resource(QUrl("http://name:secret@host/p/"_s), "db"_s, "_design/x/_view/y"_s,
                               { { "key"_s, "\"a+b&c=d#e%20ü\""_s }, { "reduce"_s, "false"_s } });
        QCOMPARE(CouchUrl::displayText(url),
                 "http://host/p/db/_design/x/_view/y"
                 "?key=%22a%2Bb%26c%3Dd%23e%2520%C3%BC%22&reduce=false"_s);
    }

    void hasItsWireForm()
    {
        const QString json = "accept: application/json"_s;
        const QString upload = json + "|content-length: %1|content-type: %2|expect: 100-continue"_s;
        const QList<std::tuple<QString, QString, Script>> cases {
            { "GET /db/x"_s, json + "||"_s, [](Scene &s) { return s.make<GetRequest>(); } },
            { "HEAD /db/x"_s, json + "||"_s, [](Scene &s) { return s.make<HeadRequest>(); } },
            { "GET /db/a%2Fb%3Fc%2B%C3%BC"_s, "accept: image/png||"_s,
              [](Scene &s) {
                  s.to.setUrl(CouchUrl::documentUrl(s.server.url(), "db"_s, "a/b?c+ü"_s));
                  s.to.setRawHeader("Accept", "image/png");
                  return s.make<GetRequest>();
              } },
            { "GET /followed"_s, json + "|authorization: Basic YUBiOnDDpC8/||"_s,
              [](Scene &s) {
                  QUrl url = s.to.url();
                  url.setUserInfo("a%40b:pä%2F%3F"_s);
                  s.to.setUrl(url);
                  s.server.enqueue(Answer::redirect(301, s.server.url("/followed"_s)));
                  return s.make<GetRequest>();
              } },
            { "POST /db/x"_s, upload.arg(12).arg("application/json"_s) + R"(||{"key":"ü"})"_s,
              [](Scene &s) { return s.make<PostRequest>(R"({"key":"ü"})"_json); } },
            { "PUT /db/x"_s, upload.arg(6).arg("text/plain"_s) + "|if-match: 3-abc||456789"_s,
              [](Scene &s) {
                  s.to.setRawHeader("Content-Type", "text/plain");
                  s.to.setRawHeader("If-Match", "3-abc");
                  QBuffer *body = s.buffer("0123456789");
                  body->seek(4);
                  return s.make<PutRequest>(body);
              } },
        };
        for (const auto &[line, form, script] : cases) {
            Scene scene;
            const Outcome outcome = outcomeOf(script(scene));
            QVERIFY(outcome.finished == 1 && outcome.isOk);
            const WireServer::Message message = scene.server.messages().constLast();
            QStringList fields;
            for (const QString &field : QString::fromLatin1(message.head).split("\r\n"_s)) {
                const QString name = field.section(QLatin1Char(':'), 0, 0).toLower();
                // What Qt sends by itself is not ours to fix.
                if (!"host user-agent connection accept-language accept-encoding"_l.contains(
                        name)) {
                    fields << name + field.mid(name.size());
                }
            }
            QCOMPARE(message.method() + ' ' + message.target(), line.toLatin1());
            fields.removeFirst();
            fields.removeAll({});
            fields.sort();
            QCOMPARE(fields.join("|"_s) + "||"_s + QString::fromUtf8(message.body), form);
        }
    }

    void errorsKeepTheirBody()
    {
        Scene scene;
        scene.server.enqueue(Answer::status(409, R"(["a"])"));
        Request *request = scene.make<GetRequest>();
        QVERIFY(QSignalSpy(request, &Request::finished).wait());
        QCOMPARE(request->error(), QNetworkReply::ContentConflictError);
        QVERIFY(request->responseCode() == 409 && !request->isOk(409));
        QJsonParseError error;
        QVERIFY(request->response(&error).isArray() && error.error == QJsonParseError::NoError);
        QVERIFY(request->responseObject(&error).isEmpty()
                && error.error != QJsonParseError::NoError);
    }

    // A manager sends six requests at a time. The time limit of the seventh begins when one of them
    // has ended, and begins again with each piece of its answer.
    void theTimeLimitIsOneOfSilence()
    {
        Scene scene;
        for (int i = 0; i < 6; ++i) {
            scene.server.enqueue(Answer::hang());
            scene.make<ImpatientRequest>();
        }
        scene.answerInPieces();
        QVERIFY(outcomeOf(scene.make<ImpatientRequest>()).isOk);
        QCOMPARE(scene.log.count("No progress for 400 ms"_s), 6);
    }

    void aSinkGetsTheBodyAsItArrives()
    {
        Scene scene;
        scene.answerInPieces();
        QBuffer *sink = scene.buffer({}, QIODevice::WriteOnly);
        Request *request = scene.make<GetRequest>();
        request->setDataSink(sink);
        QSignalSpy finished(request, &Request::finished);
        QTRY_VERIFY(sink->size() > 0);
        QVERIFY(sink->size() < 1000 && finished.isEmpty() && finished.wait());
        QVERIFY(request->isOk(200) && request->rawResponse().isEmpty());
        QCOMPARE(sink->size(), 1000);
    }

    void failsExactlyOnce_data() // the rows are called by what the error string says
    {
        QTest::addColumn<Script>("script");
        const auto row = [](const QByteArray &reason, const Script &script) {
            QTest::newRow(reason.constData()) << script;
        };
        const auto get = [&](const QByteArray &reason, const Trick &trick) {
            row(reason, [trick](Scene &s) {
                Request *request = s.make<GetRequest>();
                trick(s, request);
                return request;
            });
        };
        get("No network access manager", [](Scene &s, auto *) { s.manager.reset(); });
        get("manager was destroyed",
            [](Scene &s, auto *) { s.onArrival([&s] { s.manager.reset(); }); });
        get("Cancelled", [](Scene &, Request *request) { request->abort(); });
        get("ancelled", [](Scene &s, Request *request) {
            s.answerInPieces();
            QObject::connect(request, &Request::downloadProgress, request, &Request::abort);
        });
        row("No progress for 400 ms", [](Scene &s) {
            s.server.enqueue(Answer::raw("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n01234"));
            return s.make<ImpatientRequest>();
        });
        get("onnection closed", [](Scene &s, auto *) {
            s.server.enqueue(Answer::status(200, "0123456789").cutAfter(50));
        });
        get("larger than 9 bytes", [](Scene &, Request *request) { request->setMaximumSize(9); });
        get("", [](Scene &s, Request *request) { // in Qt 6 the words are those of Qt
            const QByteArray packed = qCompress(QByteArray(64'000'000, ' '), 9).mid(4);
            s.server.enqueue(Answer::status(200, packed, "Content-Encoding: deflate\r\n"));
            request->setMaximumSize(1024);
        });
        const auto sink = [&](const char *reason, QIODevice::OpenMode mode) {
            get(reason, [mode](Scene &s, Request *request) {
                auto *file = new QFile("/dev/full"_s, &s.owner);
                file->open(mode);
                request->setDataSink(file);
            });
        };
        sink("Writing to the data sink failed", QIODevice::WriteOnly | QIODevice::Unbuffered);
        sink("Writing to the data sink", QIODevice::WriteOnly); // seen late
        get("it was destroyed", [](Scene &s, Request *request) {
            QBuffer *buffer = s.buffer({}, QIODevice::WriteOnly);
            request->setDataSink(buffer);
            s.server.setHandler([buffer](const auto &) {
                delete buffer;
                return Answer::status(200); // nothing to write, and yet no success
            });
        });
        row("body was destroyed", [](Scene &s) {
            QBuffer *body = s.buffer(QByteArray(1000, 'x'));
            s.onArrival([body] { delete body; });
            return s.make<PutRequest>(body);
        });
        row("Control character in header field If-Match", [](Scene &s) {
            s.to.setRawHeader("If-Match", "1-a\r\nX-Evil: yes");
            return s.make<GetRequest>();
        });
        row("URL", [](Scene &s) {
            s.to.setUrl(QUrl("file:///etc/passwd"_s));
            return s.make<GetRequest>();
        });
        const auto redirect = [&](int status, const QString &host, const Script &script) {
            row("HTTP status " + QByteArray::number(status), [=](Scene &s) {
                QUrl target = s.server.url("/followed"_s);
                target.setHost(host);
                s.server.enqueue(Answer::redirect(status, target));
                return script(s);
            });
        };
        redirect(301, "localhost"_s, [](Scene &s) { return s.make<GetRequest>(); });
        redirect(302, "127.0.0.1"_s, [](Scene &s) { return s.make<HeadRequest>(); });
        redirect(307, "127.0.0.1"_s, [](Scene &s) { return s.make<PostRequest>(QJsonObject()); });
        redirect(308, "127.0.0.1"_s, [](Scene &s) { return s.make<PutRequest>(s.buffer("x")); });
    }
    void failsExactlyOnce()
    {
        QFETCH(Script, script);
        Scene scene;
        scene.server.setHandler([](const auto &) { return Answer::status(200, "0123456789"); });
        QUrl url = scene.to.url();
        url.setUserInfo("name:secret"_s);
        scene.to.setUrl(url);
        const Outcome outcome = outcomeOf(script(scene));
        QCOMPARE(outcome.finished, 1);
        QVERIFY(!outcome.isOk && !outcome.errorString.isEmpty());
        QVERIFY2(outcome.errorString.contains(QString::fromLatin1(QTest::currentDataTag())),
                 qPrintable(outcome.errorString));
        QCOMPARE(scene.log.count("vorrel.request|warning|"_s), 1);
        QCOMPARE(scene.log.count(outcome.errorString), 1);
        QVERIFY(!scene.log.contains("secret"_s));
        const WireServer::Message message = scene.server.messages().value(0);
        QVERIFY(!message.hasHeader("X-Evil") && scene.server.messages().size() <= 1);
    }

    void isSilentWhenItIsDestroyed()
    {
        for (int when = 0; when < 4; ++when) {
            Scene scene;
            QBuffer *body = scene.buffer(QByteArray(2'000'000, 'x'));
            const QPointer<Request> request = scene.make<PutRequest>(body);
            body->setParent(request); // goes with it
            QSignalSpy finished(request.data(), &Request::finished);
            const auto destroy = [&] { delete request; };
            if (when == 0) {
                destroy();
            } else if (when == 1) {
                scene.onArrival(destroy);
            } else if (when == 2) {
                connect(request, &Request::uploadProgress, request, &Request::abort);
                connect(request, &Request::uploadProgress, this, destroy);
            } else {
                scene.answerInPieces();
                connect(request, &Request::downloadProgress, this, destroy);
            }
            QTRY_VERIFY(!request && scene.server.openConnections() == 0);
            QVERIFY(finished.isEmpty() && scene.log.lines().isEmpty());
        }
    }

    void slotsMayDeleteTheRequestOrTheManager()
    {
        Scene scene;
        QPointer<Request> request = scene.make<GetRequest>();
        connect(request, &Request::finished, this, [&] { delete request; });
        QTRY_VERIFY(!request);
        request = scene.make<GetRequest>();
        connect(request, &Request::finished, this, [&] { scene.manager.reset(); });
        QTRY_VERIFY(!request && !scene.manager);
    }

    // The server refuses before it has the body, and closes.
    void aConflictDuringTheUploadIsNoSuccess()
    {
        Scene scene;
        scene.server.enqueue(Answer::status(409, "{}").early().cutAfter(1000));
        QBuffer *body = scene.buffer(QByteArray(20'000'000, 'x'));
        const Outcome outcome = outcomeOf(scene.make<PutRequest>(body));
        QCOMPARE(outcome.finished, 1);
        QVERIFY(!outcome.isOk && (outcome.code == 409 || outcome.code == 0));
        QCOMPARE(scene.server.messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(tst_Request)
#include "tst_request.moc"
