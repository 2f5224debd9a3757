// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT
#include "support/contextfixture.h"
#include "support/literals.h"
#include "support/logcapture.h"
#include "support/signalhook.h"
#include "support/testdocuments.h"
#include "support/wireserver.h"

#include <vorrel/core/locations.h>
#include <vorrel/data/base/tuning_p.h>
#include <vorrel/data/context/contexterror.h>
#include <vorrel/data/context/editcontext.h>
#include <vorrel/data/core/documentregistration.h>
#include <vorrel/data/core/downloadprogress.h>
#include <vorrel/data/documents/imageasset.h>
#include <vorrel/data/properties/attachmentproperty.h>
#include <vorrel/data/store/attachmentstore.h>
#include <vorrel/data/store/mimemap.h>
#include <vorrel/data/transfer/attachmentloader.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QUuid>
#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <sys/stat.h>

using namespace vo::data;
using namespace vo::test;
using Loader = AttachmentLoader;
using Answer = WireServer::Answer;

/// Its file comes by itself.
class Clip : public Asset
{
    Q_OBJECT
    Q_CLASSINFO("DocumentType", "clip")
public:
    explicit Clip(Context *context)
        : Asset(context)
    {
        attachmentProperties().constFirst()->setAutoDownload(true);
    }
    void attachmentDownloadFinished() override { ++downloads; }
    int downloads = 0;
};

namespace {

QByteArray md5(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Md5);
}

QString hex(const QByteArray &hash)
{
    return QString::fromLatin1(hash.toHex());
}

AttachmentProperty *fileOf(const Document *document)
{
    return document->attachmentProperties().constFirst();
}

} // namespace

