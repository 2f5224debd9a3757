// SPDX-FileCopyrightText: The VorrelDataCore authors
// SPDX-License-Identifier: MIT
#pragma once

#include "support/literals.h"

#include <vorrel/core/couchurl.h>

#include <QtCore/QJsonArray>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtTest/QSignalSpy>

#include <memory>

namespace vo::test {

/// A fresh database on a real server: on a process of the development server, or on the CouchDB
/// that the environment variable VORREL_TEST_URL names (http://user:password@host:port), where it
/// is created and in the end deleted.
class DevServer
{
public:
    explicit DevServer(const QString &user = QString(), const QString &password = QString())
        : m_user(user)
        , m_password(password)
    { }
    ~DevServer()
    {
        if (isOwnProcess()) {
            kill();
        } else {
            static_cast<void>(request("DELETE"));
        }
    }
    Q_DISABLE_COPY_MOVE(DevServer)

    /// Whether start() gives a process that can be killed.
    [[nodiscard]] bool isOwnProcess() const { return m_external.isEmpty(); }

    /// Starts the server, after a kill() on the same port and with the same content. False with
    /// errorString() if it does not come up.
    [[nodiscard]] bool start()
    {
        return isOwnProcess() ? startProcess() : request("PUT") / 100 == 2;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(patience);
    }
    [[nodiscard]] QString errorString() const { return m_error; }

    /// With user name and password, if there are any.
    [[nodiscard]] QUrl serviceUrl() const { return m_serviceUrl; }
    [[nodiscard]] QString database() const { return m_database; }

    /// Puts documents into the database.
    [[nodiscard]] bool store(const QList<QJsonObject> &documents)
    {
        QJsonArray array;
        std::copy(documents.begin(), documents.end(), std::back_inserter(array));
        return request("POST", "_bulk_docs"_s, { { "docs"_s, array } }) == 201;
    }

    /// Puts the sample content there, with copies until there are \p count documents.
    [[nodiscard]] bool fill(int count = 0)
    {
        QProcess program;
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start("node"_s,
                      { qEnvironmentVariable("VORREL_SOURCE_DIR") + "/devserver/fill.js"_s,
                        "--count"_s, QString::number(count),
                        CouchUrl::databaseUrl(m_serviceUrl, m_database).toString() });
        const bool finished = program.waitForFinished(4 * patience);
        m_error = QString::fromUtf8(program.readAll());
        return finished && program.exitCode() == 0;
    }

    /// Puts one document, as another client would, and gives its new revision; empty if that fails.
    [[nodiscard]] QString put(const QJsonObject &document)
    {
        QByteArray answer;
        static_cast<void>(request("PUT", document.value("_id"_s).toString(), document, &answer));
        return QJsonDocument::fromJson(answer).object().value("rev"_s).toString();
    }

    /// What the server answers to a GET; a document comes with its attachments.
    [[nodiscard]] QJsonObject get(const QString &path,
                                  const CouchUrl::Query &query = { { "attachments"_s, "true"_s } })
    {
        QByteArray answer;
        static_cast<void>(request("GET", path, {}, &answer, query));
        return QJsonDocument::fromJson(answer).object();
    }

private:
    static constexpr int patience = 30000; // ms; the machine may be busy

    [[nodiscard]] bool startProcess()
    {
        QStringList arguments { qEnvironmentVariable("VORREL_SOURCE_DIR")
                                + "/devserver/server.js"_s };
        arguments << "--port"_s << QString::number(m_serviceUrl.port(0));
        arguments << "--db"_s << m_database << "--disk"_s << m_disk.path();
        if (!m_user.isEmpty()) {
            arguments << "--user"_s << m_user << "--pass"_s << m_password;
        }
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start("node"_s, arguments);
        QString output;
        while (!output.contains(QLatin1Char('\n')) && m_process.waitForReadyRead(patience)) {
            output += QString::fromUtf8(m_process.readAll());
        }
        m_error = "No server: %1 %2"_s.arg(m_process.errorString(), output);
        m_serviceUrl = QUrl(output.section(QLatin1Char(' '), 1).trimmed());
        m_serviceUrl.setPath({});
        m_serviceUrl.setUserName(m_user);
        m_serviceUrl.setPassword(m_password);
        return output.startsWith("READY "_s);
    }

    /// The status of the answer.
    [[nodiscard]] int request(const QByteArray &verb, const QString &path = {},
                              const QJsonObject &body = {}, QByteArray *answer = nullptr,
                              const CouchUrl::Query &query = {})
    {
        const QString credentials = m_serviceUrl.userName(QUrl::FullyDecoded) + ":"_s
            + m_serviceUrl.password(QUrl::FullyDecoded);
        QNetworkRequest request(path.isEmpty()
                                    ? CouchUrl::databaseUrl(m_serviceUrl, m_database)
                                    : CouchUrl::resource(m_serviceUrl, m_database, path, query));
        request.setRawHeader("Accept", "application/json"); // else attachments come as parts
        request.setRawHeader("Authorization", "Basic " + credentials.toUtf8().toBase64());
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Expect", "100-continue"); // spares Qt 5 a wait for each body
        const std::unique_ptr<QNetworkReply> reply(
            m_manager.sendCustomRequest(request, verb, QJsonDocument(body).toJson()));
        QSignalSpy(reply.get(), &QNetworkReply::finished).wait(patience);
        if (answer) {
            *answer = reply->readAll();
        }
        m_error = QString::fromLatin1(verb) + ": "_s + reply->errorString();
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    const QUrl m_external { qEnvironmentVariable("VORREL_TEST_URL") };
    const QString m_user;
    const QString m_password;
    const QString m_database = "test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QTemporaryDir m_disk;
    QProcess m_process;
    QNetworkAccessManager m_manager;
    QUrl m_serviceUrl = m_external;
    QString m_error;
};

} // namespace vo::test