class tst_Attachments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        vo::Locations::setCacheLocation(m_directory.path());
        AttachmentStore::init();
        registerDocument<Asset>();
        registerDocument<Clip>();
    }

    void init()
    {
        m_fixture = std::make_unique<ContextFixture>(new EditContext);
        couch().setResponder([this](const FakeCouch::Call &call) {
            return FakeCouch::Answer { 200, m_contents.value(call.resource()), {} };
        });
    }

    void storedTextComesOutAsItWentIn()
    {
        context()->setAttachmentDownloadEnabled(true);
        const QString digits = hex(offer());
        for (const QString &text : { digits, digits.toUpper() }) {
            const auto *asset = read(text);
            QCOMPARE(asset->serialize().value("file"_s).toString(), digits);
            QCOMPARE(asset->currentAttachments(), QSet<QByteArray> { digits.toLatin1() });
            QVERIFY(fileOf(asset)->size() == 5 && fileOf(asset)->mimeType() == "text/x-five");
            QCOMPARE(asset->file(), QUrl(asset->documentUrl().toString() + "/"_s + digits));
        }
        for (const QString &text : { ""_s, "hello"_s, "abcd"_s, digits.repeated(1000) }) {
            const auto *asset = read(text);
            QCOMPARE(asset->serialize().value("file"_s).toString(), text);
            QVERIFY(asset->localFile().isEmpty() && !asset->isDirty());
        }
        processEvents();
        QCOMPARE(couch().calls().size(), 2);
    }

    void onlyAWholeFileIsKept()
    {
        const QByteArray body(300000, 'b');
        const auto open = Answer::raw("HTTP/1.1 200 OK\r\n\r\n" + body); // until it is closed
        const QList<Answer> answers { open.inPieces(90000, {}).cutAfter(1 << 20),
                                      Answer::status(200, body), open.cutAfter(200000),
                                      Answer::status(203, body), Answer::status(200, "other") };
        WireServer server;
        QNetworkAccessManager manager;
        context()->setServiceUrl(server.url());
        context()->setNetworkAccessManager(&manager);
        auto *attachment = fileOf(read(hex(md5(body))))->attachment();
        const QFileInfo file(attachment->localPath());
        const LogCapture log;
        for (int i = 0; i < answers.size(); ++i) {
            const bool works = i < 2;
            AttachmentStore::removeAttachment(md5(body));
            server.enqueue(answers.at(i));
            const QSignalSpy finished(attachment, &Attachment::downloadFinished);
            attachment->download();
            attachment->download(); // goes on already
            const auto progress = attachment->downloadStatus();
            QCOMPARE(progress->total, 5);
            QTRY_COMPARE(finished.value(0), QVariantList { works });
            QVERIFY(progress->finished && !attachment->downloadStatus());
            QCOMPARE(server.messages().size(), i + 1);
            QCOMPARE(attachment->isLocal(), works);
            QCOMPARE(int(file.dir().count()) - 2, works ? 1 : 0);
            QVERIFY(!works || (QFile(file.filePath()).permissions() & 0x77) == 0);
        }
        QVERIFY(log.contains("arrived with the digest "_s + hex(md5("other"))));
        while (tickTimer(context(), tuning::downloadTick)) { }
        QVERIFY(!context()->downloadStatus());
    }

    void anotherHashMovesTheDownload()
    {
        auto *asset = readNew();
        couch().hold();
        auto *property = fileOf(asset);
        auto *attachment = property->attachment();
        const QSignalSpy finished(attachment, &Attachment::downloadFinished);
        property->set(offer(), {});
        attachment->download();
        processEvents();
        const auto first = attachment->downloadStatus();
        property->set(offer(), {});
        QVERIFY(first->finished && attachment->downloadStatus() != first);
        processEvents();
        QCOMPARE(couch().openCount(), 1);
        couch().release();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(attachment->isLocal());
        // A fetch ends when there is nothing to wait for any more.
        for (const QByteArray &other : { property->rawHash(), QByteArray() }) {
            couch().hangNext(1);
            property->set(offer(), {});
            static_cast<void>(asset->localFile());
            processEvents();
            QVERIFY(context()->isBusy());
            property->set(other, {});
            processEvents();
            QVERIFY(!context()->isBusy() && !attachment->downloadStatus());
        }
    }

    void anythingMayGoDuringADownload()
    {
        const QList<QByteArray> moments { "", "downloadProgress", "downloadFinished",
                                          "localChanged", "urlChanged" };
        for (int i = 0; i < 4 * moments.size(); ++i) {
            init();
            const QByteArray &signal = moments.at(i / 4);
            const bool works = i % 2 || i / 4 > 2;
            const QPointer<Asset> asset(readNew());
            Attachment *attachment = fileOf(asset)->attachment();
            Loader loader;
            loader.setDocument(asset);
            static_cast<void>(asset->localFile());
            if (!works) {
                couch().answerNext("other");
            }
            const auto progress = attachment->downloadStatus();
            const auto end = [&] { i % 4 > 1 ? m_fixture->destroyContext() : delete asset; };
            const LogCapture log;
            std::unique_ptr<SignalHook> hook;
            if (signal.isEmpty()) {
                couch().hold();
                QCoreApplication::processEvents();
                end();
            } else {
                hook = std::make_unique<SignalHook>(attachment, signal, end);
            }
            processEvents();
            QVERIFY(!asset && progress->finished && loader.status() == Loader::Null);
            QVERIFY(!context() || !context()->isBusy());
        }
    }

    void failedFetchIsTriedAgain()
    {
        LogCapture log;
        context()->setAttachmentDownloadEnabled(true);
        couch().failNext(3, 503);
        auto *asset = readNew();
        const QSignalSpy told(asset, &Asset::localFileChanged);
        QVERIFY(!asset->localFile().isLocalFile() && !asset->localFile().isLocalFile());
        for (int i = 1; i <= 3; ++i) {
            processEvents();
            QCOMPARE(context()->errors().size(), 1);
            QCOMPARE(context()->primaryError()->errorCode(), 100);
            QVERIFY(context()->isBusy() && couch().calls().size() == i);
            context()->tryFixErrors();
        }
        processEvents();
        QVERIFY(context()->errors().isEmpty() && !context()->isBusy());
        QVERIFY(told.count() == 1 && asset->localFile().isLocalFile());
        QCOMPARE(log.count("|warning|"_s), 1);
    }

    void filesComeByThemselvesIfTheyShall()
    {
        const QString hash = hex(offer());
        QVERIFY(!read(hash)->file().isLocalFile());
        for (int i = 0; i < 2; ++i) { // the second one finds it here
            const auto *clip = read<Clip>(hash);
            processEvents();
            QCOMPARE(clip->downloads, 1);
            QVERIFY(clip->file().isLocalFile());
            QCOMPARE(couch().calls().size(), 1);
        }
    }

    void aNewFileIsAnEdit()
    {
        auto *image = qobject_cast<ImageAsset *>(context()->createDocument("asset:image"_s));
        const QString name = "A Photo.v2.PNG"_s;
        const QString path = m_directory.filePath(name);
        QVERIFY(QImage(7, 5, QImage::Format_RGB32).save(path));
        auto *edits = static_cast<EditContext *>(context());
        edits->beginRecordChanges();
        image->setProperty("file", QUrl::fromLocalFile(path));
        edits->endRecordChanges();
        const auto *property = fileOf(image);
        const QByteArray hash = property->rawHash();
        QCOMPARE(image->label() + image->suffix(), name + "PNG"_s);
        QVERIFY(image->localFile().isLocalFile() && image->size() == QSize(7, 5));
        const int sequence = image->changeSequenceNumber();
        const LogCapture log;
        QCOMPARE(::mkfifo(m_directory.filePath("fifo"_s).toLocal8Bit().constData(), 0600), 0);
        for (const QString &file : { name, "."_s, "fifo"_s, "missing"_s }) {
            image->setProperty("file", QUrl::fromLocalFile(m_directory.filePath(file)));
        }
        image->setProperty("file", QUrl("http://user:secret@a.test/b.png"_s));
        QCOMPARE(log.count("vorrel.data|critical|Failed to open file"_s), 3);
        QCOMPARE(log.count("vorrel.data|critical|Cannot set file to non-local file"_s), 1);
        QVERIFY(!log.contains("secret"_s) && image->changeSequenceNumber() == sequence);
        QCOMPARE(MimeMap::suffixForMimetype("text/CSV"_s), QByteArray("csv"));
        edits->undo();
        QVERIFY(image->hash().isEmpty() && image->label().isEmpty());
        QVERIFY(AttachmentStore::contains(hash) && property->mimeType().isEmpty());
        edits->redo();
        QCOMPARE(property->rawHash(), hash);
        QCOMPARE(property->mimeType(), QByteArray("image/png"));
    }

    void setTellsWhatItDid()
    {
        TestContext levels;
        levels.levels.insert("a", Document::ReadAccess);
        auto *property = fileOf(levels.create<Asset>("a"_s));
        QVERIFY(property->set(md5("x"), "a/a") == 1 && property->rawHash().isEmpty());
        property = fileOf(levels.create<Asset>("b"_s));
        QVERIFY(property->set(md5("x"), "a/a") == 2 && property->set(md5("x"), "a/b") == 1);
        QCOMPARE(property->mimeType(), QByteArray("a/a"));
        const auto *copy = qobject_cast<Asset *>(readNew()->copy());
        processEvents();
        QVERIFY(copy->file().isLocalFile()); // for its upload
    }

    void loaderFollowsWhatItLoads()
    {
        auto *asset = readNew();
        Loader loader;
        QList<int> states;
        connect(&loader, &Loader::statusChanged, this, [&] {
            states += loader.status();
            QCOMPARE(loader.url().isEmpty(), loader.status() != Loader::Ready);
            QCOMPARE(loader.error().isEmpty(), loader.status() != Loader::Error);
        });
        couch().failNext(1, 404);
        loader.setDocument(asset);
        processEvents();
        loader.reload();
        processEvents();
        QVERIFY(loader.progress() == 1.0 && loader.url() == asset->file());
        couch().failNext(1, 503);
        fileOf(asset)->set(offer(), {});
        processEvents();
        context()->tryFixErrors(); // some other error may bring it on
        processEvents();
        fileOf(asset)->set({}, {});
        loader.setDocument(nullptr);
        loader.setAttachment(fileOf(readNew())->attachment());
        processEvents();
        // Null 0, Ready 1, Loading 2, Error 3
        QCOMPARE(states, QList<int>({ 2, 3, 2, 1, 2, 3, 2, 1, 0, 2, 1 }));
        QVERIFY(context()->errors().isEmpty() && !context()->isBusy());
    }

private:
    Context *context() { return m_fixture->context(); }
    FakeCouch &couch() { return m_fixture->couch(); }

    /// The hash of a new file that the database has.
    QByteArray offer()
    {
        const QByteArray content = QUuid::createUuid().toByteArray();
        m_contents.insert(hex(md5(content)), content);
        return md5(content);
    }

    /// A document of the database with this value.
    template <typename T = Asset>
    T *read(const QString &file)
    {
        const QString id = QUuid::createUuid().toString(QUuid::Id128);
        QJsonObject json = R"({"_rev": "1-a"})"_json;
        json.insert("_id"_s, id);
        json.insert("type"_s, Document::typeOf(T::staticMetaObject));
        json.insert("file"_s, file);
        const auto entry = R"({"content_type": "text/x-five", "length": 5})"_json;
        json.insert("_attachments"_s, QJsonObject { { file.toLower(), entry } });
        context()->addDocumentNode(id.toLatin1(), json);
        return static_cast<T *>(context()->loadedDocument(id));
    }
    Asset *readNew() { return read(hex(offer())); }

    QTemporaryDir m_directory;
    QHash<QString, QByteArray> m_contents; // of the database, by hash
    std::unique_ptr<ContextFixture> m_fixture;
};

QTEST_MAIN(tst_Attachments)

#include "tst_attachments.moc"
